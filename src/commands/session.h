#pragma once
// One run of the program: every subsystem object, wired together, start-up and the way commands
// reach the dispatcher. Program (src/windows) builds one around its main window; tests build
// one around any MainWindow.
//
//     Session session(ui, env, window);
//     session.info().MessageShown = [&](std::string_view m) { ... };
//     if (session.Start(options) != 0) session.ShowStartupFailure();
//     session.Command(276);                              // menu item, accelerator or button

#include <memory>
#include <string>
#include <string_view>

#include "commands/dialogs.h"
#include "commands/dispatcher.h"
#include "commands/mainwindow.h"
#include "common/areas.h"
#include "common/loadstatus.h"
#include "display/dispdynam.h"
#include "display/errorbox.h"
#include "display/fields.h"
#include "display/pricelist.h"
#include "engine/addpart.h"
#include "engine/bays.h"
#include "engine/buttons.h"
#include "engine/enginepricing.h"
#include "engine/listitems.h"
#include "engine/partslist.h"
#include "engine/refusal.h"
#include "engine/slots.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "help/contexthelp.h"
#include "output/cf2.h"
#include "output/cff.h"
#include "output/print.h"
#include "output/quoteexport.h"
#include "output/report.h"
#include "platform/cursor.h"
#include "platform/environment.h"
#include "platform/font.h"
#include "platform/help.h"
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
    // The box "No Help Available" when the help instance cannot be created (the scripted runs
    // go on without it silently).
    bool helpCreationBox = true;
    // Before a configuration with changes that are not saved is given up (the program ends,
    // another configuration is opened, the configuration is cleared), a box asks whether to
    // save it (the desktop; the scripted runs go on without a question).
    bool askToSaveChanges = false;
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
    Session(Ui& ui, const Environment& env, MainWindow& window, FontHost* fonts = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The help library the run creates its help instance with (before Start); without one
    // the run has no help.
    void SetHelpLibrary(HelpLibrary* library) { helpLibrary_ = library; }

    // Start-up: directories, options, the start-up window's metrics, InitAll, then the main
    // windows' state as they appear (a message start-up left waiting goes on display) and the
    // posted Prices in selections.
    // Returns 0, or 8 with status().InitStatus set.
    [[nodiscard]] int Start(const SessionOptions& options);
    // The start-up failure box, for a failed Start.
    void ShowStartupFailure();

    // A command number from a menu item, an accelerator, a button or the Delete key: the help
    // commands go to the help facility, every other command to the dispatcher.
    void Command(int command);
    // A click on configuration line `line` of the price list: its group is marked or unmarked.
    void ClickLine(int line);
    // The Down (direction 1) or Up (-1) key in the price list: the next or previous group is
    // marked in place of the marked one, so that Delete Mark can be used without a mouse.
    void MarkNextGroup(int direction);
    // A left click at height y of the price list window: the panel under the information
    // cursor, or else the line there marked or unmarked (ClickLine).
    void ClickPriceList(int32_t y);
    // A mouse move over the price list window: the information cursor (ContextHelp).
    void MouseMovePriceList(int32_t x, int32_t y, CursorHost& cursor);
    // F1 in the main window or the price list: the help panel of configuration line `line`'s
    // part, as a click under the information cursor shows it, so that the keyboard reaches
    // it too; without a line, or for a part without a panel, the extended help. A beep when
    // the program runs without help.
    void KeyHelp(int line);
    // The main window is closed from its window menu: the platform's help viewer is asked to
    // close its file, and the message loop ends.
    void CloseMainWindow();
    // Whether the configuration may be given up now, `question` the box's text (the program
    // text that says for what: UnsavedQuit, UnsavedOpen, UnsavedClear). With
    // SessionOptions::askToSaveChanges and a configuration with changes that are not saved, a box
    // asks: Yes saves it first (as Save Configuration does; a cancelled or failed save keeps it),
    // No gives it up, Cancel keeps it. Otherwise true.
    bool MayDiscard(ProgramText question);
    // MayDiscard before the program ends.
    bool MayQuit() { return MayDiscard(ProgramText::UnsavedQuit); }
    // Save Configuration (`command` cmd::SaveConfig) or Save Configuration As, then the export,
    // which follows whatever the save gave.
    void SaveConfiguration(int command);
    // The quotation as the exports read it (the price list's cells, the active pricing).
    QuotationSource Quotation() { return {cfg_, texts_, list_, pricing_}; }
    // Writes the quotation as CSV or JSON to `name` (window character set; the format's
    // extension added to a name without one), replacing the file only once it is wholly
    // written. True when written; otherwise the error box has named the file and the reason.
    bool ExportQuotation(std::string_view name, ExportFormat format);

    // What the session shows, to read. The window procedures see none of this: each takes the
    // narrow view of windows/windowviews.h that Program makes from it.
    const Catalogue& catalogue() const { return catalogue_; }
    const LoadStatus& status() const { return status_; }
    const Startup& startup() const { return startup_; }
    const MainButtons& buttons() const { return buttons_; }
    // The explanation of the last refused choice, Undo or Delete Mark.
    const RefusalLog& refusals() const { return refusals_; }
    int16_t PriceType() const { return pricing_.PriceType(); }
    float TotPrice() const { return pricing_.TotPrice(); }
    // The main window's title as created.
    const std::string& WindowTitle() const { return WindowTitle_; }

    // The parts the dispatcher and the commands beside it (the parts list builder, Program's
    // settling and dialogs, the batch tools) change in answer to a command; the tests set up and
    // inspect the same parts.
    // Boxes and dialogs go through the Ui; commands change the main window's title and buttons.
    Ui& ui() { return ui_; }
    MainWindow& window() { return window_; }
    // A text look-up fills the texts' buffers (GetHeading, ZEMOGetMessage), so even reading
    // one changes the texts.
    Texts& texts() { return texts_; }
    WorkAreas& areas() { return areas_; }
    // Price type changes and reloads (dispatcher); the settings' window places and fonts are
    // written back when a window moves (Program).
    Pricing& pricing() { return pricing_; }
    Settings& settings() { return pricing_.settings(); }

    // The configuration engine: commands add, delete and undo parts.
    WorkConfig& cfg() { return cfg_; }
    PartSelection& parts() { return parts_; }
    PartAdder& adder() { return adder_; }
    Undo& undo() { return undo_; }
    ListPrices& listPrices() { return listPrices_; }

    // The display: the list font's metrics are set when the layout is settled (Program), the
    // list scrolls, the information line takes messages.
    FontMetrics& metrics() { return metrics_; }
    PriceList& list() { return list_; }
    InfoArea& info() { return info_; }

    // Output: the save, export, report and print commands and their file names (a fuzz target
    // puts back the name that a save of its own changed).
    OutputNames& names() { return names_; }
    ConfigFiles& files() { return files_; }
    SecondExport& cf2() { return cf2_; }
    TextReport& report() { return report_; }
    PrinterChoice& printer() { return printer_; }
    // The print tests print on a device of their own.
    QuotationPrint& print() { return print_; }

    // Context help: the help cursor and the help commands of the desktop's menus.
    ContextHelp& help() { return help_; }

    // The tests give the dispatcher a printer of their own and run its dialogs directly.
    Dispatcher& dispatcher() { return dispatcher_; }

  private:
    // What loading a configuration changes in the main window.
    class LoadedConfigWindow : public ConfigWindow {
      public:
        explicit LoadedConfigWindow(Session& s) : s_(s) {}
        void SetTotSys(std::string_view text) override;
        void SetMainTitle(std::optional<std::string_view> title) override;

      private:
        Session& s_;
    };
    // Print (224) once a printer is chosen.
    class PrintLink : public QuotationPrinter {
      public:
        explicit PrintLink(QuotationPrint& print) : print_(print) {}
        void ZEMOPrint() override { print_.ZEMOPrint(); }

      private:
        QuotationPrint& print_;
    };

    Ui& ui_;
    const Environment& env_;
    MainWindow& window_;
    Catalogue catalogue_;
    Texts texts_{catalogue_};
    WorkAreas areas_;
    LoadStatus status_;
    Startup startup_{catalogue_, texts_, areas_, status_};
    NoFonts noFonts_;
    ErrorBox errorBox_{texts_, ui_, status_};
    Pricing pricing_;
    PricingLink pricingLink_{pricing_};
    PricingListPrices listPrices_{pricing_};
    WorkConfig cfg_{areas_};
    MainButtons& buttons_ = window_.Buttons();

    FontMetrics metrics_;
    PricingDisplayLink displayPricing_{pricing_};
    PriceList list_;
    InfoArea info_;

    RefusalLog refusals_;
    Slots slots_{cfg_, window_};
    Bays bays_{cfg_, window_};
    Undo undo_{cfg_, texts_, pricingLink_, buttons_, window_};
    PartAdder adder_{cfg_, texts_, pricingLink_, listPrices_, ui_, errorBox_, slots_, bays_, undo_};
    PartSelection parts_{catalogue_, cfg_, texts_, listPrices_, adder_, undo_, info_, window_};

    OutputNames names_;
    LoadedConfigWindow loadedWindow_{*this};
    ConfigFiles files_{cfg_, texts_, ui_, names_, undo_, pricingLink_, buttons_, loadedWindow_};
    SecondExport cf2_{areas_, names_, startup_, ui_};
    TextReport report_{cfg_, texts_, list_, displayPricing_, startup_, ui_, names_};

    ContextHelp help_{catalogue_};
    HelpLibrary* helpLibrary_ = nullptr;

    PrinterChoice printer_;
    QuotationPrint print_{cfg_,
                          texts_,
                          list_,
                          displayPricing_,
                          startup_,
                          ui_,
                          printer_.szSelPtrName,
                          printer_.szSelPtrInfo,
                          printer_.paper};
    PrintLink printLink_{print_};
    std::string WindowTitle_ = kMainWindowTitle;
    bool askToSaveChanges_ = false;
    Dispatcher dispatcher_{*this};
};

}  // namespace zemo
