#pragma once
// Dialog 270, the discount dialog: shows the hardware and software discount percentages of the
// active pricing option as texts and, on OK, takes the edited texts back (at most 5 characters
// each). The caller formats the texts before and reads the numbers after.

#include <string>

#include "platform/dialog.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr int kDiscountDialog = 270;

// Control numbers of dialog 270.
namespace discountdlg {
inline constexpr int Hardware = 271;
inline constexpr int Software = 272;
inline constexpr int LabelPrompt = 81;
inline constexpr int LabelHardware = 82;
inline constexpr int LabelSoftware = 83;
inline constexpr int Ok = 402;
inline constexpr int Cancel = 235;
inline constexpr size_t kMaxChars = 5;
}  // namespace discountdlg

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
