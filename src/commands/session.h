#pragma once
// One run of the program: every subsystem object, wired together, and start-up. The desktop
// program and the scripted runs build one each.

#include <memory>
#include <string>

#include "common/areas.h"
#include "common/loadstatus.h"
#include "platform/environment.h"
#include "platform/ui.h"
#include "refdata/catalogue.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

struct SessionOptions {
    std::string dataDirectory;      // szDefPath
    std::string settingsDirectory;  // -s; empty: the data directory
    bool altOutput = false;         // -a
};

class Session {
  public:
    Session(Ui& ui, const Environment& env);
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

    // Pricing state the run reports; 0 until pricing is part of the session.
    int16_t PriceType() const { return 0; }
    float TotPrice() const { return 0.0f; }

  private:
    Ui& ui_;
    const Environment& env_;
    Catalogue catalogue_;
    Texts texts_{catalogue_};
    WorkAreas areas_;
    LoadStatus status_;
    Startup startup_{catalogue_, texts_, areas_, status_};
    NoPricing noPricing_;
};

}  // namespace zemo
