#pragma once
// The main window's menu bar built from menu 900, as the program's MenuHost: items addressed
// by command number (popup titles by the number of their menu text), check marks, graying and
// the mnemonics of the texts. The state is kept here, so the program may set it before the
// menu bar exists; Attach applies it to a new bar.
//
//     QtMenu menu([&](int command) { mainProc.OnCommand(mainHost, command); });
//     menu.Attach(mainWindow.menuBar());
//     menu.CheckItem(420, true);

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/ui.h"
#include "resources/menu.h"

namespace zemo {

class QtMenu : public MenuHost {
  public:
    using CommandSink = std::function<void(int command)>;
    explicit QtMenu(CommandSink sink = {});

    void SetSink(CommandSink sink) { sink_ = std::move(sink); }
    // F1 in an open menu: the highlighted item's command number, or the open popup's own
    // number when no item is highlighted, goes to `sink` (help for menu items).
    using HelpSink = std::function<void(int item)>;
    void SetHelpSink(HelpSink sink) { helpSink_ = std::move(sink); }

    void CheckItem(int command, bool checked) override;
    void EnableItem(int command, bool enabled) override;
    // Texts with "&" marking the mnemonic, as the program makes them for menu items; what
    // follows a "\t" shows as the item's key hint.
    void SetItemText(int command, std::string_view text) override;
    // Removes an item (the pricing items past the profile's last option).
    void RemoveItem(int command) override;

    // Fills `bar` with the popups and items of menu 900 in their current state.
    void Attach(QMenuBar* bar);

    // For tests and the host: the item of a command (nullptr when there is none).
    QAction* Action(int command) const;
    bool IsChecked(int command) const;
    bool IsEnabled(int command) const;

  private:
    struct ItemState {
        bool checked = false;
        bool checkable = false;
        bool enabled = true;
        bool removed = false;
        std::optional<std::string> text;  // the program's text, replacing the resource text
    };
    void AddEntries(QMenu* menu, std::span<const MenuEntry> entries);
    // F1 in `menu`, whose title is popup `number`.
    void WatchHelpKey(QMenu* menu, int number);
    bool MenuHelp(QMenu* menu, int number);
    void Apply(int command);
    // Sets an item's text, with the hint of its shown-only key (MenuKeys) after a "\t" when
    // the text gives none.
    static void ApplyText(QAction* action, int command, const QString& text);
    // Binds the item's usual desktop key, if it has one (MenuKeys).
    static void BindKey(QAction* action, int command);

    CommandSink sink_;
    HelpSink helpSink_;
    std::map<int, ItemState> state_;
    std::map<int, QPointer<QAction>> actions_;  // items and popup titles alike
};

}  // namespace zemo
