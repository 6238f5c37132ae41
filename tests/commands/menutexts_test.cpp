// The menu in the catalogue's words: the rules that make a menu text fit for an item, and what
// the localisation does to each item of menu 900.
#include "commands/menutexts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"

namespace zemo {
namespace {

// A catalogue holding the given menu texts and headings.
struct MenuWorld {
    explicit MenuWorld(const std::map<int, std::string>& menus,
                       const std::map<int, std::string>& headings = {}) {
        CatalogueBuilder b;
        b.Record(0, 300, "SYS", "A system");
        for (const auto& [n, text] : menus) b.Menu(static_cast<uint16_t>(n), text);
        for (const auto& [n, text] : headings) b.Heading(static_cast<uint16_t>(n), text);
        file = b.Build();
        int16_t err = 0;
        EXPECT_EQ(cat.Load(file, err), 0) << "the test catalogue does not load";
        texts.Index();
    }
    Bytes file;
    Catalogue cat;
    Texts texts{cat};
};

// Menu text `number` as an item whose run-time text it is shows it.
std::string ShownMenuText(Texts& texts, int number) {
    MenuEntry entry;
    entry.command = number;
    entry.runtimeKind = RuntimeTextKind::MenuText;
    entry.runtimeText = number;
    entry.runtimeMax = 30;
    return MenuItemText(texts, entry, 0, [](int) { return std::string(); });
}

TEST(MenuItemTextTest, CutsTheKeyColumnAndMakesTheMnemonic) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"~Delete Mark\\tDel", "&Delete Mark"},  // the key column goes
        {"Save ~Configuration", "Save &Configuration"},
        {"~A~B", "&A~B"},  // only the first mark
        {"Plain", "Plain"},
        {"a\\b\\tc", "a\\b\\tc"},  // only the first backslash counts
        {"Ends in \\", "Ends in \\"},
        {"123456789012345678901234567890XYZ", "123456789012345678901234567890"},
    };
    std::map<int, std::string> menus;
    int n = 100;
    for (const Case& c : cases) menus[n++] = c.stored;
    MenuWorld w(menus);
    n = 100;
    for (const Case& c : cases) EXPECT_EQ(ShownMenuText(w.texts, n++), c.shown) << c.stored;
    // A text the catalogue lacks is one blank.
    EXPECT_EQ(ShownMenuText(w.texts, 99), " ");
}

// A menu that keeps what it is told.
class RecordingMenu : public MenuHost {
  public:
    void CheckItem(int command, bool on) override { checked[command] = on; }
    void EnableItem(int command, bool on) override { enabled[command] = on; }
    void SetItemText(int command, std::string_view text) override {
        texts[command] = std::string(text);
    }
    void RemoveItem(int command) override { removed.insert(command); }
    std::map<int, bool> checked;
    std::map<int, bool> enabled;
    std::map<int, std::string> texts;
    std::set<int> removed;
};

TEST(LocaliseMenuTest, NamesEveryItemAndKeepsOnlyTheProfilesPricingOptions) {
    MenuWorld w({{200, "~File"},
                 {206, "~Get Configuration..."},
                 {225, "~Delete Mark\\tDel"},
                 {275, "~Fonts"},
                 {670, "~Help"}},
                {{190, "Pricing Window"}, {192, "Bay/Slot Window"}});
    RecordingMenu menu;
    const std::vector<std::string> options = {"List price", "Dealer", "Export"};
    LocaliseMenu(menu, w.texts, 3, [&](int k) { return options[static_cast<size_t>(k)]; });

    EXPECT_EQ(menu.texts[420], "List price");
    EXPECT_EQ(menu.texts[421], "Dealer");
    EXPECT_EQ(menu.texts[422], "Export");
    for (int k = 423; k <= 429; ++k) EXPECT_TRUE(menu.removed.count(k)) << k;
    for (int k = 420; k <= 422; ++k) EXPECT_FALSE(menu.removed.count(k)) << k;

    EXPECT_EQ(menu.texts[206], "&Get Configuration...");
    EXPECT_EQ(menu.texts[225], "&Delete Mark");
    // Popup titles, the Fonts popup, and the two font items from headings (7 and 11 at most).
    EXPECT_EQ(menu.texts[200], "&File");
    EXPECT_EQ(menu.texts[670], "&Help");
    EXPECT_EQ(menu.texts[275], "&Fonts");
    EXPECT_EQ(menu.texts[820], "Pricing");
    EXPECT_EQ(menu.texts[830], "Bay/Slot Wi");
    // An item whose text the catalogue lacks shows nothing; every one of the 23 is set.
    EXPECT_EQ(menu.texts[451].find_first_not_of(' '), std::string::npos);
    for (int c : {206, 208, 209, 201, 205, 382, 380, 224, 226, 225, 222, 221,
                  223, 810, 276, 706, 277, 451, 723, 1,   722, 721, 431})
        EXPECT_TRUE(menu.texts.count(c)) << c;
}

// The program's own items: their program texts, "~" made the mnemonic and the key hint after
// "\t" kept (the key works everywhere); without the texts, the English defaults.
TEST(LocaliseMenuTest, TheProgramsOwnItemsTakeTheirProgramTexts) {
    RecordingMenu english;
    MenuWorld plain({});
    LocaliseMenu(english, plain.texts, 1, [](int) { return std::string("P"); });
    EXPECT_EQ(english.texts[kExplainRefusalCommand], "&Why Refused...\tShift+F1");
    EXPECT_EQ(english.texts[kTracePriceCommand], "&Trace Price...");

    MenuWorld w({});
    CatalogueBuilder b;
    b.Record(0, 300, "SYS", "A system");
    b.Program(ProgramText::MenuWhyRefused, "~Warum abgelehnt?\\tUmschalt+F1");
    b.Program(ProgramText::MenuTracePrice, "Preis ~herleiten...");
    w.file = b.Build();
    int16_t err = 0;
    ASSERT_EQ(w.cat.Load(w.file, err), 0);
    w.texts.Index();
    RecordingMenu menu;
    LocaliseMenu(menu, w.texts, 1, [](int) { return std::string("P"); });
    EXPECT_EQ(menu.texts[kExplainRefusalCommand], "&Warum abgelehnt?\tUmschalt+F1");
    EXPECT_EQ(menu.texts[kTracePriceCommand], "Preis &herleiten...");
}

}  // namespace
}  // namespace zemo
