#pragma once
// Dialog 270, the discount dialog: shows the hardware and software discount percentages of the
// active pricing option as texts and, on OK, takes the edited texts back (at most 5 characters
// each). The caller formats the texts before and reads the numbers after.

#include <string>

#include "platform/dialog.h"
#include "refdata/texts.h"
#include "resources/dialogids.h"

namespace zemo {

class DISCOUNTDLGPROC : public DialogProc {
  public:
    DISCOUNTDLGPROC(Texts& texts, std::string& hwsDiscount, std::string& swsDiscount)
        : texts_(texts), hws_(hwsDiscount), sws_(swsDiscount) {}

    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    int CancelId() const override { return discountdlg::Cancel; }

  private:
    Texts& texts_;
    std::string& hws_;
    std::string& sws_;
};

}  // namespace zemo
