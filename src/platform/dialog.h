#pragma once
// A modal dialog as the dialog procedures see it: controls addressed by the numbers of the dialog
// template, events delivered to a procedure object. The same procedure runs under the Qt host,
// the scripted host and the tests.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// The platform's identifiers of the OK and Cancel (Escape) commands.
inline constexpr int kIdOkCommand = 1;
inline constexpr int kIdCancelCommand = 2;
// The dialog's own vertical scroll bar, where a dialog procedure addresses it.
inline constexpr int kIdDialogScrollBar = 0;

enum class Notify { Clicked, SelChange, DblClick, Changed };

class DialogHost {
  public:
    virtual ~DialogHost() = default;

    virtual void SetTitle(std::string_view text) = 0;
    virtual std::string Title() const = 0;
    virtual void SetText(int id, std::string_view text) = 0;
    // Sets the text of `id` as SetText does, the character at `mark` being the one the data file
    // marks as its mnemonic (std::string::npos: none). A host without mnemonics sets the text.
    virtual void SetMarkedText(int id, std::string_view text, size_t /*mark*/) {
        SetText(id, text);
    }
    virtual std::string GetText(int id) const = 0;
    virtual void Enable(int id, bool enabled) = 0;
    virtual bool IsEnabled(int id) const = 0;
    virtual void SetFocus(int id) = 0;
    // Puts the focus on edit `id` with its whole text selected, so that what the user types next
    // replaces it (a refused value). A host without text selection only moves the focus.
    virtual void SelectText(int id) { SetFocus(id); }

    // List boxes.
    virtual void ListReset(int id) = 0;
    virtual void ListAdd(int id, std::string_view text) = 0;
    virtual int ListCount(int id) const = 0;
    virtual std::string ListText(int id, int index) const = 0;
    virtual void ListSelect(int id, int index) = 0;  // -1 clears the selection
    virtual int ListSelection(int id) const = 0;     // -1 when nothing is selected

    // Scroll bars.
    virtual void SetScrollRange(int id, int min, int max) = 0;
    virtual void SetScrollPos(int id, int pos) = 0;
    virtual int ScrollPos(int id) const = 0;

    // Ends the dialog; RunDialog returns `result` once the current event handler returns.
    virtual void End(int result) = 0;
};

// Scroll bar actions, as a scroll bar reports them.
enum class ScrollAction {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,
    ThumbTrack,
    Top,
    Bottom,
    // The end of a run of scroll actions (the button or thumb released).
    EndScroll
};

// Where a scroll action moves a position: a line is 1, a page `page`, ThumbPosition goes to
// `thumb`; every other action leaves it. The caller limits the result.
//     top = std::clamp(ScrollStep(top, action, pos, visibleRows), 0, last);
int ScrollStep(int current, ScrollAction action, int thumb, int page);

// What an entry of a dialog's list stands for, where it stands for a catalogue record: the
// record's part number and description as stored (blank padded). Hosts that select entries by
// name (the scripted runs) match against these.
struct ListedEntry {
    std::string partNumber;
    std::string description;
};

class DialogProc {
  public:
    virtual ~DialogProc() = default;
    virtual void OnInit(DialogHost& dlg) = 0;
    virtual void OnCommand(DialogHost& dlg, int id, Notify code) = 0;
    virtual void OnScroll(DialogHost& /*dlg*/, int /*id*/, ScrollAction /*action*/, int /*pos*/) {}
    // The command that the dialog's Cancel sends (Escape).
    virtual int CancelId() const { return kIdCancelCommand; }
    // The records behind the entries of list `listId`, in the list's order; empty when its
    // entries stand for no records (then only their places name them).
    virtual std::vector<ListedEntry> ListedEntries(int /*listId*/) const { return {}; }
    // The system menu's Close; by default the same as Cancel.
    virtual void OnClose(DialogHost& dlg) { OnCommand(dlg, CancelId(), Notify::Clicked); }
};

}  // namespace zemo
