/*
 * Tests CompileCatalogue by its results: the bytes it writes, the catalogue they load into, and
 * the diagnostics for sources it refuses. Good sources are compared with a CatalogueBuilder given
 * the same content, or searched for encoded texts. Bad ones must return false and report the
 * expected line and a piece of the message, whether the fault lies in the source's form, in what
 * the loader refuses or in a language file laid over it. Expected lines count from 1 within each
 * source string, so adding a line to a source shifts them.
 */
#include "publisher/source.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"

namespace zemo {
namespace {

// Gives one "line: message" row per diagnostic, for the output of a failed check. The assertions
// stream it after their condition has run, so it sees the diagnostics of that same call.
std::string Errors(const std::vector<SourceDiagnostic>& errors) {
    std::string s;
    for (const SourceDiagnostic& d : errors) s += std::to_string(d.line) + ": " + d.message + "\n";
    return s;
}

// The authoring form compiles to exactly the file the builder makes from the same content.
TEST(CompileCatalogue, AuthoringFormMatchesTheBuilder) {
    // Pool 0 refers to fpu and kbd before pools 3 and 5 define them, so ids have to resolve
    // forwards as well as backwards.
    const char* source = R"(
release: 705
pools:
  0:
    - id: sys
      type: system
      part: "D386"
      descr: "Desktop 386"
      entries:
        - slots: {count: 3, width: 16, size: F, attrs: "I", label: "Built-in VGA"}
        - bays: {count: 2, widths: "35", heights: "H", attrs: ""}
        - {include: kbd, qty: 2}
        - option: fpu
        - excl3: fpu
        - exclreq3: true
        - text: "Includes DOS 5.0 manuals"
  3:
    - id: fpu
      type: 302
      part: "FPU"
      descr: "Coprocessor"
      entries:
        - needslot: {count: 1, width: 16, size: S, attrs: "I"}
        - needbay: {count: 1, width: "5", height: "H", attrs: ""}
        - category: true
        - catonly: true
        - help: "HD120"
        - {type: 311, qty: 1, data: "0a0b0c"}
  5:
    - id: kbd
      type: cat2
      part: "KBD"
      descr: "Keyboard"
      entries:
        - validsys: "D386*"
        - invalidsys: "#TOWERS"
        - excludes: "VGA-MON"
        - maxcount: 2
texts:
  messages: {14: "Part &&&&&&& repeats", 0: "Input file cannot be opened"}
  headings: {170: "Base Systems"}
)";
    Bytes compiled;
    std::vector<SourceDiagnostic> errors;
    ASSERT_TRUE(CompileCatalogue(source, compiled, errors)) << Errors(errors);

    CatalogueBuilder b;
    b.Release(705);
    // The three records come first because Include, Option and Exclusive take their handles. The
    // type names of the source appear here as numbers: system is 300 and cat2 is 301.
    auto sys = b.Record(0, 300, "D386", "Desktop 386");
    auto fpu = b.Record(3, 302, "FPU", "Coprocessor");
    auto kbd = b.Record(5, 301, "KBD", "Keyboard");
    // Entries follow the order of the source within each record, since the comparison at the end
    // is byte for byte.
    b.Slots(sys, 3, 16, 'F', "I", "Built-in VGA");
    b.Bays(sys, 2, "35", "H", "");
    b.Include(sys, kbd, 2);
    b.Option(sys, fpu);
    // The digit at the end of the source's key becomes an argument: excl3 is Exclusive with 3, and
    // exclreq3 is ExclusiveRequired with 3.
    b.Exclusive(sys, 3, fpu);
    b.ExclusiveRequired(sys, 3);
    b.Text(sys, "Includes DOS 5.0 manuals");
    b.NeedSlot(fpu, 1, 16, 'S', "I");
    b.NeedBay(fpu, 1, "5", "H", "");
    b.Category(fpu);
    b.CatOnly(fpu);
    b.Help(fpu, "HD120");
    // The source's data "0a0b0c" is read as hex pairs, which gives these three bytes.
    const uint8_t raw[] = {0x0a, 0x0b, 0x0c};
    b.RawEntry(fpu, 311, 1, raw);
    b.ValidSys(kbd, "D386*");
    b.InvalidSys(kbd, "#TOWERS");
    b.Excludes(kbd, "VGA-MON");
    b.MaxCount(kbd, 2);
    b.Message(14, "Part &&&&&&& repeats");
    b.Message(0, "Input file cannot be opened");
    b.Heading(170, "Base Systems");
    Bytes built = b.Build();
    // Checked before the comparison, so that a failed build is reported with the builder's own
    // reason and not as a mismatch of bytes.
    ASSERT_FALSE(built.empty()) << b.error();
    EXPECT_EQ(compiled, built);
}

// Record texts go to code page 437, numbered texts to the window character set.
TEST(CompileCatalogue, TextsAreEncodedInTheirCodePages) {
    // The en dash stands in both texts, but code page 437 has no such character while the window
    // character set has it at 0x96. So the description has to fail and the message has to pass.
    const char* source = R"(
pools:
  0:
    - {type: system, part: "S", descr: "Größe ½ – no"}
texts:
  messages: {3: "Größe ½ – ok"}
)";
    Bytes file;
    std::vector<SourceDiagnostic> errors;
    EXPECT_FALSE(CompileCatalogue(source, file, errors));
    // Exactly one diagnostic shows that the dash in message 3 was accepted.
    ASSERT_EQ(errors.size(), 1u) << Errors(errors);
    EXPECT_EQ(errors[0].line, 4);
    EXPECT_NE(errors[0].message.find("437"), std::string::npos);

    // Differs from the first source only in the description, which has lost its dash.
    const char* fixed = R"(
pools:
  0:
    - {type: system, part: "S", descr: "Größe ½"}
texts:
  messages: {3: "Größe ½ – ok"}
)";
    ASSERT_TRUE(CompileCatalogue(fixed, file, errors)) << Errors(errors);
    Catalogue cat;
    int16_t initError = 0;
    ASSERT_EQ(cat.Load(file, initError), 0);
    // The loader turns the text block's code page 437 into the window character set.
    EXPECT_EQ(FirstRecord(cat, 0).Descr().substr(0, 7),
              "Gr\xF6\xDF"
              "e \xBD");
    // Searches the file as written, before any loader conversion, so it shows that the message is
    // already stored in the window character set. The literal is split before the "e" because that
    // letter is a hex digit and would be read as part of the escape.
    std::string raw(file.begin(), file.end());
    EXPECT_NE(raw.find("Gr\xF6\xDF"
                       "e \xBD \x96 ok"),
              std::string::npos);
}

// Each case pairs a faulty source with the line and part of the text its first diagnostic must
// carry. Further diagnostics are allowed and not checked.
TEST(CompileCatalogue, FaultsNameTheirLine) {
    struct Case {
        std::string source;
        int line;
        const char* why;
    };
    // Several rows sit just past a limit: 8 characters for a part of 7, 31 for a description of
    // 30, release 601 where 602 is the lowest. Lines are counted through the \n escapes: in the
    // "nope" row the include follows five line breaks, hence 6. For something given twice, the
    // second place is the one named.
    const Case cases[] = {
        {"pools:\n  0:\n    - {type: system, descr: x, colour: red}\n", 3, "unknown key"},
        {"pools:\n  0:\n    - type: system\n      descr: x\n      entries:\n        - include: "
         "nope\n",
         6, "no record has the id \"nope\""},
        {"pools:\n  0:\n    - {type: system, part: \"12345678\", descr: x}\n", 3, "longer than 7"},
        {"pools:\n  0:\n    - type: system\n      descr: \"" + std::string(31, 'x') + "\"\n", 4,
         "longer than 30"},
        {"pools:\n  0:\n    - {type: system, descr: x, entries: [{frobnicate: 1}]}\n", 3,
         "unknown entry key"},
        // A misspelt key names the nearest ones.
        {"pools:\n  0:\n    - {type: system, descr: x, entries: [{maxcnt: 2}]}\n", 3,
         "unknown entry key \"maxcnt\" (did you mean maxcount?)"},
        {"pools:\n  0:\n    - {type: system, descr: x, entries: [{needslots: {count: 1}}]}\n", 3,
         "unknown entry key \"needslots\" (did you mean needslot?)"},
        {"pools:\n  0:\n    - {type: system, descr: x, entries: [{incldue: a}]}\n", 3,
         "unknown entry key \"incldue\" (did you mean include?)"},
        {"pools:\n  0:\n    - {type: system, desc: x}\n", 3,
         "unknown key \"desc\" in a record (did you mean descr?)"},
        {"pools:\n  0:\n    - {type: system, descr: x, entries: [{include: a, option: b}]}\n", 3,
         "one kind key"},
        {"pools:\n  0:\n    - {type: desk, descr: x}\n", 3, "not a name"},
        {"pools:\n  31:\n    []\n", 2, "outside 0..29"},
        {"pools:\n  0:\n    - {id: a, type: system, descr: x}\n    - {id: a, type: system, descr: "
         "y}\n",
         4, "given twice"},
        {"texts:\n  messages: {1: a}\n  labels: {1: b}\n", 3, "unknown key"},
        {"texts:\n  messages:\n    1: a\n    1: b\n", 4, "given twice"},
        {"pools:\n  0:\n    - {type: system, descr: x, entries: [{maxcount: 300}]}\n", 3,
         "outside 0..255"},
        {"pools:\n  0:\n    - {type: system, descr: x, entries: [{slots: {count: 1}}]}\n", 3,
         "needs a width"},
        {"release: [1]\n", 1, "needs a number"},
        {"pools:\n  0:\n    - {type: system, descr: \"Gr\xf6\xdf"
         "e\"}\n",
         3, "not valid UTF-8"},
        {"pools:\n  0:\n    - {type: system, descr: \"\xe2\x94\"}\n", 3, "not valid UTF-8"},
        {"pools: {}\nrelease: 601\n", 2, "outside 602..65535"},
        {"pools:\n  0:\n    - {type: system, descr: x, entries: [{needslot: {count: 1, width: 8, "
         "size: FF}}]}\n",
         3, "size \"FF\" is longer than 1 character"},
        {"pools:\n  0: [\n", 3, ""},
    };
    for (const Case& c : cases) {
        Bytes file;
        std::vector<SourceDiagnostic> errors;
        EXPECT_FALSE(CompileCatalogue(c.source, file, errors)) << c.source;
        // A refused source must leave no partial output behind.
        EXPECT_TRUE(file.empty());
        // Has to stop the test, because errors[0] below would be undefined on an empty vector. The
        // EXPECT checks let the remaining cases run.
        ASSERT_FALSE(errors.empty()) << c.source;
        EXPECT_EQ(errors[0].line, c.line) << c.source << Errors(errors);
        EXPECT_NE(errors[0].message.find(c.why), std::string::npos) << c.source << Errors(errors);
        // Guards the singular "1 character" of the size case. It is a plain substring search, so a
        // message with "31 characters" would trip it too.
        EXPECT_EQ(errors[0].message.find("1 characters"), std::string::npos) << Errors(errors);
    }
}

// Entries given by type can hold what the loader refuses; the reason names the record's line.
TEST(CompileCatalogue, RefusalsOfTheAuthoringFormNameTheRecordsLine) {
    std::string source =
        "pools:\n  0:\n    - {type: system, descr: a}\n    - type: system\n      descr: b\n"
        "      entries:\n        - {type: 328, qty: 1, data: \"0100\"}\n";
    Bytes file;
    std::vector<SourceDiagnostic> errors;
    EXPECT_FALSE(CompileCatalogue(source, file, errors));
    // Looks through the whole list, so the test does not depend on how many diagnostics come or in
    // what order.
    bool named = std::any_of(errors.begin(), errors.end(), [](const SourceDiagnostic& d) {
        return d.line == 4 && d.message.find("lies outside the entry") != std::string::npos;
    });
    EXPECT_TRUE(named) << Errors(errors);
}

TEST(CompileCatalogue, ARecordTooLongForAPoolIsNamedByItsLine) {
    std::string source =
        "pools:\n  0:\n    - {type: system, descr: a}\n    - type: system\n"
        "      descr: b\n      entries:\n";
    for (int i = 0; i < 6600; ++i) source += "        - text: x\n";  // 6600 x 10 bytes
    Bytes file;
    std::vector<SourceDiagnostic> errors;
    EXPECT_FALSE(CompileCatalogue(source, file, errors));
    ASSERT_EQ(errors.size(), 1u) << Errors(errors);
    EXPECT_EQ(errors[0].line, 4) << Errors(errors);
    // The 6600 text entries take 66000 bytes and the record needs 17 more, giving 66017. Changing
    // the loop count, the entry text or the record's layout changes this number.
    EXPECT_NE(errors[0].message.find("66017 bytes"), std::string::npos) << Errors(errors);
}

// A file the loader would refuse: the reason comes with the line of the record it concerns.
TEST(CompileCatalogue, RefusalsOfTheExplicitLayoutNameTheRecordsLine) {
    // The explicit layout writes out the end item of each pool, which the authoring sources above
    // leave out. The id resolves, but the nine characters given for block 0 are too few for the
    // description that refers to them. The line expected is that of the referring record, 6, not
    // that of the text, 10.
    std::string source =
        "layout: explicit\n"
        "pools:\n"
        "  0:\n"
        "    - end\n"
        "  1:\n"
        "    - {type: cat3, part: A, descr: {ref: short}}\n"
        "    - end\n"
        "textblocks:\n"
        "  0:\n"
        "    - {id: short, text: \"too short\"}\n";
    Bytes file;
    std::vector<SourceDiagnostic> errors;
    EXPECT_FALSE(CompileCatalogue(source, file, errors));
    bool named = std::any_of(errors.begin(), errors.end(), [](const SourceDiagnostic& d) {
        return d.line == 6 && d.message.find("lies outside text block 0") != std::string::npos;
    });
    EXPECT_TRUE(named) << Errors(errors);
}

}  // namespace
}  // namespace zemo

namespace zemo {
namespace {

// A language file lays its texts and descriptions over the source: replaced where the source
// has them, added where it does not; its own faults name its lines.
TEST(CompileCatalogue, ALanguageFileIsLaidOverTheSource) {
    const std::string source =
        "pools:\n"
        "  0:\n"
        "    - {id: sys, type: system, part: SYS, descr: \"System\",\n"
        "       entries: [{text: \"first line\"}, {text: \"second line\"}]}\n"
        "texts:\n"
        "  headings: {170: \"Base Systems\", 171: \"Monitors\"}\n";
    // Covers replacing and adding: heading 170, the description and the first text line exist in
    // the source, while program text 1002 is new. Heading 171 and the second text line are not
    // mentioned and must survive.
    const std::string language =
        "texts:\n"
        "  headings: {170: \"Grundsysteme\"}\n"
        "  program: {1002: \"Warum abgelehnt?\"}\n"
        "records:\n"
        "  sys: {descr: \"Größe\", text: [\"erste Zeile\"]}\n";
    // plain is the same source compiled without the language file, for the comparison below.
    Bytes file, plain;
    std::vector<SourceDiagnostic> errors;
    ASSERT_TRUE(CompileCatalogue(source, file, errors, language))
        << (errors.empty() ? "" : errors[0].message);
    ASSERT_TRUE(CompileCatalogue(source, plain, errors));
    const std::string bytes(file.begin(), file.end());
    // Two replaced texts, one added and two kept from the source. They are plain ASCII, so the
    // search does not depend on the code page.
    for (const char* text :
         {"Grundsysteme", "Monitors", "Warum abgelehnt?", "erste Zeile", "second line"})
        EXPECT_NE(bytes.find(text), std::string::npos) << text;
    EXPECT_NE(bytes.find("Gr\x94\xe1"
                         "e"),
              std::string::npos);  // a description: code page 437
    // The old heading must be gone from the file altogether, not merely joined by the new one.
    EXPECT_EQ(bytes.find("Base Systems"), std::string::npos);
    EXPECT_NE(file, plain);

    struct Case {
        const char* language;
        int line;
        const char* says;
    };
    // The lines count within the language file. Three text lines for a record that has two are
    // refused, whereas the single line given above was accepted.
    const Case faults[] = {
        {"records:\n  nosuch: {descr: \"x\"}\n", 2, "the source has no record 'nosuch'"},
        {"records:\n  sys: {text: [\"a\", \"b\", \"c\"]}\n", 2, "has 2 text lines"},
        {"texts:\n  words: {1: \"x\"}\n", 2, "unknown text group 'words'"},
        {"pools: {}\n", 1, "unknown key 'pools'"},
        {"texts: [\n", 2, ""},
    };
    // The source is the one that compiled above, so each fault must come from the language file,
    // which inLanguage has to say. errors is shared between the rounds, so the checks on errors[0]
    // hold only if each call replaces the earlier list and does not append to it.
    for (const Case& c : faults) {
        EXPECT_FALSE(CompileCatalogue(source, file, errors, c.language)) << c.language;
        ASSERT_FALSE(errors.empty()) << c.language;
        EXPECT_TRUE(errors[0].inLanguage) << c.language;
        EXPECT_EQ(errors[0].line, c.line) << c.language << errors[0].message;
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
    }
}

}  // namespace
}  // namespace zemo
