#include "platform/qt/qtmenu.h"

#include <QEvent>
#include <QKeyEvent>

#include "platform/qt/qttext.h"

namespace zemo {

namespace {
// The help items: without a help facility they cannot be chosen (723 never can).
constexpr int kHelpItems[] = {723, 1, 722, 721};

const MenuKey* KeyOf(int command) {
    for (const MenuKey& key : MenuKeys())
        if (key.command == command)
            return &key;
    return nullptr;
}

QKeySequence Sequence(const MenuKey& key) {
    return QKeySequence(QString::fromLatin1(key.key.data(), static_cast<int>(key.key.size())),
                        QKeySequence::PortableText);
}
}  // namespace

QtMenu::QtMenu(CommandSink sink) : sink_(std::move(sink)) {
    for (int command : kHelpItems) state_[command].enabled = false;
}

void QtMenu::CheckItem(int command, bool checked) {
    ItemState& s = state_[command];
    // An item becomes checkable with the first call, even one that clears the mark, and stays so.
    s.checkable = true;
    s.checked = checked;
    Apply(command);
}

void QtMenu::EnableItem(int command, bool enabled) {
    state_[command].enabled = enabled;
    Apply(command);
}

void QtMenu::SetItemText(int command, std::string_view text) {
    state_[command].text = std::string(text);
    Apply(command);
}

void QtMenu::RemoveItem(int command) {
    // Removal only hides the action; its entry and the rest of its state stay, and nothing here
    // shows it again.
    state_[command].removed = true;
    Apply(command);
}

// The map holds QPointers, so an action that Qt deleted along with its menu bar reads as nullptr
// and not as a dangling pointer.
QAction* QtMenu::Action(int command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second.data();
}

bool QtMenu::IsChecked(int command) const {
    auto it = state_.find(command);
    return it != state_.end() && it->second.checked;
}

// A command without stored state counts as enabled, which matches the default in ItemState.
bool QtMenu::IsEnabled(int command) const {
    auto it = state_.find(command);
    return it == state_.end() || it->second.enabled;
}

void QtMenu::ApplyText(QAction* action, int command, const QString& text) {
    // The program's texts already carry "&" as the mnemonic. What follows a "\t" shows as the
    // item's key hint; the key itself reaches the window that acts on it.
    const MenuKey* key = KeyOf(command);
    if (key && !key->bound && !text.contains(u'\t'))
        action->setText(text + u'\t' + Sequence(*key).toString(QKeySequence::NativeText));
    else
        action->setText(text);
}

void QtMenu::BindKey(QAction* action, int command) {
    // A menu item's shortcut works while its window is active and the item is enabled, so a
    // grayed command stays out of reach of its key too; the menu shows the key by itself.
    if (const MenuKey* key = KeyOf(command); key && key->bound) {
        action->setShortcut(Sequence(*key));
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

void QtMenu::Apply(int command) {
    QAction* action = Action(command);
    if (!action)
        return;
    const ItemState& s = state_[command];
    action->setCheckable(s.checkable);
    action->setChecked(s.checked);
    action->setEnabled(s.enabled);
    action->setVisible(!s.removed);
    if (s.text)
        ApplyText(action, command, ToQt(*s.text));
}

namespace {
// Hands F1 in a menu to a function; every other event goes on as usual.
class HelpKeyFilter : public QObject {
  public:
    HelpKeyFilter(QObject* parent, std::function<bool()> onF1) : QObject(parent), onF1_(onF1) {}
    // Returning true consumes the key. When the function returns false, as it does without a help
    // sink, F1 goes on to the menu.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            return onF1_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool()> onF1_;
};
}  // namespace

void QtMenu::WatchHelpKey(QMenu* menu, int number) {
    // The menu is the filter's parent, so the filter is deleted with it.
    menu->installEventFilter(
        new HelpKeyFilter(menu, [this, menu, number] { return MenuHelp(menu, number); }));
}

bool QtMenu::MenuHelp(QMenu* menu, int number) {
    if (!helpSink_)
        return false;
    int item = number;
    if (QAction* active = menu->activeAction()) {
        // The map is keyed by number, so the highlighted action is searched for by pointer. Popup
        // titles are in the map too: with a submenu's title highlighted, the submenu's number is
        // reported. Without a match the open popup's number stands.
        for (const auto& [command, action] : actions_)
            if (action == active)
                item = command;
    }
    helpSink_(item);
    return true;
}

void QtMenu::AddEntries(QMenu* menu, std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntryKind::Separator:
                menu->addSeparator();
                break;
            case MenuEntryKind::Popup: {
                QMenu* sub = menu->addMenu(MnemonicText(entry.text));
                actions_[entry.runtimeText] = sub->menuAction();
                WatchHelpKey(sub, entry.runtimeText);
                AddEntries(sub, entry.Items());
                Apply(entry.runtimeText);
                break;
            }
            case MenuEntryKind::Command: {
                const int command = entry.command;
                QAction* action = menu->addAction(QString());
                ApplyText(action, command, MnemonicText(entry.text));
                BindKey(action, command);
                actions_[command] = action;
                // The program owns the check marks: a click does not toggle them by itself.
                QObject::connect(action, &QAction::triggered, action, [this, action, command] {
                    action->setChecked(IsChecked(command));
                    if (sink_)
                        sink_(command);
                });
                Apply(command);
                break;
            }
        }
    }
}

void QtMenu::Attach(QMenuBar* bar) {
    for (const MenuEntry& popup : Menu900()) {
        QMenu* menu = bar->addMenu(MnemonicText(popup.text));
        // Attaching to a second bar overwrites these entries, so later state changes reach only
        // the newer bar.
        actions_[popup.runtimeText] = menu->menuAction();
        WatchHelpKey(menu, popup.runtimeText);
        AddEntries(menu, popup.Items());
        Apply(popup.runtimeText);
    }
}

}  // namespace zemo
