#include "pricing/discountdlg.h"

#include <algorithm>

namespace zemo {

std::string DISCOUNTDLGPROC::Heading(int number, int maxLength) {
    int n = texts_.GetHeading(number, maxLength);
    return std::string(texts_.fBuf(), static_cast<size_t>(std::max(n, 0)));
}

void DISCOUNTDLGPROC::OnInit(DialogHost& dlg) {
    using namespace discountdlg;
    dlg.SetText(Hardware, hws_);
    dlg.SetText(Software, sws_);
    dlg.SetText(LabelPrompt, Heading(81, 30));
    dlg.SetText(LabelHardware, Heading(82, 30));
    dlg.SetText(LabelSoftware, Heading(83, 30));
    dlg.SetText(Ok, GetButton(texts_, 402));
    dlg.SetText(Cancel, GetButton(texts_, 235));
    dlg.SetTitle(Heading(80, 30));
}

void DISCOUNTDLGPROC::OnCommand(DialogHost& dlg, int id, Notify) {
    using namespace discountdlg;
    if (id == Ok || id == kIdOkCommand) {
        hws_ = dlg.GetText(Hardware).substr(0, kMaxChars);
        sws_ = dlg.GetText(Software).substr(0, kMaxChars);
        dlg.End(1);
    } else if (id == Cancel || id == kIdCancelCommand) {
        dlg.End(0);
    }
}

}  // namespace zemo
