#include "commands/dispatcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "commands/dialogs.h"
#include "commands/session.h"

namespace zemo {

namespace {

bool IsCategory(int command) {
    return command >= cmd::FirstCategory && command <= cmd::LastCategory;
}

bool HasCategoryButton(int command) {
    return std::find(kCategoryButtons.begin(), kCategoryButtons.end(), command) !=
           kCategoryButtons.end();
}

// Without a terminator find gives npos, the largest size_t, and min keeps the whole view.
std::string_view UpToTerminator(std::string_view s) {
    return s.substr(0, std::min(s.size(), s.find('\0')));
}

// chTotSys read as "%d" reads it into a 16-bit int: blanks skipped, a sign, digits. False when
// it does not start with a number.
bool ReadTotSys(const TotSysText& text, int16_t& value) {
    std::string s(text.data(), strnlen(text.data(), text.size()));
    const char* p = s.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    // strtol gives 0 both for "0" and for text that is no number, so the first digit is looked at
    // beforehand, behind one optional sign.
    const char* digits = p + ((*p == '+' || *p == '-') ? 1 : 0);
    if (*digits < '0' || *digits > '9')
        return false;
    const long v = std::strtol(p, nullptr, 10);  // at most 6 characters: no overflow
    // Keeps the low 16 bits: 70000 becomes 70000 - 65536 = 4464.
    value = static_cast<int16_t>(static_cast<uint16_t>(v));
    return true;
}

}  // namespace

bool IsHelpCommand(int command) {
    return command == cmd::ExtendedHelp || command == cmd::HelpIndex || command == cmd::KeysHelp ||
           command == cmd::HelpForHelp;
}

int Dispatcher::GetIdx() {
    s_.parts().GetIdx();
    return 0;
}

// 1 lets the command go on, 0 stops it. A category without a button of its own has no state to ask
// for, so it gives 1.
int Dispatcher::MapButtons(int command) const {
    if (!HasCategoryButton(command))
        return 1;
    return s_.buttons().IsEnabled(command) ? 1 : 0;
}

// 0 means blocked: opening or clearing a configuration while PartsActive is above 0. Clear with
// PartsActive 1 gives 0, Print gives 1 whatever the count.
int Dispatcher::CheckDlg() const {
    const bool guarded = siract == cmd::GetConfig || siract == cmd::Clear;
    return guarded && s_.cfg().PartsActive > 0 ? 0 : 1;
}

int Dispatcher::ProcInput() {
    if (IsCategory(siract)) {
        PartsList();
        return 0;
    }
    if (CheckDlg() == 0) {
        s_.info().DispDynam();
        return 0;
    }
    Carry();
    s_.info().DispDynam();
    return 0;
}

void Dispatcher::Invalidate() {
    s_.window().InvalidatePriceList();
}

void Dispatcher::PartsList() {
    s_.parts().CurType = static_cast<uint16_t>(siract);
    GetIdx();
    // A disabled button's command, also from its accelerator: nothing, not even a redisplay.
    if (MapButtons(siract) == 0)
        return;
    LISTPARTSDLGPROC proc(s_.parts());
    const int result = s_.ui().RunDialog(kPartsDialog, proc);
    if (result == 0)
        s_.info().DispDynam();
    s_.cfg().changes.Mark(kChangeListEnd);
    Invalidate();
}

void Dispatcher::Carry() {
    Session& s = s_;
    switch (siract) {
        case cmd::GetConfig:
            if (!s.MayDiscard(ProgramText::UnsavedOpen))
                break;
            s.cfg().changes.Mark(kChangeListEnd);
            // Loaded, cancelled, unreadable or refused: the message line says which, and the
            // list is drawn anew in every case.
            static_cast<void>(s.files().GetConfig());
            Invalidate();
            break;
        case cmd::SaveConfig:
        case cmd::SaveConfigAs:
            s.SaveConfiguration(siract);
            break;
        case cmd::SaveText:
        case cmd::SaveTextAs:
        case cmd::AppendText:
        case cmd::AppendTextTo:
            // A failed write has shown its box; the export follows whatever the result, as it
            // follows a saved configuration, and reports its own failure.
            static_cast<void>(s.report().WriteFile(siract));
            static_cast<void>(s.cf2().WriteCF2());
            break;
        case cmd::SelectPrinter:
            RunPrinterDialog();
            break;
        case cmd::Print:
            if (s.printer().szSelPtrName.empty())
                RunPrinterDialog();
            if (!s.printer().szSelPtrName.empty() && printer_)
                printer_->ZEMOPrint();
            break;
        case cmd::Exit:
            if (s.MayQuit())
                s.window().PostQuit();
            break;
        case cmd::DeleteMark:
            // A refusal (or nothing marked) leaves the lines and its message as they are;
            // pricing them again then changes nothing.
            static_cast<void>(s.undo().DeleteLines());
            s.pricing().ReCalc();
            Invalidate();
            break;
        case cmd::Undo:
            s.undo().DoUndo(1);
            // DoUndo has asked for the end of the list, which the shorter list shows.
            Invalidate();
            break;
        case cmd::Clear:
            if (!s.MayDiscard(ProgramText::UnsavedClear))
                break;
            s.undo().DoClear();
            s.cfg().changes.Mark(kChangeListEnd);
            break;
        case cmd::Copy:
            // Nothing to copy, or a clipboard that refuses: no message, the clipboard as it was.
            static_cast<void>(s.report().DoCopy());
            break;
        case cmd::PriceInSelection: {
            ListPrices& prices = s.listPrices();
            prices.PriceInSelection = !prices.PriceInSelection;
            s.ui().Menu().CheckItem(cmd::PriceInSelection, prices.PriceInSelection);
            break;
        }
        case cmd::PriceListFont:
        case cmd::SlotBayFont:
            FontCommand();
            break;
        case cmd::NumSystems:
            NumberOfSystems();
            break;
        case cmd::CustomerInfo: {
            CUSTOMERINFODLGPROC proc(s.texts(), s.areas().ptrCus(), s.window(), s.WindowTitle());
            s.ui().RunDialog(kCustomerDialog, proc);
            break;
        }
        case cmd::SaveSettings: {
            // Saved or not, the message line says so (message 40, or 37 to 39).
            const std::optional<WindowGeometry> places = s.window().Geometry();
            static_cast<void>(places ? s.settings().SaveSettings(*places)
                                     : s.settings().SaveSettings());
            break;
        }
        case cmd::About: {
            ABOUTBOXDLGPROC proc(s.texts());
            s.ui().RunDialog(kAboutDialog, proc);
            break;
        }
        case cmd::Bays:
        case cmd::Slots:
            SlotsBays();
            break;
        default:
            if (siract >= cmd::FirstPricing && siract <= cmd::LastPricing)
                PricingOption();
            // Any other command: only the redisplay.
            break;
    }
}

void Dispatcher::RunPrinterDialog() {
    SELECTPRINTERDLGPROC proc(s_.texts(), s_.ui(), s_.printer());
    // The dialog ends with 0 however it is left, so the redisplay follows a cancel too; when Print
    // opened the dialog, that happens before printing starts.
    if (s_.ui().RunDialog(kPrinterDialog, proc) == 0)
        s_.info().DispDynam();
}

void Dispatcher::PricingOption() {
    Ui& ui = s_.ui();
    ui.SetHourglass(true);
    // 2 (no such option, or its discount dialog cancelled) changes nothing: the title set below
    // is the one the window already shows.
    static_cast<void>(s_.pricing().PriceMethod(siract));
    ui.SetHourglass(false);
    s_.window().SetPriceListTitle(UpToTerminator(s_.pricing().type()));
    Invalidate();
}

void Dispatcher::FontCommand() {
    Settings& settings = s_.settings();
    const size_t field = siract == cmd::PriceListFont ? prm::PriceListFont : prm::SlotBayFont;
    LogFont font = settings.record().Font(field);
    // OK or Cancel: the font is made again and the list laid out anew either way.
    s_.ui().FontDialog(font);
    settings.record().SetFont(field, font);
    Invalidate();
    settings.CreateFonts();
    // The information area's height follows the list font: the list window is fitted again.
    s_.cfg().changes.Mark(kChangeListLayout | kChangeListPlace);
    // The information area is drawn anew with its items: a waiting message is dropped.
    s_.texts().message.DropWaiting();
}

void Dispatcher::NumberOfSystems() {
    TOTSYSTEMDLGPROC proc(s_.texts(), s_.ui(), s_.info().chTotSys);
    s_.ui().RunDialog(kSystemsDialog, proc);
    // Read back whatever the dialog's outcome: after Cancel the old text gives the old number.
    int16_t n = 0;
    // A text that does not start with a number leaves the number of systems as it was.
    if (ReadTotSys(s_.info().chTotSys, n))
        s_.areas().setNumSystems(n);
    Invalidate();
}

void Dispatcher::SlotsBays() {
    if (!s_.buttons().IsEnabled(siract))
        return;
    MainWindow& w = s_.window();
    const bool any = s_.areas().LastGroup() >= 0;
    // A window that is open closes, unless the other one hides it: it comes forward then.
    if (siract == cmd::Bays) {
        if (w.BaysWindowOpen()) {
            if (!w.RaiseCoveredBays())
                w.ExitBays();
        } else if (any) {
            w.CreateBaysWindow();
        }
    } else {
        if (w.SlotsWindowOpen()) {
            if (!w.RaiseCoveredSlots())
                w.ExitSlots();
        } else if (any) {
            w.CreateSlotsWindow();
        }
    }
}

}  // namespace zemo
