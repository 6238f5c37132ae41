/*
 * Builds small catalogues in memory and checks them by loading them again or by looking at the
 * bytes themselves. Calls on a builder collect records, entries and texts and return handles by
 * which later calls refer to them; Build then lays out the file, or returns no bytes and leaves
 * the reason in error(). OddCatalogueBuilder takes the same calls and adds control of size limits,
 * stored references and stray bytes. File offsets and places are asked for after Build, once the
 * layout exists.
 */
#include "publisher/builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "support/odd_catalogue_builder.h"

namespace zemo {
namespace {

// Fields come back padded with blanks to their width. A field of blanks alone becomes an empty
// string, and leading blanks stay.
std::string Trim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

// Lists a pool through its links, so records that moved to a continuation pool appear too, in
// chain order.
std::vector<std::string> PartsOf(const Catalogue& cat, int pool) {
    std::vector<std::string> parts;
    for (CatRecord r : PoolRecords(cat, pool)) parts.push_back(Trim(r.PartNum()));
    return parts;
}

TEST(CatalogueBuilder, EveryEntryKindLoadsWithItsFields) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "D386", "Desktop 386");
    auto kbd = b.Record(5, 301, "KBD-US", "Keyboard, US");
    auto fpu = b.Record(3, 302, "FPU387", "Coprocessor 387");
    auto vga = b.Record(3, 302, "VGA", "VGA adapter");
    b.Slots(sys, 3, 16, 'F', "I", "Built-in VGA");
    b.Bays(sys, 2, "35", "H", "A");
    b.Include(sys, kbd, 2);
    b.Option(sys, fpu);
    b.Exclusive(sys, 3, vga, 1);
    b.ExclusiveRequired(sys, 3);
    b.Text(sys, "Includes DOS 5.0 manuals");
    // The entries from here to the raw one are only built and loaded: the entry checks below read
    // the system record alone.
    b.ValidSys(kbd, "D386*");
    b.InvalidSys(kbd, "#TOWERS");
    b.Excludes(kbd, "VGA-MON");
    b.MaxCount(kbd, 2);
    b.NeedSlot(vga, 1, 16, 'S', "I");
    b.NeedBay(fpu, 1, "5", "H", "");
    b.Category(vga);
    b.CatOnly(vga);
    b.Help(vga, "HD120");
    const uint8_t raw[] = {0x0a, 0x0b, 0x0c};
    b.RawEntry(vga, 311, 1, raw);
    b.Message(14, "Part &&&&&&& repeats");
    b.Heading(170, "Base Systems");
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();

    Catalogue cat;
    int16_t initError = -1;
    ASSERT_EQ(cat.Load(file, initError), 0) << initError;
    EXPECT_EQ(cat.release(), 702);
    EXPECT_EQ(cat.poolCount(), 8);
    EXPECT_EQ(PartsOf(cat, 3), (std::vector<std::string>{"FPU387", "VGA"}));

    CatRecord s = FirstRecord(cat, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s.RecType(), 300);
    EXPECT_EQ(s.PartNum(), "D386   ");
    EXPECT_EQ(Trim(s.Descr()), "Desktop 386");
    std::vector<CatEntry> e;
    for (CatEntry x : s.entries()) e.push_back(x);
    // Entries come back in the order of the calls above, and the indexes below rely on that. The
    // assertion ends the test before a shorter list could be indexed.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].EntType(), 328);
    EXPECT_EQ(Trim(e[0].Text()), "Built-in VGA");
    EXPECT_EQ(LoadU16(e[0].payload() + 2), 3);
    EXPECT_EQ(LoadS32(e[0].payload() + 4), 16);
    EXPECT_EQ(e[0].bytes(14, 7), "FI     ");
    EXPECT_EQ(e[1].EntType(), 317);
    EXPECT_TRUE(e[1].Text().empty());
    // Three padded fields in a row: "35" and "H" take four characters each and "A" takes six, 14
    // in all.
    EXPECT_EQ(e[1].bytes(10, 14), "35  H   A     ");
    EXPECT_EQ(e[2].EntType(), 310);
    EXPECT_EQ(e[2].Qty(), 2);
    EXPECT_EQ(e[2].Target().PartNum(), "KBD-US ");
    EXPECT_EQ(e[3].Target().PartNum(), "FPU387 ");
    // Group 3 is stored as entry type 3, and the entry that makes the group required as type 13.
    EXPECT_EQ(e[4].EntType(), 3);
    EXPECT_EQ(e[4].Target().PartNum(), "VGA    ");
    EXPECT_EQ(e[5].EntType(), 13);
    // Qty is the two bytes at offset 4 of an entry, so a length of 6 ends right after it: this
    // entry has neither target nor text.
    EXPECT_EQ(e[5].EntLen(), 6);
    EXPECT_EQ(Trim(e[6].Text()), "Includes DOS 5.0 manuals");

    Texts texts(cat);
    texts.Index();
    texts.ZEMOGetMessage(14);
    EXPECT_EQ(Trim(texts.msg1.data()), "Part &&&&&&& repeats");
    texts.GetHeading(170, 30);
    EXPECT_STREQ(texts.fBuf(), "Base Systems");
}

// A pool that would pass its limit continues through a link in the first spare pool, and the
// chain still lists every record in order.
TEST(CatalogueBuilder, LongPoolContinuesThroughLinks) {
    OddCatalogueBuilder b;
    // A record without entries takes 17 bytes, so the 20 records below need at least 340 and
    // cannot fit in one pool of 200.
    b.Limits(200, 65535);
    std::vector<std::string> want;
    for (int i = 0; i < 20; ++i) {
        std::string part = "P" + std::to_string(i);
        b.Record(5, 301, part, "Part " + std::to_string(i));
        want.push_back(part);
    }
    auto last = b.Record(0, 300, "SYS", "System");
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    Catalogue cat;
    int16_t initError = -1;
    ASSERT_EQ(cat.Load(file, initError), 0) << initError;
    // Eight pools is the count without links, as in the test above, so the continuation is pool 8
    // and the count becomes 9.
    EXPECT_EQ(cat.poolCount(), 9);
    EXPECT_EQ(PartsOf(cat, 5), want);
    EXPECT_EQ(PartsOf(cat, 0), std::vector<std::string>{"SYS"});
    // Pool 8 read by itself lists only the tail of the chain, which shows that the records were
    // really split.
    EXPECT_TRUE(PartsOf(cat, 8).size() < want.size());
    EXPECT_EQ(b.Place(last).block, 0);
}

// Stored 0 means "no label", so a label never takes offset 0 of text block 0.
TEST(CatalogueBuilder, LabelNeverStoredAsZero) {
    OddCatalogueBuilder b;
    auto sys = b.Record(0, 300, "SYS", "Same text");
    // Puts the description at the very place a label must not have. The labels below have the same
    // text, so a builder that shared that place would store 0 for them, and they would load as
    // empty.
    b.SetDescrRef(sys, 0);
    b.Slots(sys, 1, 8, 'F', "", "Same text");
    auto other = b.Record(0, 300, "SYS2", "Same text");
    b.Bays(other, 1, "3", "H", "", "Same text");
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    Catalogue cat;
    int16_t initError = -1;
    ASSERT_EQ(cat.Load(file, initError), 0) << initError;
    for (CatRecord r : PoolRecords(cat, 0)) {
        for (CatEntry e : r.entries()) EXPECT_EQ(Trim(e.Text()), "Same text");
    }
}

TEST(CatalogueBuilder, ImpossibleFixturesFailWithAReason) {
    struct Case {
        const char* name;
        void (*make)(CatalogueBuilder&);
        const char* why;
        size_t poolLimit = 0;  // laid out with pools of at most this many bytes
    };
    const Case cases[] = {
        {"long part", [](CatalogueBuilder& b) { b.Record(0, 300, "12345678", "x"); },
         "part number"},
        {"long description",
         [](CatalogueBuilder& b) { b.Record(0, 300, "A", std::string(31, 'x')); }, "description"},
        {"pool 30", [](CatalogueBuilder& b) { b.Record(30, 300, "A", "x"); }, "pool 30"},
        {"group 5", [](CatalogueBuilder& b) { b.ExclusiveRequired(b.Record(0, 300, "A", "x"), 5); },
         "exclusive group"},
        {"too many pools",
         [](CatalogueBuilder& b) {
             // At 17 bytes each, at most three records fit in 60 bytes, so 80 records need 27
             // pools or more. Pools 1 to 7 are counted as well, which makes at least 34.
             for (int i = 0; i < 80; ++i) b.Record(0, 300, "A", "x");
         },
         "30 pools", 60},
    };
    // Takes either builder type. The calls that make a fixture report nothing themselves; a fault
    // shows when Build returns no bytes and error() holds the reason.
    auto expectRefused = [](auto& b, const Case& c) {
        EXPECT_TRUE(b.Build().empty()) << c.name;
        EXPECT_NE(b.error().find(c.why), std::string::npos) << c.name << ": " << b.error();
    };
    for (const Case& c : cases) {
        if (c.poolLimit == 0) {
            CatalogueBuilder b;
            c.make(b);
            expectRefused(b, c);
        } else {
            OddCatalogueBuilder b;
            b.Limits(c.poolLimit, 65535);
            c.make(b);
            expectRefused(b, c);
        }
    }
}

// The odd-file helpers give loader tests precise control over the bytes.
TEST(CatalogueBuilder, OddFilesForLoaderTests) {
    OddCatalogueBuilder b;
    auto a = b.Record(1, 302, "A", "a");
    // The record includes itself, so one record is enough to give the entry a valid target.
    auto e = b.Include(a, a);
    b.SetQty(e, 0);
    const uint8_t two[] = {1, 2};
    b.EntryExtra(e, two);
    b.RecordExtra(a, two);
    b.PoolTail(1, two);
    b.Trailing(two);
    b.PoolCount(3);
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    Catalogue cat;
    int16_t initError = -1;
    ASSERT_EQ(cat.Load(file, initError), 0) << initError;
    EXPECT_EQ(cat.poolCount(), 3);
    size_t at = b.FileOffset(e);
    EXPECT_EQ(LoadU16(&file[at]), 12);     // EntLen with the two extra bytes
    EXPECT_EQ(LoadU16(&file[at + 4]), 0);  // Qty
    // The record's length covers its 17 fixed bytes, the entry of 12 with its two extra bytes, and
    // the record's own two extra bytes.
    EXPECT_EQ(LoadU16(&file[b.FileOffset(a)]), 17 + 12 + 2);
    EXPECT_EQ(file.back(), 2);

    OddCatalogueBuilder raw;
    const uint8_t junk[] = {0xff, 0xff, 0xff};
    // Raw pool bytes are not judged by the builder: Build succeeds, and it is the loader that must
    // refuse them.
    raw.RawPool(0, junk);
    Bytes bad = raw.Build();
    ASSERT_FALSE(bad.empty()) << raw.error();
    // The size of pool 0 is stored at offset 7 and matches the three junk bytes, so the refusal
    // comes from the pool's content and not from a wrong size.
    EXPECT_EQ(LoadU32(&bad[7]), 3u);
    EXPECT_EQ(cat.Load(bad, initError), 8);
    EXPECT_EQ(initError, 1);
}

}  // namespace
}  // namespace zemo
