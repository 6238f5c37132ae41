/*
 * Checks the text report of a configuration: its exact layout, the file names it accepts, the four
 * commands that write it and the copy to the clipboard. The fixture sets up a display world with
 * four lines in two groups, and the expected text is built from the same values with Row and
 * Items. For the file commands a test queues dialog and box answers, calls WriteFile, and compares
 * the result, the message and the file with what Report returns. An empty file queue acts as a
 * cancelled dialog and an empty box queue as OK. names.szFileName links the calls: a name chosen
 * in one command is used by the next, and a failure may blank it.
 */
#include "output/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cff_fixture.h"
#include "display/display_world.h"

namespace zemo {
namespace {

using test::ScratchDir;

// The file dialogs and boxes from queues, and a clipboard.
class ReportUi : public test::QueueUi {
  public:
    // A clipboard that does not open leaves the old text and the counter alone, so copies counts
    // only the texts that arrived.
    bool SetClipboardText(std::string_view text) override {
        if (!clipboardOpens)
            return false;
        clipboard = std::string(text);
        ++copies;
        return true;
    }
    bool clipboardOpens = true;
    std::string clipboard;
    int copies = 0;
};

// The numbers are the ones the report looks its texts up by, so the expected strings in the tests
// depend on them. Messages come in pairs for a marked group and the whole report: 4 and 5 after
// writing, 22 and 23 after copying.
void ReportTexts(CatalogueBuilder& b) {
    b.Heading(1, "Configuration Quote");
    b.Heading(2, "Pricing:");
    b.Heading(3, "Free slots:");
    b.Heading(4, "Price list date:");
    b.Heading(5, "Date:");
    b.Heading(6, "Version:");
    b.Heading(13, "Thank you for your order");
    // 14 is missing; 15 begins with a blank; neither gives a line.
    b.Heading(15, " an indented closing line");
    b.Heading(16, "Prices exclude tax");
    b.Heading(31, "Config Id:");
    b.Heading(32, "Customer Name:");
    b.Heading(33, "Address:");
    for (auto [n, text] :
         std::initializer_list<std::pair<int, const char*>>{{2, "Cancelled"},
                                                            {4, "Marked group written"},
                                                            {5, "Report written"},
                                                            {10, "Saving..."},
                                                            {22, "Marked group copied"},
                                                            {23, "Report copied"},
                                                            {27, "File name not allowed"}})
        b.Message(static_cast<uint16_t>(n), text);
}

// A line of texts at columns, blank-padded to `width`.
std::string Row(std::initializer_list<std::pair<int, std::string_view>> texts, size_t width = 0) {
    std::string line;
    for (auto [column, text] : texts) {
        // Pads up to the column, but would also cut a text that runs past it, so the columns must
        // ascend and leave room. Row({{42, "Total"}, {66, "1,634.48"}}, 74) fills 47 characters,
        // pads to 66 and ends at 74.
        line.resize(static_cast<size_t>(column), ' ');
        line += text;
    }
    if (line.size() < width)
        line.resize(width, ' ');
    // The line end comes on top of the width, so a row of 74 columns takes 76 bytes.
    return line + "\r\n";
}

class ReportTest : public ::testing::Test {
  protected:
    ReportTest() : w(&ReportTexts) {
        // Eleven characters fill the date exactly; the literal's zero byte is not copied.
        std::memcpy(startup.today.data(), "Jun 05 1993", 11);
        w.Line(0, "SYS100 ", "Tower system", '1', " 1234.50");
        w.Line(1, "", "Memory options");
        // A price of question marks is printed as "No price", for the unit and for the line total.
        w.Line(2, "CARD7  ", "Network card", '2', "????????");
        w.Line(3, "DISK   ", "Disk", '2', "  199.99");
        // Group 0: the system and its options; group 1: the card and the disks.
        w.areas.setLastGroup(1);
        w.cfg.SetLineCount(0, 2);
        w.cfg.SetLineCount(1, 2);
        // Two bytes, the digit and its terminator.
        std::memcpy(w.cfg.dSlots.data(), "3", 2);
        SetCustomer(0, "Q-17");
        SetCustomer(2, "1 High Street");
        // Set by hand to agree with the lines: 1234.50 + 2 x 199.99 = 1634.48. The card without a
        // price adds nothing.
        w.pricing.total = 1634.48f;
        w.Paint();
        // Drops whatever the setup left in the message line, so that a test sees only the message
        // of its own command.
        w.texts.ClearMsg1();
    }

    // Writes the text and a zero byte with no check of the length, so the text must be shorter
    // than kCustomerFieldBytes. An empty text puts the zero first, and the report then leaves the
    // field's line out.
    void SetCustomer(int field, std::string_view text) {
        char* f = reinterpret_cast<char*>(w.areas.ptrCus()) + field * kCustomerFieldBytes;
        std::memcpy(f, text.data(), text.size());
        f[text.size()] = 0;
    }
    void Mark(int first, int count) {
        for (int i = first; i < first + count; ++i) w.cfg.SetMarked(i, true);
    }
    std::string Msg() const {
        std::string m(w.texts.msg1.data(), kMsgLineChars);
        // A blank message line gives npos, and npos + 1 wraps to 0, so the result is an empty
        // string.
        return m.substr(0, m.find_last_not_of(' ') + 1);
    }
    // Turns the bytes into a string so that a file can be compared directly with the report.
    static std::string Read(const std::string& path) {
        Bytes b = test::Read(path);
        return std::string(b.begin(), b.end());
    }

    // The item lines of the configuration above.
    static std::string Items() {
        // Prices are right-aligned: 1,234.50 starts at column 44 and 199.99 at 46, and both end at
        // 52. The line total is quantity times price, 2 x 199.99 = 399.98, and ends at column 74.
        return Row({{0, "SYS100 "},
                    {9, "Tower system"},
                    {44, "1,234.50"},
                    {58, "1"},
                    {66, "1,234.50"}},
                   74) +
               Row({{9, "Memory options"}}, 74) +
               Row({{0, "CARD7  "},
                    {9, "Network card"},
                    {44, "No price"},
                    {58, "2"},
                    {66, "No price"}},
                   74) +
               Row({{0, "DISK   "}, {9, "Disk"}, {46, "199.99"}, {58, "2"}, {68, "399.98"}}, 74);
    }

    // Members are built in the order of declaration, and startup and report take references or
    // values from those above them, so w has to stay first and report after everything it is
    // given.
    test::DisplayWorld w;
    LoadStatus status;
    Startup startup{w.cat, w.texts, w.areas, status};
    ReportUi ui;
    OutputNames names;
    TextReport report{w.cfg, w.texts, *w.list, w.pricing, startup, ui, names};
    ScratchDir dir;
};

TEST_F(ReportTest, TheWholeConfigurationIn74Columns) {
    // The title and closing lines are centred in 74 columns, rounded down: 19 characters start at
    // (74 - 19) / 2 = 27, 24 at 25 and 18 at 28. They are not padded on the right. The customer
    // name was not set and has no line.
    const std::string expected =
        "\r\n" + Row({{27, "Configuration Quote"}}) + "\r\n" +
        Row({{0, "Config Id:"}, {18, "Q-17"}}, 48) +
        Row({{0, "Address:"}, {18, "1 High Street"}}, 48) + "\r\n" +
        Row({{0, "Pricing:"}, {20, "List price"}}) +
        Row({{0, "Free slots:"}, {20, "3"}, {40, "Date:"}, {57, "Jun 05 1993"}}) +
        Row({{0, "Price list date:"}, {20, "Jun 01 1993"}, {40, "Version:"}, {57, "v2.00W"}}) +
        "\r\n" +
        Row({{1, "Part"},
             {19, "Description"},
             {42, "Unit Price"},
             {56, "Qty"},
             {63, "Total Price"}},
            74) +
        Row({{1, "----"},
             {19, "-----------"},
             {42, "----------"},
             {56, "---"},
             {63, "-----------"}},
            74) +
        "\r\n" + Items() + "\r\n" + Row({{42, "Total"}, {66, "1,634.48"}}, 74) + "\r\n" +
        Row({{25, "Thank you for your order"}}) + Row({{28, "Prices exclude tax"}});
    std::string buffer;
    EXPECT_EQ(report.DoWrite(buffer), expected.size());
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(report.Marked, 0);
    EXPECT_EQ(buffer.c_str()[buffer.size()], '\0');
}

// The blank line that closes the customer block disappears with it, so only one stands between the
// title and the pricing line.
TEST_F(ReportTest, WithoutCustomerFieldsThePricingLineFollowsTheTitle) {
    SetCustomer(0, "");
    SetCustomer(2, "");
    const std::string start = "\r\n" + Row({{27, "Configuration Quote"}}) + "\r\n" +
                              Row({{0, "Pricing:"}, {20, "List price"}});
    EXPECT_EQ(report.Report().substr(0, start.size()), start);
}

TEST_F(ReportTest, AMarkedGroupGivesOnlyItsItemLines) {
    Mark(2, 2);
    const std::string r = report.Report();
    EXPECT_EQ(report.Marked, 1);
    // Skips the first two lines of 76 bytes each; headings, total and closing lines are missing
    // from a marked group's report.
    EXPECT_EQ(r, Items().substr(2 * 76));
}

TEST_F(ReportTest, AReportOfAnySizeIsBuiltWhole) {
    const size_t fourLines = report.Report().size();
    for (int i = 4; i < kUsableLines; ++i) w.Line(i, "DISK   ", "Disk", '2', "  199.99");
    const std::string r = report.Report();
    EXPECT_GT(r.size(), 16385u);
    // Every added line makes the report exactly 76 bytes longer, which shows that nothing is cut
    // or dropped on the way.
    EXPECT_EQ(r.size(), fourLines + (kUsableLines - 4) * 76);
    EXPECT_EQ(r.substr(r.size() - 2), "\r\n");
}

// ---- The extension rule --------------------------------------------------------------------

struct ExtensionCase {
    const char* given;
    const char* becomes;
    bool refused;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a failed case
// instead of the bytes of the struct.
void PrintTo(const ExtensionCase& c, std::ostream* os) {
    *os << c.given;
}

class TextExtension : public ::testing::TestWithParam<ExtensionCase> {};

// The name is changed in place whether or not it is refused, so both the return value and the
// string are checked.
TEST_P(TextExtension, UpperCasedInPlaceAndChecked) {
    std::string name = GetParam().given;
    EXPECT_EQ(RefusedTextExtension(name), GetParam().refused);
    EXPECT_EQ(name, GetParam().becomes);
}

// Only the last extension counts, which lets a.exe.txt through. The first four characters decide,
// so x.cffold is refused like .CFF while the shorter quote.cf passes. Unlike a configuration's
// name, one without an extension is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextExtension,
    ::testing::Values(
        ExtensionCase{"quote.txt", "quote.TXT", false}, ExtensionCase{"QUOTE", "QUOTE", false},
        ExtensionCase{"out/quote", "out/quote", false},
        ExtensionCase{"old.dir/quote", "old.dir/quote", false},
        ExtensionCase{"../quote", "../quote", false},
        ExtensionCase{"a.exe.txt", "a.exe.TXT", false},
        ExtensionCase{"quote.cf", "quote.CF", false}, ExtensionCase{"quote.cff", "quote.CFF", true},
        ExtensionCase{"quote.Cmd", "quote.CMD", true}, ExtensionCase{"x.scn", "x.SCN", true},
        ExtensionCase{"x.sys", "x.SYS", true}, ExtensionCase{"x.dll", "x.DLL", true},
        ExtensionCase{"x.prc", "x.PRC", true}, ExtensionCase{"x.cfg", "x.CFG", true},
        ExtensionCase{"x.exe", "x.EXE", true}, ExtensionCase{"x.cffold", "x.CFFOLD", true}));

// ---- Save Text, Save Text as, Append Text, Append Text to ----------------------------------

TEST_F(ReportTest, SaveTextWithoutANameAsksForOneAndWritesTheReport) {
    ui.files.push_back(dir / "quote.txt");
    EXPECT_EQ(report.WriteFile(kCmdSaveText), 0);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Save");
    EXPECT_EQ(ui.dialogs[0].filterName, "All files (*.*)");
    EXPECT_EQ(ui.dialogs[0].filterPattern, "*.*");
    EXPECT_EQ(ui.dialogs[0].defaultExtension, "txt");
    EXPECT_EQ(ui.dialogs[0].initialName, "");
    EXPECT_TRUE(ui.dialogs[0].pathMustExist) << "as the configuration's dialog";
    EXPECT_TRUE(ui.dialogs[0].hideReadOnly);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(names.szFileName, dir / "quote.TXT");
    EXPECT_EQ(Read(dir / "quote.TXT"), report.Report());
    EXPECT_EQ(Msg(), "Report written");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"quote.TXT"}));
}

TEST_F(ReportTest, SaveTextWithANameWarnsFirst) {
    names.szFileName = dir / "quote.TXT";
    test::Write(names.szFileName, Bytes{'o', 'l', 'd'});
    ui.boxAnswers.push_back(kIdCancel);
    // A cancelled text command returns 0, where a cancelled SaveConfig returns 2; the message is
    // what tells it from a success.
    EXPECT_EQ(report.WriteFile(kCmdSaveText), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Warning");
    EXPECT_EQ(ui.boxes[0].text, "You are about to overwrite file:\n" + names.szFileName);
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::OkCancel);
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_EQ(Msg(), "Cancelled");
    EXPECT_EQ(Read(names.szFileName), "old");

    EXPECT_EQ(report.WriteFile(kCmdSaveText), 0);  // OK this time
    EXPECT_EQ(Read(names.szFileName), report.Report());
    EXPECT_EQ(Msg(), "Report written");
}

TEST_F(ReportTest, DialogTitlesAndCancel) {
    names.szFileName = dir / "quote.TXT";
    const std::pair<int, const char*> commands[] = {{kCmdSaveTextAs, "Save As"},
                                                    {kCmdAppendTextTo, "Append Text To"}};
    for (auto [command, title] : commands) {
        ui.dialogs.clear();
        EXPECT_EQ(report.WriteFile(command), 0);  // the dialog cancelled
        ASSERT_EQ(ui.dialogs.size(), 1u);
        EXPECT_EQ(ui.dialogs[0].title, title);
        EXPECT_EQ(Msg(), "Cancelled");
    }
    EXPECT_TRUE(ui.boxes.empty()) << "Save Text as never warns";
    // Append Text asks only when there is no name, so the name has to be cleared to see its
    // dialog.
    names.szFileName.clear();
    ui.dialogs.clear();
    EXPECT_EQ(report.WriteFile(kCmdAppendText), 0);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Append");
    EXPECT_TRUE(dir.Files().empty());
}

TEST_F(ReportTest, AppendingTwiceGivesTwoReports) {
    ui.files.push_back(dir / "log.txt");
    EXPECT_EQ(report.WriteFile(kCmdAppendTextTo), 0);
    EXPECT_EQ(report.WriteFile(kCmdAppendText), 0);  // the same file, without asking
    EXPECT_EQ(ui.dialogs.size(), 1u);
    EXPECT_TRUE(ui.boxes.empty());
    const std::string one = report.Report();
    // The second report follows the first directly; the empty line each one starts with keeps them
    // apart.
    EXPECT_EQ(Read(dir / "log.TXT"), one + one);
    EXPECT_EQ(one.substr(0, 2), "\r\n");
    EXPECT_EQ(Msg(), "Report written");
}

TEST_F(ReportTest, TheMarkedGroupsReportIsWrittenAndCopied) {
    Mark(2, 2);
    ui.files.push_back(dir / "group.txt");
    EXPECT_EQ(report.WriteFile(kCmdSaveTextAs), 0);
    EXPECT_EQ(Read(dir / "group.TXT"), Items().substr(2 * 76));
    EXPECT_EQ(Msg(), "Marked group written");
    EXPECT_EQ(report.DoCopy(), 0);
    EXPECT_EQ(ui.clipboard, Items().substr(2 * 76));
    EXPECT_EQ(Msg(), "Marked group copied");
}

TEST_F(ReportTest, RefusedExtensionWritesNothing) {
    // The name a loaded configuration leaves behind.
    names.szFileName = dir / "quote.cff";
    EXPECT_EQ(report.WriteFile(kCmdSaveText), 4);
    EXPECT_EQ(ui.boxes.size(), 1u) << "the warning comes first";
    EXPECT_EQ(Msg(), "File name not allowed");
    // The name is in capitals already when it is refused, and it stays in szFileName.
    EXPECT_EQ(names.szFileName, dir / "quote.CFF");
    EXPECT_TRUE(dir.Files().empty());
}

TEST_F(ReportTest, AFileThatCannotBeCreatedBlanksTheName) {
    ui.files.push_back(dir / "missing/quote.txt");
    EXPECT_EQ(report.WriteFile(kCmdSaveTextAs), 4);
    EXPECT_EQ(Msg(), "Saving...");
    EXPECT_EQ(names.szFileName, std::string(79, ' '));
    // The user learns why, under the platform's error caption.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "");
    EXPECT_EQ(ui.boxes[0].text, dir / "missing/quote.TXT\nNo such file or directory");
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
    // Save Text then warns about the blank name and finds no file in it.
    EXPECT_EQ(report.WriteFile(kCmdSaveText), 0);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(Msg(), "Cancelled");
    ui.files.push_back(dir / "missing/log.txt");
    EXPECT_EQ(report.WriteFile(kCmdAppendTextTo), 4);
    EXPECT_EQ(names.szFileName, std::string(79, ' '));
}

// The name stays here because a file could be created; it is blanked only when that first step
// fails, as in the test above.
TEST_F(ReportTest, AFailedSaveKeepsTheOldFile) {
    const std::string path = dir / "quote.TXT";
    test::Write(path, Bytes{'o', 'l', 'd'});
    names.szFileName = path;
    test::FullDiskWriter full(100);
    report.SetFileWriter(full);
    EXPECT_EQ(report.WriteFile(kCmdSaveText), 4);
    EXPECT_EQ(Msg(), "Saving...");
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, path + "\nNo space left on device");
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"quote.TXT"})) << "no temporary file left";
    EXPECT_EQ(names.szFileName, path) << "the name stays for another try";

    // An error that shows only at the close must count as a failed save too, or the old file would
    // be replaced by one that may not be complete.
    test::FailingCloseWriter badClose;
    report.SetFileWriter(badClose);
    EXPECT_EQ(report.WriteFile(kCmdSaveText), 4);
    EXPECT_EQ(Read(path), "old");
}

// An append works on the user's own file, so after an error the earlier contents must be there
// again, without part of a report behind them.
TEST_F(ReportTest, AFailedAppendLeavesTheFileAsItWas) {
    const std::string path = dir / "log.TXT";
    test::Write(path, Bytes{'o', 'l', 'd'});
    names.szFileName = path;
    test::FullDiskWriter full(10);
    report.SetFileWriter(full);
    EXPECT_EQ(report.WriteFile(kCmdAppendText), 4);
    EXPECT_EQ(Msg(), "Saving...");
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, path + "\nNo space left on device");
    EXPECT_EQ(Read(path), "old");

    // A file the failed append would have made is not left behind, empty or in part.
    names.szFileName = dir / "new.TXT";
    test::FullDiskWriter fullAgain(10);
    report.SetFileWriter(fullAgain);
    EXPECT_EQ(report.WriteFile(kCmdAppendText), 4);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.TXT"));
}

TEST_F(ReportTest, AppendingToAFullDevice) {
    // Linux provides /dev/full, which opens normally and fails each write for lack of space;
    // elsewhere the test is skipped.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    names.szFileName = "/dev/full";
    EXPECT_EQ(report.WriteFile(kCmdAppendText), 4);
    EXPECT_EQ(Msg(), "Saving...");
    EXPECT_EQ(names.szFileName, "/dev/full");
}

TEST_F(ReportTest, FiveBlanksNameNoFile) {
    ui.files.push_back("     quote.txt");
    EXPECT_EQ(report.WriteFile(kCmdSaveTextAs), 0);
    // The five leading blanks outweigh the rest of the name, the same rule as for configuration
    // files.
    EXPECT_EQ(Msg(), "Cancelled");
}

// ---- Copy ----------------------------------------------------------------------------------

TEST_F(ReportTest, CopyPutsTheReportOnTheClipboard) {
    EXPECT_EQ(report.DoCopy(), 0);
    EXPECT_EQ(ui.clipboard, report.Report());
    EXPECT_EQ(Msg(), "Report copied");
}

// Both cases return 4 without a message, so the user sees no false "Report copied".
TEST_F(ReportTest, CopyOfNothingOrWithoutAClipboardDoesNothing) {
    ui.clipboardOpens = false;
    EXPECT_EQ(report.DoCopy(), 4);
    EXPECT_EQ(Msg(), "");
    ui.clipboardOpens = true;
    // With no lines there is nothing to report, and the copy stops although the clipboard would
    // open; copies stays at 0.
    w.areas.curline = 0;
    EXPECT_EQ(report.DoCopy(), 4);
    EXPECT_EQ(ui.copies, 0);
    EXPECT_EQ(Msg(), "");
}

}  // namespace
}  // namespace zemo
