#pragma once
// The main window's menu (menu 900) and its accelerator table ("acceltab") as data, and the
// names of the program's icon and cursor. A host builds its menu bar and shortcuts from these
// tables; the items' texts are replaced at start-up from the catalogue's numbered texts (menu
// texts, headings, the price descriptors' headings), as `runtimeText` says.
//
//     for (const MenuEntry& popup : Menu900()) {
//         auto* menu = bar->addMenu(Shown(popup.text));         // "File"
//         for (const MenuEntry& item : popup.Items()) {
//             if (item.kind == MenuEntryKind::Separator) menu->addSeparator();
//             else if (item.kind == MenuEntryKind::Popup) ...      // Options > Fonts...
//             else ... an action sending item.command ...
//         }
//     }
//     for (const Accelerator& a : Accelerators()) ... Ctrl + a.key sends a.command ...
//
// Texts are window character set bytes; "~" marks a mnemonic, "\t" starts a key hint.

#include <cstddef>
#include <span>
#include <string_view>

namespace zemo {

inline constexpr int kMainMenu = 900;
inline constexpr std::string_view kAcceleratorTable = "acceltab";
inline constexpr std::string_view kAppIcon = "AppIcon";
inline constexpr std::string_view kInfoCursor = "InfoCursor";

// Where an item's run-time text comes from.
enum class RuntimeTextKind {
    None,          // the resource text stays
    MenuText,      // menu text `runtimeText` of the catalogue, at most `runtimeMax` characters
    Heading,       // heading `runtimeText`
    PriceHeading,  // the `Heading` of price descriptor `runtimeText`
    ProgramText,   // program text `runtimeText` (common/programtexts.h), `text` its default
};

enum class MenuEntryKind { Command, Separator, Popup };

inline constexpr int kNoHelpPanel = 0;

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Command;
    int command = 0;             // Command: the command number it sends
    std::string_view text = {};  // the resource text
    RuntimeTextKind runtimeKind = RuntimeTextKind::None;
    int runtimeText = 0;
    int runtimeMax = 0;
    int helpPanel = kNoHelpPanel;      // the help panel of the item, kNoHelpPanel for none
    const MenuEntry* items = nullptr;  // Popup: its entries
    size_t itemCount = 0;

    std::span<const MenuEntry> Items() const { return {items, itemCount}; }
};

// The six popups of the menu bar in order (File, Edit, View, Pricing, Options, Help), each a
// MenuEntry of kind Popup with its items.
std::span<const MenuEntry> Menu900();

// The entry that sends `command`, searched through every popup, or nullptr.
const MenuEntry* FindMenuCommand(int command);

// The pricing items are 420 + n for price descriptor n; start-up removes those past the
// catalogue's last descriptor.
inline constexpr int kFirstPricingCommand = 420;
inline constexpr int kPricingCommands = 10;

struct Accelerator {
    char key = 0;         // a digit key of the main keyboard, '1' to '8'
    bool control = true;  // with Ctrl held
    int command = 0;
};

// The accelerator table: Ctrl+1 to Ctrl+8 to the eight button commands.
std::span<const Accelerator> Accelerators();

// The program's own items at the end of the Edit popup (numbers no catalogue text or dialog
// uses): the whole explanation of the refusal on the message line, and the price trace of the
// marked group (of the total when nothing is marked).
inline constexpr int kExplainRefusalCommand = 950;
inline constexpr int kTracePriceCommand = 951;
// The program's own items of the quotations and part lists: File > Export..., File > New from
// Part List... and Edit > Which Systems Fit....
inline constexpr int kExportCommand = 952;
inline constexpr int kNewFromPartListCommand = 953;
inline constexpr int kWhichSystemsFitCommand = 954;

// Keys that send a command wherever the keyboard focus is in the program, also inside its
// dialogs (a refusal is shown while the parts list is open). `key` is in the portable text
// form of key sequences ("Shift+F1"); the item's text shows the same key as its hint.
struct CommandKey {
    int command = 0;
    std::string_view key;
};
std::span<const CommandKey> CommandKeys();

// The usual desktop keys of the menu's commands (Ctrl+O opens, Ctrl+S saves, Ctrl+Z undoes,
// ...), in the portable text form of key sequences. A bound key works while the main window
// is active and its item can be chosen, and the item shows it as its hint. A key that is not
// bound is only shown: the window with the focus acts on it (Delete in the price list).
struct MenuKey {
    int command = 0;
    std::string_view key;
    bool bound = true;
};
std::span<const MenuKey> MenuKeys();

}  // namespace zemo
