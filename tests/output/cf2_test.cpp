/*
 * Checks the second export, first as the bytes BuildCF2 makes from the work areas, then as the
 * file WriteCF2 puts on disk under a name derived from names.szFileName. WriteCF2 also changes
 * that shared name: to the .CF2 name on success, to blank when the file cannot be created. The
 * tests therefore check return code, name and directory contents together, and set the name before
 * each new scenario.
 */
#include "output/cf2.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/loadstatus.h"
#include "output/cff_fixture.h"

namespace zemo::test {
namespace {

// Turns the export's switch on for every test; the one about the switch clears it again. status
// precedes startup, and startup precedes cf2, because each is passed to the next while the members
// are built in this order.
class SecondExportTest : public CffFixture {
  protected:
    SecondExportTest() { startup.AltOutput = 1; }

    // A line of the current group with the given part number, description and quantity.
    void Line(std::string_view partNum, std::string_view descr, char qty) {
        // AddLine counts the line in the last group, so one must be open first; after
        // areas.Reset() this opens it again.
        if (areas.LastGroup() < 0) {
            EXPECT_EQ(cfg.OpenGroup(300), 0);
        }
        AddLine(partNum, descr, qty);
    }
    std::string Export() const {
        const Bytes b = BuildCF2(areas);
        return std::string(b.begin(), b.end());
    }

    LoadStatus status;
    Startup startup{cat_, texts, areas, status};
    SecondExport cf2{areas, names, startup, ui};
};

TEST_F(SecondExportTest, OneRecordPerPartLineWithQuantityTimesSystems) {
    Line("D386", "Desktop 386", '1');
    Line("", "  with 4 MB memory", ' ');
    Line("KBD-US", "Keyboard, US", '2');
    Line("", "Software", ' ');
    Line("MOUSE", "Mouse, serial", '1');
    areas.setNumSystems(4);
    // The part number starts at column 0, the description at 15, and the quantity is right-aligned
    // in columns 45 to 49; with CRLF that makes 52 bytes. KBD-US has quantity 2 for 4 systems,
    // hence 8. The two lines without a part number give no record.
    const std::string expected =
        "D386           Desktop 386                       4\r\n"
        "KBD-US         Keyboard, US                      8\r\n"
        "MOUSE          Mouse, serial                     4\r\n";
    EXPECT_EQ(expected.size(), 3u * kCf2RecordBytes);
    EXPECT_EQ(Export(), expected);
}

TEST_F(SecondExportTest, QuantityIsFiveColumnsOrWider) {
    struct Case {
        char digit;
        int16_t systems;
        std::string quantity;
    };
    // 9 x 9999 = 89991 just fills the five columns; 9 x 20000 = 180000 needs a sixth, and the
    // record grows rather than lose a digit. The product also exceeds the int16_t that holds the
    // system count. A quantity of '0' still gives a record, unlike a blank.
    const Case cases[] = {
        {'1', 1, "    1"},      {'3', 7, "   21"},  {'9', 9999, "89991"},
        {'9', 20000, "180000"}, {'2', -3, "   -6"}, {'0', 5, "    0"},
    };
    for (const Case& c : cases) {
        areas.Reset();
        Line("P1", "Part", c.digit);
        areas.setNumSystems(c.systems);
        const std::string record = Export();
        EXPECT_EQ(record.substr(45), c.quantity + "\r\n") << c.digit << " x " << c.systems;
        EXPECT_EQ(record.size(), 45 + c.quantity.size() + 2) << c.quantity;
    }
}

TEST_F(SecondExportTest, LinesWithoutPartNumberOrQuantityGiveNoRecord) {
    Line("", "Quantity but no part number", '1');
    Line("NOQTY", "Part number but no quantity", ' ');
    Line("P2", "Both", '1');
    // curline is the first line not in use, so even a complete part line there must stay out of
    // the export.
    std::memcpy(cfg.Line(areas.curline) + kColPartNum, "AFTER", 5);  // past curline
    cfg.Line(areas.curline)[kColQty] = '1';
    EXPECT_EQ(Export(), "P2             Both                              1\r\n");

    areas.Reset();
    EXPECT_EQ(Export(), "");
}

TEST_F(SecondExportTest, EveryPartLineIsExportedHoweverMany) {
    EXPECT_EQ(cfg.OpenGroup(300), 0);
    for (int i = 0; i < 498; ++i) AddLine("P" + std::to_string(i), "Part", '1');
    const std::string all = Export();
    ASSERT_EQ(all.size(), 498u * kCf2RecordBytes);
    EXPECT_EQ(all.substr(497 * kCf2RecordBytes, 7), "P497   ");
}

TEST(CF2Name, ReplacesTheNamesExtensionOrAppendsOne) {
    // Only a dot in the last path component starts an extension: "old.dir/quote" gets .CF2
    // appended, while "x.y.z" loses just its "z".
    const std::pair<std::string, std::string> cases[] = {
        {"QUOTE.TXT", "QUOTE.CF2"},
        {"QUOTE.CFF", "QUOTE.CF2"},
        {"QUOTE", "QUOTE.CF2"},
        {"x.y.z", "x.y.CF2"},
        {"old.dir/quote", "old.dir/quote.CF2"},
        {"/tmp/a.b/Q.TXT", "/tmp/a.b/Q.CF2"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(CF2Name(name), expected) << name;
}

TEST_F(SecondExportTest, WritesUnderTheDerivedNameAndKeepsIt) {
    Line("D386", "Desktop 386", '1');
    names.szFileName = dir / "QUOTE.TXT";
    // Puts a known text in the message line, so that a message set by the export would show.
    texts.ZEMOGetMessage(30);
    EXPECT_EQ(cf2.WriteCF2(), 0);
    EXPECT_EQ(names.szFileName, dir / "QUOTE.CF2");
    const Bytes file = Read(dir / "QUOTE.CF2");
    EXPECT_EQ(std::string(file.begin(), file.end()), Export());
    EXPECT_EQ(Msg(), "Config saved");  // the export sets no message

    // A configuration without part lines gives an empty file.
    areas.Reset();
    // The name already ends in .CF2 and maps to itself, so this overwrites the first export.
    EXPECT_EQ(cf2.WriteCF2(), 0);
    EXPECT_TRUE(Read(dir / "QUOTE.CF2").empty());
    // Read also gives no bytes for a missing file, so the existence needs its own check.
    EXPECT_TRUE(std::filesystem::exists(dir / "QUOTE.CF2"));
}

TEST_F(SecondExportTest, NothingWithoutTheSwitchOrWithoutAName) {
    Line("D386", "Desktop 386", '1');
    startup.AltOutput = 0;
    names.szFileName = dir / "QUOTE.TXT";
    EXPECT_EQ(cf2.WriteCF2(), 0);
    EXPECT_EQ(names.szFileName, dir / "QUOTE.TXT");

    startup.AltOutput = 1;
    // Both an empty name and the blank one count as no name; neither may turn into a file called
    // just ".CF2".
    for (std::string name : {std::string(), BlankFileName()}) {
        names.szFileName = name;
        EXPECT_EQ(cf2.WriteCF2(), 0);
        EXPECT_EQ(names.szFileName, name);
    }
    EXPECT_TRUE(dir.Files().empty());
    EXPECT_FALSE(std::filesystem::exists(".CF2"));
}

TEST_F(SecondExportTest, FailuresLeaveTheOldExport) {
    Line("D386", "Desktop 386", '1');
    names.szFileName = dir / "none/Q.TXT";  // no such directory: cannot be created
    EXPECT_EQ(cf2.WriteCF2(), 4);
    EXPECT_EQ(names.szFileName, BlankFileName());

    names.szFileName = dir / "Q.TXT";
    ASSERT_EQ(cf2.WriteCF2(), 0);
    const Bytes old = Read(dir / "Q.CF2");
    Line("KBD-US", "Keyboard, US", '1');

    // The new export has two records, 104 bytes, so room for 60 lets the write fail in the middle
    // of the second. The old file must survive whole, with no temporary file beside it.
    FullDiskWriter fullDisk(60);
    cf2.SetFileWriter(fullDisk);
    EXPECT_EQ(cf2.WriteCF2(), 4);
    EXPECT_EQ(names.szFileName, dir / "Q.CF2");  // created, then not written: the name stays
    EXPECT_EQ(Read(dir / "Q.CF2"), old);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"Q.CF2"});

    // The full disk writer has used up its room; with it still in place the next failure would not
    // be due to the file's permissions.
    FileWriter disk;  // also under root
    cf2.SetFileWriter(disk);
    ::chmod((dir / "Q.CF2").c_str(), 0444);
    EXPECT_EQ(cf2.WriteCF2(), 4);  // there but not writable: the name stays
    EXPECT_EQ(names.szFileName, dir / "Q.CF2");
    EXPECT_EQ(Read(dir / "Q.CF2"), old);
}

TEST_F(SecondExportTest, FollowsASavedConfiguration) {
    BuildSample();
    ui.files.push_back(dir / "quote.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    ASSERT_EQ(cf2.WriteCF2(), 0);
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"quote.CF2", "quote.CFF"}));
    EXPECT_EQ(names.szFileName, dir / "quote.CF2");
    // The sample has six lines, of which the two description lines give no record.
    EXPECT_EQ(Read(dir / "quote.CF2").size(), 4u * kCf2RecordBytes);

    // Save Configuration keeps to the configuration's name.
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfig), 0);
    // The name is quote.CF2 by now, yet the box asks about quote.CFF: the configuration's own name
    // is kept apart from the one the export changes.
    EXPECT_EQ(ui.boxes.back().text, "You are about to overwrite file:\n" + (dir / "quote.CFF"));

    // A first save cancelled leaves no name: no export is made.
    names = OutputNames{};
    ui.files.push_back(std::nullopt);
    EXPECT_EQ(files.SaveConfig(kCmdSaveConfigAs), 2);
    EXPECT_EQ(cf2.WriteCF2(), 0);
    EXPECT_EQ(dir.Files().size(), 2u);
}

}  // namespace
}  // namespace zemo::test
