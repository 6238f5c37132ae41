#pragma once
// Dialog 270, the discount dialog: shows the hardware and software discount percentages of the
// active pricing option as texts and, on OK, takes the edited texts back (at most 5 characters
// each). A text that is no number from 0 to 100 is refused: a beep, and the dialog stays open
// with that field selected. The caller formats the texts before and reads the numbers after.

#include <string>

#include "platform/dialog.h"
#include "platform/ui.h"
#include "refdata/texts.h"
#include "resources/dialogids.h"

namespace zemo {

class DISCOUNTDLGPROC : public DialogProc {
  public:
    DISCOUNTDLGPROC(Texts& texts, Ui& ui, std::string& hwsDiscount, std::string& swsDiscount)
        : texts_(texts), ui_(ui), hws_(hwsDiscount), sws_(swsDiscount) {}

    void OnInit(DialogHost& dlg) override;
    void OnCommand(DialogHost& dlg, int id, Notify code) override;
    int CancelId() const override { return discountdlg::Cancel; }

  private:
    // Whether field `id` holds a discount; when not, the refusal is shown.
    bool Accepts(DialogHost& dlg, int id);

    Texts& texts_;
    Ui& ui_;
    std::string& hws_;
    std::string& sws_;
};

}  // namespace zemo
