/*
 * Holds the menu bar, its popups and the key tables as compile-time data, and finds a menu item by
 * command number. Each entry carries a built-in text plus a kind and number that say where its
 * run-time text comes from. Popups refer to the item arrays defined above them, so the tables are
 * built from the innermost menu outwards, ending in kMenuBar. The functions at the end hand out
 * views of these static tables, and FindMenuCommand searches the tree through FindIn.
 */
#include "resources/menu.h"

#include "common/programtexts.h"

namespace zemo {
namespace {

// These two become the runtimeMax of an entry: the first for menu texts, the second for price
// headings.
constexpr int kMenuTextMax = 30;
constexpr int kPriceHeadingMax = 20;

// An item whose run-time text is menu text `command` and whose help panel is its own number.
constexpr MenuEntry Item(int command, std::string_view text, bool hasHelp = true) {
    // One number serves three purposes: Item(206, ...) has command 206, menu text 206 and help
    // panel 206. With hasHelp false only the panel changes, to kNoHelpPanel.
    return {.command = command,
            .text = text,
            .runtimeKind = RuntimeTextKind::MenuText,
            .runtimeText = command,
            .runtimeMax = kMenuTextMax,
            .helpPanel = hasHelp ? command : kNoHelpPanel};
}

// Sets no command; FindIn passes over it because of its kind.
constexpr MenuEntry Separator() {
    return {.kind = MenuEntryKind::Separator};
}

// The option index selects the price heading and is also the offset of the command, so option 3
// has command kFirstPricingCommand + 3.
constexpr MenuEntry PricingItem(int option, std::string_view text) {
    return {.command = kFirstPricingCommand + option,
            .text = text,
            .runtimeKind = RuntimeTextKind::PriceHeading,
            .runtimeText = option,
            .runtimeMax = kPriceHeadingMax};
}

// N is deduced from the array, so itemCount stays right when items are added or removed. The entry
// only refers to the items, which therefore need static storage.
template <size_t N>
constexpr MenuEntry Popup(std::string_view text, RuntimeTextKind kind, int runtimeText,
                          int runtimeMax, int helpPanel, const MenuEntry (&items)[N]) {
    return {.kind = MenuEntryKind::Popup,
            .text = text,
            .runtimeKind = kind,
            .runtimeText = runtimeText,
            .runtimeMax = runtimeMax,
            .helpPanel = helpPanel,
            .items = items,
            .itemCount = N};
}

// An item of the program's own, after the catalogue's: its text stays as it stands.
constexpr MenuEntry OwnItem(int command, std::string_view text, ProgramText runtimeText) {
    // The cast stores the ProgramText value in the same integer field that holds menu text numbers
    // elsewhere; runtimeKind tells the two apart.
    return {.command = command,
            .text = text,
            .runtimeKind = RuntimeTextKind::ProgramText,
            .runtimeText = static_cast<int>(runtimeText)};
}

constexpr MenuEntry kFile[] = {
    Item(206, "Get Configuration..."),
    OwnItem(kNewFromPartListCommand, "New from Part ~List...", ProgramText::MenuNewFromPartList),
    Separator(),
    Item(208, "Save Configuration"),
    Item(209, "Save Configuration as..."),
    Separator(),
    Item(201, "Save Text"),
    Item(205, "Save Text as..."),
    Item(382, "Append Text"),
    Item(380, "Append Text to..."),
    OwnItem(kExportCommand, "~Export...", ProgramText::MenuExport),
    Separator(),
    Item(226, "Select Printer...", false),
    Item(224, "Print"),
    Separator(),
    Item(451, "Exit")};

// The key after the tab in "Why Refused" is only text. It has to agree with the entry in
// kCommandKeys.
constexpr MenuEntry kEdit[] = {
    Item(225, "Delete Mark"),
    Item(222, "Undo"),
    Item(221, "Clear"),
    Item(223, "Copy"),
    Separator(),
    OwnItem(kExplainRefusalCommand, "~Why Refused...\tShift+F1", ProgramText::MenuWhyRefused),
    OwnItem(kTracePriceCommand, "~Trace Price...", ProgramText::MenuTracePrice),
    OwnItem(kWhichSystemsFitCommand, "Which Systems ~Fit...", ProgramText::MenuWhichSystemsFit)};

constexpr MenuEntry kView[] = {Item(810, "Prices in selections")};

// The numbered texts are placeholders until the price headings replace them.
constexpr MenuEntry kPricing[] = {PricingItem(0, "Option 0"), PricingItem(1, "Option 1"),
                                  PricingItem(2, "Option 2"), PricingItem(3, "Option 3"),
                                  PricingItem(4, "Option 4"), PricingItem(5, "Option 5"),
                                  PricingItem(6, "Option 6"), PricingItem(7, "Option 7"),
                                  PricingItem(8, "Option 8"), PricingItem(9, "Option 9")};
// Ties the number of items to kPricingCommands, so adding or dropping one without changing the
// constant stops the build.
static_assert(std::size(kPricing) == kPricingCommands);

// Written out in full because Item does not fit: the heading number differs from the command (190
// for 820), and each has its own limit.
constexpr MenuEntry kFonts[] = {{.command = 820,
                                 .text = "Pricing Window",
                                 .runtimeKind = RuntimeTextKind::Heading,
                                 .runtimeText = 190,
                                 .runtimeMax = 7},
                                {.command = 830,
                                 .text = "Bay/Slot Window",
                                 .runtimeKind = RuntimeTextKind::Heading,
                                 .runtimeText = 192,
                                 .runtimeMax = 11}};

// Fonts is a popup inside a popup, the one case here where FindIn goes two levels down.
constexpr MenuEntry kOptions[] = {
    Popup("Fonts...", RuntimeTextKind::MenuText, 275, kMenuTextMax, kNoHelpPanel, kFonts),
    Item(276, "Number of Systems", false), Item(706, "Customer Information", false),
    Item(277, "Save Settings", false)};

constexpr MenuEntry kHelp[] = {Item(723, "Help for help...", false),
                               Item(1, "Extended Help...", false),
                               Item(722, "Keys Help...", false),
                               Item(721, "Help Index...", false),
                               Separator(),
                               Item(431, "About...", false)};

// For the first five popups the menu text number is also the help panel. Help has text 670 and no
// panel.
constexpr MenuEntry kMenuBar[] = {
    Popup("File", RuntimeTextKind::MenuText, 200, kMenuTextMax, 200, kFile),
    Popup("Edit", RuntimeTextKind::MenuText, 204, kMenuTextMax, 204, kEdit),
    Popup("View", RuntimeTextKind::MenuText, 800, kMenuTextMax, 800, kView),
    Popup("Pricing", RuntimeTextKind::MenuText, 220, kMenuTextMax, 220, kPricing),
    Popup("Options", RuntimeTextKind::MenuText, 227, kMenuTextMax, 227, kOptions),
    Popup("Help", RuntimeTextKind::MenuText, 670, kMenuTextMax, kNoHelpPanel, kHelp)};

// The numbers do not follow the digits throughout, so each pair is spelled out: 4 gives 303, but 5
// gives 314 and 6 gives 311.
constexpr Accelerator kAccelerators[] = {{'1', true, 300}, {'2', true, 301}, {'3', true, 302},
                                         {'4', true, 303}, {'5', true, 314}, {'6', true, 311},
                                         {'7', true, 326}, {'8', true, 327}};

constexpr CommandKey kCommandKeys[] = {{kExplainRefusalCommand, "Shift+F1"}};

// No key for Clear: it throws the configuration away, and a slip of the fingers should not.
constexpr MenuKey kMenuKeys[] = {{206, "Ctrl+O"}, {208, "Ctrl+S"},    {209, "Ctrl+Shift+S"},
                                 {224, "Ctrl+P"}, {451, "Ctrl+Q"},    {222, "Ctrl+Z"},
                                 {223, "Ctrl+C"}, {225, "Del", false}};

// Searches depth first and returns the first match. For 820 it tries the popups up to Options,
// enters Fonts there and passes the pointer back up through both calls.
const MenuEntry* FindIn(std::span<const MenuEntry> entries, int command) {
    for (const MenuEntry& entry : entries) {
        // The kind is tested as well, so a separator or popup is never returned, whatever its
        // command field holds.
        if (entry.kind == MenuEntryKind::Command && entry.command == command)
            return &entry;
        // Returns only on a hit; a miss inside one popup must let the loop go on to the next
        // entry.
        if (entry.kind == MenuEntryKind::Popup)
            if (const MenuEntry* found = FindIn(entry.Items(), command))
                return found;
    }
    return nullptr;
}

}  // namespace

std::span<const MenuEntry> Menu900() {
    return kMenuBar;
}

// Gives nullptr for a number that belongs to no item, including a popup's text number such as 200.
const MenuEntry* FindMenuCommand(int command) {
    return FindIn(kMenuBar, command);
}

std::span<const Accelerator> Accelerators() {
    return kAccelerators;
}

std::span<const CommandKey> CommandKeys() {
    return kCommandKeys;
}

// Not every item has a key. 205, for example, has no entry, so a lookup by command must allow for
// finding none.
std::span<const MenuKey> MenuKeys() {
    return kMenuKeys;
}

}  // namespace zemo
