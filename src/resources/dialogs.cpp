/*
 * Defines the program's dialogs as compile-time tables and answers lookups on them. Small helpers
 * build controls, arrays of controls form sections, arrays of sections form a dialog, and
 * kTemplates joins each dialog's number, caption and name to its sections. The levels are linked
 * by spans and string views onto arrays and literals with static storage, so nothing is copied or
 * freed and pointers handed out stay valid for the whole run. A host first gets a template from
 * FindDialogTemplate or DialogTemplates, then walks its sections or asks it for single controls.
 * An array has to be defined above the one that refers to it.
 */
#include "resources/dialogs.h"

#include <algorithm>

#include "platform/dialog.h"

namespace zemo {
namespace {

// An empty text means the label has nothing to show until the dialog procedure fills it in. The
// buddy is the number of the field the label names. Left out, it is kNoControl, which suits free
// lines and column headings.
constexpr ControlTemplate Text(int id, std::string_view text, std::string_view name,
                               int buddy = kNoControl) {
    return {.id = id, .kind = ControlKind::Label, .text = text, .buddy = buddy, .name = name};
}

// A label that shows what the dialog is about (a part's description, the program's name).
constexpr ControlTemplate Subject(int id, std::string_view name) {
    // No text is set here, because the subject is known only at run time.
    return {.id = id, .kind = ControlKind::Label, .name = name, .prominent = true};
}

// Takes the limit as size_t, the type of the kMaxChars constants, while the template stores an
// int.
constexpr ControlTemplate Edit(int id, size_t maxChars, std::string_view name) {
    // The cast is required: braces refuse a narrowing conversion from size_t to int when the value
    // is a function parameter.
    return {
        .id = id, .kind = ControlKind::Edit, .maxChars = static_cast<int>(maxChars), .name = name};
}

// A list has no text of its own; what the user reads beside it comes from a label whose buddy is
// this number.
constexpr ControlTemplate List(int id, std::string_view name) {
    return {.id = id, .kind = ControlKind::ListBox, .name = name};
}

// The text doubles as the accessible name, so one word serves both.
constexpr ControlTemplate Button(int id, std::string_view text, ButtonRole role) {
    return {.id = id, .kind = ControlKind::PushButton, .text = text, .role = role, .name = text};
}

// Differs from Button only in its kind, which is what DialogTemplate::DefaultButton searches for.
// That search stops at the first hit, so a dialog should hold one such button, as each template
// here does.
constexpr ControlTemplate DefaultButton(int id, std::string_view text, ButtonRole role) {
    return {
        .id = id, .kind = ControlKind::DefaultPushButton, .text = text, .role = role, .name = text};
}

// The dialog's scroll bar goes from one slot (bay) to the next: its position is the number.
constexpr ControlTemplate kBayScrollBar[] = {
    {.id = kIdDialogScrollBar, .kind = ControlKind::ScrollBar, .name = "Bay number"}};
// Both scroll bars carry the number kIdDialogScrollBar, by which HasScrollBar recognises them.
// They are separate arrays only because their accessible names differ.
constexpr ControlTemplate kSlotScrollBar[] = {
    {.id = kIdDialogScrollBar, .kind = ControlKind::ScrollBar, .name = "Slot number"}};

// Shared by dialogs 240, 676 and 679, so a change to this row shows in all three.
constexpr ControlTemplate kOkRow[] = {DefaultButton(kDlgOk, "OK", ButtonRole::Accept)};
// Shared by dialogs 268 and 270. Dialog 278 needs another word on its first button and has its own
// row.
constexpr ControlTemplate kOkCancelRow[] = {DefaultButton(kDlgOk, "OK", ButtonRole::Accept),
                                            Button(kDlgCancel, "Cancel", ButtonRole::Reject)};
// Shared by dialogs 408 and 430. Yes is the default button here, so DefaultButton gives 406 for
// both.
constexpr ControlTemplate kYesNoHelpRow[] = {DefaultButton(kDlgYes, "Yes", ButtonRole::Yes),
                                             Button(kDlgNo, "No", ButtonRole::No),
                                             Button(kDlgHelp, "Help", ButtonRole::Help)};

// 240: bay details. Two lines of fitting rules, then the three lists under their labels.
constexpr ControlTemplate k240Lines[] = {Text(45, "", "Fitting rules"),
                                         Text(46, "", "Fitting rules, continued")};
// Each label stands directly before its list and names it as buddy: 47 goes with 411, 48 with 412,
// 49 with 413. The order also sets how Tab moves through the lists.
constexpr ControlTemplate k240Form[] = {
    Text(47, "", "Widths label", baysdlg::Widths),         List(baysdlg::Widths, "Widths"),
    Text(48, "", "Heights label", baysdlg::Heights),       List(baysdlg::Heights, "Heights"),
    Text(49, "", "Attributes label", baysdlg::Attributes), List(baysdlg::Attributes, "Attributes")};
constexpr DialogSection k240[] = {{SectionLayout::Lines, k240Lines},
                                  {SectionLayout::Form, k240Form},
                                  {SectionLayout::Buttons, kOkRow},
                                  {SectionLayout::ScrollBar, kBayScrollBar}};

// 259: parts list. The label over the list, the price descriptor's name over its price column.
constexpr ControlTemplate k259List[] = {Text(partsdlg::Label, "", "Instruction", partsdlg::List),
                                        Text(partsdlg::PriceName, "", "Price heading"),
                                        List(partsdlg::List, "Parts")};
// Enter plays the accepting part here with number 234, not the 402 of the OK rows, so a host
// should go by role or by DefaultButton and not expect kDlgOk.
constexpr ControlTemplate k259Buttons[] = {
    DefaultButton(partsdlg::Enter, "Enter", ButtonRole::Accept),
    Button(partsdlg::Cancel, "Cancel", ButtonRole::Reject),
    Button(partsdlg::Help, "Help", ButtonRole::Help)};
constexpr DialogSection k259[] = {{SectionLayout::List, k259List},
                                  {SectionLayout::Buttons, k259Buttons}};

// 268: printer selection.
constexpr ControlTemplate k268List[] = {
    Text(printerdlg::Label, "Printers", "Printers label", printerdlg::List),
    List(printerdlg::List, "Printers")};
// The paper list is a section of its own because a List section holds one list box with its label.
constexpr ControlTemplate k268Paper[] = {
    Text(printerdlg::PaperLabel, "Paper", "Paper label", printerdlg::PaperList),
    List(printerdlg::PaperList, "Paper")};
constexpr DialogSection k268[] = {{SectionLayout::List, k268List},
                                  {SectionLayout::List, k268Paper},
                                  {SectionLayout::Buttons, kOkCancelRow}};

// 270: discount.
constexpr ControlTemplate k270Lines[] = {
    Text(discountdlg::LabelPrompt, "Please enter % discount", "Prompt")};
constexpr ControlTemplate k270Form[] = {
    Text(discountdlg::LabelHardware, "Hardware", "Hardware label", discountdlg::Hardware),
    Edit(discountdlg::Hardware, discountdlg::kMaxChars, "Hardware discount"),
    Text(discountdlg::LabelSoftware, "Software", "Software label", discountdlg::Software),
    Edit(discountdlg::Software, discountdlg::kMaxChars, "Software discount")};
constexpr DialogSection k270[] = {{SectionLayout::Lines, k270Lines},
                                  {SectionLayout::Form, k270Form},
                                  {SectionLayout::Buttons, kOkCancelRow}};

// 278: number of systems. Its OK button reads "Set".
constexpr ControlTemplate k278Form[] = {
    Text(systemsdlg::Label, "", "Number of systems label", systemsdlg::Edit),
    Edit(systemsdlg::Edit, systemsdlg::kMaxChars, "Number of systems")};
// Only the wording differs from kOkCancelRow. The numbers stay 402 and 235, so "Set" sends the
// same command as an OK button.
constexpr ControlTemplate k278Buttons[] = {DefaultButton(kDlgOk, "Set", ButtonRole::Accept),
                                           Button(kDlgCancel, "Cancel", ButtonRole::Reject)};
constexpr DialogSection k278[] = {{SectionLayout::Form, k278Form},
                                  {SectionLayout::Buttons, k278Buttons}};

// 408: optional component. Each heading line stands over the description it introduces.
constexpr ControlTemplate k408Lines[] = {
    Text(optiondlg::Label1, "", "Heading"), Subject(optiondlg::OwnerDescr, "Part"),
    Text(optiondlg::Label2, "", "Question"), Subject(optiondlg::OptionDescr, "Option")};
// The price is a label and not an edit, so the user cannot change it. It still takes the field's
// place in the row, as buddy of label 353.
constexpr ControlTemplate k408Form[] = {
    Text(optiondlg::PriceName, "", "Price heading", optiondlg::Price),
    Text(optiondlg::Price, "", "Price")};
constexpr DialogSection k408[] = {{SectionLayout::Lines, k408Lines},
                                  {SectionLayout::Form, k408Form},
                                  {SectionLayout::Buttons, kYesNoHelpRow}};

// 430: exclusive options.
constexpr ControlTemplate k430Lines[] = {Text(optiondlg::ExLabel1, "", "Heading"),
                                         Subject(optiondlg::OwnerDescr, "Part")};
// Label 154 names the list through its buddy. Label 155 has none, which marks it as the column
// heading.
constexpr ControlTemplate k430List[] = {
    Text(optiondlg::ExLabel2, "", "Options label", optiondlg::List),
    Text(optiondlg::ExPriceName, "", "Price heading"), List(optiondlg::List, "Options")};
constexpr DialogSection k430[] = {{SectionLayout::Lines, k430Lines},
                                  {SectionLayout::List, k430List},
                                  {SectionLayout::Buttons, kYesNoHelpRow}};

// 676: about. Lines 277 and 278 are the program's own (program texts 1121 and 1122).
constexpr ControlTemplate k676Lines[] = {
    Subject(aboutdlg::Title, "Program"),
    Text(161, "Config Files:", "Configuration data"),
    Text(162, "Author:", "Author label"),
    Text(163, "", "Author of the configuration data"),
    Text(164, "", "Contact of the author of the configuration data"),
    Text(165, "", "Closing line"),
    Text(aboutdlg::LastLine, "", "Closing line, continued"),
    Text(aboutdlg::AuthorName, "Program: the ZEMO for Windows developers", "Program author"),
    Text(aboutdlg::AuthorContact, "Contact: your configuration data supplier", "Program contact")};
constexpr DialogSection k676[] = {{SectionLayout::Lines, k676Lines},
                                  {SectionLayout::Buttons, kOkRow}};

// 679: slot details. Four lines of fitting rules, then the three fields under their labels.
constexpr ControlTemplate k679Lines[] = {
    Text(60, "", "Fitting rules"), Text(61, "", "Fitting rules, continued"),
    Text(62, "", "Fitting rules, continued"), Text(63, "", "Fitting rules, continued")};
// Width and size are labels in the field position and so are read-only; only the attributes are a
// list. The field numbers do not follow the row order: label 64 goes with 682, 65 with 680 and 66
// with 681.
constexpr ControlTemplate k679Form[] = {Text(64, "", "Width label", slotsdlg::Width),
                                        Text(slotsdlg::Width, "", "Data width"),
                                        Text(65, "", "Size label", slotsdlg::Size),
                                        Text(slotsdlg::Size, "", "Slot size"),
                                        Text(66, "", "Attributes label", slotsdlg::Attributes),
                                        List(slotsdlg::Attributes, "Attributes")};
constexpr DialogSection k679[] = {{SectionLayout::Lines, k679Lines},
                                  {SectionLayout::Form, k679Form},
                                  {SectionLayout::Buttons, kOkRow},
                                  {SectionLayout::ScrollBar, kSlotScrollBar}};

// 706: customer information, eight labelled fields.
constexpr ControlTemplate CustomerLabel(int field, std::string_view text) {
    // Label and edit numbers run in parallel from the field index. Field 3 gives label 31 + 3 = 34
    // with buddy 698 + 3 = 701. The text is also used as the accessible name.
    return Text(customerdlg::FirstLabel + field, text, text, customerdlg::FirstEdit + field);
}
// Must be given the same index as the matching CustomerLabel, or the label's buddy points at
// another field.
constexpr ControlTemplate CustomerEdit(int field, std::string_view name) {
    return Edit(customerdlg::FirstEdit + field, customerdlg::kMaxChars, name);
}
// Fields run from 0 to 7, ending at label 38 and edit 705. An index of 8 would give edit 706,
// outside the range set in dialogids.h.
constexpr ControlTemplate k706Form[] = {
    CustomerLabel(0, "Config Id:"),         CustomerEdit(0, "Configuration id"),
    CustomerLabel(1, "Customer Name:"),     CustomerEdit(1, "Customer name"),
    CustomerLabel(2, "Customer Address:"),  CustomerEdit(2, "Customer address"),
    CustomerLabel(3, "Address Continued:"), CustomerEdit(3, "Address continued"),
    CustomerLabel(4, "Postal Code:"),       CustomerEdit(4, "Postal code"),
    CustomerLabel(5, "Telephone:"),         CustomerEdit(5, "Telephone"),
    CustomerLabel(6, "Customer Number:"),   CustomerEdit(6, "Customer number"),
    CustomerLabel(7, "Contact Name:"),      CustomerEdit(7, "Contact name")};
// Clear has the role Reset, which sets it apart from the two buttons that accept or reject the
// dialog.
constexpr ControlTemplate k706Buttons[] = {
    DefaultButton(customerdlg::Enter, "Enter", ButtonRole::Accept),
    Button(customerdlg::Cancel, "Cancel", ButtonRole::Reject),
    Button(customerdlg::Clear, "Clear", ButtonRole::Reset)};
constexpr DialogSection k706[] = {{SectionLayout::Form, k706Form},
                                  {SectionLayout::Buttons, k706Buttons}};

// Each row gives number, caption, name and sections. An empty caption is one set at run time; the
// name is filled in for every row. New rows go in by ascending number.
constexpr DialogTemplate kTemplates[] = {
    {kBaysDialog, "", "Bay Details", k240},
    {kPartsDialog, "", "Parts", k259},
    {kPrinterDialog, "Printer Selection", "Printer Selection", k268},
    {kDiscountDialog, "Discount", "Discount", k270},
    {kSystemsDialog, "Number of Systems", "Number of Systems", k278},
    {kOptionDialog, "", "Optional Component", k408},
    {kExOptionDialog, "", "Exclusive Options", k430},
    {kAboutDialog, "About", "About", k676},
    {kSlotsDialog, "", "Slot Details", k679},
    {kCustomerDialog, "Customer Information", "Customer Information", k706},
};

// Stops the build when a row is out of order, for instance 268 placed before 259. It keeps the
// promise that DialogTemplates is ordered by number. Equal numbers are not looked at, so they have
// to be kept distinct by hand.
static_assert(std::is_sorted(std::begin(kTemplates), std::end(kTemplates),
                             [](const DialogTemplate& a, const DialogTemplate& b) {
                                 return a.id < b.id;
                             }));

}  // namespace

// Walks the sections in order and returns the first control with the number. Control numbers count
// only within one template: 403 occurs in both 408 and 430, and each finds its own. A template
// without sections gives nullptr.
const ControlTemplate* DialogTemplate::Find(int controlId) const {
    for (const DialogSection& section : sections)
        for (const ControlTemplate& control : section.controls)
            if (control.id == controlId)
                return &control;
    return nullptr;
}

// Goes by kind and not by number or role, so it works whichever button is the default: 234 for
// dialog 259, 402 for 278.
int DialogTemplate::DefaultButton() const {
    for (const DialogSection& section : sections)
        for (const ControlTemplate& control : section.controls)
            if (control.kind == ControlKind::DefaultPushButton)
                return control.id;
    return kNoControl;
}

// Tests for the reserved number and not for the kind, so a scroll bar entered under another number
// would not count. Dialogs 240 and 679 have one.
bool DialogTemplate::HasScrollBar() const {
    return Find(kIdDialogScrollBar) != nullptr;
}

// A plain scan that does not depend on the sort order. Callers must test for nullptr before using
// the result.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& t : kTemplates)
        if (t.id == id)
            return &t;
    return nullptr;
}

// The span views the static table itself, so it may be kept.
std::span<const DialogTemplate> DialogTemplates() {
    return kTemplates;
}

}  // namespace zemo
