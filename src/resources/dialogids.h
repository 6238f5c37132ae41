#pragma once
// The numbers of the program's dialog templates and of their controls: the one place the
// dialog procedures, the hosts and the templates (resources/dialogs.h) take them from.

#include <cstddef>

namespace zemo {

inline constexpr int kBaysDialog = 240;
inline constexpr int kPartsDialog = 259;
inline constexpr int kPrinterDialog = 268;
inline constexpr int kDiscountDialog = 270;
inline constexpr int kSystemsDialog = 278;
inline constexpr int kOptionDialog = 408;
inline constexpr int kExOptionDialog = 430;
inline constexpr int kAboutDialog = 676;
inline constexpr int kSlotsDialog = 679;
inline constexpr int kCustomerDialog = 706;

// Buttons several dialogs share.
inline constexpr int kDlgOk = 402;  // OK, and Set in dialog 278
inline constexpr int kDlgCancel = 235;
inline constexpr int kDlgEnter = 234;
inline constexpr int kDlgHelp = 273;
inline constexpr int kDlgYes = 406;
inline constexpr int kDlgNo = 407;

// Dialog 240, bay details.
namespace baysdlg {
inline constexpr int FirstText = 45;  // texts 45 to 49: two lines, then the three list labels
inline constexpr int LastText = 49;
inline constexpr int Widths = 411;
inline constexpr int Heights = 412;
inline constexpr int Attributes = 413;
inline constexpr int Ok = kDlgOk;
}  // namespace baysdlg

// Dialog 259, the parts list.
namespace partsdlg {
inline constexpr int List = 257;
inline constexpr int Label = 176;
inline constexpr int PriceName = 177;
inline constexpr int Enter = kDlgEnter;
inline constexpr int Cancel = kDlgCancel;
inline constexpr int Help = kDlgHelp;
}  // namespace partsdlg

// Dialog 268, printer selection.
namespace printerdlg {
inline constexpr int Label = 91;
inline constexpr int List = 269;
// The paper: the printer's own, or one that overrides it.
inline constexpr int PaperLabel = 92;
inline constexpr int PaperList = 267;
inline constexpr size_t kValueChars = 127;
}  // namespace printerdlg

// Dialog 270, discount.
namespace discountdlg {
inline constexpr int Hardware = 271;
inline constexpr int Software = 272;
inline constexpr int LabelPrompt = 81;
inline constexpr int LabelHardware = 82;
inline constexpr int LabelSoftware = 83;
inline constexpr int Ok = kDlgOk;
inline constexpr int Cancel = kDlgCancel;
inline constexpr size_t kMaxChars = 5;
}  // namespace discountdlg

// Dialog 278, number of systems.
namespace systemsdlg {
inline constexpr int Edit = 279;
inline constexpr int Label = 97;
inline constexpr size_t kMaxChars = 6;
}  // namespace systemsdlg

// Dialogs 408 (optional component) and 430 (exclusive options).
namespace optiondlg {
inline constexpr int Label1 = 351;
inline constexpr int Label2 = 352;
inline constexpr int PriceName = 353;
inline constexpr int Price = 354;
inline constexpr int OwnerDescr = 403;
inline constexpr int OptionDescr = 405;
inline constexpr int Yes = kDlgYes;
inline constexpr int No = kDlgNo;
inline constexpr int Help = kDlgHelp;
inline constexpr int ExLabel1 = 153;
inline constexpr int ExLabel2 = 154;
inline constexpr int ExPriceName = 155;
inline constexpr int List = 433;
}  // namespace optiondlg

// Dialog 676, about.
namespace aboutdlg {
inline constexpr int Title = 160;
inline constexpr int FirstLine = 161;  // lines 161 to 166
inline constexpr int LastLine = 166;
inline constexpr int AuthorName = 277;  // the program's own two lines, never replaced
inline constexpr int AuthorContact = 278;
}  // namespace aboutdlg

// Dialog 679, slot details.
namespace slotsdlg {
inline constexpr int FirstText = 60;  // texts 60 to 66: four lines, then the three field labels
inline constexpr int LastText = 66;
inline constexpr int Size = 680;
inline constexpr int Attributes = 681;
inline constexpr int Width = 682;
inline constexpr int Ok = kDlgOk;
}  // namespace slotsdlg

// Dialog 706, customer information.
namespace customerdlg {
inline constexpr int FirstLabel = 31;  // labels 31 to 38
inline constexpr int FirstEdit = 698;  // edits 698 to 705: fields 0 to 7
inline constexpr int kFields = 8;
inline constexpr int Enter = kDlgEnter;
inline constexpr int Cancel = kDlgCancel;
inline constexpr int Clear = 237;
inline constexpr int kLabelChars = 15;
inline constexpr size_t kMaxChars = 30;
}  // namespace customerdlg

}  // namespace zemo
