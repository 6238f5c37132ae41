#pragma once
// One run of the program: every subsystem object, wired together, and start-up. The desktop
// program and the scripted runs build one each.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/areas.h"
#include "common/loadstatus.h"
#include "display/errorbox.h"
#include "engine/addpart.h"
#include "engine/bays.h"
#include "engine/buttons.h"
#include "engine/enginepricing.h"
#include "engine/enginewindows.h"
#include "engine/infoline.h"
#include "engine/listitems.h"
#include "engine/partslist.h"
#include "engine/slots.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "platform/environment.h"
#include "platform/font.h"
#include "platform/ui.h"
#include "pricing/pricing.h"
#include "refdata/catalogue.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

struct SessionOptions {
    std::string dataDirectory;      // szDefPath
    std::string settingsDirectory;  // -s; empty: the data directory
    bool altOutput = false;         // -a
};

// The information area where no window shows it: a waiting message of the message line is
// handed to MessageShown once, the moment it would be shown, and the line is marked for
// clearing as the area's update does.
class MessageEvents : public InfoLine {
  public:
    explicit MessageEvents(Texts& texts) : texts_(texts) {}
    void DispDynam() override;
    std::function<void(std::string_view)> MessageShown;

  private:
    Texts& texts_;
};

// Fonts where nothing is drawn: every font can be made.
class NoFonts : public FontHost {
  public:
    FontHandle CreateFontIndirect(const LogFont&) override { return 1; }
    void DeleteFont(FontHandle) override {}
};

class Session {
  public:
    // `fonts` makes the fonts of the settings; without it, fonts exist only as handles.
    Session(Ui& ui, const Environment& env, FontHost* fonts = nullptr);
    ~Session();

    // Start-up: directories, options, InitAll. Returns 0, or 8 with status().InitStatus set.
    int Start(const SessionOptions& options);
    // The start-up failure box, for a failed Start.
    void ShowStartupFailure();

    Ui& ui() { return ui_; }
    const Environment& env() const { return env_; }
    Catalogue& catalogue() { return catalogue_; }
    Texts& texts() { return texts_; }
    WorkAreas& areas() { return areas_; }
    LoadStatus& status() { return status_; }
    Startup& startup() { return startup_; }

    Pricing& pricing() { return pricing_; }
    int16_t PriceType() const { return pricing_.PriceType(); }
    float TotPrice() const { return pricing_.TotPrice(); }

    // The configuration engine.
    WorkConfig& cfg() { return cfg_; }
    PartSelection& parts() { return parts_; }
    PartAdder& adder() { return adder_; }
    Undo& undo() { return undo_; }
    MainButtons& buttons() { return buttons_; }
    ListPrices& listPrices() { return listPrices_; }
    MessageEvents& messages() { return messages_; }

    // Carries out an engine command as the dispatcher does: the parts lists 300 to 319 (the
    // list dialog runs; nothing when the category's button is disabled), Clear 221, Undo 222,
    // Delete Mark 225, Prices in selections 810. Returns false for any other command.
    bool EngineCommand(int command);
    // A click on configuration line `line` of the price list: its group is marked or unmarked.
    void ClickLine(int line);

  private:
    Ui& ui_;
    const Environment& env_;
    Catalogue catalogue_;
    Texts texts_{catalogue_};
    WorkAreas areas_;
    LoadStatus status_;
    Startup startup_{catalogue_, texts_, areas_, status_};
    NoPricing noPricing_;
    NoFonts noFonts_;
    ErrorBox errorBox_{texts_, ui_, status_};
    Pricing pricing_;
    PricingLink pricingLink_{pricing_};
    PricingListPrices listPrices_{pricing_};
    WorkConfig cfg_{areas_};
    RecordingButtons buttons_;
    NoEngineWindows windows_;
    MessageEvents messages_{texts_};
    Slots slots_{cfg_, windows_};
    Bays bays_{cfg_, windows_};
    Undo undo_{cfg_, texts_, pricingLink_, buttons_, windows_};
    PartAdder adder_{cfg_, texts_, pricingLink_, listPrices_, ui_, errorBox_, slots_, bays_, undo_};
    PartSelection parts_{catalogue_, cfg_, texts_, listPrices_, adder_, undo_, messages_, windows_};
};

}  // namespace zemo
