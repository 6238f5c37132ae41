#pragma once
// The small dialogs that commands run: number of systems (278), customer information (706),
// printer selection (268) and about (676). Each procedure only moves texts between its controls
// and the field it is given; the callers parse and apply them. Captions, labels and button
// texts are the catalogue's numbered texts, so the dialogs follow its language.
//
//     TOTSYSTEMDLGPROC systems(texts, ui, info.chTotSys);
//     ui.RunDialog(kSystemsDialog, systems);     // 1 after Set, 0 after Cancel
//     CUSTOMERINFODLGPROC customer(texts, areas.ptrCus(), window, WindowTitle);
//     SELECTPRINTERDLGPROC printer(texts, ui, choice);   // always 0
//     ABOUTBOXDLGPROC about(texts);                       // always 1

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/mainwindow.h"
#include "platform/dialog.h"
#include "platform/ui.h"
#include "refdata/texts.h"
#include "resources/dialogids.h"

namespace zemo {

// The main window's title for the configuration id in customer field 0: the id when it is not
// empty and its first 8 characters are not all blanks, otherwise WindowTitle.
void SetConfigTitle(MainWindow& window, std::string_view WindowTitle, const uint8_t* ptrCus);

// chTotSys: the number of systems as text, 6 characters and a terminator.
using TotSysText = std::array<char, 7>;

// Dialog 278. Set takes only a whole number from 1 to 9999 (anything else: a beep, and the
// dialog stays open with the edit selected); it blanks all 7 bytes of chTotSys and reads the
// edit into it (at most 6 characters, terminated) and ends with 1. Cancel ends with 0 and
// changes nothing.
class TOTSYSTEMDLGPROC : public DialogProc {
  public:
    TOTSYSTEMDLGPROC(Texts& texts, Ui& ui, TotSysText& chTotSys)
        : texts_(texts), ui_(ui), chTotSys_(chTotSys) {}
    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    int CancelId() const override { return kDlgCancel; }

  private:
    Texts& texts_;
    Ui& ui_;
    TotSysText& chTotSys_;
};

// Dialog 706 over the customer area (8 fields of 31 bytes). Enter copies the edits into the
// fields and sets the main window's title (1); Clear empties fields and edits at once and keeps
// the dialog open; Cancel ends with 0, keeping what a Clear did.
class CUSTOMERINFODLGPROC : public DialogProc {
  public:
    CUSTOMERINFODLGPROC(Texts& texts, uint8_t* ptrCus, MainWindow& window,
                        std::string_view WindowTitle)
        : texts_(texts), cus_(ptrCus), window_(window), WindowTitle_(WindowTitle) {}
    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    int CancelId() const override { return kDlgCancel; }

    // For each field: its first 30 bytes blanked, then the edit's text read into it (at most 30
    // characters, terminated); then the main window's title.
    void SetCustInfo(DialogHost& dlg);

  private:
    Texts& texts_;
    uint8_t* cus_;
    MainWindow& window_;
    std::string WindowTitle_;
};

// The printer chosen in dialog 268; it lasts for the run.
struct PrinterChoice {
    std::string szSelPtrName;  // empty until a printer is chosen
    std::string szSelPtrInfo;  // its "driver,port" value, at most 127 characters
    int16_t PrtSel = 0;        // its position in the list
    std::string paper;         // "a4", "letter"; empty: the printer's own paper
};

// The papers the printer dialog offers after "the printer's own": libpaper's names and the
// texts the list shows.
struct PaperEntry {
    const char* name;
    const char* text;
};
inline constexpr PaperEntry kPaperChoices[] = {
    {"", "The printer's own"}, {"a4", "A4"}, {"letter", "Letter"}};

// Dialog 268: the platform's printers, the chosen one (or the first) selected, and the paper
// (the printer's own unless one was chosen). OK or a double click on a printer chooses the
// selected printer and paper; every way out ends with 0.
class SELECTPRINTERDLGPROC : public DialogProc {
  public:
    SELECTPRINTERDLGPROC(Texts& texts, const Ui& ui, PrinterChoice& choice)
        : texts_(texts), ui_(ui), choice_(choice) {}
    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    int CancelId() const override { return kDlgCancel; }

    // Fills the captions and the list.
    void InitPrinters(DialogHost& dlg);

  private:
    void Choose(DialogHost& dlg);

    Texts& texts_;
    const Ui& ui_;
    PrinterChoice& choice_;
};

// Dialog 676: the catalogue's about lines and the program version; OK, Escape and Close all end
// it with 1.
class ABOUTBOXDLGPROC : public DialogProc {
  public:
    explicit ABOUTBOXDLGPROC(Texts& texts) : texts_(texts) {}
    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;

  private:
    Texts& texts_;
};

}  // namespace zemo
