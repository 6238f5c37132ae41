#pragma once
// The program's dialog templates as data: for each dialog its number, its caption, and its
// controls with their numbers, kinds and texts, in sections that say how they group (lines of
// text, a form of labelled fields, a list with its label, a button row, the dialog's scroll
// bar). Places and sizes are not part of a template: a host lays the sections out with its own
// layout tools so that the dialog sizes to its texts and fonts.
//
//     const DialogTemplate* t = FindDialogTemplate(kCustomerDialog);
//     if (!t) return -1;                                  // no such dialog
//     for (const DialogSection& section : t->sections)
//         for (const ControlTemplate& c : section.controls)
//             ... make a widget of kind c.kind with number c.id and text c.text ...
//     t->Find(customerdlg::FirstEdit)->maxChars;           // 30
//
// Texts are window character set bytes and may carry a mnemonic mark ("~" or "&") before a
// letter. Most of them are replaced at run time by the dialog procedure from the catalogue's
// numbered texts; the template's text is what shows until then. Where a dialog's resource gives
// no text, a button carries its plain word ("OK", "Cancel") and any other control is empty.
// Controls are listed in the order the dialog walks them with Tab.

#include <span>
#include <string_view>

#include "resources/dialogids.h"

namespace zemo {

enum class ControlKind {
    Label,              // static text; a label names the field given as its buddy
    Edit,               // one line of text
    PushButton,         // a button that sends its number as a command when clicked
    DefaultPushButton,  // the button Enter presses
    ListBox,            // a single-selection list, unsorted
    ScrollBar,          // the dialog's own vertical scroll bar (number kIdDialogScrollBar)
};

// What a button does for the dialog as a whole, for hosts that order buttons by role.
enum class ButtonRole { None, Accept, Reject, Yes, No, Help, Reset };

inline constexpr int kNoControl = -1;

struct ControlTemplate {
    int id = kNoControl;
    ControlKind kind = ControlKind::Label;
    std::string_view text = {};  // the resource text, possibly empty
    int buddy = kNoControl;      // a label: the field it names
    int maxChars = 0;            // an edit: the characters it takes, 0 without a limit
    ButtonRole role = ButtonRole::None;
    std::string_view name = {};  // what the control is for, for accessibility (English)
    bool prominent = false;      // a label that shows the dialog's subject, set off from the rest
};

enum class SectionLayout {
    Lines,      // texts one under the other
    Form,       // rows of a label and its field (the label's buddy), label first
    List,       // a label, an optional column heading (a second label) and a list box
    Buttons,    // a row of buttons
    ScrollBar,  // the dialog's vertical scroll bar beside everything else
};

struct DialogSection {
    SectionLayout layout = SectionLayout::Lines;
    std::span<const ControlTemplate> controls = {};
};

struct DialogTemplate {
    int id = 0;
    std::string_view caption = {};  // resource caption; empty where it is set only at run time
    std::string_view name = {};     // how the program names the dialog ("Parts")
    std::span<const DialogSection> sections = {};

    // The control with number `id`, or nullptr.
    const ControlTemplate* Find(int controlId) const;
    // The default push button's number, or kNoControl.
    int DefaultButton() const;
    // Whether the dialog has its own vertical scroll bar.
    bool HasScrollBar() const;
};

// The template of dialog `id`, or nullptr when the program has no such dialog.
const DialogTemplate* FindDialogTemplate(int id);

// Every dialog template, ordered by number.
std::span<const DialogTemplate> DialogTemplates();

}  // namespace zemo
