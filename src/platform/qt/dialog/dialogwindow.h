#pragma once
// A dialog template built into a QDialog: each section of the template becomes a Qt layout
// (lines, a form, a list under its label, a button box, the scroll bar at the side), so the
// dialog sizes to its texts and fonts and orders its buttons as the desktop does. The dialog is
// the procedure's DialogHost: the controls are addressed by their template numbers, and the
// widgets' signals reach the procedure as its events. Every control's object name is
// "control<number>", for tests and accessibility tools.

#include <QDialog>
#include <map>
#include <string>

#include "platform/dialog.h"
#include "resources/dialogs.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace zemo {

class TemplateDialog : public QDialog, public DialogHost {
  public:
    TemplateDialog(const DialogTemplate& tmpl, DialogProc& proc, QWidget* parent);

    // OnInit, then the modal loop unless the procedure ended the dialog already; the result
    // the procedure ended it with.
    int Run();

    // DialogHost.
    void SetTitle(std::string_view text) override;
    std::string Title() const override { return title_; }
    void SetText(int id, std::string_view text) override;
    void SetMarkedText(int id, std::string_view text, size_t mark) override;
    std::string GetText(int id) const override;
    void Enable(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void SetFocus(int id) override;
    void ListReset(int id) override;
    void ListAdd(int id, std::string_view text) override;
    int ListCount(int id) const override;
    std::string ListText(int id, int index) const override;
    void ListSelect(int id, int index) override;
    int ListSelection(int id) const override;
    void SetScrollRange(int id, int min, int max) override;
    void SetScrollPos(int id, int pos) override;
    int ScrollPos(int id) const override;
    void End(int result) override;

  protected:
    // Escape: the procedure's cancel command; the dialog closes only when the procedure ends it.
    void reject() override;
    // The title bar's close: the procedure's OnClose, with the same rule.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Control {
        const ControlTemplate* tmpl = nullptr;
        QWidget* widget = nullptr;
        std::string text;                 // labels and buttons: the bytes last set
        size_t mark = std::string::npos;  // the mnemonic the data file marked in `text`
    };

    QWidget* MakeControl(const ControlTemplate& c);
    void Build();
    void Command(int id, Notify code);
    void Scroll(ScrollAction action);
    void ShowText(Control& control);
    // Whether the control answers an Alt+letter: a button, or a label that names a field
    // which takes the focus.
    bool TakesMnemonic(const Control& control) const;
    // Every button's and field label's Alt+letter, none of them twice (AssignMnemonics), shown.
    void Relabel();
    Control* Find(int id);
    const Control* Find(int id) const;
    QListWidget* List(int id) const;
    QScrollBar* ScrollBar(int id) const;

    const DialogTemplate& tmpl_;
    DialogProc& proc_;
    std::map<int, Control> controls_;
    std::map<int, int> buddyOf_;  // field -> its label
    std::string title_;
    bool ended_ = false;
    int result_ = 0;
    int pendingFocus_ = kNoControl;
};

}  // namespace zemo
