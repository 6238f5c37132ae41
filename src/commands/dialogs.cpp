/*
 * Fills the controls of four small dialogs and carries their entries back into storage the caller
 * owns. OnInit copies the current values and the catalogue's texts to the controls; OnCommand then
 * answers a button or list event, writes the caller's data when an entry is accepted, and closes
 * the dialog with End, whose number RunDialog's caller receives. The procedures hold references or
 * a pointer to that data, so it must outlive the dialog.
 */
#include "commands/dialogs.h"

#include <algorithm>
#include <cstring>

#include "engine/dlgtexts.h"
#include "engine/listitems.h"
#include "output/cff.h"
#include "output/report.h"
#include "pricing/numscan.h"

namespace zemo {

namespace {

constexpr int kCaptionChars = 30;

// A customer field's text: up to its terminator, never more than the field's 30 characters.
std::string FieldText(const uint8_t* field) {
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, customerdlg::kMaxChars));
}

// Fields lie kCustomerFieldBytes (31) apart, so field 2 starts at byte 62. The index is not
// checked here and must stay below kCustomerFields.
uint8_t* Field(uint8_t* ptrCus, int i) {
    return ptrCus + static_cast<size_t>(i) * kCustomerFieldBytes;
}

bool IsOk(int id) {
    return id == kDlgOk || id == kIdOkCommand;
}

bool IsCancel(int id) {
    return id == kDlgCancel || id == kIdCancelCommand;
}

}  // namespace

void SetConfigTitle(MainWindow& window, std::string_view WindowTitle, const uint8_t* ptrCus) {
    // The id's string has to live until SetTitle returns, because the view passed on points into
    // it.
    const std::optional<std::string> id = ConfigIdTitle(ptrCus);
    window.SetTitle(id ? std::string_view(*id) : WindowTitle);
}

// ---- 278

void TOTSYSTEMDLGPROC::OnInit(DialogHost& dlg) {
    dlg.SetText(systemsdlg::Edit,
                std::string_view(chTotSys_.data(), strnlen(chTotSys_.data(), chTotSys_.size())));
    dlg.SetTitle(HeadingText(texts_, 96, kCaptionChars));
    dlg.SetText(systemsdlg::Label, HeadingText(texts_, 97, kCaptionChars));
    SetButtonText(dlg, texts_, kDlgOk);
    SetButtonText(dlg, texts_, kDlgCancel);
}

void TOTSYSTEMDLGPROC::OnCommand(DialogHost& dlg, int id, Notify) {
    if (IsOk(id)) {
        // A whole number from 1 to 9999 (9 x 9999 still fits the export's quantity column);
        // anything else is refused and the dialog stays open on it.
        const std::optional<double> n = ReadTypedNumber(dlg.GetText(systemsdlg::Edit), true);
        // The empty optional is tested first, since it has no value to compare. 0 and 10000 are
        // refused, 1 and 9999 pass; chTotSys_ is still untouched at this point.
        if (!n || *n < 1 || *n > 9999) {
            ui_.Beep();
            dlg.SelectText(systemsdlg::Edit);
            return;
        }
        // An entry of "12" leaves '1', '2', a zero byte and four blanks. The text is cut before
        // the copy so that its terminator still fits in the 7 bytes.
        chTotSys_.fill(' ');
        const std::string text = dlg.GetText(systemsdlg::Edit).substr(0, systemsdlg::kMaxChars);
        std::memcpy(chTotSys_.data(), text.data(), text.size());
        chTotSys_[text.size()] = 0;
        dlg.End(1);
    } else if (IsCancel(id)) {
        dlg.End(0);
    }
}

// ---- 706

void CUSTOMERINFODLGPROC::OnInit(DialogHost& dlg) {
    for (int i = 0; i < kCustomerFields; ++i) {
        // Label and edit numbers both run upwards with the field index, and a label's control
        // number is also its text's number in the catalogue.
        dlg.SetText(customerdlg::FirstLabel + i,
                    HeadingText(texts_, customerdlg::FirstLabel + i, customerdlg::kLabelChars));
        dlg.SetText(customerdlg::FirstEdit + i, FieldText(Field(cus_, i)));
    }
    for (int button : {customerdlg::Enter, kDlgCancel, customerdlg::Clear})
        SetButtonText(dlg, texts_, button);
    dlg.SetTitle(HeadingText(texts_, 40, kCaptionChars));
}

void CUSTOMERINFODLGPROC::SetCustInfo(DialogHost& dlg) {
    for (int i = 0; i < kCustomerFields; ++i) {
        uint8_t* field = Field(cus_, i);
        // "AB" becomes A, B, a zero byte and 27 blanks, and the field's last byte keeps its old
        // value. A text of 30 characters puts its terminator in that last byte.
        std::memset(field, ' ', customerdlg::kMaxChars);
        const std::string text =
            dlg.GetText(customerdlg::FirstEdit + i).substr(0, customerdlg::kMaxChars);
        std::memcpy(field, text.data(), text.size());
        field[text.size()] = 0;
    }
    // Comes after the loop because the title is taken from field 0, which has just been rewritten.
    SetConfigTitle(window_, WindowTitle_, cus_);
}

void CUSTOMERINFODLGPROC::OnCommand(DialogHost& dlg, int id, Notify) {
    if (id == customerdlg::Enter || id == kIdOkCommand) {
        SetCustInfo(dlg);
        dlg.End(1);
    } else if (id == customerdlg::Clear) {
        for (int i = 0; i < kCustomerFields; ++i) {
            // A zero in the first byte is enough for FieldText to read the field as empty; the
            // bytes behind it stay.
            Field(cus_, i)[0] = 0;
            dlg.SetText(customerdlg::FirstEdit + i, "");
        }
    } else if (IsCancel(id)) {
        dlg.End(0);
    }
}

// ---- 268

void SELECTPRINTERDLGPROC::InitPrinters(DialogHost& dlg) {
    dlg.SetTitle(HeadingText(texts_, 90, kCaptionChars));
    dlg.SetText(printerdlg::Label, HeadingText(texts_, 91, 12));
    SetButtonText(dlg, texts_, kDlgOk);
    SetButtonText(dlg, texts_, kDlgCancel);
    dlg.ListReset(printerdlg::List);
    // -1 means that no name has matched yet, so the first of several equal names wins. A chosen
    // printer that is no longer listed falls back to entry 0.
    int selected = -1;
    int position = 0;
    for (const PrinterEntry& p : ui_.Printers()) {
        dlg.ListAdd(printerdlg::List, p.name);
        if (selected < 0 && p.name == choice_.szSelPtrName)
            selected = position;
        ++position;
    }
    if (selected < 0)
        selected = 0;
    if (position > 0)
        dlg.ListSelect(printerdlg::List, selected);
    dlg.ListReset(printerdlg::PaperList);
    int paper = 0;
    for (int k = 0; k < static_cast<int>(std::size(kPaperChoices)); ++k) {
        dlg.ListAdd(printerdlg::PaperList, kPaperChoices[k].text);
        if (choice_.paper == kPaperChoices[k].name)
            paper = k;
    }
    dlg.ListSelect(printerdlg::PaperList, paper);
}

void SELECTPRINTERDLGPROC::OnInit(DialogHost& dlg) {
    InitPrinters(dlg);
}

void SELECTPRINTERDLGPROC::Choose(DialogHost& dlg) {
    const int sel = dlg.ListSelection(printerdlg::List);
    // An empty list has nothing to choose: the choice stays as it was.
    if (sel >= 0) {
        choice_.PrtSel = static_cast<int16_t>(sel);
        choice_.szSelPtrName = dlg.ListText(printerdlg::List, sel);
        // Cleared first, so that the previous printer's value cannot stay beside the new name when
        // the search below finds no match.
        choice_.szSelPtrInfo.clear();
        for (const PrinterEntry& p : ui_.Printers()) {
            if (p.name == choice_.szSelPtrName) {
                choice_.szSelPtrInfo = p.value.substr(0, printerdlg::kValueChars);
                break;
            }
        }
        const int paper = dlg.ListSelection(printerdlg::PaperList);
        if (paper >= 0 && paper < static_cast<int>(std::size(kPaperChoices)))
            choice_.paper = kPaperChoices[paper].name;
    }
    // The result is 0 as on Cancel, so the caller learns the outcome from choice_ and not from
    // RunDialog.
    dlg.End(0);
}

void SELECTPRINTERDLGPROC::OnCommand(DialogHost& dlg, int id, Notify code) {
    if (IsOk(id) || (id == printerdlg::List && code == Notify::DblClick))
        Choose(dlg);
    else if (IsCancel(id))
        dlg.End(0);
}

// ---- 676

void ABOUTBOXDLGPROC::OnInit(DialogHost& dlg) {
    dlg.SetTitle(texts_.Program(ProgramText::AboutCaption));
    dlg.SetText(aboutdlg::Title,
                HeadingText(texts_, aboutdlg::Title, kCaptionChars) + " " + kProgramVersion);
    for (int id = aboutdlg::FirstLine; id <= aboutdlg::LastLine; ++id)
        dlg.SetText(id, HeadingText(texts_, id, 35));
    dlg.SetText(aboutdlg::AuthorName, texts_.Program(ProgramText::AboutProgramAuthor));
    dlg.SetText(aboutdlg::AuthorContact, texts_.Program(ProgramText::AboutProgramContact));
    SetButtonText(dlg, texts_, kDlgOk);
}

void ABOUTBOXDLGPROC::OnCommand(DialogHost& dlg, int id, Notify) {
    if (IsOk(id) || id == kIdCancelCommand)
        dlg.End(1);
}

}  // namespace zemo
