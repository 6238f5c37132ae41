// Slots, bays, undo, delete and clear over small catalogues built in code. The fixture makes a
// choice the way the entry walk does (a group, a line per record, the slot and bay entries of a
// record occupied by that record's line, included parts one level deeper) so that each test
// shows the configuration it starts from.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/bays.h"
#include "engine/buttons.h"
#include "engine/enginewindows.h"
#include "engine/slots.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "platform/headless/headless_dialog.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "support/engine_rig.h"

namespace zemo {
namespace {

// Fills with blanks up to `n` characters, and cuts a longer text to `n`.
std::string Pad(std::string_view s, size_t n) {
    std::string out(s);
    out.resize(n, ' ');
    return out;
}

class ResourcesTest : public ::testing::Test, protected EngineRig {
  protected:
    void SetUp() override { ASSERT_TRUE(allocated); }

    // Texts every test may see, then the catalogue.
    void Load(CatalogueBuilder& b) {
        // This Load hides the rig's own, so tests calling Load(b) get these texts too. They must
        // be added before the rig loads the builder, and a test that adds one of these numbers
        // itself would define it twice.
        b.Message(20, "The system cannot be undone now");
        b.Message(35, "Delete the other parts first");
        b.Message(36, "A later part uses its slots");
        b.Heading(67, "(free)");
        b.Heading(71, "Slot");
        b.Heading(56, "Bay");
        b.Heading(74, "bit");
        b.Heading(75, "short");
        b.Heading(76, "full size");
        b.Heading(50, "3.5 inch");
        b.Heading(51, "5.25 inch");
        b.Heading(52, "slim");
        b.Heading(53, "half height");
        b.Heading(54, "full height");
        for (int id = 60; id <= 66; ++id) b.Heading(id, "slot rule " + std::to_string(id));
        for (int id = 45; id <= 49; ++id) b.Heading(id, "bay rule " + std::to_string(id));
        b.Button(402, "~OK");  // the mnemonic mark is not part of a caption
        ASSERT_TRUE(EngineRig::Load(b)) << why;
        // Msg1 is emptied so that a message read later comes from the test's own actions.
        texts.ClearMsg1();
    }

    // ADD_FAILURE records the failure but does not stop the test. The caller gets the empty record
    // back.
    CatRecord Find(std::string_view part) {
        CatRecord r = EngineRig::Find(part);
        if (!r)
            ADD_FAILURE() << "no record " << part;
        return r;
    }

    // One choice of `part` from category `type`: 0 added, 4 a slot or bay failed (the choice is
    // undone, as DoEntry does), 8 no group left.
    int Choose(std::string_view part, uint16_t type) {
        // The order follows the data: the group must be open before WriteLine can count a line
        // into it and before Walk can record uses in it. The part's own line is written before its
        // entries are walked, since they need it as occupant.
        CatRecord r = Find(part);
        if (cfg.OpenGroup(type) != 0)
            return 8;
        if (type == 300)
            cfg.StartSystem(r.PartNum());
        const int line = WriteLine(r, 1);
        if (Walk(r, 1, line) != 0) {
            // Walk stops at the first failure and leaves what it has done so far, such as lines of
            // included parts or slots already taken. Undoing the last group removes all of it
            // together.
            undo.DoUndo(2);
            return 4;
        }
        return 0;
    }

    // Appends the line at `curline`, counts it into the last group and returns its index, which
    // Walk uses as occupant. The quantity is a single digit, so `qty` must be from 0 to 9.
    int WriteLine(CatRecord r, int qty) {
        const int line = areas.curline;
        char* l = areas.line(line);
        std::memcpy(l + kColDescr, r.Descr().data(), kDescrChars);
        std::memcpy(l, r.PartNum().data(), 7);
        l[kColQty] = static_cast<char>('0' + qty);
        // The price is booked here for each line, included parts too, so a choice's total is the
        // sum over its lines.
        pricing.GetPrice(r.PartNum(), qty, 0);
        ++areas.curline;
        const int g = areas.LastGroup();
        cfg.SetLineCount(g, static_cast<int16_t>(cfg.LineCount(g) + 1));
        return line;
    }

    // Carries out a record's entries for `units` pieces, going down into included parts with the
    // multiplied number. It stops at the first non-zero code and undoes nothing itself; Choose
    // does that.
    int Walk(CatRecord r, int units, int line) {
        for (CatEntry e : r.entries()) {
            // The quantity of an entry is per unit. Three units of a part that needs 2 slots ask
            // for 3 x 2 = 6.
            const int n = units * e.Qty();
            int rc = 0;
            switch (e.EntType()) {
                case Code(EntType::ET_SLOTS):
                case Code(EntType::ET_NEEDSLOT):
                    rc = slots.AdjustSlots(e, static_cast<int16_t>(n), line);
                    break;
                case Code(EntType::ET_BAYS):
                case Code(EntType::ET_NEEDBAY):
                    rc = bays.AdjustBays(e, static_cast<int16_t>(n), line);
                    break;
                case Code(EntType::ET_INCLUDE):
                    // The included line shows the entry's own quantity, while the walk below it
                    // uses the multiplied `n`. WriteLine runs before the inner Walk starts, so a
                    // part's line always stands above those of the parts it includes.
                    rc = Walk(e.Target(), n, WriteLine(e.Target(), e.Qty()));
                    break;
                default:
                    break;
            }
            if (rc != 0)
                return rc;
        }
        return 0;
    }

    // What the slot (bay) window shows, blanks trimmed.
    std::vector<std::string> Shown(uint16_t kind) {
        std::vector<std::string> out;
        for (std::string t : ResourceOccupantTexts(cfg, texts, kind)) {
            // On a text of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so
            // the whole text is erased. Msg1 and LineDescr rely on the same.
            t.erase(t.find_last_not_of(' ') + 1);
            out.push_back(t);
        }
        return out;
    }
    std::string Msg1() const {
        std::string m(texts.msg1.data(), kMsgLineChars);
        return m.erase(m.find_last_not_of(' ') + 1);
    }
    std::string LineDescr(int i) const {
        std::string d(cfg.ColDescr(i));
        return d.erase(d.find_last_not_of(' ') + 1);
    }

    // The parts of the areas that are in use, for before/after comparisons.
    struct Snapshot {
        // The price total is not part of a snapshot, so tests that care about it compare it
        // separately.
        std::vector<uint8_t> header, lines, groups, resources, labels;
        int curline;
        bool operator==(const Snapshot&) const = default;
    };
    // Groups and resources are copied only up to the last one in use, so bytes left behind in
    // freed records do not count as a difference. Lines and labels are copied whole, so leftover
    // text there does.
    Snapshot Take() const {
        const WorkAreas& a = areas;
        auto bytes = [](const uint8_t* p, int n) {
            // LastGroup and LastRes are -1 when nothing is there, which gives a length of 0. The
            // max guards against a lower value, which would make an invalid range.
            return std::vector<uint8_t>(p, p + std::max(n, 0));
        };
        return {bytes(a.ptrCfg(), kCfgHeaderBytes),
                bytes(a.ptrTxt(), kMaxLines * kLineBytes),
                bytes(a.ptrUdo(), (a.LastGroup() + 1) * kGroupBytes),
                bytes(a.ptrRes(), (a.LastRes() + 1) * kResBytes),
                bytes(a.ptrFac(), kMaxLabels * kLabelBytes),
                a.curline};
    }
};

// ---------------------------------------------------------------------------------------------
// The typed layer and its capacities.

TEST_F(ResourcesTest, UsesArePackedInThreeBytesAfterTheGroupHeader) {
    ASSERT_EQ(cfg.OpenGroup(303), 0);
    ASSERT_EQ(cfg.RecordUse(kUseTaken, 0x1234), 0);
    ASSERT_EQ(cfg.RecordUse(kUseCreated, 7), 0);
    // Group 0 starts with a 4-byte header holding its type at offset 2. Uses follow from offset 4,
    // each as one byte of kind and a two-byte index, low byte first: 0x1234 is stored as 0x34,
    // 0x12.
    const uint8_t* g = areas.ptrUdo();
    EXPECT_EQ(LoadU16(g + 2), 303);
    const uint8_t expected[] = {2, 0x34, 0x12, 1, 7, 0};
    EXPECT_EQ(0, std::memcmp(g + 4, expected, sizeof expected));
    EXPECT_EQ(cfg.UseIdx, 2);
}

TEST_F(ResourcesTest, GroupsAndUsesStopAtTheirCapacity) {
    for (int g = 0; g < kMaxGroups; ++g) ASSERT_EQ(cfg.OpenGroup(303), 0) << g;
    EXPECT_EQ(cfg.OpenGroup(303), 8);
    EXPECT_EQ(areas.LastGroup(), kMaxGroups - 1);

    // Uses are limited per group, and these all go into the last one opened. That group ends the
    // area, so the byte comparison below covers the whole table.
    for (int u = 0; u < kMaxUses; ++u) ASSERT_EQ(cfg.RecordUse(kUseTaken, u), 0);
    const std::vector<uint8_t> before(areas.ptrUdo(), areas.ptrUdo() + kMaxGroups * kGroupBytes);
    EXPECT_EQ(cfg.RecordUse(kUseTaken, 99), 8);
    int index = -1;
    const int lastRes = areas.LastRes();
    // Creating a resource also needs a free use in the group, because undo has to find it again.
    // With none left the call must fail before LastRes moves.
    EXPECT_EQ(cfg.CreateResource({}, {}, index), 8);
    EXPECT_EQ(areas.LastRes(), lastRes);
    EXPECT_EQ(before,
              std::vector<uint8_t>(areas.ptrUdo(), areas.ptrUdo() + kMaxGroups * kGroupBytes));
}

TEST_F(ResourcesTest, ResourcesAndLabelsStopAtTheirCapacity) {
    std::array<uint8_t, kResImageBytes> image{};
    image[0] = 1;
    int index = -1;
    ASSERT_EQ(cfg.OpenGroup(300), 0);
    // LastRes is the index of the last record and LabelCount a count, so both settings leave room
    // for exactly one more: index 999 of 1,000 records and label 499 of 500.
    areas.setLastRes(kMaxResources - 2);
    areas.setLabelCount(kMaxLabels - 1);
    EXPECT_EQ(cfg.CreateResource(image, "LAST LABEL", index), 0);
    EXPECT_EQ(index, kMaxResources - 1);
    EXPECT_EQ(cfg.Occupant(index), kLabelOccupant + kMaxLabels - 1);
    EXPECT_EQ(cfg.Label(kMaxLabels - 1), Pad("LAST LABEL", 30));
    EXPECT_EQ(cfg.CreateResource(image, {}, index), 8);  // the 1,001st record

    // Room is made for records again while the labels stay full, so the refusal can only come from
    // the label. It must not leave an unlabelled record behind.
    areas.setLastRes(10);
    EXPECT_EQ(cfg.CreateResource(image, "ONE MORE", index), 8);  // the 501st label
    EXPECT_EQ(areas.LastRes(), 10);
    EXPECT_EQ(areas.LabelCount(), kMaxLabels);
    EXPECT_EQ(cfg.CreateResource(image, {}, index), 0);  // an unlabelled one still fits
}

// ---------------------------------------------------------------------------------------------
// Slots.

struct SlotRow {
    int32_t width;
    char size;
    const char* attrs;
    // 0 means free, a small number is the line that took the slot, and 20000 marks a labelled one.
    uint16_t occupant = 0;
};
struct BestSlotCase {
    const char* name;
    std::vector<SlotRow> slots;
    int32_t cardWidth;
    char cardSize;
    const char* cardAttrs;
    // The index of the slot in the row's list, or -1 when none fits.
    int expected;
};

// A slot qualifies when it is free, at least as wide as the card, full-size if the card is, and
// offers every attribute the card asks for. Of those that qualify, each row expects the narrowest,
// and the earlier one on a tie.
TEST_F(ResourcesTest, BestSlotPrefersShortThenNarrowSlots) {
    const BestSlotCase cases[] = {
        {"short 16 before full 32", {{32, 'F', ""}, {16, 'S', ""}}, 8, 'S', "", 1},
        {"narrower full slot, whatever the order", {{32, 'F', ""}, {16, 'F', ""}}, 8, 'F', "", 1},
        {"ties keep the earlier slot", {{16, 'F', ""}, {16, 'F', ""}}, 8, 'F', "", 0},
        {"a full-size card needs a full-size slot", {{16, 'S', ""}, {32, 'F', ""}}, 8, 'F', "", 1},
        {"too narrow", {{8, 'F', ""}, {32, 'F', ""}}, 16, 'F', "", 1},
        {"taken slots are skipped", {{8, 'S', "", 3}, {32, 'F', ""}}, 8, 'S', "", 1},
        {"labelled slots are skipped", {{8, 'S', "", 20000}, {32, 'F', ""}}, 8, 'S', "", 1},
        {"attribute A skips smaller slots without A",
         {{8, 'S', "B"}, {32, 'F', "BA"}},
         8,
         'S',
         "A",
         1},
        {"every attribute of the card must be offered", {{8, 'S', "A"}}, 8, 'S', "AB", -1},
        {"a card without attributes fits any slot", {{8, 'S', "XYZ"}}, 8, 'S', "", 0},
        // A later narrower slot replaces the best even when it is full-size.
        {"narrow full slot replaces a wide short one",
         {{32, 'S', ""}, {16, 'F', ""}},
         8,
         'S',
         "",
         1},
        {"no slot at all", {}, 8, 'S', "", -1},
    };
    for (const BestSlotCase& c : cases) {
        // Setting LastRes to -1 empties the table without wiping it. Each row below then
        // overwrites the 15 bytes of a slot: kind 2, occupant 2, width 4, size 1, attributes 6.
        areas.setLastRes(-1);
        for (const SlotRow& s : c.slots) {
            const int i = areas.LastRes() + 1;
            uint8_t* r = cfg.Res(i);
            StoreU16(r, kResSlot);
            StoreU16(r + 2, s.occupant);
            StoreS32(r + 4, s.width);
            r[8] = static_cast<uint8_t>(s.size);
            std::memcpy(r + 9, Pad(s.attrs, 6).data(), 6);
            areas.setLastRes(static_cast<int16_t>(i));
        }
        // Attributes are compared in six blank-filled positions, so the card's are padded just
        // like the slots'.
        const std::string cardAttrs = Pad(c.cardAttrs, 6);
        SlotDescriptor card;
        card.SlotWidth = c.cardWidth;
        card.SlotSize = static_cast<uint8_t>(c.cardSize);
        card.SlotAttrs = cardAttrs;
        EXPECT_EQ(slots.BestSlot(card), c.expected) << c.name;
    }
}

TEST_F(ResourcesTest, SystemSlotsLabelsAndCardsWithQuantities) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "D386", "Desktop 386");
    b.Slots(sys, 3, 16, 'S', "I");
    // A text after the attributes labels the slot. It counts in TotSlots, but it is occupied from
    // the start, so 4 slots are made and 3 are free.
    b.Slots(sys, 1, 16, 'S', "I", "Built-in video");
    auto card = b.Record(2, 303, "NIC", "Network card");
    b.NeedSlot(card, 1, 8, 'S', "I");
    auto pack = b.Record(2, 303, "PACK", "Card pack");
    auto dual = b.Record(3, 399, "DUAL", "Dual card");
    b.NeedSlot(dual, 2, 8, 'S', "I");
    b.Include(pack, dual, 3);
    Load(b);

    ASSERT_EQ(Choose("D386", 300), 0);
    EXPECT_EQ(areas.FreeSlots(), 3);  // the labelled slot is not free
    EXPECT_EQ(cfg.TotSlots, 4);
    EXPECT_EQ(areas.LabelCount(), 1);
    EXPECT_EQ(Shown(kResSlot),
              (std::vector<std::string>{"(free)", "(free)", "(free)", "Built-in video"}));

    ASSERT_EQ(Choose("NIC", 303), 0);
    EXPECT_EQ(areas.FreeSlots(), 2);
    EXPECT_EQ(cfg.Occupant(0), 1);  // the card's own line
    EXPECT_EQ(Shown(kResSlot)[0], "Network card");

    // Two slots per unit, three units: six slots, and only two are free.
    EXPECT_EQ(Choose("PACK", 303), 4);
    EXPECT_EQ(areas.FreeSlots(), 2);
    // The refused choice had already opened its group and written two lines. Only the system's
    // group and the NIC's may remain, with one line each.
    EXPECT_EQ(areas.LastGroup(), 1);
    EXPECT_EQ(areas.curline, 2);
}

TEST_F(ResourcesTest, SixSlotsForTwoPerUnitTimesThree) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "BIG", "Big system");
    // Seven slots for six needed, so one must be left over. With exactly six, taking one too many
    // could not be seen.
    b.Slots(sys, 7, 16, 'S', "");
    auto pack = b.Record(2, 303, "PACK", "Card pack");
    auto dual = b.Record(3, 399, "DUAL", "Dual card");
    b.NeedSlot(dual, 2, 8, 'S', "");
    b.Include(pack, dual, 3);
    Load(b);
    ASSERT_EQ(Choose("BIG", 300), 0);
    ASSERT_EQ(Choose("PACK", 303), 0);
    EXPECT_EQ(areas.FreeSlots(), 1);
    // The included part's line (line 2) occupies them, not the pack's.
    std::vector<std::string> shown = Shown(kResSlot);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Dual card"), 6);
    // The line shows the 3 of the include entry, not the 6 slots the part occupies.
    EXPECT_EQ(areas.line(2)[kColQty], '3');
}

TEST_F(ResourcesTest, SlotDetailsDialogShowsOneSlotAndScrollsWithinTheSlots) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "D386", "Desktop 386");
    // The bay is created first and so becomes resource 0. The dialog has to count slots only, or
    // "Slot 1" would show the bay.
    b.Bays(sys, 1, "3", "H", "I");
    b.Slots(sys, 1, 16, 'S', "IE ");
    b.Slots(sys, 2, 32, 'F', "");
    Load(b);
    ASSERT_EQ(Choose("D386", 300), 0);
    std::array<AttrName, 10> table{};
    // An entry of the table is the code letter followed by its name, here 'I' and "ISA bus". The 9
    // bytes include the closing zero.
    std::memcpy(table[0].data(), "IISA bus", 9);

    SlotsDlgProc proc(cfg, texts, table, 0);
    HeadlessDialog dlg(679);
    proc.OnInit(dlg);
    EXPECT_EQ(dlg.Title(), "Slot 1");
    EXPECT_EQ(dlg.GetText(402), "OK");
    EXPECT_EQ(dlg.GetText(63), "slot rule 63");
    EXPECT_EQ(dlg.GetText(682), "16 bit");
    EXPECT_EQ(dlg.GetText(680), "short");
    // The named code, the unnamed one as itself, a blank position as a blank item.
    ASSERT_EQ(dlg.ListCount(681), 6);
    EXPECT_EQ(dlg.ListText(681, 0), "ISA bus");
    EXPECT_EQ(dlg.ListText(681, 1), "E");
    EXPECT_EQ(dlg.ListText(681, 2), " ");
    EXPECT_EQ(dlg.ScrollPos(kIdDialogScrollBar), 1);

    proc.OnScroll(dlg, kIdDialogScrollBar, ScrollAction::PageDown, 0);
    // The slot number counts from 0, while the title and the scroll bar count from 1.
    EXPECT_EQ(proc.curSlotNum(), 2);  // clamped to the three slots; the bay is not counted
    EXPECT_EQ(dlg.Title(), "Slot 3");
    EXPECT_EQ(dlg.GetText(680), "full size");
    EXPECT_EQ(dlg.GetText(682), "32 bit");
    // A thumb position of 2 therefore means the second slot, number 1.
    proc.OnScroll(dlg, kIdDialogScrollBar, ScrollAction::ThumbPosition, 2);
    EXPECT_EQ(proc.curSlotNum(), 1);
    proc.OnScroll(dlg, kIdDialogScrollBar, ScrollAction::PageUp, 0);
    EXPECT_EQ(proc.curSlotNum(), 0);

    proc.OnCommand(dlg, 402, Notify::Clicked);
    EXPECT_TRUE(dlg.ended());
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(dlg.StrayControls().empty());  // the procedure addresses only its template
}

// ---------------------------------------------------------------------------------------------
// Bays.

struct MatchCase {
    // Bays and devices use the same form: four positions of widths, four of heights and six of
    // attributes, filled with blanks.
    const char* name;
    BayCodes bay;
    BayCodes device;
    int expected;
};

TEST_F(ResourcesTest, MatchBaysNeedsWidthHeightAndAtLeastOneAttribute) {
    // A bay lists what it accepts, and the device's codes must be found in it at any position.
    // Every attribute of the device has to be offered, as the IX row shows. A device without
    // attributes matches nothing, whereas a card without attributes fits any slot.
    const MatchCase cases[] = {
        {"fits", {"35  ", "HF  ", "I     "}, {"3   ", "H   ", "I     "}, 1},
        {"width 5 refused by a 3-only bay",
         {"3   ", "SHF ", "IDE   "},
         {"5   ", "H   ", "I     "},
         0},
        {"height not accepted", {"35  ", "S   ", "I     "}, {"3   ", "H   ", "I     "}, 0},
        {"attribute not offered", {"3   ", "H   ", "I     "}, {"3   ", "H   ", "IX    "}, 0},
        {"no attribute fits no bay", {"3   ", "H   ", "I     "}, {"3   ", "H   ", "      "}, 0},
        {"attribute in a later position",
         {"3   ", "H   ", "ABC   "},
         {"3   ", "H   ", "   C  "},
         1},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(Bays::MatchBays(c.bay, c.device), c.expected) << c.name;
}

TEST_F(ResourcesTest, DeviceTakesTheLessVersatileBayWhicheverComesFirst) {
    const BayCodes a{"35  ", "HF  ", "I     "};
    const BayCodes bb{"3   ", "H   ", "I     "};
    // The result is 1 when the first bay is the less versatile: "3" and "H" are part of "35" and
    // "HF". Equal bays give 0, so neither counts as better than the other.
    EXPECT_EQ(Bays::CompareBays(bb, a), 1);
    EXPECT_EQ(Bays::CompareBays(a, bb), 0);
    EXPECT_EQ(Bays::CompareBays(a, a), 0);

    // Both orders are needed. With one alone, a search that simply took the first or the last bay
    // that fits could pass.
    for (bool versatileFirst : {true, false}) {
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "SYS", "System");
        if (versatileFirst) {
            b.Bays(sys, 1, "35", "HF", "I");
            b.Bays(sys, 1, "3", "H", "I");
        } else {
            b.Bays(sys, 1, "3", "H", "I");
            b.Bays(sys, 1, "35", "HF", "I");
        }
        auto drive = b.Record(2, 303, "FD35", "Floppy 3.5");
        b.NeedBay(drive, 1, "3", "H", "I");
        Load(b);
        // The fixture lives through both rounds, so the first round's system and drive have to go
        // before the second starts.
        areas.Reset();
        ASSERT_EQ(Choose("SYS", 300), 0);
        ASSERT_EQ(Choose("FD35", 303), 0);
        EXPECT_EQ(Shown(kResBay)[versatileFirst ? 1 : 0], "Floppy 3.5");
        EXPECT_EQ(Shown(kResBay)[versatileFirst ? 0 : 1], "(free)");
    }
}

TEST_F(ResourcesTest, BaysRefuseDevicesWithoutAttributesAndNeverOfferLabelledBays) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "SYS", "System");
    b.Bays(sys, 1, "3", "H", "I", "Built-in floppy");
    b.Bays(sys, 1, "3", "H", "I");
    auto plain = b.Record(2, 303, "PLAIN", "Drive without codes");
    // The bay without a label fits in width and height, so the empty attribute list is the only
    // reason for the refusal.
    b.NeedBay(plain, 1, "3", "H", "");
    auto drive = b.Record(2, 303, "FD35", "Floppy 3.5");
    b.NeedBay(drive, 1, "3", "H", "I");
    Load(b);
    ASSERT_EQ(Choose("SYS", 300), 0);
    // A system without slots gives 0. The value -1 is kept for a configuration without a system.
    EXPECT_EQ(areas.FreeSlots(), 0);  // bays are not counted
    const Snapshot before = Take();
    EXPECT_EQ(Choose("PLAIN", 303), 4);
    EXPECT_EQ(Take(), before);
    ASSERT_EQ(Choose("FD35", 303), 0);
    EXPECT_EQ(Shown(kResBay), (std::vector<std::string>{"Built-in floppy", "Floppy 3.5"}));
    EXPECT_EQ(Choose("FD35", 303), 4);  // the labelled bay is never offered
}

TEST_F(ResourcesTest, BayDetailsDialogListsWidthsHeightsAndAttributes) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "SYS", "System");
    // The slot becomes resource 0, so the first bay is resource 1 and the dialog has to skip the
    // slot to number it "Bay 1".
    b.Slots(sys, 1, 16, 'S', "");
    b.Bays(sys, 1, "35X", "SHF", "IQ");
    b.Bays(sys, 1, "3", "H", "");
    Load(b);
    ASSERT_EQ(Choose("SYS", 300), 0);
    // The dialog is opened here without the bay window, which would have set the count. It has to
    // be right before OnScroll, which stops at the last bay.
    cfg.TotBays = cfg.CountKind(kResBay);  // as the bay window counts them
    std::array<AttrName, 10> table{};
    // The name is placed at index 3, after empty entries, so it is found only by looking for its
    // code and not by position.
    std::memcpy(table[3].data(), "IIDE", 5);

    BaysDlgProc proc(cfg, texts, table, 0);
    HeadlessDialog dlg(240);
    proc.OnInit(dlg);
    EXPECT_EQ(dlg.Title(), "Bay 1");
    EXPECT_EQ(dlg.GetText(402), "OK");
    EXPECT_EQ(dlg.GetText(47), "bay rule 47");
    auto items = [&](int id) {
        std::vector<std::string> v;
        for (int i = 0; i < dlg.ListCount(id); ++i) v.push_back(dlg.ListText(id, i));
        return v;
    };
    // 3 and 5 have headings, while X has none and is shown as itself. The unused fourth position
    // gives no item, unlike in the slot dialog, where blanks are listed.
    EXPECT_EQ(items(411), (std::vector<std::string>{"3.5 inch", "5.25 inch", "X"}));
    EXPECT_EQ(items(412), (std::vector<std::string>{"slim", "half height", "full height"}));
    EXPECT_EQ(items(413), (std::vector<std::string>{"IDE", "Q"}));
    proc.OnScroll(dlg, kIdDialogScrollBar, ScrollAction::LineDown, 0);
    EXPECT_EQ(dlg.Title(), "Bay 2");
    EXPECT_EQ(items(411), (std::vector<std::string>{"3.5 inch"}));
    EXPECT_TRUE(items(413).empty());
    // A second step down stays on the last of the two bays.
    proc.OnScroll(dlg, kIdDialogScrollBar, ScrollAction::LineDown, 0);
    EXPECT_EQ(proc.curBayNum(), 1);
    EXPECT_TRUE(dlg.StrayControls().empty());  // the procedure addresses only its template
}

// ---------------------------------------------------------------------------------------------
// Undo.

class UndoTest : public ResourcesTest {
  protected:
    // A system with two free short slots and a bay, an expansion part that creates three slots
    // (one labelled) and fills one with its own card, and a plain card.
    void LoadShop() {
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "SYS", "System");
        b.Slots(sys, 2, 16, 'S', "");
        b.Bays(sys, 1, "3", "H", "I");
        auto exp = b.Record(2, 303, "EXP", "Expansion chassis");
        // The expansion's slots stand before its include, because entries are carried out in
        // order. They must exist already when the chassis card looks for one.
        b.Slots(exp, 2, 8, 'S', "");
        b.Slots(exp, 1, 8, 'S', "", "Chassis controller");
        auto ctl = b.Record(3, 399, "CTL", "Chassis card");
        b.Include(exp, ctl);
        b.NeedSlot(ctl, 1, 8, 'S', "");
        auto nic = b.Record(2, 303, "NIC", "Network card");
        b.NeedSlot(nic, 1, 8, 'S', "");
        auto drv = b.Record(2, 303, "FD", "Floppy");
        b.NeedBay(drv, 1, "3", "H", "I");
        // FOUR fills four lines, its own and one for each included part. The labelled slot hangs
        // on the last of them, so deleting the group has to remove lines, a resource and a label
        // together.
        auto four = b.Record(5, 301, "FOUR", "Four lines");
        auto t1 = b.Record(3, 399, "T1", "Part one");
        auto t2 = b.Record(3, 399, "T2", "Part two");
        auto t3 = b.Record(3, 399, "T3", "Part three");
        b.Include(four, t1);
        b.Include(four, t2);
        b.Include(four, t3);
        b.Slots(t3, 1, 8, 'S', "", "Four's built-in");
        Load(b);
        // Prices must be set before the first Choose, since WriteLine books them as it goes.
        prices = {{"SYS", 1000.0f}, {"NIC", 100.0f}, {"T2", 10.0f}, {"CTL", 50.0f}};
    }
};

// A slot takes the 15 bytes of its descriptor: created in a record that an undone bay freed,
// it keeps the bay's last 3 bytes, and a save carries them.
TEST_F(UndoTest, ASlotInAFreedRecordKeepsItsLastThreeBytes) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "SYS", "System");
    b.Slots(sys, 1, 16, 'S', "");
    auto cage = b.Record(2, 303, "CAGE", "Drive cage");
    // A bay record has 18 bytes: kind 2, occupant 2, widths 4, heights 4, attributes 6. Bytes 15
    // to 17 are thus the last three of the six attributes, S, D and L.
    b.Bays(cage, 1, "35", "SH", "EICSDL");
    auto riser = b.Record(2, 303, "RISER", "Riser card");
    b.Slots(riser, 1, 8, 'S', "I");
    Load(b);
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("CAGE", 303), 0);
    ASSERT_EQ(areas.LastRes(), 1);
    const uint8_t* freed = cfg.Res(1);
    // The tail is copied into a string, since `freed` points into the record that the riser's slot
    // will reuse.
    const std::string bayTail(reinterpret_cast<const char*>(freed) + 15, 3);
    EXPECT_EQ(bayTail, "SDL");
    undo.DoUndo(1);
    ASSERT_EQ(areas.LastRes(), 0);
    ASSERT_EQ(Choose("RISER", 303), 0);
    ASSERT_EQ(areas.LastRes(), 1);
    EXPECT_EQ(cfg.ResKind(1), kResSlot);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cfg.Res(1)) + 15, 3), bayTail);
    EXPECT_EQ(Shown(kResSlot), (std::vector<std::string>{"(free)", "(free)"}));
}

TEST_F(UndoTest, UndoRightAfterTheSystemClearsEverything) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    // Choose does not touch the buttons, so the test reports the chosen category itself. Without
    // this there would be nothing for undo to give back.
    ValidButtons(buttons, 300, 1);
    undo.DoUndo(1);
    EXPECT_EQ(areas.LastGroup(), -1);
    EXPECT_EQ(areas.curline, 0);
    // -1 instead of 0 tells that there is no system at all.
    EXPECT_EQ(areas.FreeSlots(), -1);
    EXPECT_EQ(areas.LabelCount(), 0);
    EXPECT_EQ(pricing.TotPrice(), 0.0f);
    EXPECT_EQ(LineDescr(0), "");
    EXPECT_TRUE(buttons.IsEnabled(300));
    EXPECT_FALSE(buttons.IsEnabled(303));
    EXPECT_EQ(windows.priceListInvalidations, 1);
}

TEST_F(UndoTest, UndoOfTheSystemWhileAListIsOpenIsRefused) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    // A non-zero PartsActive stands for an open parts list. Undoing the system's group is then
    // refused with message 20 and must change nothing.
    cfg.PartsActive = 1;
    const Snapshot before = Take();
    undo.DoUndo(2);
    EXPECT_EQ(Msg1(), "The system cannot be undone now");
    EXPECT_EQ(Take(), before);
}

TEST_F(UndoTest, UndoOfACardFreesItsSlotAndItsPrice) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("NIC", 303), 0);
    EXPECT_EQ(areas.FreeSlots(), 1);
    // 1000 for the system and 100 for the card. The undo below has to take off the card's price
    // only.
    EXPECT_FLOAT_EQ(pricing.TotPrice(), 1100.0f);
    undo.DoUndo(1);
    EXPECT_EQ(areas.FreeSlots(), 2);
    EXPECT_EQ(Shown(kResSlot), (std::vector<std::string>{"(free)", "(free)"}));
    EXPECT_FLOAT_EQ(pricing.TotPrice(), 1000.0f);
    EXPECT_EQ(areas.curline, 1);
    EXPECT_TRUE(cfg.changes.Pending(kChangeListEnd));
}

TEST_F(UndoTest, UndoOfAnExpansionLeavesEverythingAsBefore) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("FD", 303), 0);
    const Snapshot before = Take();
    const float total = pricing.TotPrice();
    ASSERT_EQ(Choose("EXP", 303), 0);
    // Three slots made, one labelled, and the chassis card took the best of the free ones.
    EXPECT_EQ(areas.LastRes(), 5);
    EXPECT_EQ(areas.LabelCount(), 1);
    EXPECT_EQ(areas.FreeSlots(), 3);
    // The chassis card takes the narrower of the free slots.
    EXPECT_EQ(Shown(kResSlot), (std::vector<std::string>{"(free)", "(free)", "Chassis card",
                                                         "(free)", "Chassis controller"}));
    undo.DoUndo(1);
    EXPECT_EQ(Take(), before);
    EXPECT_FLOAT_EQ(pricing.TotPrice(), total);
}

TEST_F(UndoTest, AFailedCardUndoesTheWholeChoice) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("NIC", 303), 0);
    // This takes the second and last slot, so the next card must fail.
    ASSERT_EQ(Choose("NIC", 303), 0);
    const Snapshot before = Take();
    EXPECT_EQ(Choose("NIC", 303), 4);
    EXPECT_EQ(Take(), before);
}

TEST_F(UndoTest, A51stUseOrAFullResourceAreaUndoesTheChoice) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "SYS", "System");
    b.Slots(sys, 60, 16, 'S', "");
    auto small = b.Record(0, 300, "SMALL", "Small system");
    b.Slots(small, 2, 16, 'S', "", "Built-in");
    Load(b);
    EXPECT_EQ(Choose("SYS", 300), 4);  // 60 creations do not fit one group's 50 uses
    // Choose undoes the last group on failure. Here that is the system's, so nothing of the
    // configuration remains.
    EXPECT_EQ(areas.LastGroup(), -1);  // the system's own group: cleared
    EXPECT_EQ(areas.FreeSlots(), -1);

    // The group is opened by hand and AdjustSlots called directly, since Choose would undo the
    // partial result that is to be seen here.
    ASSERT_EQ(cfg.OpenGroup(300), 0);
    cfg.StartSystem("SMALL  ");
    areas.setLabelCount(kMaxLabels - 1);
    const CatRecord r = Find("SMALL");
    EXPECT_EQ(slots.AdjustSlots(*r.entries().begin(), 1, 0), 8);  // the second label
    EXPECT_EQ(areas.LabelCount(), kMaxLabels);
    // The first of the two labelled slots was made and stays as record 0. AdjustSlots does not
    // take back its own work; its caller has to undo the group.
    EXPECT_EQ(areas.LastRes(), 0);
}

TEST_F(UndoTest, DeletingAMiddleGroupMovesLinesAndOccupants) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);   // line 0
    ASSERT_EQ(Choose("FOUR", 301), 0);  // lines 1-4, label slot
    ASSERT_EQ(Choose("NIC", 303), 0);   // line 5
    ASSERT_EQ(Choose("FD", 303), 0);    // line 6
    ValidButtons(buttons, 300, 1);
    ValidButtons(buttons, 301, 1);
    ASSERT_EQ(areas.curline, 7);

    undo.MarkLines(3);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cfg.IsMarked(i), i >= 1 && i <= 4) << i;
    EXPECT_EQ(undo.DeleteLines(), 0);

    EXPECT_EQ(areas.curline, 3);
    EXPECT_EQ(areas.LastGroup(), 2);
    EXPECT_EQ(LineDescr(1), "Network card");
    EXPECT_EQ(LineDescr(2), "Floppy");
    EXPECT_EQ(LineDescr(3), "");
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(cfg.IsMarked(i)) << i;
    EXPECT_EQ(cfg.GroupType(1), 303);
    // The shown text is the description of the occupant's line, so it is right only if the
    // occupant numbers moved along with the lines.
    EXPECT_EQ(Shown(kResSlot), (std::vector<std::string>{"Network card", "(free)"}));
    EXPECT_EQ(Shown(kResBay), (std::vector<std::string>{"Floppy"}));
    EXPECT_EQ(areas.LabelCount(), 0);
    EXPECT_EQ(areas.FreeSlots(), 1);
    EXPECT_TRUE(buttons.IsEnabled(301));  // its category may be chosen again

    // The moved groups still undo cleanly.
    undo.DoUndo(1);
    undo.DoUndo(1);
    EXPECT_EQ(Shown(kResSlot), (std::vector<std::string>{"(free)", "(free)"}));
    EXPECT_EQ(Shown(kResBay), (std::vector<std::string>{"(free)"}));
    EXPECT_EQ(areas.FreeSlots(), 2);
}

TEST_F(UndoTest, DeletingALabelledGroupRenumbersTheLaterLabels) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("FOUR", 301), 0);  // label 0
    ASSERT_EQ(Choose("EXP", 303), 0);   // label 1
    undo.MarkLines(1);
    ASSERT_EQ(undo.DeleteLines(), 0);
    EXPECT_EQ(areas.LabelCount(), 1);
    // Label 1 became label 0, and the occupant of the labelled slot, which holds the label's
    // number, has to follow for the text below to appear.
    EXPECT_EQ(cfg.Label(0), Pad("Chassis controller", 30));
    EXPECT_EQ(Shown(kResSlot), (std::vector<std::string>{"(free)", "(free)", "Chassis card",
                                                         "(free)", "Chassis controller"}));
    // The card's occupant moved up with its line.
    EXPECT_EQ(cfg.Occupant(3), 2);
    undo.DoUndo(1);
    EXPECT_EQ(areas.LabelCount(), 0);
    EXPECT_EQ(areas.LastRes(), 2);
    EXPECT_EQ(areas.FreeSlots(), 2);
}

TEST_F(UndoTest, DeletingAGroupWhoseCardTookItsOwnSlotLeavesLaterResourcesAlone) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("EXP", 303), 0);   // lines 1-2; its card takes one of its own slots
    ASSERT_EQ(Choose("FOUR", 301), 0);  // lines 3-6, a labelled slot after the expansion's
    ASSERT_EQ(Choose("NIC", 303), 0);   // line 7, the other narrow slot of the expansion
    // A card of a later group in the expansion's slot would make the deletion refused, so it goes
    // first.
    undo.DoUndo(1);
    ASSERT_EQ(Choose("FD", 303), 0);  // line 7, the system's bay
    undo.MarkLines(1);
    // The group both created and took record 3. Records 3 to 5 disappear and FOUR's slot moves
    // from 6 to 3, so freeing the taken slot must not touch the record that now has its number.
    ASSERT_EQ(undo.DeleteLines(), 0);
    EXPECT_EQ(Shown(kResSlot), (std::vector<std::string>{"(free)", "(free)", "Four's built-in"}));
    EXPECT_EQ(Shown(kResBay), (std::vector<std::string>{"Floppy"}));
    EXPECT_EQ(LineDescr(cfg.Occupant(2)), "Floppy");
    EXPECT_EQ(cfg.Label(0), Pad("Four's built-in", 30));
    EXPECT_EQ(areas.FreeSlots(), 2);
    EXPECT_EQ(areas.curline, 6);
}

TEST_F(UndoTest, DeleteIsRefusedWhenALaterGroupTookACreatedSlot) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("NIC", 303), 0);
    // Both system slots must be taken here, so that the last card can only go into the expansion.
    ASSERT_EQ(Choose("NIC", 303), 0);  // the system's slots are full
    ASSERT_EQ(Choose("EXP", 303), 0);
    ASSERT_EQ(Choose("NIC", 303), 0);   // takes a slot of the expansion
    undo.MarkLines(areas.curline - 2);  // the chassis card's line, in the expansion's group
    // The snapshot is taken after marking, so it also shows that a refused deletion leaves the
    // lines as they were. The second DeleteLines below works without marking again.
    const Snapshot before = Take();
    EXPECT_EQ(undo.DeleteLines(), 4);
    EXPECT_EQ(Msg1(), "A later part uses its slots");
    EXPECT_EQ(Take(), before);

    // Without the later card it can go.
    undo.DoUndo(1);
    EXPECT_EQ(undo.DeleteLines(), 0);
    EXPECT_EQ(areas.LastGroup(), 2);
    EXPECT_EQ(areas.FreeSlots(), 0);
}

TEST_F(UndoTest, TheSystemGroupIsDeletedOnlyWhenAlone) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("NIC", 303), 0);
    // 2 means that there was nothing to delete, 4 that the deletion was refused.
    EXPECT_EQ(undo.DeleteLines(), 2);  // nothing marked
    undo.MarkLines(0);
    EXPECT_EQ(undo.DeleteLines(), 4);
    EXPECT_EQ(Msg1(), "Delete the other parts first");
    EXPECT_EQ(areas.LastGroup(), 1);

    undo.DoUndo(1);  // the mark stays on the system's line
    // With a list open the system stays even when it is the only group. The same call succeeds
    // once PartsActive is 0 again.
    cfg.PartsActive = 1;
    EXPECT_EQ(undo.DeleteLines(), 4);
    cfg.PartsActive = 0;
    EXPECT_EQ(undo.DeleteLines(), 0);
    EXPECT_EQ(areas.LastGroup(), -1);
    EXPECT_EQ(areas.curline, 0);
    EXPECT_FALSE(cfg.IsMarked(0));
}

TEST_F(UndoTest, MarkingTogglesOneGroupAndUnmarksTheOthers) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("FOUR", 301), 0);
    ASSERT_EQ(Choose("NIC", 303), 0);
    auto marked = [&] {
        std::string s;
        for (int i = 0; i < areas.curline; ++i) s += cfg.IsMarked(i) ? 'x' : '.';
        return s;
    };
    undo.MarkLines(2);
    EXPECT_EQ(marked(), ".xxxx.");
    undo.MarkLines(5);
    EXPECT_EQ(marked(), ".....x");
    // The same line a second time takes the mark off again.
    undo.MarkLines(5);
    EXPECT_EQ(marked(), "......");
    undo.MarkLines(0);
    EXPECT_EQ(marked(), "x.....");
    // Six lines are in use, so 40 is past the last one and belongs to no group.
    undo.MarkLines(40);  // below the lines: every mark goes
    EXPECT_EQ(marked(), "......");
}

TEST_F(UndoTest, ClearEmptiesTheConfigurationButKeepsCustomerAndSystemCount) {
    LoadShop();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("FOUR", 301), 0);
    areas.setNumSystems(3);
    // Any byte will do here; it only has to be found again after the clear.
    areas.ptrCus()[0] = 'X';
    undo.MarkLines(1);
    undo.DoClear();
    EXPECT_EQ(areas.curline, 0);
    EXPECT_EQ(areas.LastGroup(), -1);
    EXPECT_EQ(areas.FreeSlots(), -1);
    EXPECT_EQ(areas.LabelCount(), 0);
    EXPECT_EQ(areas.NumSystems(), 3);
    EXPECT_EQ(areas.ptrCus()[0], 'X');
    // The base system's part number also survives, although its line is gone.
    EXPECT_EQ(areas.SysPartNum(), "SYS    ");
    EXPECT_EQ(pricing.TotPrice(), 0.0f);
    EXPECT_EQ(cfg.Label(0), std::string(30, ' '));
    EXPECT_TRUE(Shown(kResSlot).empty());  // the old records stay, but nothing shows them
    for (int i = 0; i < kMaxLines; ++i) {
        ASSERT_FALSE(cfg.IsMarked(i));
        // An empty line is blanks up to kLineChars followed by a zero byte. The whole table is
        // checked, beyond the lines that were in use.
        ASSERT_EQ(std::string(areas.line(i), kLineChars), std::string(kLineChars, ' '));
        ASSERT_EQ(areas.line(i)[kLineChars], 0);
    }
    // The next system starts its resources afresh.
    ASSERT_EQ(Choose("SYS", 300), 0);
    // Two slots and the bay give records 0 to 2. A count continued from before the clear would end
    // higher.
    EXPECT_EQ(areas.LastRes(), 2);
    EXPECT_EQ(areas.FreeSlots(), 2);
}

TEST_F(UndoTest, ControlsFollowTheGroupsWhenAListCloses) {
    LoadShop();
    // 0 switches the controls off, as when a list opens. 1 works them out again from the groups
    // present: without a system, only category 300 may be chosen.
    undo.ChangeCntls(0);
    EXPECT_FALSE(buttons.IsEnabled(300));
    EXPECT_FALSE(buttons.IsMenuItemEnabled(kCmdClear));
    EXPECT_FALSE(buttons.IsMenuItemEnabled(kCmdGetConfig));
    undo.ChangeCntls(1);
    EXPECT_TRUE(buttons.IsEnabled(300));
    EXPECT_FALSE(buttons.IsEnabled(301));
    EXPECT_TRUE(buttons.IsMenuItemEnabled(kCmdClear));

    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("FOUR", 301), 0);
    undo.ChangeCntls(0);
    undo.ChangeCntls(1);
    std::string states;
    for (int b : kUsBut) states += buttons.IsEnabled(b) ? '1' : '0';
    // Two of the eight buttons stay off, after a system and a 301 part were chosen. Choose never
    // set them, so the states come from the groups alone.
    EXPECT_EQ(states, "00111111");
    EXPECT_TRUE(buttons.IsEnabled(326));  // the side window buttons stay as they were

    // With a list open, undo leaves the buttons to ChangeCntls.
    cfg.PartsActive = 1;
    undo.DoUndo(2);
    // The 301 group is gone, yet its button must wait for the list to close. ChangeCntls(1) then
    // finds no such group and enables it.
    EXPECT_FALSE(buttons.IsEnabled(301));
    cfg.PartsActive = 0;
    undo.ChangeCntls(1);
    EXPECT_TRUE(buttons.IsEnabled(301));

    // Without a list, undo gives the category its button back at once.
    ASSERT_EQ(Choose("FOUR", 301), 0);
    ValidButtons(buttons, 301, 1);
    undo.DoUndo(1);
    EXPECT_TRUE(buttons.IsEnabled(301));
}

}  // namespace
}  // namespace zemo
