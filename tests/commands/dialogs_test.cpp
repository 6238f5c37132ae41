/*
 * Drives the dialog procedures without a screen and checks what they leave behind. A test builds a
 * procedure over a small catalogue of texts and the state that the procedure edits, lets OnInit
 * fill a headless dialog, changes controls as a user would, and then sends a command or a close.
 * The results are read from three places: the dialog's end state and result, the controls, and the
 * buffers, window title or printer choice that the procedure writes to. OnInit has to come first,
 * since it loads the controls from that state and would replace text set before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/dialogs.h"
#include "commands/title_window.h"
#include "common/areas.h"
#include "engine/listitems.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_ui.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"

namespace zemo {
namespace {

// The numbered texts the dialogs show, in a catalogue built here.
struct DialogWorld {
    // The texts are indexed only after the catalogue has loaded, because they are read from it.
    // The checks are EXPECT rather than ASSERT, since a fatal assertion returns from its function
    // and cannot be used in a constructor; a failed load is therefore reported but the test still
    // goes on.
    DialogWorld() {
        CatalogueBuilder b;
        b.Record(0, 300, "SYS", "A system");
        b.Heading(31, "Config Id:");
        b.Heading(32, "Customer Name and more");  // longer than a label's 15 characters
        b.Heading(40, "Customer Information");
        b.Heading(90, "Printer Selection");
        b.Heading(91, "Printers:");
        b.Heading(96, "Number of Systems");
        b.Heading(97, "Identical systems:");
        b.Heading(160, "ZEMO for Windows");
        b.Heading(163, "The authors of the data");
        b.Button(234, "~Enter");
        b.Button(235, "~Cancel");
        b.Button(237, "C~lear");
        b.Button(402, "~OK");
        file = b.Build();
        int16_t err = 0;
        EXPECT_EQ(cat.Load(file, err), 0) << "the test catalogue does not load";
        texts.Index();
        EXPECT_TRUE(areas.Allocate());
        areas.Reset();
    }
    // The customer fields lie back to back in one block, each kCustomerFieldBytes (31) long, so
    // field 7 starts at byte 217.
    uint8_t* field(int i) { return areas.ptrCus() + i * kCustomerFieldBytes; }
    // The search for the terminator is bounded by the field's size, because a field may hold no
    // terminator and the text would otherwise run on into the next one.
    std::string fieldText(int i) {
        const char* f = reinterpret_cast<const char*>(field(i));
        return std::string(f, strnlen(f, kCustomerFieldBytes));
    }

    Bytes file;
    Catalogue cat;
    // Declared after cat, whose reference it takes; members are constructed in the order of their
    // declaration.
    Texts texts{cat};
    WorkAreas areas;
    test::TitleWindow window;
};

TEST(GetButton, DropsTheMnemonicMark) {
    DialogWorld w;
    EXPECT_EQ(GetButton(w.texts, 237), "Clear");
    EXPECT_EQ(GetButton(w.texts, 406), " ");  // missing: one blank
}

// A user interface that only counts beeps.
class BeepingUi : public Ui {
  public:
    int MessageBox(std::string_view, std::string_view, BoxButtons, BoxIcon) override {
        return kIdOk;
    }
    void Beep() override { ++beeps; }
    void SetHourglass(bool) override {}
    // These tests call the procedures directly, so no dialog is run through the user interface.
    int RunDialog(int, DialogProc&) override { return -1; }
    MenuHost& Menu() override { return menu; }
    HeadlessMenu menu;
    int beeps = 0;
};

TEST(SystemsDialog, SetTakesAWholeNumberFrom1To9999CancelNothing) {
    DialogWorld w;
    BeepingUi ui;
    // Six characters and a terminator: the count is kept as text, padded with blanks, and the edit
    // shows it with that padding.
    TotSysText chTotSys{'1', ' ', ' ', ' ', ' ', ' ', 0};
    TOTSYSTEMDLGPROC proc(w.texts, ui, chTotSys);
    HeadlessDialog dlg(kSystemsDialog);
    proc.OnInit(dlg);
    EXPECT_EQ(dlg.Title(), "Number of Systems");
    EXPECT_EQ(dlg.GetText(systemsdlg::Edit), "1     ");
    EXPECT_EQ(dlg.GetText(systemsdlg::Label), "Identical systems:");
    EXPECT_EQ(dlg.GetText(kDlgOk), "OK");

    dlg.SetText(systemsdlg::Edit, "12");
    proc.OnCommand(dlg, kDlgCancel, Notify::Clicked);
    EXPECT_TRUE(dlg.ended());
    EXPECT_EQ(dlg.result(), 0);
    // The comparison is given a length of 7 so that it covers the whole buffer, terminator
    // included. The "12" typed before Cancel must not have reached it.
    EXPECT_EQ(std::string(chTotSys.data(), 7), std::string("1     \0", 7));

    // What "%d" into a 16-bit count would wrap or take in part is refused: a beep, and the
    // dialog stays open on the edit, selected for the next try.
    for (const char* refused : {"99999", "10000", "0", "-2", "+3", "", "   ", "3x", "1.5", "1e3"}) {
        SCOPED_TRACE(refused);
        // Each refused text gets a fresh dialog, so that ended() and focus() tell of this attempt
        // alone. The buffer is shared by the attempts and must still hold the initial "1" after
        // each of them.
        HeadlessDialog again(kSystemsDialog);
        proc.OnInit(again);
        again.SetText(systemsdlg::Edit, refused);
        // The beep counter runs on through the whole loop, so the check is for exactly one more
        // than before this attempt.
        const int beeps = ui.beeps;
        proc.OnCommand(again, kDlgOk, Notify::Clicked);
        EXPECT_FALSE(again.ended());
        EXPECT_EQ(ui.beeps, beeps + 1);
        EXPECT_EQ(again.focus(), systemsdlg::Edit);
        EXPECT_EQ(std::string(chTotSys.data(), 7), std::string("1     \0", 7));
    }

    HeadlessDialog third(kSystemsDialog);
    proc.OnInit(third);
    // Blanks around the number are accepted and stored as typed. The six characters and the
    // terminator fill the seven bytes exactly, so this is also the longest text that fits.
    third.SetText(systemsdlg::Edit, " 9999 ");
    proc.OnCommand(third, kDlgOk, Notify::Clicked);
    EXPECT_EQ(third.result(), 1);
    EXPECT_EQ(std::string(chTotSys.data(), 7), std::string(" 9999 \0", 7));

    HeadlessDialog fourth(kSystemsDialog);
    proc.OnInit(fourth);
    fourth.SetText(systemsdlg::Edit, "3");
    proc.OnCommand(fourth, kDlgOk, Notify::Clicked);
    // All seven bytes blanked first, then the text and its terminator.
    EXPECT_EQ(std::string(chTotSys.data(), 7), std::string("3\0     ", 7));
    EXPECT_TRUE(fourth.StrayControls().empty());  // the procedure addresses only its template
}

TEST(CustomerDialog, EnterStoresTheFieldsAndTheTitle) {
    struct Case {
        const char* configId;
        const char* title;
    } cases[] = {
        {"AB", "AB"},
        {"", "ZEMO for Windows"},
        {"        ", "ZEMO for Windows"},
        {"        X", "ZEMO for Windows"},  // only the first 8 characters count
        {"       X", "       X"},
    };
    // A new world for each case keeps the title and fields of one case from satisfying the checks
    // of the next.
    for (const Case& c : cases) {
        DialogWorld w;
        CUSTOMERINFODLGPROC proc(w.texts, w.areas.ptrCus(), w.window, kMainWindowTitle);
        HeadlessDialog dlg(kCustomerDialog);
        proc.OnInit(dlg);
        dlg.SetText(customerdlg::FirstEdit, c.configId);
        proc.OnCommand(dlg, customerdlg::Enter, Notify::Clicked);
        EXPECT_EQ(dlg.result(), 1);
        // The field keeps the text as typed even when the title falls back: eight blanks and an X
        // are stored whole, although the X is the ninth character and does not count for the
        // title. With seven blanks the X is the eighth, so the text becomes the title, leading
        // blanks included.
        EXPECT_EQ(w.fieldText(0), c.configId);
        EXPECT_EQ(w.window.Title(), c.title) << "[" << c.configId << "]";
    }
}

TEST(CustomerDialog, FieldBytesAndLimits) {
    DialogWorld w;
    // Filling the block with 'x' leaves no terminator in any field and makes every byte that Enter
    // does not write recognisable afterwards.
    std::memset(w.areas.ptrCus(), 'x', kCustomerFields * kCustomerFieldBytes);
    // the ids of the labels and the texts they show
    CUSTOMERINFODLGPROC proc(w.texts, w.areas.ptrCus(), w.window, kMainWindowTitle);
    HeadlessDialog dlg(kCustomerDialog);
    proc.OnInit(dlg);
    EXPECT_EQ(dlg.Title(), "Customer Information");
    EXPECT_EQ(dlg.GetText(31), "Config Id:");
    EXPECT_EQ(dlg.GetText(32), "Customer Name a");
    EXPECT_EQ(dlg.GetText(customerdlg::Clear), "Clear");
    // a field without a terminator shows its 30 characters, not the next field's
    EXPECT_EQ(dlg.GetText(customerdlg::FirstEdit), std::string(30, 'x'));

    // 35 characters are cut to 30. As fieldText looks at up to 31 bytes and finds exactly 30, the
    // 31st byte, an 'x' before, must now be the terminator.
    dlg.SetText(customerdlg::FirstEdit + 1, std::string(35, 'N'));
    dlg.SetText(customerdlg::FirstEdit + 7, "Mrs Smith");
    proc.OnCommand(dlg, customerdlg::Enter, Notify::Clicked);
    EXPECT_EQ(w.fieldText(1), std::string(30, 'N'));
    // Built with an explicit length to show the bytes behind the terminator: 9 of text, 1
    // terminator, 20 blanks and the untouched 'x' make 31.
    const std::string last(reinterpret_cast<const char*>(w.field(7)), kCustomerFieldBytes);
    // text, terminator, blanks to 30; the 31st byte is left as it was
    EXPECT_EQ(last, std::string("Mrs Smith") + '\0' + std::string(20, ' ') + "x");
}

TEST(CustomerDialog, ClearThenCancelLeavesEveryFieldEmpty) {
    DialogWorld w;
    for (int i = 0; i < kCustomerFields; ++i) std::strcpy(reinterpret_cast<char*>(w.field(i)), "v");
    w.window.SetTitle("v");
    CUSTOMERINFODLGPROC proc(w.texts, w.areas.ptrCus(), w.window, kMainWindowTitle);
    HeadlessDialog dlg(kCustomerDialog);
    proc.OnInit(dlg);
    // Clear empties the stored fields at once, not just the edits, so the Cancel that follows has
    // nothing to bring back.
    proc.OnCommand(dlg, customerdlg::Clear, Notify::Clicked);
    EXPECT_FALSE(dlg.ended());
    for (int i = 0; i < kCustomerFields; ++i) {
        EXPECT_EQ(dlg.GetText(customerdlg::FirstEdit + i), "");
        EXPECT_EQ(w.fieldText(i), "");
    }
    proc.OnCommand(dlg, kIdCancelCommand, Notify::Clicked);
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(w.fieldText(3), "");
    EXPECT_EQ(w.window.Title(), "v");          // Cancel sets no title
    EXPECT_TRUE(dlg.StrayControls().empty());  // the procedure addresses only its template
}

class PrinterUi : public Ui {
  public:
    int MessageBox(std::string_view, std::string_view, BoxButtons, BoxIcon) override { return 1; }
    void Beep() override {}
    void SetHourglass(bool) override {}
    int RunDialog(int, DialogProc&) override { return -1; }
    MenuHost& Menu() override { return menu; }
    std::vector<PrinterEntry> Printers() const override { return printers; }
    HeadlessMenu menu;
    // The third entry's information is 200 characters long, to go past the 127 that a choice
    // keeps. The list can be changed, so a test can also empty it.
    std::vector<PrinterEntry> printers{
        {"Draft", "TTY,LPT1:"}, {"Laser", "PSCRIPT,LPT2:"}, {"Long", std::string(200, 'v')}};
};

TEST(PrinterDialog, OpensWithTheChosenPrinterOrTheFirst) {
    DialogWorld w;
    PrinterUi ui;
    struct Case {
        const char* chosen;
        int selected;
    } cases[] = {{"", 0}, {"Laser", 1}, {"Gone", 0}, {"laser", 0}};
    // The chosen name has to match exactly, case included: "laser" does not find "Laser". A name
    // that is empty or no longer listed selects the first row.
    for (const Case& c : cases) {
        PrinterChoice choice;
        choice.szSelPtrName = c.chosen;
        SELECTPRINTERDLGPROC proc(w.texts, ui, choice);
        HeadlessDialog dlg(kPrinterDialog);
        proc.OnInit(dlg);
        EXPECT_EQ(dlg.Title(), "Printer Selection");
        EXPECT_EQ(dlg.GetText(printerdlg::Label), "Printers:");
        ASSERT_EQ(dlg.ListCount(printerdlg::List), 3);
        EXPECT_EQ(dlg.ListSelection(printerdlg::List), c.selected) << c.chosen;
        EXPECT_TRUE(dlg.StrayControls().empty());  // the procedure addresses only its template
    }
}

TEST(PrinterDialog, OkAndDoubleClickChooseCancelKeeps) {
    DialogWorld w;
    PrinterUi ui;
    // One choice is carried through all the steps below, so each step starts from the printer the
    // step before it left.
    PrinterChoice choice;
    {
        SELECTPRINTERDLGPROC proc(w.texts, ui, choice);
        HeadlessDialog dlg(kPrinterDialog);
        proc.OnInit(dlg);
        dlg.ListSelect(printerdlg::List, 1);
        proc.OnCommand(dlg, kDlgOk, Notify::Clicked);
        // The result is 0 after OK as well as after closing, so a caller cannot tell them apart by
        // it; the choice itself shows what was picked.
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_EQ(choice.szSelPtrName, "Laser");
        EXPECT_EQ(choice.szSelPtrInfo, "PSCRIPT,LPT2:");
        EXPECT_EQ(choice.PrtSel, 1);
    }
    {
        SELECTPRINTERDLGPROC proc(w.texts, ui, choice);
        HeadlessDialog dlg(kPrinterDialog);
        proc.OnInit(dlg);
        dlg.ListSelect(printerdlg::List, 2);
        proc.OnCommand(dlg, printerdlg::List, Notify::DblClick);
        EXPECT_TRUE(dlg.ended());
        EXPECT_EQ(choice.szSelPtrName, "Long");
        EXPECT_EQ(choice.szSelPtrInfo, std::string(127, 'v'));
    }
    {
        SELECTPRINTERDLGPROC proc(w.texts, ui, choice);
        HeadlessDialog dlg(kPrinterDialog);
        proc.OnInit(dlg);
        dlg.ListSelect(printerdlg::List, 0);
        // Moving the selection neither ends the dialog nor changes the choice. Closing then leaves
        // "Long" in place although row 0 is selected.
        proc.OnCommand(dlg, printerdlg::List, Notify::SelChange);
        EXPECT_FALSE(dlg.ended());
        proc.OnClose(dlg);
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_EQ(choice.szSelPtrName, "Long");
    }
    // Emptied before the dialog is filled, so OK finds no selected row and must leave the earlier
    // choice alone.
    ui.printers.clear();
    SELECTPRINTERDLGPROC proc(w.texts, ui, choice);
    HeadlessDialog dlg(kPrinterDialog);
    proc.OnInit(dlg);
    proc.OnCommand(dlg, kDlgOk, Notify::Clicked);  // nothing to choose from
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(choice.szSelPtrName, "Long");
}

TEST(PrinterDialog, ThePaperIsThePrintersOwnUntilOneIsChosen) {
    DialogWorld w;
    PrinterUi ui;
    PrinterChoice choice;
    // Opens the dialog on the current choice, picks a printer and, unless paper is negative, a
    // paper row, then presses OK. It returns the paper row shown on opening, read before anything
    // is selected, so it tells what the previous call left behind.
    const auto choose = [&](int printer, int paper) {
        SELECTPRINTERDLGPROC proc(w.texts, ui, choice);
        HeadlessDialog dlg(kPrinterDialog);
        proc.OnInit(dlg);
        const int shown = dlg.ListSelection(printerdlg::PaperList);
        dlg.ListSelect(printerdlg::List, printer);
        if (paper >= 0)
            dlg.ListSelect(printerdlg::PaperList, paper);
        proc.OnCommand(dlg, kDlgOk, Notify::Clicked);
        return shown;
    };
    EXPECT_EQ(choose(0, -1), 0);  // "The printer's own" at first
    EXPECT_EQ(choice.paper, "");
    EXPECT_EQ(choose(1, 2), 0);
    EXPECT_EQ(choice.paper, "letter");
    // The paper chosen stays for the next printer, shown as it was.
    EXPECT_EQ(choose(0, -1), 2);
    EXPECT_EQ(choice.paper, "letter");
    // Returns 2, the row of the "letter" still in force on opening, and only then stores row 1,
    // "a4".
    EXPECT_EQ(choose(0, 1), 2);
    EXPECT_EQ(choice.paper, "a4");
}

TEST(AboutDialog, EveryWayOutEndsWithOne) {
    DialogWorld w;
    ABOUTBOXDLGPROC proc(w.texts);
    // The ways are the OK button, the command the procedure names as its cancel id, and closing
    // the window. The procedure is reused, while each way gets its own dialog because a dialog
    // ends once.
    for (int way = 0; way < 3; ++way) {
        HeadlessDialog dlg(kAboutDialog);
        proc.OnInit(dlg);
        // The title is heading 160 with the version appended.
        EXPECT_EQ(dlg.GetText(aboutdlg::Title), "ZEMO for Windows v2.00W");
        EXPECT_EQ(dlg.GetText(163), "The authors of the data");
        // The catalogue built here has no heading 164, and a missing text shows as one blank.
        EXPECT_EQ(dlg.GetText(164), " ");
        if (way == 0)
            proc.OnCommand(dlg, kDlgOk, Notify::Clicked);
        else if (way == 1)
            proc.OnCommand(dlg, proc.CancelId(), Notify::Clicked);
        else
            proc.OnClose(dlg);
        EXPECT_TRUE(dlg.ended());
        EXPECT_EQ(dlg.result(), 1);
        EXPECT_TRUE(dlg.StrayControls().empty());  // the procedure addresses only its template
    }
}

}  // namespace
}  // namespace zemo
