// A configuration, as a saved file holds it, checked against a catalogue that has changed since:
// small catalogues built in code, the configuration's lines and groups written as a file would
// bring them back, and the findings compared as the report words them.

#include "engine/cfgcheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/addpart.h"
#include "engine/partslist.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_ui.h"
#include "support/engine_rig.h"

namespace zemo {
namespace {

// Errors go nowhere: the check adds no part.
class NoErrors : public ErrorReporter {
  public:
    // DoError must be overridden because PartAdder takes an ErrorReporter. Ignoring the code means
    // that an error raised through it would not fail a test by itself.
    void DoError(int) override {}
};

// One configuration line: part number (empty: a description-only line), description, quantity.
struct Line {
    // Both texts are copied into fixed columns without a length check, so a part number must end
    // before kColDescr and a description before the quantity column.
    std::string part, descr;
    // A blank means that the case does not care: Configure then writes '1' for a line with a part
    // number.
    char qty = ' ';
};
struct Group {
    uint16_t type;
    std::vector<Line> lines;
};

class CheckTest : public ::testing::Test, protected EngineRig {
  protected:
    void SetUp() override { ASSERT_TRUE(allocated); }

    // The configuration of base system `sys` with these groups (group 0 the system's).
    void Configure(std::string_view sys, const std::vector<Group>& groups) {
        // Reset comes first because the texts are copied without padding. The columns behind a
        // short text keep what Reset left there.
        areas.Reset();
        areas.setSysPartNum(sys);
        // The line index runs on across the groups, while each group stores only how many lines it
        // has. Lines must therefore be written in group order.
        int line = 0;
        for (const Group& g : groups) {
            // In a helper, a failed ASSERT leaves only Configure. The calling test goes on with a
            // partly built configuration.
            ASSERT_EQ(cfg.OpenGroup(g.type), 0);
            for (const Line& l : g.lines) {
                char* text = areas.line(line++);
                std::memcpy(text, l.part.data(), l.part.size());
                std::memcpy(text + kColDescr, l.descr.data(), l.descr.size());
                // A description-only line gets a blank quantity whatever `qty` says. Otherwise a
                // blank `qty` becomes '1' and another digit is written as given.
                text[kColQty] = l.part.empty() ? ' ' : l.qty == ' ' ? '1' : l.qty;
            }
            cfg.SetLineCount(areas.LastGroup(), static_cast<int16_t>(g.lines.size()));
        }
        // After the loop `line` is the number of lines written, which is also the index of the
        // next free one.
        areas.curline = line;
    }

    // The findings, one text a finding: "KIND: line N: TEXT", then its details indented.
    std::vector<std::string> Check() {
        std::vector<std::string> out;
        for (const CatalogueFinding& f : CheckConfiguration(cat, list_, cfg)) {
            out.push_back(f.kind + ": line " + std::to_string(f.line + 1) + ": " + f.text);
            for (const std::string& d : f.details) out.push_back("  " + d);
        }
        return out;
    }

    // Members are initialised in the order of declaration, and the later ones are built from the
    // earlier: events_ from out_, ui_ from events_, adder_ from listPrices_, ui_ and errors_,
    // list_ from adder_. Keep this order when adding a member.
    CatalogueBuilder b;
    FakeListPrices listPrices_{prices};
    std::ostringstream out_;
    EventLog events_{out_};
    HeadlessUi ui_{events_, nullptr};
    NoErrors errors_;
    PartAdder adder_{cfg, texts, pricing, listPrices_, ui_, errors_, slots, bays, undo};
    PartSelection list_{cat, cfg, texts, listPrices_, adder_, undo, info, windows};
};

const Group kSystem{300, {{"SYS", "Desktop"}}};

// A catalogue change and what the configuration's check finds; the catalogue is the system SYS
// with one slot and one bay and the parts the case adds.
struct Case {
    const char* name;
    std::function<void(CatalogueBuilder&, CatalogueBuilder::Rec sys)> catalogue;
    std::vector<Group> groups;  // after the system's
    std::vector<std::string> findings;
};

// GoogleTest finds this overload by argument lookup and prints the case's name when it fails,
// instead of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CheckCases : public CheckTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CheckCases, Finds) {
    const Case& c = GetParam();
    // The system is built before the case's callback runs, so the callback can attach further
    // entries to `sys`, and every case has exactly one slot and one bay unless it adds more.
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    b.Slots(sys, 1, 16, 'F', "I");
    b.Bays(sys, 1, "35", "SH", "EI");
    c.catalogue(b, sys);
    ASSERT_TRUE(Load(b)) << why;
    std::vector<Group> groups = {kSystem};
    groups.insert(groups.end(), c.groups.begin(), c.groups.end());
    Configure("SYS", groups);
    EXPECT_EQ(Check(), c.findings);
    // The check works through the parts list it is given, so its category flag must be off again
    // afterwards, whatever was found.
    EXPECT_FALSE(list_.CatOn);  // restored
}

// Shared by two cases that differ only in the order of the lines. The exclusion belongs to TAPE
// and counts only against a DISK on an earlier line.
void TapeExcludesDisk(CatalogueBuilder& b, CatalogueBuilder::Rec) {
    b.Record(2, 303, "DISK", "Hard disk");
    auto tape = b.Record(2, 303, "TAPE", "Tape");
    // Part numbers in entries are written padded with blanks to seven characters.
    b.Excludes(tape, "DISK   ");
}

// The entry numbers in the findings go with the kind of entry and not with its position: MaxCount
// reads 316 in both cases that break it, though different numbers of entries precede it.
const Case kCases[] = {
    {"NothingChanged",
     [](CatalogueBuilder& b, auto) {
         auto card = b.Record(2, 303, "CARD", "Network card");
         b.MaxCount(card, 1);
         b.NeedSlot(card, 1, 16, 'S', "I");
     },
     {{303, {{"CARD", "Network card"}}}},
     {}},
    {"PartRemoved",
     [](CatalogueBuilder& b, auto) { b.Record(2, 303, "CARD", "Network card"); },
     {{303, {{"DISK", "Hard disk"}, {"CARD", "Network card"}}}},
     {"removed: line 2: DISK \"Hard disk\" is not in the catalogue"}},
    {"ChoiceNoLongerValid",
     [](CatalogueBuilder& b, auto) {
         auto card = b.Record(2, 303, "CARD", "Network card");
         // Both entries refuse SYS: T* does not match it and the second names it outright. The
         // expected result is one finding with a detail for each entry, not two findings.
         b.ValidSys(card, "T*     ");
         b.InvalidSys(card, "SYS    ");
     },
     {{303, {{"CARD", "Network card"}}}},
     {"not allowed: line 2: CARD \"Network card\" may not be chosen for the base system SYS",
      "  entry 312 of CARD \"Network card\": valid for systems T*",
      "  entry 313 of CARD \"Network card\": not valid for systems SYS"}},
    {"IncludedPartsAreNotCheckedForValidity",
     [](CatalogueBuilder& b, auto) {
         auto kit = b.Record(2, 303, "KIT", "Kit");
         auto cable = b.Record(3, 304, "CABLE", "Cable");
         b.Include(kit, cable);
         // CABLE would be refused for SYS if it were chosen itself. It stands in KIT's group as an
         // included part, and only the chosen part is held to its validity entries.
         b.ValidSys(cable, "T*     ");
     },
     {{303, {{"KIT", "Kit"}, {"CABLE", "Cable"}}}},
     {}},
    {"OnlyInsideCategoriesIsStillValid",
     [](CatalogueBuilder& b, auto) {
         auto card = b.Record(2, 303, "CARD", "Network card");
         b.CatOnly(card);
     },
     {{303, {{"CARD", "Network card"}}}},
     {}},
    {"AValidNamesakeIsTheLinesRecord",
     [](CatalogueBuilder& b, auto) {
         // Two records share the number CARD. The first is valid only for T*, the second matches
         // SYS through S*. A broken maximum, which only the second record has, shows that the
         // lines were matched to that one.
         auto tower = b.Record(2, 303, "CARD", "Network card");
         b.ValidSys(tower, "T*     ");
         auto desk = b.Record(2, 303, "CARD", "Network card");
         b.ValidSys(desk, "S*     ");
         b.MaxCount(desk, 1);
     },
     {{303, {{"CARD", "Network card"}}}, {303, {{"CARD", "Network card"}}}},
     {"broken: line 3: at most 1 line may carry part number CARD, the configuration has 2 "
      "(entry 316 of CARD \"Network card\")",
      "  involved: line 2: CARD \"Network card\"", "  involved: line 3: CARD \"Network card\""}},
    {"MaximumLowered",
     [](CatalogueBuilder& b, auto) {
         auto mem = b.Record(2, 303, "MEM", "Memory");
         b.MaxCount(mem, 2);
     },
     {{303, {{"MEM", "Memory"}}}, {303, {{"MEM", "Memory"}}}, {303, {{"MEM", "Memory"}}}},
     {"broken: line 4: at most 2 lines may carry part number MEM, the configuration has 3 "
      "(entry 316 of MEM \"Memory\")",
      "  involved: line 2: MEM \"Memory\"", "  involved: line 3: MEM \"Memory\"",
      "  involved: line 4: MEM \"Memory\""}},
    {"ExclusionOfAPartAddedBefore",
     TapeExcludesDisk,
     {{303, {{"DISK", "Hard disk"}}}, {303, {{"TAPE", "Tape"}}}},
     {"broken: line 3: TAPE \"Tape\" may not be in a configuration with DISK (entry 315 of TAPE "
      "\"Tape\")",
      "  involved: line 2: DISK \"Hard disk\""}},
    {"ExclusionOfAPartAddedAfterIsNotBroken",
     TapeExcludesDisk,
     {{303, {{"TAPE", "Tape"}}}, {303, {{"DISK", "Hard disk"}}}},
     {}},
    {"NoSlotLeft",
     [](CatalogueBuilder& b, auto) {
         auto card = b.Record(2, 303, "CARD", "Network card");
         b.NeedSlot(card, 1, 16, 'S', "I");
     },
     {{303, {{"CARD", "Network card"}}}, {303, {{"CARD", "Network card"}}}},
     {"broken: line 3: every unit of CARD needs a free slot that fits it (entry 329 of CARD "
      "\"Network card\")",
      "  needs: 1 slot, short or full size, at least 16 bits wide, with attribute \"I\"",
      "  slot 1 (width 16, size F (full size), attributes \"I\"): taken, line 2: CARD \"Network "
      "card\"",
      "  slots: 1 in all, 0 free, 0 of them fitting; 1 needed"}},
    {"UnitsMultiplyAlongTheIncludes",
     [](CatalogueBuilder& b, auto) {
         auto kit = b.Record(2, 303, "KIT", "Network kit");
         auto pair = b.Record(3, 304, "PAIR", "Card pair");
         auto card = b.Record(3, 304, "CARD", "Network card");
         b.Include(kit, pair, 2);
         b.Include(pair, card, 3);
         b.NeedSlot(card, 1, 16, 'S', "I");
     },
     // The card's line shows the quantity of its own entry, 3; the walk made 2 x 3 units.
     {{303, {{"KIT", "Network kit"}, {"PAIR", "Card pair", '2'}, {"CARD", "Network card", '3'}}}},
     {"broken: line 4: every unit of CARD needs a free slot that fits it (entry 329 of CARD "
      "\"Network card\")",
      "  needs: 6 slots (1 for each of 6 units), each short or full size, at least 16 bits "
      "wide, with attribute \"I\"",
      "  slot 1 (width 16, size F (full size), attributes \"I\"): taken, line 4: CARD \"Network "
      "card\"",
      "  slots: 1 in all, 0 free, 0 of them fitting; 6 needed"}},
};

// ValuesIn reads kCases while the file's globals are initialised, so the array has to be defined
// above this line. The names become parts of test names and must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, CheckCases, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CheckTest, BaseSystemGoneSkipsTheSlotsAndBays) {
    auto sys = b.Record(0, 300, "NEWSYS", "Another desktop");
    b.Slots(sys, 1, 16, 'F', "I");
    auto card = b.Record(2, 303, "CARD", "Network card");
    // CARD needs a slot, but without the system's record there are no slots to place it in. One
    // finding about the system is expected, and none about the card.
    b.NeedSlot(card, 1, 16, 'S', "I");
    ASSERT_TRUE(Load(b)) << why;
    Configure("SYS", {kSystem, {303, {{"CARD", "Network card"}}}});
    EXPECT_EQ(Check(), std::vector<std::string>{
                           "removed: line 1: the base system SYS \"Desktop\" is not in the "
                           "catalogue"});
}

TEST_F(CheckTest, ABaseSystemMustBeASystemRecord) {
    // System records are built with 0 and 300. This one has 2 and 303, so a matching part number
    // alone must not satisfy the lookup.
    b.Record(2, 303, "SYS", "Desktop");  // the part number lives on, as a part
    ASSERT_TRUE(Load(b)) << why;
    Configure("SYS", {kSystem});
    EXPECT_EQ(Check(), std::vector<std::string>{
                           "removed: line 1: the base system SYS \"Desktop\" is not in the "
                           "catalogue"});
}

TEST_F(CheckTest, PseudoPartsTakeTheirBaysFirst) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    b.Bays(sys, 1, "35", "SH", "EI");
    auto fdd = b.Record(3, 304, "$FDD", "Built-in diskette");
    // The system includes $FDD, whose saved line has a description but no part number. The check
    // still has to give that line its bay: $FDD takes the only one through attribute E, leaving
    // none for DISK, which asks for I.
    b.Include(sys, fdd);
    b.NeedBay(fdd, 1, "3", "S", "E");
    auto disk = b.Record(2, 303, "DISK", "Hard disk");
    b.NeedBay(disk, 1, "3", "S", "I");
    ASSERT_TRUE(Load(b)) << why;
    Configure("SYS", {{300, {{"SYS", "Desktop"}, {"", "Built-in diskette"}}},
                      {303, {{"DISK", "Hard disk"}}}});
    const std::vector<std::string> found = Check();
    // An ASSERT is needed here, because found[0] below would be read out of bounds on an empty
    // result.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0],
              "broken: line 3: every unit of DISK needs a free bay that accepts it (entry 318 of "
              "DISK \"Hard disk\")");
    // The detail is searched for in the whole list, so its position among the other details does
    // not matter. The occupant is named by its description alone, having no part number.
    EXPECT_NE(std::find(found.begin(), found.end(),
                        "  bay 1 (widths \"35\", heights \"SH\", attributes \"EI\"): taken, line "
                        "2: \"Built-in diskette\""),
              found.end());
}

}  // namespace
}  // namespace zemo
