/*
 * Builds catalogue files in memory, runs CheckCatalogue on the bytes and compares its findings and
 * exit status with what the construction should give. Most tests first give the builder a full set
 * of texts, so that a missing text does not add findings of its own. Faults come from odd builder
 * calls or from bytes patched after the build, and a table holds one fault per row. The status is
 * 0 for no complaint, 1 for warnings alone and 2 once there is an error. The last test uses
 * randomly damaged files and takes the loader's verdict as the truth.
 */
#include "publisher/check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "publisher/builder.h"
#include "publisher/random_catalogues.h"
#include "publisher/textnumbers.h"
#include "refdata/catalogue.h"
#include "support/odd_catalogue_builder.h"

namespace zemo {
namespace {

using Severity = CheckFinding::Severity;

// A builder that already holds every numbered text the program uses, each short enough for
// its look-up; the attribute names give the bay codes E, I, C, ... and the slot codes I, E, B, ...
template <class Builder = CatalogueBuilder>
Builder WithTexts() {
    // Ten letters each, in the order of the text numbers, since a number less its base is the
    // index: 462 - 460 = 2 picks 'C', and 473 - 470 = 3 picks 'V'. Reordering a string changes
    // which code each attribute text describes.
    constexpr char kBayCodes[] = "EICSDLRPAN", kSlotCodes[] = "IEBVMPRAXD";
    Builder b;
    for (const UsedTextGroup& g : UsedTextGroups()) {
        for (uint16_t n : g.numbers) {
            std::string text = "T" + std::to_string(n);
            if (g.group == 688 && n >= 460 && n <= 469)
                text = std::string(1, kBayCodes[n - 460]) + " bay attribute";
            if (g.group == 688 && n >= 470 && n <= 479)
                text = std::string(1, kSlotCodes[n - 470]) + " slot attribute";
            // Numbers outside the two attribute ranges keep the plain "T" text, for example "T14"
            // for number 14.
            b.NumberedText(g.group, n, text);
        }
    }
    return b;
}

// Puts one finding on each line, for the failure output of the tests.
std::string Findings(const CheckReport& r) {
    std::string s;
    for (const CheckFinding& f : r.findings)
        s += std::string(f.severity == Severity::Error ? "error: " : "warning: ") + f.where + ": " +
             f.message + "\n";
    return s;
}

// True when some finding of that severity mentions `what`.
bool Finds(const CheckReport& r, Severity s, const std::string& what) {
    for (const CheckFinding& f : r.findings) {
        // The search runs over place and message joined, so an expected string may span both, as
        // "pool 1: is 70000 bytes" does. It is a substring match: keep the expected text long
        // enough that another finding cannot satisfy it.
        if (f.severity == s && (f.where + ": " + f.message).find(what) != std::string::npos)
            return true;
    }
    return false;
}

TEST(CheckCatalogue, CompleteCatalogueIsClean) {
    CatalogueBuilder b = WithTexts();
    auto sys = b.Record(0, 300, "SYS", "System");
    auto kbd = b.Record(5, 301, "KBD", "Keyboard");
    b.Include(sys, kbd, 2);
    b.Slots(sys, 2, 16, 'F', "I", "Built-in");
    Bytes file = b.Build();
    CheckReport r = CheckCatalogue(file);
    // Status 0 also rules out warnings, which would give 1.
    EXPECT_EQ(r.ExitStatus(), 0) << Findings(r);
}

// One row of the fault table. `make` is a plain function pointer, so the lambdas in the table
// cannot capture anything, and it has to leave a non-empty file. `finding` is a substring of the
// joined place and message, and `severity` also decides the exit status expected.
struct Broken {
    const char* name;
    void (*make)(OddCatalogueBuilder& b, Bytes& file);  // builds, may patch the file
    Severity severity;
    const char* finding;
};

// Rows that damage the finished bytes do so after this call, because the builder writes correct
// lengths and counts itself.
void Build(OddCatalogueBuilder& b, Bytes& file) {
    file = b.Build();
}

// The order of the rows carries no meaning, as each one gets a fresh builder. A row should hold a
// single fault: an extra error in a warning row would raise the status from 1 to 2.
const Broken kBroken[] = {
    {"dangling pool reference",
     [](OddCatalogueBuilder& b, Bytes& f) {
         // References are stored with the low byte first, so these bytes read 0x001E8480.
         const uint8_t ref[] = {0x80, 0x84, 0x1e, 0x00};  // 2,000,000: pool 20
         b.RawEntry(b.Record(0, 300, "A", "a"), 310, 1, ref);
         Build(b, f);
     },
     Severity::Error, "names no pool"},
    {"a part number shows its controls escaped and its letters as UTF-8",
     [](OddCatalogueBuilder& b, Bytes& f) {
         const uint8_t ref[] = {0x80, 0x84, 0x1e, 0x00};
         // The escape byte 0x1B must come out as the four visible characters \x1B, so that a
         // terminal does not act on it. Byte 0xDC becomes U+00DC, which is C3 9C in UTF-8. The
         // dangling reference is there only to provoke a finding that quotes the part number.
         b.RawEntry(b.Record(0, 300, "\x1B[2J\xDC", "a"), 310, 1, ref);
         Build(b, f);
     },
     Severity::Error, "pool 0 offset 0 \"\\x1B[2J\xC3\x9C\""},
    {"reference into the middle of a record",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(0, 300, "A", "a");
         auto c = b.Record(0, 300, "C", "c");
         const uint8_t ref[] = {4, 0, 0, 0};  // pool 0, offset 4
         // Record A starts at offset 0 and a record takes at least 17 bytes, so offset 4 lies
         // inside A and is not the start of a record.
         b.RawEntry(c, 309, 1, ref);
         (void)a;
         Build(b, f);
     },
     Severity::Error, "designates no record"},
    {"text reference outside its block",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(0, 300, "A", "a");
         // 65000 still counts as text block 0 but lies beyond its text. The 700000 of the next row
         // is too large for block 0 and selects a block the file does not have.
         b.SetDescrRef(a, 65000);
         Build(b, f);
     },
     Severity::Error, "lies outside text block 0"},
    {"text reference to a missing block",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(0, 300, "A", "a");
         b.SetDescrRef(a, 700000);
         Build(b, f);
     },
     Severity::Error, "names no text block"},
    {"include cycle",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(5, 301, "A", "a");
         auto c = b.Record(3, 302, "C", "c");
         b.Include(a, c);
         // The way back is an option, not an include, so the cycle is found only if the walk
         // follows both kinds of entry. The expected path starts from C in pool 3, not from A in
         // pool 5.
         b.Option(c, a);
         Build(b, f);
     },
     Severity::Error, "part number \"C\" repeats on its walk path: \"C\" -> \"A\" -> \"C\""},
    {"namesake inside its namesake",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto g1 = b.Record(7, 320, "GRP", "group");
         // A second record with the same part number: there is no reference cycle here, so the
         // repeat has to be judged by part number and not by record identity.
         auto g2 = b.Record(7, 320, "GRP", "group again");
         b.Exclusive(g1, 0, g2);
         Build(b, f);
     },
     Severity::Error, "\"GRP\" repeats"},
    {"walk ten records deep",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto prev = b.Record(0, 300, "P0", "p");
         // P0 and the nine records added here make a chain of ten, one more than the limit.
         // NineRecordsDeepIsAccepted covers the other side of that limit.
         for (int i = 1; i < 10; ++i) {
             auto next = b.Record(3, 302, "P" + std::to_string(i), "p");
             b.Include(prev, next);
             prev = next;
         }
         Build(b, f);
     },
     Severity::Error, "pool 0 offset 0 \"P0\": its walk goes 10 records deep"},
    {"quantity 10 in an include",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(0, 300, "A", "a");
         b.Include(a, b.Record(3, 302, "B", "b"), 10);
         Build(b, f);
     },
     Severity::Error, "Qty 10 is outside 1..9"},
    {"quantity 0 in a text line",
     [](OddCatalogueBuilder& b, Bytes& f) {
         b.SetQty(b.Text(b.Record(0, 300, "A", "a"), "line"), 0);
         Build(b, f);
     },
     Severity::Error, "entry 1: Qty is 0"},
    {"pool over 65,535 bytes",
     [](OddCatalogueBuilder& b, Bytes& f) {
         // 70000 is more than a 16-bit offset can address. The pool is supplied raw, so its size
         // does not depend on how the builder lays out records.
         Bytes big(70000, 0);
         big[2] = 0xFE;
         big[3] = 0xFF;
         b.RawPool(1, big);
         Build(b, f);
     },
     Severity::Error, "pool 1: is 70000 bytes, more than 65,535"},
    {"file shorter than announced",
     [](OddCatalogueBuilder& b, Bytes& f) {
         b.Record(0, 300, "A", "a");
         Build(b, f);
         // Text block 0 is the last part of the file, so the five bytes cut off are missing from
         // it and from no pool.
         f.resize(f.size() - 5);
     },
     Severity::Error, "text block 0: the file ends 5 bytes before its end"},
    {"RecLen below 17",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(2, 303, "A", "a");
         Build(b, f);
         // RecLen is the 16-bit value at the very start of a record.
         StoreU16(&f[b.FileOffset(a)], 12);
     },
     Severity::Error, "pool 2 offset 0: RecLen 12 is less than 17"},
    {"entry past its record",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(2, 303, "A", "a");
         auto e = b.Help(a, "HLP");
         Build(b, f);
         // EntLen likewise opens an entry; 40 is more than what is left of this small record.
         StoreU16(&f[b.FileOffset(e)], 40);
     },
     Severity::Error, "entry 1: the entry (EntLen 40) runs past the end of its record"},
    {"entry header past its record",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(2, 303, "A", "a");
         // Adds the one real entry. The count patched below then promises a second, which would
         // begin where the record already ends.
         b.Category(a);
         Build(b, f);
         StoreU16(&f[b.FileOffset(a) + 4], 2);  // EntryCount 2, one entry there
     },
     Severity::Error, "entry 2: the entry runs past the end of its record (2 entries announced)"},
    {"EntLen below 6",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto e = b.Help(b.Record(2, 303, "A", "a"), "HLP");
         Build(b, f);
         // An EntLen of 4 does not even cover the 6 bytes that are the least an entry can have.
         StoreU16(&f[b.FileOffset(e)], 4);
     },
     Severity::Error, "\"A\" entry 1: EntLen 4 is less than 6"},
    {"reference outside its entry",
     [](OddCatalogueBuilder& b, Bytes& f) {
         // Two bytes of data, where a reference needs four as in the rows above, so reading it
         // would run over the end of the entry.
         const uint8_t half[] = {0, 0};
         b.RawEntry(b.Record(0, 300, "A", "a"), 310, 1, half);
         Build(b, f);
     },
     Severity::Error, "entry 1: the reference of entry type 310 lies outside the entry"},
    {"record past its pool",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto a = b.Record(2, 303, "A", "a");
         Build(b, f);
         StoreU16(&f[b.FileOffset(a)], 200);
     },
     Severity::Error, "pool 2 offset 0: the record (RecLen 200) runs past the end of its pool"},
    {"pool without an end record",
     [](OddCatalogueBuilder& b, Bytes& f) {
         // Three bytes are too few to hold a record length and a type, so the pool stops before an
         // end record can be recognised.
         const uint8_t stub[] = {4, 0, 0};
         b.RawPool(1, stub);
         Build(b, f);
     },
     Severity::Error, "pool 1 offset 0: the pool ends without an end record"},
    {"record header past its pool",
     [](OddCatalogueBuilder& b, Bytes& f) {
         // RecLen 17, type 0x012F = 303, no entries, then the start of a part number: a plausible
         // header of which only 8 of the 17 bytes exist.
         const uint8_t stub[] = {17, 0, 0x2f, 1, 0, 0, 'A', ' '};
         b.RawPool(1, stub);
         Build(b, f);
     },
     Severity::Error, "pool 1 offset 0: the record runs past the end of its pool"},
    {"pools that link in a circle",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto x = b.Record(8, 301, "X", "x");
         auto y = b.Record(9, 301, "Y", "y");
         // Both pools end in a link to the other, so a walk that follows links would not come to
         // an end record.
         b.EndWithLink(8, y);
         b.EndWithLink(9, x);
         Build(b, f);
     },
     Severity::Error, "its links loop: pools 8 -> 9 -> 8"},
    {"short header", [](OddCatalogueBuilder&, Bytes& f) { f = Bytes(100, 0); }, Severity::Error,
     "fewer than the 247"},
    {"wrong version",
     [](OddCatalogueBuilder& b, Bytes& f) {
         Build(b, f);
         f[4] = '1';
     },
     Severity::Error, "the version is not"},
    {"unknown entry type",
     [](OddCatalogueBuilder& b, Bytes& f) {
         const uint8_t data[] = {1, 2};
         // An unknown type is only a warning, so the entry itself must be well formed or the
         // status would become 2.
         b.RawEntry(b.Record(6, 311, "SVC", "service"), 319, 1, data);
         Build(b, f);
     },
     Severity::Warning, "entry type 319 is not one the engine knows (1 entry in the file)"},
    {"record no walk reaches",
     [](OddCatalogueBuilder& b, Bytes& f) {
         // Pool 9 lies outside the pools that are walked from their start, and nothing links or
         // refers to this record.
         b.Record(9, 301, "LOST", "lost");
         Build(b, f);
     },
     Severity::Warning, "pool 9 offset 0 \"LOST\": no walk of pools 0 to 7"},
    {"numbered text of a relocated entry type",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto texts = b.Record(7, 686, "$MORE", "more messages");
         // Number and letters together fill four bytes, the size of a reference, so the complaint
         // is about the type and not about an entry that is too short.
         const uint8_t text[] = {99, 0, 'H', 'i'};  // number 99, "Hi"
         b.RawEntry(texts, 310, 1, text);
         Build(b, f);
     },
     Severity::Error, "\"$MORE\" entry 1: a numbered text has entry type 310"},
    {"record only an unreached record refers to",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto also = b.Record(9, 301, "ALSO", "also lost");
         // ALSO does have a reference to it, but from LOST, which is itself unreached. Being
         // referred to is not enough; the chain has to begin in a walked pool.
         b.Include(b.Record(9, 301, "LOST", "lost"), also);
         Build(b, f);
     },
     Severity::Warning, "\"ALSO\": no walk of pools 0 to 7"},
    {"bytes after a link",
     [](OddCatalogueBuilder& b, Bytes& f) {
         auto x = b.Record(8, 301, "X", "x");
         // Pool 4 holds nothing but this link, which also makes X reachable from a walked pool, so
         // X adds no warning of its own.
         b.EndWithLink(4, x);
         const uint8_t dead[] = {17, 0, 1, 1};
         b.PoolTail(4, dead);
         Build(b, f);
     },
     Severity::Warning, "pool 4 offset 0: 4 bytes after the link are never read"},
};

TEST(CheckCatalogue, FindsFaultsOfBrokenCatalogues) {
    for (const Broken& c : kBroken) {
        OddCatalogueBuilder b = WithTexts<OddCatalogueBuilder>();
        Bytes file;
        c.make(b, file);
        // An empty file means the builder failed. This assertion leaves the whole test, so the
        // rows after the failing one are not run.
        ASSERT_FALSE(file.empty()) << c.name << ": " << b.error();
        CheckReport r = CheckCatalogue(file);
        EXPECT_TRUE(Finds(r, c.severity, c.finding)) << c.name << "\n" << Findings(r);
        // For a warning row this also proves that the check found no error, since one error would
        // make the status 2.
        EXPECT_EQ(r.ExitStatus(), c.severity == Severity::Error ? 2 : 1) << c.name << "\n"
                                                                         << Findings(r);
    }
}

// A broken entry ends its record's entries, not the pool: the records after it are still read.
TEST(CheckCatalogue, AfterABrokenEntryTheNextRecordIsChecked) {
    OddCatalogueBuilder b = WithTexts<OddCatalogueBuilder>();
    auto broken = b.Help(b.Record(2, 303, "A", "a"), "HLP");
    // B goes into the same pool straight after A, with a fault of its own. Finding that fault
    // shows that reading resumed at the next record.
    b.SetQty(b.Text(b.Record(2, 303, "B", "b"), "line"), 0);
    Bytes file = b.Build();
    ASSERT_FALSE(file.empty()) << b.error();
    StoreU16(&file[b.FileOffset(broken)], 4);
    CheckReport r = CheckCatalogue(file);
    EXPECT_TRUE(Finds(r, Severity::Error, "\"A\" entry 1: EntLen 4 is less than 6")) << Findings(r);
    EXPECT_TRUE(Finds(r, Severity::Error, "\"B\" entry 1: Qty is 0")) << Findings(r);
}

TEST(CheckCatalogue, NineRecordsDeepIsAccepted) {
    CatalogueBuilder b = WithTexts();
    auto prev = b.Record(0, 300, "P0", "p");
    // P0 to P8 make nine records, exactly the limit.
    for (int i = 1; i < 9; ++i) {
        auto next = b.Record(3, 302, "P" + std::to_string(i), "p");
        b.Include(prev, next);
        prev = next;
    }
    CheckReport r = CheckCatalogue(b.Build());
    EXPECT_EQ(r.ExitStatus(), 0) << Findings(r);
}

// Choosing a category from its button's list opens its members; each member starts its own
// walk. A category that a record includes, though, is walked with its members as options.
TEST(CheckCatalogue, ACategoryIsOnItsMembersPathOnlyWhenReferenced) {
    for (bool included : {false, true}) {
        CatalogueBuilder b = WithTexts();
        auto cat = b.Record(2, 303, "DRIVES", "Drives");
        b.Category(cat);
        auto namesake = b.Record(2, 303, "DRIVES", "Drive set");
        b.Option(cat, namesake);
        auto prev = b.Record(3, 303, "P1", "p");
        b.Option(cat, prev);
        // P1 to P9 alone are nine records deep, which is allowed. With SYS and DRIVES in front the
        // path has eleven, so the depth error appears only in the included case.
        for (int i = 2; i <= 9; ++i) {
            auto next = b.Record(3, 303, "P" + std::to_string(i), "p");
            b.Include(prev, next);
            prev = next;
        }
        if (included)
            b.Include(b.Record(0, 300, "SYS", "System"), cat);
        CheckReport r = CheckCatalogue(b.Build());
        // Comparing with `included` checks both directions: the finding must appear in one pass
        // and be absent in the other. Left alone, the two DRIVES records are on separate paths.
        EXPECT_EQ(Finds(r, Severity::Error, "\"DRIVES\" repeats"), included) << Findings(r);
        EXPECT_EQ(Finds(r, Severity::Error, "more than the 9"), included) << Findings(r);
    }
}

// Each missing text is named; the closing lines are only a warning.
TEST(CheckCatalogue, ListsMissingTexts) {
    CatalogueBuilder b;
    for (const UsedTextGroup& g : UsedTextGroups()) {
        for (uint16_t n : g.numbers) {
            // Leaves out two messages of group 686, the whole of group 689 and the headings 15 to
            // 21 of group 688, so that partial and complete gaps are both covered.
            bool skip = (g.group == 686 && (n == 14 || n == 15)) || (g.group == 689) ||
                        (g.group == 688 && n >= 15 && n <= 21);
            if (!skip)
                b.NumberedText(g.group, n, "x");
        }
    }
    b.Record(0, 300, "A", "a");
    CheckReport r = CheckCatalogue(b.Build());
    EXPECT_TRUE(Finds(r, Severity::Error, "texts (686): the file lacks messages 14, 15"))
        << Findings(r);
    EXPECT_TRUE(Finds(r, Severity::Error,
                      "texts (689): the file lacks button texts 234, 235, 237, 273, 300"))
        << Findings(r);
    EXPECT_TRUE(Finds(r, Severity::Warning, "the file lacks headings 15, 16, 17, 18, 19, 20, 21"))
        << Findings(r);
    // Group 687 was given in full and must not be mentioned.
    EXPECT_FALSE(Finds(r, Severity::Error, "(687)")) << Findings(r);
    // One error for each group with a gap, however many numbers it lacks; the headings count as a
    // warning and stay out of this total.
    EXPECT_EQ(r.errors(), 2) << Findings(r);
}

// Program texts are optional as a set: none (English throughout) or all (another language) is
// clean; some and not others is a mixed screen, and a number no program text has is a slip.
TEST(CheckCatalogue, WarnsAboutAPartialSetOfProgramTexts) {
    const size_t all = ProgramTexts().size();
    struct Case {
        const char* name;
        size_t given;
        uint16_t stray;  // 0: none
        bool partial;
    };
    // The stray number comes with a full set, so the warning about a partial set must stay away
    // there. "All but one" tests the upper edge of partial.
    const Case cases[] = {
        {"none", 0, 0, false},
        {"all", all, 0, false},
        {"some", 3, 0, true},
        {"all but one", all - 1, 0, true},
        {"a number of no program text", all, 1999, false},
    };
    for (const Case& c : cases) {
        CatalogueBuilder b = WithTexts();
        b.Record(0, 300, "SYS", "System");
        // Texts are given from the front of the list, so the first one missing is at index
        // `given`.
        for (size_t i = 0; i < c.given; ++i) b.Program(ProgramTexts()[i].id, "P");
        if (c.stray)
            b.NumberedText(kGroupProgram, c.stray, "stray");
        CheckReport r = CheckCatalogue(b.Build());
        EXPECT_EQ(r.errors(), 0) << c.name << "\n" << Findings(r);
        EXPECT_EQ(Finds(r, Severity::Warning, "program texts; these show in English"), c.partial)
            << c.name << "\n"
            << Findings(r);
        if (c.partial) {
            // Valid only for a partial set: with all texts given, this index would be one past the
            // end.
            const std::string first = std::to_string(static_cast<int>(ProgramTexts()[c.given].id));
            EXPECT_TRUE(Finds(r, Severity::Warning, "show in English: " + first)) << Findings(r);
        }
        EXPECT_EQ(Finds(r, Severity::Warning, "no program text has the number 1999"), c.stray != 0)
            << c.name << "\n"
            << Findings(r);
    }
}

// A translated program text may put its placeholders in any order; one the program does not
// fill in, or one left out, is named.
TEST(CheckCatalogue, NamesWrongPlaceholdersOfAProgramText) {
    struct Case {
        const char* text;     // for "line %1: %2"
        const char* finding;  // nullptr: none
    };
    // The text is expected to use %1 and %2 once the order is ignored. A doubled percent sign, as
    // in "100%%", is not a placeholder and must not be reported.
    const Case cases[] = {
        {"Zeile %1: %2", nullptr},
        {"%2 in Zeile %1", nullptr},
        {"100%% %1 %2", nullptr},
        {"Zeile %1", "program text 1207 leaves out %2: that value does not show"},
        {"Zeile %1: %2 %3 %9",
         "program text 1207 uses %3, %9, which the program does not fill in: it shows nothing"},
        {"Zeile", "leaves out %1, %2"},
    };
    for (const Case& c : cases) {
        CatalogueBuilder b = WithTexts();
        b.Record(0, 300, "SYS", "System");
        b.Program(ProgramText::WhyLineName, c.text);
        CheckReport r = CheckCatalogue(b.Build());
        EXPECT_EQ(r.errors(), 0) << c.text << "\n" << Findings(r);
        // Giving a single program text is itself a partial set and causes another warning, so a
        // clean case is judged by the absence of "program text 1207" and not by the exit status.
        if (c.finding)
            EXPECT_TRUE(Finds(r, Severity::Warning, c.finding)) << c.text << "\n" << Findings(r);
        else
            EXPECT_FALSE(Finds(r, Severity::Warning, "program text 1207")) << Findings(r);
    }
}

// The tolerant walk names a reason for every file the loader refuses, calls no accepted file
// refused, and never trips on a file.
TEST(CheckCatalogue, NamesAReasonForEveryFileTheLoaderRefuses) {
    int refused = 0;
    for (uint32_t seed = 1; seed <= 40 * Scale(); ++seed) {
        // The seed alone determines the catalogue and its mutations, so the seed and mutation
        // number in a failure message are enough to repeat it.
        RandomCatalogues f(seed * 104729);
        Bytes base = f.Make(seed % 2 == 0);
        for (int m = 0; m < 30; ++m) {
            Bytes file = base;
            // Overwrites one to three bytes anywhere in the file. A new value may equal the old
            // one, so some mutations change nothing and the file still loads.
            for (int k = f.Pick(1, 3); k > 0; --k) {
                size_t at = static_cast<size_t>(f.Pick(0, static_cast<int>(file.size()) - 1));
                file[at] = static_cast<uint8_t>(f.Pick(0, 255));
            }
            // Shortening comes after the overwrites because those pick positions from the size and
            // need at least one byte; the result here may be empty.
            if (f.Chance(8))
                file.resize(static_cast<size_t>(f.Pick(0, static_cast<int>(file.size()))));
            Catalogue cat;
            int16_t initError = 0;
            bool loads = cat.Load(file, initError) == 0;
            CheckReport r = CheckCatalogue(file);
            bool refusal = std::any_of(r.findings.begin(), r.findings.end(),
                                       [](const CheckFinding& x) { return x.refusal; });
            // The check's refusals are exactly the loader's.
            EXPECT_EQ(refusal, !loads) << "seed " << seed << " mutation " << m << "\n"
                                       << Findings(r);
            // An accepted file may still have findings, so its exit status is not tested.
            if (loads)
                continue;
            ++refused;
            EXPECT_EQ(r.ExitStatus(), 2) << "seed " << seed << " mutation " << m;
            // This general message would mean that the check knew of the refusal without finding a
            // specific cause.
            EXPECT_FALSE(Finds(r, Severity::Error, "the loader refuses the file"))
                << "seed " << seed << " mutation " << m << "\n"
                << Findings(r);
        }
    }
    // Guards against a run that proves little because hardly any file was refused. There are 40 x
    // 30 = 1,200 files for each unit of Scale().
    EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace zemo
