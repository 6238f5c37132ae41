/*
 * Checks the saving and loading of configuration files down to the byte: the section layout, the
 * counts in the 28-byte header, the file name rules, and what is left on disk and in memory when a
 * step fails. Most tests fill the areas, often with BuildSample, queue the user's answers in
 * ui.files and ui.boxAnswers, call SaveConfig or GetConfig, and then compare the result code, the
 * message, the names and the file. The answers must be queued before the call that uses them. The
 * file names in names carry over from one call to the next, and the tests with several saves
 * depend on that. Some tests go below the dialogs and call the encoder, the decoder and the length
 * arithmetic directly; there FillSaveFields comes before EncodeConfig.
 */
#include "output/cff.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "output/cff_fixture.h"

namespace zemo::test {
namespace {

using ConfigFilesTest = CffFixture;

// Offsets in the file of the sample configuration (1 label, 4 resources, 3 groups, 6 lines).
constexpr size_t kSampleLabels = 28;
// Each offset adds the size of the section before it: 28 + 30 = 58 for the customer fields, + 248
// = 306 for the resources, + 72 = 378 for the groups, + 462 = 840 for the lines. If the sample
// configuration changes, these must change too, or the damage cases below alter the wrong bytes.
constexpr size_t kSampleCustomer = kSampleLabels + 30;
constexpr size_t kSampleResources = kSampleCustomer + 248;
constexpr size_t kSampleGroups = kSampleResources + 4 * 18;
constexpr size_t kSampleLines = kSampleGroups + 3 * 154;
// Eight lines for a sample of six, because a save writes curline + 2 lines. The whole file is 840
// + 432 = 1272 bytes.
constexpr size_t kSampleEnd = kSampleLines + 8 * 54;

// Counts from 0, so Resource(2) is 306 + 36 = 342. The record starts with its 16-bit kind, and the
// 16-bit occupant follows at + 2.
size_t Resource(int i) {
    return kSampleResources + size_t(i) * 18;
}
// A group record starts with its 16-bit line count; the 16-bit number that must show group 0 to be
// a system is at + 2. Group(2) is 378 + 308 = 686.
size_t Group(int g) {
    return kSampleGroups + size_t(g) * 154;
}
// The uses start after the two 16-bit fields and take three bytes each: one for the kind, two for
// the resource index. Use(2, 1) is 686 + 4 + 3 = 693, and the 150 bytes left in a record hold 50
// uses, so u runs from 0 to 49.
size_t Use(int g, int u) {
    return Group(g) + 4 + size_t(u) * 3;
}

// The effective user id is the one that counts for file permissions; root can read a file whose
// mode is 0.
bool IsRoot() {
    return ::geteuid() == 0;
}

TEST_F(ConfigFilesTest, EmptyConfigurationIsHeaderCustomerFieldsAndTwoLines) {
    ui.files.push_back(dir / "empty.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    EXPECT_EQ(Msg(), "Config saved");
    // The name is typed with a small extension but kept, and written, with a capital one.
    EXPECT_EQ(names.szCfgFileName, dir / "empty.CFF");
    EXPECT_EQ(names.szFileName, dir / "empty.CFF");

    const Bytes file = Read(dir / "empty.CFF");
    // 28 for the header, 248 for the customer fields and 2 x 54 for the lines: an empty
    // configuration has no label, resource or group section.
    ASSERT_EQ(file.size(), 384u);
    EXPECT_EQ(LoadU16(&file[cfghdr::SaveLen]), 230);  // 276 + 18 x 0 - 154 + 54 x 2
    EXPECT_EQ(LoadU16(&file[cfghdr::SaveLines]), 2);
    EXPECT_EQ(std::string(file.begin() + 4, file.begin() + 6), "V7");
    EXPECT_EQ(LoadU16(&file[cfghdr::FileRelease]), 702);
    // The header holds the index of the last group, not a count, so no group at all is -1.
    EXPECT_EQ(LoadS16(&file[cfghdr::LastGroup]), -1);
    EXPECT_EQ(LoadS16(&file[cfghdr::FreeSlots]), -1);
    EXPECT_EQ(LoadS16(&file[cfghdr::LastRes]), 0);
    EXPECT_EQ(LoadU16(&file[cfghdr::LineCap]), 500);
    EXPECT_EQ(LoadS16(&file[cfghdr::NumSystems]), 1);
    // The header in memory keeps the save fields.
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 28, areas.ptrCfg()));
    EXPECT_TRUE(std::equal(file.begin() + 28, file.begin() + 276, areas.ptrCus()));
    // A line record is 53 characters and a closing zero byte, 54 in all.
    const std::string blankLine = std::string(53, ' ') + '\0';
    EXPECT_EQ(std::string(file.begin() + 276, file.end()), blankLine + blankLine);

    ASSERT_EQ(ui.dialogs.size(), 1u);
    const FileDialogParams& p = ui.dialogs[0];
    EXPECT_EQ(p.title, "Save Config As");
    EXPECT_EQ(p.filterName, "Config. Files (*.CFF)");
    EXPECT_EQ(p.filterPattern, "*.CFF");
    EXPECT_EQ(p.defaultExtension, "cff");
    EXPECT_EQ(p.initialName, "");
    EXPECT_TRUE(p.pathMustExist);
    EXPECT_TRUE(p.hideReadOnly);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ConfigFilesTest, SectionsFollowTheHeaderCounts) {
    BuildSample();
    ui.files.push_back(dir / "sample.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);

    // The expected file is put together from the areas after the save, because the save itself
    // fills in the length and line count of the header in memory.
    Bytes expected(areas.ptrCfg(), areas.ptrCfg() + 28);
    auto append = [&](const uint8_t* p, size_t n) { expected.insert(expected.end(), p, p + n); };
    append(areas.ptrFac(), 30);
    append(areas.ptrCus(), 248);
    append(areas.ptrRes(), 4 * 18);
    append(areas.ptrUdo(), 3 * 154);
    append(areas.ptrTxt(), 8 * 54);
    EXPECT_EQ(Read(dir / "sample.CFF"), expected);
    EXPECT_EQ(expected.size(), kSampleEnd);
    EXPECT_EQ(LoadU16(areas.ptrCfg() + cfghdr::SaveLines), 8);
    // SaveLen multiplies by the last indexes, 3 and 2, and not by the numbers of records, 4 and 3.
    // It gives 1100 where the file has 1272 bytes; the difference is one resource and one group,
    // 18 + 154.
    EXPECT_EQ(LoadU16(areas.ptrCfg() + cfghdr::SaveLen), 276 + 30 + 18 * 3 + 154 * 2 + 54 * 8);
}

TEST_F(ConfigFilesTest, ResourceSectionOnlyWhenLastResIsAboveZero) {
    struct Case {
        int16_t lastRes;
        size_t resourceBytes;
    };
    // LastRes 0 writes no records, though 1 writes two of them (2 x 18 = 36) and 999 writes a
    // thousand. The base of 384 bytes is the empty configuration.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 36}, Case{999, 18000}}) {
        areas.setLastRes(c.lastRes);
        FillSaveFields(areas);
        EXPECT_EQ(EncodeConfig(areas).size(), 384 + c.resourceBytes) << "LastRes " << c.lastRes;
    }
    // With LastRes back at 0, only the label section is added: 2 x 30 bytes.
    areas.setLastRes(0);
    areas.setLabelCount(2);
    FillSaveFields(areas);
    EXPECT_EQ(EncodeConfig(areas).size(), 384u + 60u);
}

// The sum is 276 + 30 x labels + 18 x lastRes + 154 x lastGroup + 54 x saveLines, cut to 16 bits.
// An index of -1 subtracts a record: 276 - 18 - 154 + 108 = 212 in the second case.
TEST(SaveLen, IsSixteenBitArithmeticOverTheCounts) {
    struct Case {
        int labels, lastRes, lastGroup, saveLines;
        uint16_t expected;
    };
    const Case cases[] = {
        {0, 0, -1, 2, 230},           // the empty configuration after start-up
        {0, -1, -1, 2, 212},          // after a system was chosen and undone
        {0, 0, 0, 193, 10698},        // below the wrap
        {0, 999, 199, 500, 10368},    // 75,904 - 65,536
        {500, 999, 199, 226, 10572},  // 76,108 - 65,536
        {500, 999, 199, 500, 25368},  // 90,904 - 65,536
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveLen(c.labels, c.lastRes, c.lastGroup, c.saveLines), c.expected)
            << c.labels << " " << c.lastRes << " " << c.lastGroup << " " << c.saveLines;
}

TEST_F(ConfigFilesTest, SaveLenOfAFullConfigurationWrapsInTheFile) {
    areas.setLabelCount(500);
    areas.setLastRes(999);
    areas.setLastGroup(199);
    // The two extra lines bring this to 500 saved lines, the highest count that a load accepts.
    areas.curline = 498;
    ui.files.push_back(dir / "full.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    const Bytes file = Read(dir / "full.CFF");
    // The file itself is written whole although its length field has wrapped, so SaveLen cannot be
    // used as the size of a large file.
    EXPECT_EQ(file.size(), kCffMaxBytes);
    EXPECT_EQ(LoadU16(file.data()), 25368);  // 90,904 modulo 65,536
}

TEST_F(ConfigFilesTest, SavedAndLoadedConfigurationComesBackWhole) {
    BuildSample();
    // One line is marked so that the comparison shows that marks do not come back with the file.
    cfg.SetMarked(2, true);
    ui.files.push_back(dir / "quote.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    Snapshot saved = Take();
    saved.colours.fill(kUnmarked);  // marks are not saved

    // The areas and the configuration's name are emptied first, so what is found after the load
    // must come from the file.
    undo.DoClear();
    names.szCfgFileName.clear();
    ui.files.push_back(dir / "quote.CFF");
    texts.ClearMsg1();
    EXPECT_EQ(files.GetConfig(), 0);
    EXPECT_TRUE(Take() == saved);
    EXPECT_EQ(Msg(), "");
    EXPECT_EQ(ui.dialogs.back().title, "Get Config");
    EXPECT_EQ(names.szCfgFileName, dir / "quote.CFF");
    EXPECT_EQ(areas.SysPartNum(), "D386   ");
    EXPECT_EQ(pricing.recalcs, 1);
    EXPECT_EQ(pricing.linesAtReCalc, 6);  // repriced with the loaded lines in place
    EXPECT_EQ(window.totSys, "3");
    EXPECT_EQ(window.title, "Q-1001");
    EXPECT_EQ(cfg.TotSlots, 3);
    EXPECT_EQ(cfg.TotBays, 1);
    // Buttons as after each group's choice: the system, then 301 (its button off), then 303.
    EXPECT_FALSE(buttons.IsEnabled(300));
    EXPECT_FALSE(buttons.IsEnabled(301));
    EXPECT_TRUE(buttons.IsEnabled(302));
    EXPECT_TRUE(buttons.IsEnabled(303));

    // The next Save Configuration uses the loaded name, after the warning.
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfig), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "You are about to overwrite file:\n" + (dir / "quote.CFF"));
}

// LastRes is an index, so 0 is its value both without resources and with a single one. The section
// is written only above 0, and the single record is lost on the way through the file.
TEST_F(ConfigFilesTest, OneResourceIsStoredWithoutItsRecordAndLoadsAsNone) {
    EXPECT_EQ(cfg.OpenGroup(300), 0);
    cfg.StartSystem("D386");
    AddLine("D386", "Desktop 386", '1');
    int index = -1;
    EXPECT_EQ(cfg.CreateResource(SlotImage(16), "", index), 0);
    areas.setFreeSlots(1);
    ASSERT_EQ(areas.LastRes(), 0);
    ui.files.push_back(dir / "one.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    // 592 bytes: header, customer fields, one group and three lines, with no 18 bytes for the
    // resource.
    EXPECT_EQ(Read(dir / "one.CFF").size(), 28u + 248u + 154u + 3u * 54u);

    // Another configuration leaves its own record 0 behind, which Clear does not touch.
    std::memset(areas.ptrRes(), 0xAB, 18);
    ui.files.push_back(dir / "one.CFF");
    ASSERT_EQ(files.GetConfig(), 0);
    EXPECT_EQ(areas.LastRes(), 0);
    EXPECT_EQ(cfg.Use(0, 0).UseKind, kUseCreated);
    // The use still points to record 0 after the load, so that record has to be zeroed; otherwise
    // it would show the 0xAB bytes of the configuration before.
    EXPECT_EQ(cfg.Use(0, 0).ResIdx, 0);
    EXPECT_EQ(Bytes(areas.ptrRes(), areas.ptrRes() + 18), Bytes(18, 0));
    EXPECT_EQ(cfg.TotSlots, 0);
}

// Clear keeps the resource records of the configuration it empties; an empty configuration
// saved then holds them, and loads again with its customer fields and number of systems.
TEST_F(ConfigFilesTest, EmptyConfigurationSavedAfterClearLoadsAgain) {
    BuildSample();
    undo.DoClear();
    ASSERT_GT(areas.LastRes(), 0);
    ui.files.push_back(dir / "cleared.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    const Snapshot saved = Take();

    // The areas get different lines, another customer name and another number of systems, so that
    // values left over from before the load cannot pass for loaded ones.
    BuildSample();
    SetCustomer(1, "Somebody else");
    areas.setNumSystems(1);
    texts.ClearMsg1();
    ui.files.push_back(dir / "cleared.CFF");
    EXPECT_EQ(files.GetConfig(), 0);
    EXPECT_EQ(Msg(), "");
    const Snapshot loaded = Take();
    EXPECT_EQ(loaded.cfg, saved.cfg);
    EXPECT_EQ(loaded.cus, saved.cus);
    EXPECT_EQ(loaded.res, saved.res);
    EXPECT_EQ(loaded.txt, saved.txt);
    ExpectCleared();
    EXPECT_EQ(window.totSys, "3");
    EXPECT_EQ(window.title, "Q-1001");
    EXPECT_EQ(names.szCfgFileName, dir / "cleared.CFF");
}

TEST_F(ConfigFilesTest, ReleaseBelow700IsRefused) {
    BuildSample();
    // The comma operator makes sure the save fields are in the header before the configuration is
    // encoded; both steps together form the second argument of Write.
    Write(dir / "r.CFF", (FillSaveFields(areas), EncodeConfig(areas)));
    Bytes file = Read(dir / "r.CFF");
    struct Case {
        uint16_t release;
        int result;
        std::string message;
    };
    for (const Case& c : {Case{0, 4, "Release too old"}, Case{699, 4, "Release too old"},
                          Case{700, 0, ""}, Case{701, 0, ""}, Case{702, 0, ""}}) {
        SCOPED_TRACE(c.release);
        StoreU16(&file[cfghdr::FileRelease], c.release);
        file[cfghdr::FileVersion] = 'X';  // the version is not examined
        Write(dir / "r.CFF", file);
        // Rebuilt before each load, so that a refused file has a full configuration to clear and
        // ExpectCleared does not pass on areas that were empty already.
        BuildSample();
        texts.ClearMsg1();
        ui.files.push_back(dir / "r.CFF");
        EXPECT_EQ(files.GetConfig(), c.result);
        EXPECT_EQ(Msg(), c.message);
        if (c.result == 0)
            EXPECT_EQ(areas.curline, 6);
        else
            ExpectCleared();
        undo.DoClear();
    }
}

// A name without an extension gets .CFF, and a given one is turned to capitals and then compared
// over four characters. That lets quote.cffx through as .CFFX but refuses quote.cf, and also
// quote. with its bare dot.
TEST_F(ConfigFilesTest, ExtensionRule) {
    std::filesystem::create_directory(dir / "old.dir");
    struct Case {
        std::string typed;
        int result;
        std::string name;  // szFileName afterwards
        bool written;
    };
    const Case cases[] = {
        {"quote.cff", 0, "quote.CFF", true},
        {"QUOTE.Cff", 0, "QUOTE.CFF", true},
        {"quote", 0, "quote.CFF", true},
        {"old.dir/quote", 0, "old.dir/quote.CFF", true},  // the name's own extension counts
        {"quote.cffx", 0, "quote.CFFX", true},            // four characters compared
        {"quote.txt", 4, "quote.TXT", false},
        {"quote.cf", 4, "quote.CF", false},
        {"quote.", 4, "quote.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        texts.ClearMsg1();
        ui.files.push_back(dir / c.typed);
        EXPECT_EQ(files.SaveConfig(kCmdSaveConfigAs), c.result);
        // The name is stored in its changed form even when it is refused, so szFileName can hold
        // quote.TXT with no such file on disk.
        EXPECT_EQ(names.szFileName, dir / c.name);
        EXPECT_EQ(Msg(), c.result == 0 ? "Config saved" : "Not a .CFF name");
        EXPECT_EQ(std::filesystem::exists(dir / c.name), c.written);
    }
}

TEST_F(ConfigFilesTest, SaveConfigWarnsWithItsNameAndSaveAsNeverDoes) {
    // No name yet: Save Configuration asks like Save as, without a warning.
    ui.files.push_back(dir / "q.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfig), 0);
    EXPECT_EQ(ui.dialogs.at(0).title, "Save Config");
    EXPECT_TRUE(ui.boxes.empty());

    // The file holds the empty configuration and memory now holds the sample, so a write in spite
    // of Cancel would show up in the bytes.
    BuildSample();
    const Bytes old = Read(dir / "q.CFF");
    ui.boxAnswers.push_back(kIdCancel);
    texts.ClearMsg1();
    EXPECT_EQ(files.SaveConfig(kCmdSaveConfig), 2);
    EXPECT_EQ(Msg(), "Cancelled");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    EXPECT_EQ(ui.boxes[0].text, "You are about to overwrite file:\n" + (dir / "q.CFF"));
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::OkCancel);
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(Read(dir / "q.CFF"), old);

    ui.boxAnswers.push_back(kIdOk);
    EXPECT_EQ(files.SaveConfig(kCmdSaveConfig), 0);
    EXPECT_EQ(ui.dialogs.size(), 1u);  // the name was not asked again
    EXPECT_EQ(Read(dir / "q.CFF").size(), kSampleEnd);

    ui.files.push_back(dir / "q.cff");
    EXPECT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    // Still two boxes, from the two plain saves above: Save as overwrites an existing file without
    // the warning.
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.dialogs.back().title, "Save Config As");
}

// No answer, an empty name and a name that starts with five blanks all count as a cancel, whatever
// follows the blanks.
TEST_F(ConfigFilesTest, CancelledOrEmptyNameSavesNothing) {
    for (std::optional<std::string> answer :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("     x.cff")}) {
        texts.ClearMsg1();
        ui.files.push_back(answer);
        EXPECT_EQ(files.SaveConfig(kCmdSaveConfigAs), 2);
        EXPECT_EQ(Msg(), "Cancelled");
    }
    EXPECT_TRUE(dir.Files().empty());
    EXPECT_EQ(names.szCfgFileName, "");
}

TEST_F(ConfigFilesTest, ReadOnlyDirectoryLeavesTheOldFileAndBlanksTheName) {
    ui.files.push_back(dir / "q.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    const Bytes old = Read(dir / "q.CFF");
    BuildSample();
    NoTempWriter readOnlyDirectory;
    files.SetFileWriter(readOnlyDirectory);
    texts.ClearMsg1();
    EXPECT_EQ(files.SaveConfig(kCmdSaveConfig), 4);
    // Declared in the test body so that it lives until the last save below.
    FileWriter disk;
    files.SetFileWriter(disk);
    EXPECT_EQ(Msg(), "Saving...");
    EXPECT_EQ(names.szFileName, BlankFileName());
    // Only szFileName is blanked. The configuration's own name survives, and the next Save
    // Configuration takes it from there.
    EXPECT_EQ(names.szCfgFileName, dir / "q.CFF");
    EXPECT_EQ(Read(dir / "q.CFF"), old);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"q.CFF"});

    // Save as starts from an empty name; Save falls back on the configuration's name.
    ui.files.push_back(std::nullopt);
    EXPECT_EQ(files.SaveConfig(kCmdSaveConfigAs), 2);
    EXPECT_EQ(ui.dialogs.back().initialName, "");
    EXPECT_EQ(files.SaveConfig(kCmdSaveConfig), 0);
    EXPECT_EQ(ui.boxes.back().text, "You are about to overwrite file:\n" + (dir / "q.CFF"));
    EXPECT_EQ(Read(dir / "q.CFF").size(), kSampleEnd);
}

// Also under root, which passes every permission check: the file was made read-only on purpose.
TEST_F(ConfigFilesTest, ReadOnlyFileIsNotReplaced) {
    ui.files.push_back(dir / "q.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    const Bytes old = Read(dir / "q.CFF");
    ::chmod((dir / "q.CFF").c_str(), 0444);
    BuildSample();
    EXPECT_EQ(files.SaveConfig(kCmdSaveConfig), 4);
    // A read-only file is handled like a directory that takes no new file: result 4 and a blanked
    // name, with the old bytes untouched.
    EXPECT_EQ(names.szFileName, BlankFileName());
    EXPECT_EQ(Read(dir / "q.CFF"), old);
}

// Both failures come after a file could be created, so unlike the two tests above the name stays,
// and a box gives the reason.
TEST_F(ConfigFilesTest, FullDiskOrFailedCloseLeavesTheOldFile) {
    ui.files.push_back(dir / "q.cff");
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    const Bytes old = Read(dir / "q.CFF");
    BuildSample();
    FullDiskWriter fullDisk(500);
    FailingCloseWriter failingClose;
    const std::pair<FileWriter*, const char*> cases[] = {{&fullDisk, "No space left on device"},
                                                         {&failingClose, "Input/output error"}};
    for (const auto& [writer, reason] : cases) {
        files.SetFileWriter(*writer);
        texts.ClearMsg1();
        // Every pass adds two boxes, so the count is taken anew each time.
        const size_t boxes = ui.boxes.size();
        EXPECT_EQ(files.SaveConfig(kCmdSaveConfig), 4);
        EXPECT_EQ(Msg(), "Saving...");
        // The overwrite warning, then the error box with the file and the reason.
        ASSERT_EQ(ui.boxes.size(), boxes + 2);
        EXPECT_EQ(ui.boxes.back().caption, "");
        // The slash binds tighter than the plus: the path with its line break is built first and
        // the reason is added to it.
        EXPECT_EQ(ui.boxes.back().text, dir / "q.CFF\n" + reason);
        EXPECT_EQ(names.szFileName, dir / "q.CFF");  // the file was created: the name stays
        EXPECT_EQ(Read(dir / "q.CFF"), old);
        EXPECT_EQ(dir.Files(), std::vector<std::string>{"q.CFF"});  // no temporary file left
    }
}

// On a file system that tells capitals apart, quote.cff does not exist; the load still has to find
// quote.CFF when the user types the name as at the save.
TEST_F(ConfigFilesTest, TheNameSavedUnderLoadsTheFileTheSaveWrote) {
    BuildSample();
    ui.files.push_back(dir / "quote.cff");  // written as quote.CFF
    ASSERT_EQ(files.SaveConfig(kCmdSaveConfigAs), 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "quote.CFF"));
    undo.DoClear();
    ui.files.push_back(dir / "quote.cff");
    EXPECT_EQ(files.GetConfig(), 0);
    EXPECT_EQ(names.szCfgFileName, dir / "quote.CFF");
    EXPECT_EQ(areas.SysPartNum(), "D386   ");
}

// A cancelled dialog gives 4 and a file that cannot be read gives 2. In both cases the load stops
// before it clears anything, which sets them apart from a damaged file.
TEST_F(ConfigFilesTest, LoadCancelledOrUnreadableChangesNothing) {
    BuildSample();
    const Snapshot before = Take();
    std::filesystem::create_directory(dir / "sub.CFF");
    Write(dir / "locked.CFF", Bytes(400, 0));
    ::chmod((dir / "locked.CFF").c_str(), 0);
    struct Case {
        std::optional<std::string> answer;
        int result;
        std::string message;
    };
    std::vector<Case> cases = {
        {std::nullopt, 4, "Get Config cancelled"},
        {dir / "missing.CFF", 2, "Cannot open file"},
        {dir / "sub.CFF", 2, "Cannot open file"},
        {"", 2, "Cannot open file"},
    };
    // Root can open a file of mode 0, so the case would fail there for no good reason.
    if (!IsRoot())
        cases.push_back({dir / "locked.CFF", 2, "Cannot open file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("<cancel>"));
        texts.ClearMsg1();
        ui.files.push_back(c.answer);
        EXPECT_EQ(files.GetConfig(), c.result);
        EXPECT_EQ(Msg(), c.message);
        EXPECT_TRUE(Take() == before);
        EXPECT_EQ(windows.priceListInvalidations, 0);  // not even cleared
        // A name that was given replaces szFileName even if the file does not open; after a cancel
        // there is no name to compare.
        if (c.answer) {
            EXPECT_EQ(names.szFileName, *c.answer);
        }
    }
    EXPECT_EQ(pricing.recalcs, 0);
}

// A valid sample file changed in one way.
struct Damage {
    // Shown by SCOPED_TRACE when the case fails.
    const char* what;
    // Works on a fresh copy of the good file and may shorten it or overwrite bytes.
    std::function<void(Bytes&)> change;
};

// For signed fields the caller passes the two's complement, 0xFFFF for -1 and 0xFFFE for -2.
void SetU16(Bytes& f, size_t at, uint16_t v) {
    StoreU16(&f[at], v);
}

// The first cases cut the file inside each section in turn, the next put a header count just
// outside its range, and the rest break one record or a reference between records. The -2 cases
// are there because -1 is a legal value, as the empty configuration shows for LastGroup and
// FreeSlots. Use(2, 0) pointing to resource 4 is one past the sample's last index, 3.
const Damage kDamages[] = {
    {"empty file", [](Bytes& f) { f.clear(); }},
    {"short header", [](Bytes& f) { f.resize(27); }},
    {"short labels", [](Bytes& f) { f.resize(kSampleLabels + 10); }},
    {"short customer fields", [](Bytes& f) { f.resize(kSampleCustomer + 247); }},
    {"short resources", [](Bytes& f) { f.resize(kSampleResources + 20); }},
    {"short undo groups", [](Bytes& f) { f.resize(kSampleGroups + 154); }},
    {"short lines", [](Bytes& f) { f.resize(kSampleEnd - 1); }},
    {"more lines than the file", [](Bytes& f) { SetU16(f, cfghdr::SaveLines, 9); }},
    {"LabelCount 501", [](Bytes& f) { SetU16(f, cfghdr::LabelCount, 501); }},
    {"LabelCount -1", [](Bytes& f) { SetU16(f, cfghdr::LabelCount, 0xFFFF); }},
    {"LastRes 1000", [](Bytes& f) { SetU16(f, cfghdr::LastRes, 1000); }},
    {"LastRes -2", [](Bytes& f) { SetU16(f, cfghdr::LastRes, 0xFFFE); }},
    {"LastGroup 200", [](Bytes& f) { SetU16(f, cfghdr::LastGroup, 200); }},
    {"LastGroup -2", [](Bytes& f) { SetU16(f, cfghdr::LastGroup, 0xFFFE); }},
    {"SaveLines 0", [](Bytes& f) { SetU16(f, cfghdr::SaveLines, 0); }},
    {"SaveLines 1", [](Bytes& f) { SetU16(f, cfghdr::SaveLines, 1); }},
    {"SaveLines 501", [](Bytes& f) { SetU16(f, cfghdr::SaveLines, 501); }},
    {"FreeSlots -2", [](Bytes& f) { SetU16(f, cfghdr::FreeSlots, 0xFFFE); }},
    {"FreeSlots above the records", [](Bytes& f) { SetU16(f, cfghdr::FreeSlots, 5); }},
    {"customer field without terminator",
     [](Bytes& f) { std::memset(&f[kSampleCustomer + 7 * 31], 'x', 31); }},
    {"resource of kind 0", [](Bytes& f) { SetU16(f, Resource(1), 0); }},
    {"resource of kind 3", [](Bytes& f) { SetU16(f, Resource(1), 3); }},
    {"occupant past the lines", [](Bytes& f) { SetU16(f, Resource(0) + 2, 6); }},
    {"occupant 500", [](Bytes& f) { SetU16(f, Resource(0) + 2, 500); }},
    {"occupant label past LabelCount", [](Bytes& f) { SetU16(f, Resource(2) + 2, 20001); }},
    {"group lines beyond SaveLines", [](Bytes& f) { SetU16(f, Group(2), 4); }},
    {"groups short of the lines", [](Bytes& f) { SetU16(f, Group(1), 0); }},
    {"negative line count",
     [](Bytes& f) {
         // The two counts, -1 and 5, add up to 4, so a look at their sum alone would not show the
         // negative one.
         SetU16(f, Group(1), 0xFFFF);
         SetU16(f, Group(2), 5);
     }},
    {"group 0 not a system", [](Bytes& f) { SetU16(f, Group(0) + 2, 301); }},
    {"use of kind 3", [](Bytes& f) { f[Use(2, 1)] = 3; }},
    {"use past LastRes", [](Bytes& f) { SetU16(f, Use(2, 0) + 1, 4); }},
    {"line without terminator", [](Bytes& f) { f[kSampleLines + 7 * 54 + 53] = 'x'; }},
};

// Once a file has been read and found damaged, the old configuration is gone: the load leaves
// cleared areas, not the sample. The configuration's name stays and nothing is repriced.
TEST_F(ConfigFilesTest, DamagedFileIsRefusedAndLeavesAnEmptyConfiguration) {
    BuildSample();
    FillSaveFields(areas);
    const Bytes good = EncodeConfig(areas);
    ASSERT_EQ(good.size(), kSampleEnd);
    // The undamaged image must pass first; otherwise a refusal below could have another cause than
    // the damage.
    ASSERT_EQ(CheckConfigImage(good), 0);
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        Bytes bad = good;
        d.change(bad);
        Write(dir / "bad.CFF", bad);
        undo.DoClear();
        BuildSample();
        names.szCfgFileName = "earlier.CFF";
        texts.ClearMsg1();
        ui.files.push_back(dir / "bad.CFF");
        EXPECT_EQ(files.GetConfig(), 4);
        EXPECT_EQ(Msg(), "Damaged config file");
        ExpectCleared();
        EXPECT_EQ(names.szCfgFileName, "earlier.CFF");
        EXPECT_EQ(pricing.recalcs, 0);
    }
}

// Calls the decoder directly, without the clearing that GetConfig adds, to show that it checks the
// whole image before it writes to the areas.
TEST_F(ConfigFilesTest, EveryShortenedFileIsRefused) {
    BuildSample();
    FillSaveFields(areas);
    const Bytes good = EncodeConfig(areas);
    const Snapshot before = Take();
    // Runs from 0 to 1271 bytes, so cuts at the exact end of a section are covered as well as cuts
    // inside one.
    for (size_t n = 0; n < good.size(); ++n)
        ASSERT_EQ(DecodeConfig(ByteSpan(good.data(), n), areas), 32) << n << " bytes";
    EXPECT_TRUE(Take() == before);  // nothing of a refused file reaches the areas
    // Bytes after the last section are not read.
    Bytes longer = good;
    longer.resize(good.size() + 100, 0xEE);
    EXPECT_EQ(DecodeConfig(longer, areas), 0);
}

// The first eight characters decide whether there is a title: an X in ninth place after eight
// blanks gives none. When there is one it is the whole field with its leading blanks, up to 30
// characters.
TEST(ConfigIdTitle, FollowsTheFirstEightCharacters) {
    struct Case {
        std::string id;
        std::optional<std::string> title;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"        ", std::nullopt},
        {"        X", std::nullopt},
        {"AB", "AB"},
        {" A", " A"},
        {std::string(30, 'Z'), std::string(30, 'Z')},
    };
    for (const Case& c : cases) {
        uint8_t area[248];
        // Blanks behind the terminator make sure that an ID shorter than eight characters is not
        // judged by stray stack bytes.
        std::memset(area, ' ', sizeof area);
        std::memcpy(area, c.id.data(), c.id.size());
        // With the longest ID the terminator lands at index 30, the last byte of the 31-byte
        // field.
        area[c.id.size()] = 0;
        EXPECT_EQ(ConfigIdTitle(area), c.title) << "[" << c.id << "]";
    }
}

}  // namespace
}  // namespace zemo::test
