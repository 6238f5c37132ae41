/*
 * Checks how a catalogue file is read: its header, the sizes of its pools and text blocks, the
 * framing of records and entries, and the references between them. File images are made in memory,
 * by hand with Header and Append or through a builder, and some are then patched at offsets the
 * builder reports. LoadCode boils a load down to one number, while tests that look at the contents
 * keep their own Catalogue and walk its records. A reference is stored as block number times
 * 100000 plus offset, so 5 * 100000 + 3 is byte 3 of pool 5.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/vocabulary.h"
#include "support/odd_catalogue_builder.h"

namespace zemo {
namespace {

// A header by hand, for the cases that are about the header itself.
Bytes Header(const char* version, uint16_t release, std::initializer_list<uint32_t> pools,
             std::initializer_list<uint32_t> heads) {
    // With at most 30 sizes in each list the header comes to 247 bytes: 5 for the version, 2 for
    // the release, and two tables of 30 four-byte sizes.
    Bytes b;
    ByteWriter w(b);
    w.chars(version, 5);
    w.u16(release);
    // n counts the sizes written, so the second loop pads the table with zeros up to 30: {4}
    // becomes a 4 and 29 zeros. A longer list would shift whatever follows it.
    auto sizes = [&](std::initializer_list<uint32_t> list) {
        size_t n = 0;
        for (uint32_t s : list) w.u32(s), ++n;
        for (; n < 30; ++n) w.u32(0);
    };
    sizes(pools);
    sizes(heads);
    return b;
}

void Append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

// An empty pool: just an end record.
Bytes EndOnly() {
    // Length 4, then type 0xFFFE, each with its low byte first. The length includes its own two
    // bytes.
    return {4, 0, 0xFE, 0xFF};
}

// Gives -1 when the file loads, otherwise the code that Load left in err. The catalogue is local,
// so nothing carries over from one call to the next.
int LoadCode(ByteSpan file) {
    Catalogue cat;
    int16_t err = -1;
    return cat.Load(file, err) == 0 ? -1 : err;
}

TEST(CatalogueLoad, AWellFormedCatalogueResolvesEveryReference) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "D386", "Desktop 386\x81");  // u umlaut in code page 437
    auto kbd = b.Record(5, 301, "KBD-US", "Keyboard, US");
    b.Include(sys, kbd, 2);
    b.Text(sys, "With mouse");
    b.Slots(sys, 3, 16, 'F', "I", "Built-in VGA");
    b.Bays(sys, 2, "5", "H", "");
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();

    Catalogue cat;
    int16_t err = -1;
    ASSERT_EQ(cat.Load(file, err), 0);
    CatRecord r = FirstRecord(cat, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.RecType(), 300);
    // Part numbers come back padded with blanks to seven characters.
    EXPECT_EQ(r.PartNum(), "D386   ");
    EXPECT_EQ(r.Descr().substr(0, 12), "Desktop 386\xFC");  // converted to the window set
    // Counted so that a missing entry is noticed too; the switch alone would only catch an
    // unexpected type.
    int seen = 0;
    for (CatEntry e : r.entries()) {
        ++seen;
        switch (e.EntType()) {
            case Code(EntType::ET_INCLUDE):
                EXPECT_EQ(e.Qty(), 2);
                ASSERT_TRUE(e.Target());
                EXPECT_EQ(e.Target().PartNum(), "KBD-US ");
                break;
            case Code(EntType::ET_TEXT):
                EXPECT_EQ(e.Text().substr(0, 10), "With mouse");
                break;
            case Code(EntType::ET_SLOTS):
                EXPECT_EQ(e.Text().substr(0, 12), "Built-in VGA");
                break;
            case Code(EntType::ET_BAYS):
                EXPECT_TRUE(e.Text().empty());
                break;  // no label: the zero stays zero
            default:
                ADD_FAILURE() << e.EntType();
        }
    }
    EXPECT_EQ(seen, 4);
    // The keyboard lies in pool 5, so the walk from the system ends without meeting it.
    EXPECT_FALSE(r.Next());
}

TEST(CatalogueLoad, HeaderVersionAndRelease) {
    auto file = [](const char* version, uint16_t release) {
        Bytes f = Header(version, release, {4}, {30});
        Append(f, EndOnly());
        // The 30 blanks are the text block announced in the header. With the body complete, only
        // version or release can cause a refusal.
        f.resize(f.size() + 30, ' ');
        return f;
    };
    EXPECT_EQ(LoadCode(file("V7.02", 602)), -1);
    EXPECT_EQ(LoadCode(file("V7.02", 601)), 2);
    // Read as a signed number 0xFFFF would be -1, and so below the 602 that is just accepted.
    EXPECT_EQ(LoadCode(file("V7.02", 0xFFFF)), -1);  // compared unsigned
    // The release is high enough here, so each refusal is due to the version text alone.
    for (const char* v : {"X7.02", "V8.02", "V7,02", "V7.12", "V7.03"})
        EXPECT_EQ(LoadCode(file(v, 9999)), 2) << v;
}

TEST(CatalogueLoad, ShortOrOversizedBlocksAreCode1) {
    Bytes header = Header("V7.02", 702, {4}, {30});
    EXPECT_EQ(LoadCode(ByteSpan(header.data(), 100)), 1);  // header cut
    EXPECT_EQ(LoadCode(header), 1);                        // pool missing
    Bytes noText = header;
    Append(noText, EndOnly());
    EXPECT_EQ(LoadCode(noText), 1);  // text block missing
    // The 65536 bytes are really there, so it is the size itself that is refused and not a
    // shortage of data.
    Bytes huge = Header("V7.02", 702, {65536}, {});
    huge.resize(huge.size() + 65536, 0xFF);
    EXPECT_EQ(LoadCode(huge), 1);
}

TEST(CatalogueLoad, SizesAfterTheFirstZeroAreIgnored) {
    // pools 5, 3, 0, 7: pools 0 and 1 are read, and the text blocks follow pool 1 directly
    Bytes f = Header("V7.02", 702, {5, 4, 0, 7}, {30, 0, 99});
    // This end record has type 0xFFFF and five bytes, unlike the one from EndOnly with 0xFFFE and
    // four.
    Append(f, {5, 0, 0xFF, 0xFF, 0});
    Append(f, EndOnly());
    f.resize(f.size() + 30, 'x');
    Catalogue cat;
    int16_t err = -1;
    ASSERT_EQ(cat.Load(f, err), 0);
    EXPECT_EQ(cat.poolCount(), 2);
    EXPECT_EQ(cat.headCount(), 1);
    EXPECT_EQ(cat.head(0)[0], 'x');
    EXPECT_FALSE(FirstRecord(cat, 0));  // a pool that starts with an end record holds nothing
}

TEST(CatalogueLoad, TextBlocksAreConvertedPoolsAreNot) {
    CatalogueBuilder b;
    // The literal is split because a hex escape takes in every hex digit after it: the "e" would
    // otherwise become part of the escape.
    b.Record(0, 300, "SYS\xE1",
             "Stra\xE1"
             "e");  // code page 437 sharp s
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    Catalogue cat;
    int16_t err = -1;
    ASSERT_EQ(cat.Load(file, err), 0);
    CatRecord r = FirstRecord(cat, 0);
    EXPECT_EQ(r.PartNum(), "SYS\xE1   ");  // pool bytes as stored
    EXPECT_EQ(r.Descr().substr(0, 6),
              "Stra\xDF"
              "e");  // text block in the window set
}

TEST(CatalogueLoad, ZeroTextReferenceOfATextLineIsOffsetZeroOfBlockZero) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "D386", "First text of block zero");
    const uint8_t zero[4] = {0, 0, 0, 0};
    // Written raw to get a reference of exactly zero. In a text line that is a real place, whereas
    // a zero label in a slots or bays entry means there is no label.
    b.RawEntry(sys, 308, 1, zero);
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    Catalogue cat;
    int16_t err = -1;
    ASSERT_EQ(cat.Load(file, err), 0);
    CatEntry e = *FirstRecord(cat, 0).entries().begin();
    EXPECT_EQ(e.Text().substr(0, 24), "First text of block zero");
}

// Each case breaks one rule of the framing or of a reference; the loader must refuse the file
// with code 1 rather than follow it.
struct BrokenCase {
    const char* name;
    // Must leave a finished image in `file`. Changes made through the builder come before Build();
    // patches come after it, because assigning its result replaces whatever `file` held.
    void (*make)(OddCatalogueBuilder& b, Bytes& file);
};

// Overwrites bytes in place and never grows the image, so `at` and the byte after it must already
// exist.
void PatchU16(Bytes& f, size_t at, uint16_t v) {
    StoreU16(&f[at], v);
}
void PatchU32(Bytes& f, size_t at, uint32_t v) {
    StoreU32(&f[at], v);
}

// A system in pool 0 that includes a keyboard in pool 5, the include's reference then stored as
// `stored`.
void IncludeStoredAs(OddCatalogueBuilder& b, Bytes& f, uint32_t stored) {
    auto s = b.Record(0, 300, "S", "s");
    auto e = b.Include(s, b.Record(5, 301, "K", "k"));
    f = b.Build();
    // An entry starts with six bytes of length, type and quantity, so an include's reference
    // begins at offset 6.
    PatchU32(f, b.FileOffset(e) + 6, stored);
}

// Every builder call stands for a small, otherwise sound file, so that the one broken rule is what
// the loader has to find. Offsets patched below: 0 is the length of a record or entry, and 4 is a
// record's entry count.
const BrokenCase kBroken[] = {
    {"reference to a pool that is not loaded",
     [](OddCatalogueBuilder& b, Bytes& f) { IncludeStoredAs(b, f, 29 * 100000); }},
    {"reference offset outside its pool",
     [](OddCatalogueBuilder& b, Bytes& f) { IncludeStoredAs(b, f, 5 * 100000 + 60000); }},
    {"reference offset beyond 65,535 (would wrap to a record start)",
     [](OddCatalogueBuilder& b, Bytes& f) { IncludeStoredAs(b, f, 5 * 100000 + 65536); }},
    {"text offset beyond 65,535",
     [](OddCatalogueBuilder& b, Bytes& f) {
         // Cut to 16 bits, 65536 would become 0, the start of the text block, and the fault would
         // pass unnoticed.
         b.SetDescrRef(b.Record(0, 300, "S", "s"), 0 * 100000 + 65536);
         f = b.Build();
     }},
    {"reference into the middle of a record",
     [](OddCatalogueBuilder& b, Bytes& f) { IncludeStoredAs(b, f, 5 * 100000 + 3); }},
    {"reference to an end record",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         auto k = b.Record(5, 301, "K", "k");
         auto e = b.Include(s, k);
         f = b.Build();
         // K is the only record of its pool, so its length is also the offset of the end record
         // behind it. That is a true record boundary, yet not one a reference may name.
         size_t recLen = LoadU16(&f[b.FileOffset(k)]);
         PatchU32(f, b.FileOffset(e) + 6, 5 * 100000 + static_cast<uint32_t>(recLen));
     }},
    {"description text running past its block",
     [](OddCatalogueBuilder& b, Bytes& f) {
         // 65000 still fits in 16 bits, so it is the block's actual size that has to rule it out.
         b.SetDescrRef(b.Record(0, 300, "S", "s"), 0 * 100000 + 65000);
         f = b.Build();
     }},
    {"text block that is not loaded",
     [](OddCatalogueBuilder& b, Bytes& f) {
         b.SetDescrRef(b.Record(0, 300, "S", "s"), 12 * 100000);
         f = b.Build();
     }},
    {"record length below the header",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         f = b.Build();
         // One byte less than the 17 of a record header.
         PatchU16(f, b.FileOffset(s), 16);
     }},
    {"record length zero",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         f = b.Build();
         // A walk that steps on by the length would stay on this record forever.
         PatchU16(f, b.FileOffset(s), 0);
     }},
    {"record running past its pool",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         f = b.Build();
         PatchU16(f, b.FileOffset(s), 0xFFF0);
     }},
    {"entry count larger than the entries",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         b.CatOnly(s);
         f = b.Build();
         PatchU16(f, b.FileOffset(s) + 4, 40);
     }},
    {"entry length below its header",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         auto e = b.CatOnly(s);
         f = b.Build();
         // Shorter than the six bytes that every entry begins with.
         PatchU16(f, b.FileOffset(e), 2);
     }},
    {"entry running past its record",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         auto e = b.CatOnly(s);
         // Puts another record behind S, so the 40-byte entry runs into T and not straight into
         // the pool's end record.
         b.Record(0, 300, "T", "t");
         f = b.Build();
         PatchU16(f, b.FileOffset(e), 40);
     }},
    {"reference field outside its entry",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         const uint8_t two[2] = {0, 0};
         b.RawEntry(s, 310, 1, two);  // an include of 8 bytes: its reference would lie beyond
         f = b.Build();
     }},
    {"pool without an end record",
     [](OddCatalogueBuilder& b, Bytes& f) {
         Bytes pool;
         ByteWriter w(pool);
         // 17 bytes: length, type and entry count of two each, seven for the part number, four for
         // the description reference. No end record follows.
         w.u16(17);
         w.u16(300);
         w.u16(0);
         w.chars("S", 7);
         w.u32(0);
         b.RawPool(0, pool);
         b.Record(5, 301, "K", "k");  // a text block for the description
         f = b.Build();
     }},
    {"link to itself",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         b.EndWithLink(0, s);
         f = b.Build();
     }},
    {"links in a circle through two pools",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto s = b.Record(0, 300, "S", "s");
         auto k = b.Record(5, 301, "K", "k");
         b.EndWithLink(0, k);
         b.EndWithLink(5, s);
         f = b.Build();
     }},
};

TEST(CatalogueLoad, MalformedFilesAreRefusedWithCode1) {
    for (const BrokenCase& c : kBroken) {
        OddCatalogueBuilder b;
        Bytes file;
        c.make(b, file);
        // Checked first so that a failed build is not mistaken for a file the loader refused.
        ASSERT_FALSE(file.empty()) << c.name << ": " << b.error();
        EXPECT_EQ(LoadCode(file), 1) << c.name;
    }
}

// Records framed alike, one after the other, are confirmed by comparing their entry headers with
// the record before them instead of being walked entry by entry: a fault in the last of them is
// still found, whether it leaves the framing alike or not.
struct AlikeRecords {
    AlikeRecords() {
        const auto k = b.Record(5, 301, "K", "k");
        for (int n = 0; n < 4; ++n) {
            last = b.Record(0, 303, "P" + std::to_string(n), "Part " + std::to_string(n));
            include = b.Include(last, k);
            text = b.Text(last, "Line " + std::to_string(n));
            slots = b.Slots(last, 1, 16, 'F', "I", "Label " + std::to_string(n));
            help = b.Help(last, "H");
        }
        file = b.Build();
    }
    OddCatalogueBuilder b;
    // These are overwritten in each round, so after the constructor they name the fourth record
    // and its entries, the ones the cases patch.
    CatalogueBuilder::Rec last;
    CatalogueBuilder::Ent include, text, slots, help;
    Bytes file;
};

TEST(CatalogueLoad, AFaultInARecordFramedLikeTheOnesBeforeIsFound) {
    struct Case {
        const char* name;
        void (*patch)(AlikeRecords& a);
        int code;  // -1: loads
    };
    const Case cases[] = {
        {"as built", [](AlikeRecords&) {}, -1},
        {"no label (0)", [](AlikeRecords& a) { PatchU32(a.file, a.b.FileOffset(a.slots) + 24, 0); },
         -1},
        {"include into the middle of a record",
         [](AlikeRecords& a) {
             // Takes the stored reference and moves it three bytes on, so it misses the start of K
             // wherever the builder put it.
             const uint32_t k = LoadU32(&a.file[a.b.FileOffset(a.include) + 6]);
             PatchU32(a.file, a.b.FileOffset(a.include) + 6, k + 3);
         },
         1},
        {"include of a pool not loaded",
         [](AlikeRecords& a) { PatchU32(a.file, a.b.FileOffset(a.include) + 6, 29 * 100000); }, 1},
        {"text line of a block not loaded",
         [](AlikeRecords& a) { PatchU32(a.file, a.b.FileOffset(a.text) + 6, 12 * 100000); }, 1},
        {"label running past its block",
         [](AlikeRecords& a) { PatchU32(a.file, a.b.FileOffset(a.slots) + 24, 65000); }, 1},
        {"description running past its block",
         [](AlikeRecords& a) { PatchU32(a.file, a.b.FileOffset(a.last) + 13, 65000); }, 1},
        {"entry one byte longer",
         [](AlikeRecords& a) {
             // Help is the last entry and the record's own length stays as it was, so the extra
             // byte lies outside the record. This also makes the framing differ from the record
             // before.
             PatchU16(a.file, a.b.FileOffset(a.help), LoadU16(&a.file[a.b.FileOffset(a.help)]) + 1);
         },
         1},
        {"one entry more than it holds",
         [](AlikeRecords& a) { PatchU16(a.file, a.b.FileOffset(a.last) + 4, 5); }, 1},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that patches do not add up.
        AlikeRecords a;
        ASSERT_FALSE(a.file.empty()) << a.b.error();
        c.patch(a);
        EXPECT_EQ(LoadCode(a.file), c.code) << c.name;
    }
}

TEST(CatalogueLoad, ALinkEndsItsPoolsWalkAndLeadsOn) {
    OddCatalogueBuilder b;
    auto a = b.Record(0, 300, "A", "a");
    auto c = b.Record(3, 300, "C", "c");
    b.Record(3, 300, "D", "d");
    b.EndWithLink(0, c);
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    Catalogue cat;
    int16_t err = -1;
    ASSERT_EQ(cat.Load(file, err), 0);
    std::string walk;
    // The walk starts in pool 0 but follows the link to C and continues with D, the record after
    // it.
    for (CatRecord r : PoolRecords(cat, 0)) walk += r.PartNum().substr(0, 1);
    EXPECT_EQ(walk, "ACD");
    (void)a;
}

TEST(CatalogueLoad, RecordsAfterALinkAreNotRelocatedSoNoReferenceMayLeadThere) {
    // pool 3: C, link to pool 4, then E (never walked); a reference to E is refused.
    OddCatalogueBuilder b;
    auto s = b.Record(0, 300, "S", "s");
    b.Record(3, 300, "C", "c");
    auto d = b.Record(4, 300, "D", "d");
    b.EndWithLink(3, d);
    // E as a bare 17-byte record with no entries, then an end record. PoolTail puts these bytes
    // behind the link.
    Bytes tail;
    ByteWriter w(tail);
    w.u16(17);
    w.u16(303);
    w.u16(0);
    w.chars("E", 7);
    w.u32(0);
    w.u16(4);
    w.u16(0xFFFE);
    b.PoolTail(3, tail);
    auto e = b.Include(s, d);
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    // Loads as long as the include names D, which shows that E's mere presence is no fault.
    EXPECT_EQ(LoadCode(file), -1);
    // point the include at E: the link record is 17 bytes, E follows it
    size_t linkEnd = b.FileOffset(CatalogueBuilder::Rec{1}) +
                     LoadU16(&file[b.FileOffset(CatalogueBuilder::Rec{1})]) + 17;
    size_t poolStart = b.FileOffset(CatalogueBuilder::Rec{1});
    PatchU32(file, b.FileOffset(e) + 6, 3 * 100000 + static_cast<uint32_t>(linkEnd - poolStart));
    EXPECT_EQ(LoadCode(file), 1);
}

TEST(CatalogueLoad, ARefusedFileShowsNoBlocks) {
    OddCatalogueBuilder b;
    auto s = b.Record(0, 300, "S", "s");
    b.EndWithLink(0, s);  // a cycle: refused after the blocks were read
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    Catalogue cat;
    int16_t err = -1;
    // Load itself returns 8 for a refusal; the reason is in err.
    ASSERT_EQ(cat.Load(file, err), 8);
    EXPECT_FALSE(cat.loaded());
    EXPECT_TRUE(cat.pool(0).empty());
    EXPECT_TRUE(cat.head(0).empty());
    EXPECT_FALSE(FirstRecord(cat, 0));  // so no walk can start in unchecked bytes
}

TEST(CatalogueLoad, MissingFileIsCode0) {
    Catalogue cat;
    // Starts at -1, so reading 0 afterwards proves that the call set it.
    int16_t err = -1;
    EXPECT_EQ(cat.GetSystems("/nonexistent/dir/", err), 8);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(cat.GetSystems("/", err), 8);  // "/zemow.cfg" does not exist either
    EXPECT_EQ(err, 0);
}

}  // namespace
}  // namespace zemo
