/*
 * Moves the two discount texts between the caller's strings and the dialog's fields. OnInit fills
 * the fields, and OnCommand writes back only after both fields have passed Accepts, so a refusal
 * or a cancel leaves the caller's strings as they were.
 */
#include "pricing/discountdlg.h"

#include <algorithm>

#include "pricing/numscan.h"

namespace zemo {

void DISCOUNTDLGPROC::OnInit(DialogHost& dlg) {
    using namespace discountdlg;
    dlg.SetText(Hardware, hws_);
    dlg.SetText(Software, sws_);
    dlg.SetText(LabelPrompt, HeadingText(texts_, 81, 30));
    dlg.SetText(LabelHardware, HeadingText(texts_, 82, 30));
    dlg.SetText(LabelSoftware, HeadingText(texts_, 83, 30));
    SetButtonText(dlg, texts_, Ok);
    SetButtonText(dlg, texts_, Cancel);
    dlg.SetTitle(HeadingText(texts_, 80, 30));
}

void DISCOUNTDLGPROC::OnCommand(DialogHost& dlg, int id, Notify) {
    using namespace discountdlg;
    if (id == Ok || id == kIdOkCommand) {
        // The test stops at the first refused field, so one beep sounds and the selection lands
        // there.
        if (!Accepts(dlg, Hardware) || !Accepts(dlg, Software))
            return;
        hws_ = dlg.GetText(Hardware).substr(0, kMaxChars);
        sws_ = dlg.GetText(Software).substr(0, kMaxChars);
        dlg.End(1);
    } else if (id == Cancel || id == kIdCancelCommand) {
        dlg.End(0);
    }
}

bool DISCOUNTDLGPROC::Accepts(DialogHost& dlg, int id) {
    const std::optional<double> percent = ReadTypedNumber(dlg.GetText(id), false);
    if (percent && *percent <= 100)
        return true;
    ui_.Beep();
    dlg.SelectText(id);
    return false;
}

}  // namespace zemo
