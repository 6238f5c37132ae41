#include "platform/qt/dialog/dialogwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/dialog/cp1252validator.h"
#include "platform/qt/dialog/scrollaction.h"
#include "platform/qt/dialog/tabbeddelegate.h"
#include "platform/qt/dialog/wholerowlist.h"
#include "platform/qt/mnemonics.h"
#include "platform/qt/qttext.h"

namespace zemo {
namespace {

// The list of a list section shows at least a description of 30 characters and its price; a
// list in a form holds a few short names.
constexpr int kListMinChars = 48;
constexpr int kListMinRows = 8;
constexpr int kFormListMinChars = 20;
constexpr int kFormListRows = 4;
// An edit is wide enough for the characters it takes, up to this many.
constexpr int kEditMaxShownChars = 34;
// The bytes of list items, kept beside their Unicode text so that they come back unchanged.
constexpr int kBytesRole = Qt::UserRole;

// Maps a template role to Qt's, by which the button box arranges its buttons. A button without a
// role becomes an action button.
QDialogButtonBox::ButtonRole BoxRole(ButtonRole role) {
    switch (role) {
        case ButtonRole::Accept:
            return QDialogButtonBox::AcceptRole;
        case ButtonRole::Reject:
            return QDialogButtonBox::RejectRole;
        case ButtonRole::Yes:
            return QDialogButtonBox::YesRole;
        case ButtonRole::No:
            return QDialogButtonBox::NoRole;
        case ButtonRole::Help:
            return QDialogButtonBox::HelpRole;
        case ButtonRole::Reset:
            return QDialogButtonBox::ResetRole;
        case ButtonRole::None:
            break;
    }
    return QDialogButtonBox::ActionRole;
}

// Bytes of a text the user typed; the validator lets no character through that the window
// character set lacks, so the fallback only covers text set around it.
std::string Bytes(const QString& text) {
    // The usual way: the whole text converts at once.
    if (std::optional<std::string> bytes = FromQt(text))
        return *bytes;
    std::string bytes;
    // Each QChar is tried alone and only those that fail become "?", so one bad character does not
    // lose the rest of the text.
    for (QChar ch : text) bytes += FromQt(QString(ch)).value_or("?");
    return bytes;
}

bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton;
}

// A list's least size, by where it stands: the main list of the dialog (growing with it) or a
// field of a form; in whole rows either way.
void SizeList(QWidget* widget, bool inForm) {
    auto* list = static_cast<WholeRowList*>(widget);
    const QFontMetrics fm = list->fontMetrics();
    list->setMinimumWidth((inForm ? kFormListMinChars : kListMinChars) * fm.averageCharWidth());
    list->SetRows(inForm ? kFormListRows : kListMinRows, inForm);
}

}  // namespace

// Everything is built here, but the procedure is not called before Run. The controls keep pointers
// to the template's entries, which must stay in place as long as the dialog lives.
TemplateDialog::TemplateDialog(const DialogTemplate& tmpl, DialogProc& proc, QWidget* parent)
    : QDialog(parent), tmpl_(tmpl), proc_(proc), title_(tmpl.caption) {
    setObjectName(QStringLiteral("dialog%1").arg(tmpl.id));
    setWindowTitle(ToQt(title_));
    setAccessibleName(ToQt(tmpl.name));
    Build();
}

QWidget* TemplateDialog::MakeControl(const ControlTemplate& c) {
    QWidget* widget = nullptr;
    switch (c.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(this);
            // Catalogue texts are shown as they are, never as markup.
            label->setTextFormat(Qt::PlainText);
            if (c.prominent) {
                QFont font = label->font();
                font.setBold(true);
                label->setFont(font);
            }
            widget = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            if (c.maxChars > 0) {
                edit->setMaxLength(c.maxChars);
                const int shown = std::min(c.maxChars, kEditMaxShownChars) + 2;
                edit->setMinimumWidth(shown * edit->fontMetrics().averageCharWidth());
            }
            edit->setValidator(new Cp1252Validator(edit));
            connect(edit, &QLineEdit::textEdited, this,
                    [this, id = c.id] { Command(id, Notify::Changed); });
            widget = edit;
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(this);
            button->setDefault(c.kind == ControlKind::DefaultPushButton);
            connect(button, &QPushButton::clicked, this,
                    [this, id = c.id] { Command(id, Notify::Clicked); });
            widget = button;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new WholeRowList(this);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setItemDelegate(new TabbedDelegate(list));
            list->setUniformItemSizes(true);
            connect(list, &QListWidget::itemSelectionChanged, this,
                    [this, id = c.id] { Command(id, Notify::SelChange); });
            // Enter in a list presses the default button (the event goes on to the dialog);
            // a double click is the list's own notification.
            connect(list, &QListWidget::doubleClicked, this,
                    [this, id = c.id] { Command(id, Notify::DblClick); });
            widget = list;
            break;
        }
        case ControlKind::ScrollBar: {
            auto* bar = new QScrollBar(Qt::Vertical, this);
            bar->setFocusPolicy(Qt::StrongFocus);
            bar->setPageStep(1);
            // The bar moves only where the procedure puts it (SetScrollPos sets the value);
            // while dragging, the thumb follows the mouse.
            connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) {
                std::optional<ScrollAction> a = ScrollActionOf(action);
                if (!a)
                    return;
                Scroll(*a);
                if (*a == ScrollAction::ThumbTrack)
                    return;
                bar->setSliderPosition(bar->value());
                Scroll(ScrollAction::EndScroll);
            });
            connect(bar, &QScrollBar::sliderReleased, this, [this] {
                Scroll(ScrollAction::ThumbPosition);
                Scroll(ScrollAction::EndScroll);
            });
            widget = bar;
            break;
        }
    }
    widget->setObjectName(QStringLiteral("control%1").arg(c.id));
    widget->setAccessibleName(ToQt(c.name));
    Control& control = controls_[c.id];
    control.tmpl = &c;
    control.widget = widget;
    control.text = std::string(c.text);
    ShowText(control);
    return widget;
}

void TemplateDialog::Build() {
    // The sections stand one under the other, the dialog's scroll bar beside them, the button
    // row under both.
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* content = new QVBoxLayout;
    body->addLayout(content, 1);
    outer->addLayout(body, 1);
    std::vector<QWidget*> tabOrder;
    for (const DialogSection& section : tmpl_.sections) {
        const auto& cs = section.controls;
        switch (section.layout) {
            case SectionLayout::Lines:
                for (const ControlTemplate& c : cs) content->addWidget(MakeControl(c));
                break;
            case SectionLayout::Form: {
                auto* form = new QFormLayout;
                for (size_t i = 0; i + 1 < cs.size(); i += 2) {
                    QWidget* label = MakeControl(cs[i]);
                    QWidget* field = MakeControl(cs[i + 1]);
                    if (cs[i + 1].kind == ControlKind::ListBox)
                        SizeList(field, true);
                    form->addRow(label, field);
                }
                content->addLayout(form);
                break;
            }
            case SectionLayout::List: {
                // The label on the left, a column heading over the list's right edge.
                auto* head = new QHBoxLayout;
                for (size_t i = 0; i + 1 < cs.size(); ++i) {
                    QWidget* label = MakeControl(cs[i]);
                    if (i > 0)
                        head->addStretch(1);
                    head->addWidget(label, 0, i > 0 ? Qt::AlignRight : Qt::AlignLeft);
                }
                content->addLayout(head);
                QWidget* list = MakeControl(cs.back());
                SizeList(list, false);
                content->addWidget(list, 1);
                break;
            }
            case SectionLayout::Buttons: {
                auto* box = new QDialogButtonBox(this);
                for (const ControlTemplate& c : cs) {
                    auto* button = static_cast<QPushButton*>(MakeControl(c));
                    box->addButton(button, BoxRole(c.role));
                }
                outer->addWidget(box);
                break;
            }
            case SectionLayout::ScrollBar:
                for (const ControlTemplate& c : cs) body->addWidget(MakeControl(c));
                break;
        }
        for (const ControlTemplate& c : cs)
            if (!IsButton(c.kind) && c.kind != ControlKind::Label)
                tabOrder.push_back(controls_[c.id].widget);
    }
    for (size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // F1 is the Help button, where the dialog has one that is enabled; otherwise it beeps.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        for (const auto& [id, control] : controls_)
            if (control.tmpl->role == ButtonRole::Help && control.widget->isEnabled()) {
                Command(id, Notify::Clicked);
                return;
            }
        QApplication::beep();
    });
    // Labels name their fields: the mnemonic moves the focus there, and the field is known by
    // the label's text.
    for (const auto& [id, control] : controls_) {
        const int buddy = control.tmpl->buddy;
        if (buddy == kNoControl)
            continue;
        if (Control* field = Find(buddy)) {
            static_cast<QLabel*>(control.widget)->setBuddy(field->widget);
            buddyOf_[buddy] = id;
            ShowText(controls_[id]);
        }
    }
    Relabel();
}

void TemplateDialog::ShowText(Control& control) {
    const ControlTemplate& c = *control.tmpl;
    if (c.kind == ControlKind::Label) {
        auto* label = static_cast<QLabel*>(control.widget);
        if (c.buddy != kNoControl) {
            // The text with its Alt+letter comes from Relabel.
            if (!TakesMnemonic(control))
                label->setText(SplitMark(ToQt(control.text)).text);
            if (Control* field = Find(c.buddy)) {
                QString name = AccessibleText(control.text);
                if (name.endsWith(QLatin1Char(':')))
                    name.chop(1);
                field->widget->setAccessibleName(name.isEmpty() ? ToQt(field->tmpl->name) : name);
            }
        } else {
            label->setText(ToQt(control.text));
        }
    } else if (IsButton(c.kind)) {
        // Known by what it shows, which the procedure may have set from the catalogue.
        const QString name = AccessibleText(control.text);
        control.widget->setAccessibleName(name.isEmpty() ? ToQt(c.name) : name);
    }
}

bool TemplateDialog::TakesMnemonic(const Control& control) const {
    const ControlTemplate& c = *control.tmpl;
    if (IsButton(c.kind))
        return true;
    if (c.kind != ControlKind::Label || c.buddy == kNoControl)
        return false;
    const Control* field = Find(c.buddy);
    return field && field->widget->focusPolicy() != Qt::NoFocus;
}

void TemplateDialog::Relabel() {
    // Buttons choose first, as a desktop's accelerator manager lets them; then the labels, each
    // in the template's order.
    std::vector<Control*> named;
    for (bool buttons : {true, false})
        for (const DialogSection& section : tmpl_.sections)
            for (const ControlTemplate& c : section.controls)
                if (Control* control = Find(c.id);
                    control && IsButton(c.kind) == buttons && TakesMnemonic(*control))
                    named.push_back(control);
    std::vector<MnemonicItem> items;
    for (const Control* control : named) {
        if (control->mark != std::string::npos)
            items.push_back({ToQt(control->text), static_cast<qsizetype>(control->mark)});
        else
            items.push_back(SplitMark(ToQt(control->text)));
    }
    AssignMnemonics(items);
    for (size_t i = 0; i < named.size(); ++i) {
        const QString shown = WithMnemonic(items[i]);
        if (auto* button = qobject_cast<QPushButton*>(named[i]->widget))
            button->setText(shown);
        else if (auto* label = qobject_cast<QLabel*>(named[i]->widget))
            label->setText(shown);
    }
}

// The procedure may call End from OnInit; the dialog is then never shown and the result comes back
// at once.
int TemplateDialog::Run() {
    proc_.OnInit(*this);
    if (ended_)
        return result_;
    exec();
    return result_;
}

namespace {
// Focus as the dialog gives it: an edit takes it as from the Tab key, which selects its text,
// so what is typed replaces it.
void GiveFocus(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
    } else {
        widget->setFocus(Qt::OtherFocusReason);
    }
}
}  // namespace

void TemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A focus asked for before the window was visible wins over the widget Qt has chosen. It is
    // used once and cleared, so a later show does not repeat it.
    if (pendingFocus_ != kNoControl) {
        if (Control* c = Find(pendingFocus_))
            GiveFocus(c->widget);
        pendingFocus_ = kNoControl;
    } else if (QWidget* first = focusWidget()) {
        GiveFocus(first);
    } else {
        focusNextChild();
    }
}

// The one way for control notifications to the procedure. The check stops signals that Qt still
// delivers after End.
void TemplateDialog::Command(int id, Notify code) {
    if (!ended_)
        proc_.OnCommand(*this, id, code);
}

void TemplateDialog::Scroll(ScrollAction action) {
    QScrollBar* bar = ScrollBar(kIdDialogScrollBar);
    // Passes the slider position and not the value, which during an action is still the old one.
    if (!ended_ && bar)
        proc_.OnScroll(*this, kIdDialogScrollBar, action, bar->sliderPosition());
}

// Qt calls this for Escape. It does not close the dialog but counts as a click on the cancel
// control, so the procedure decides.
void TemplateDialog::reject() {
    Command(proc_.CancelId(), Notify::Clicked);
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
    if (!ended_)
        proc_.OnClose(*this);
    // Asked again because OnClose may have called End. If it did not, the event is refused and the
    // window stays open.
    if (ended_)
        event->accept();
    else
        event->ignore();
}

// The first call decides the result and later ones are ignored. The flag is set before done(), so
// signals raised while closing no longer reach the procedure.
void TemplateDialog::End(int result) {
    if (ended_)
        return;
    ended_ = true;
    result_ = result;
    // done() leaves the modal loop once the current handler returns; before the loop runs
    // (an end from OnInit) Run() returns at once.
    if (isVisible())
        done(result);
}

TemplateDialog::Control* TemplateDialog::Find(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

const TemplateDialog::Control* TemplateDialog::Find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

// Gives the widget only if the control really is a list, which makes the cast valid; callers take
// null as nothing to do.
QListWidget* TemplateDialog::List(int id) const {
    const Control* c = Find(id);
    return c && c->tmpl->kind == ControlKind::ListBox ? static_cast<QListWidget*>(c->widget)
                                                      : nullptr;
}

QScrollBar* TemplateDialog::ScrollBar(int id) const {
    const Control* c = Find(id);
    return c && c->tmpl->kind == ControlKind::ScrollBar ? static_cast<QScrollBar*>(c->widget)
                                                        : nullptr;
}

void TemplateDialog::SetTitle(std::string_view text) {
    title_ = std::string(text);
    setWindowTitle(ToQt(title_));
}

void TemplateDialog::SetText(int id, std::string_view text) {
    Control* c = Find(id);
    if (!c)
        return;
    if (c->tmpl->kind == ControlKind::Edit) {
        auto* edit = static_cast<QLineEdit*>(c->widget);
        const QSignalBlocker quiet(edit);
        edit->setText(ToQt(text));
        return;
    }
    c->text = std::string(text);
    c->mark = std::string::npos;
    ShowText(*c);
    if (TakesMnemonic(*c))
        Relabel();
}

void TemplateDialog::SetMarkedText(int id, std::string_view text, size_t mark) {
    SetText(id, text);
    Control* c = Find(id);
    if (!c || c->tmpl->kind == ControlKind::Edit || mark >= c->text.size())
        return;
    c->mark = mark;
    if (TakesMnemonic(*c))
        Relabel();
}

std::string TemplateDialog::GetText(int id) const {
    const Control* c = Find(id);
    if (!c)
        return {};
    if (c->tmpl->kind == ControlKind::Edit)
        return Bytes(static_cast<QLineEdit*>(c->widget)->text());
    // The stored bytes, not the shown text, so mnemonic marks come back as they were set.
    return c->text;
}

void TemplateDialog::Enable(int id, bool enabled) {
    if (Control* c = Find(id))
        c->widget->setEnabled(enabled);
}

bool TemplateDialog::IsEnabled(int id) const {
    const Control* c = Find(id);
    // An unknown control counts as enabled.
    return !c || c->widget->isEnabled();
}

void TemplateDialog::SetFocus(int id) {
    Control* c = Find(id);
    if (!c)
        return;
    // A hidden window cannot take the focus yet, so the id waits for showEvent; of several calls
    // the last one counts.
    if (isVisible())
        GiveFocus(c->widget);
    else
        pendingFocus_ = id;
}

void TemplateDialog::ListReset(int id) {
    if (QListWidget* list = List(id)) {
        // Clearing a list with a selection would otherwise send the procedure a SelChange.
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

void TemplateDialog::ListAdd(int id, std::string_view text) {
    if (QListWidget* list = List(id)) {
        const QSignalBlocker quiet(list);
        auto* item = new QListWidgetItem(ToQt(text), list);
        // ListText returns these bytes, so a text does not depend on the way to Unicode and back.
        item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
}

int TemplateDialog::ListCount(int id) const {
    const QListWidget* list = List(id);
    return list ? list->count() : 0;
}

std::string TemplateDialog::ListText(int id, int index) const {
    const QListWidget* list = List(id);
    // item() gives null for an index outside the list, which ends in an empty text.
    const QListWidgetItem* item = list ? list->item(index) : nullptr;
    if (!item)
        return {};
    const QByteArray bytes = item->data(kBytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void TemplateDialog::ListSelect(int id, int index) {
    QListWidget* list = List(id);
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    // Any index outside the list, such as -1, removes the selection. The current item is cleared
    // as well, since Qt keeps it apart from the selection.
    if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index);
        list->scrollToItem(list->item(index));
    } else {
        list->clearSelection();
        list->setCurrentItem(nullptr);
    }
}

int TemplateDialog::ListSelection(int id) const {
    const QListWidget* list = List(id);
    if (!list)
        return -1;
    // The selection is asked for and not the current row, because an item can be current without
    // being selected.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void TemplateDialog::SetScrollRange(int id, int min, int max) {
    if (QScrollBar* bar = ScrollBar(id)) {
        const QSignalBlocker quiet(bar);
        // A maximum below the minimum is raised to it: 5 and 3 give the range 5 to 5.
        bar->setRange(min, std::max(min, max));
    }
}

void TemplateDialog::SetScrollPos(int id, int pos) {
    if (QScrollBar* bar = ScrollBar(id)) {
        // Also inside the bar's own action: the position the procedure sets is the one kept.
        const QSignalBlocker quiet(bar);
        // Qt keeps both numbers inside the range, so the range has to be set first: with 0 to 10,
        // a position of 15 becomes 10.
        bar->setSliderPosition(pos);
        bar->setValue(pos);
    }
}

int TemplateDialog::ScrollPos(int id) const {
    const QScrollBar* bar = ScrollBar(id);
    // The settled value; during an action the proposed position goes to OnScroll instead.
    return bar ? bar->value() : 0;
}

}  // namespace zemo
