#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "cli/cataloguetest.h"
#include "cli/run.h"
#include "publisher/builder.h"
#include "support/odd_catalogue_builder.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

struct RunResult {
    int rc;
    std::string out, err;
};

// Holds a fresh data folder that starts without a catalogue or prices; each test writes what it
// needs before it calls Run.
class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    }

    void WriteCatalogue(const Bytes& file) { ASSERT_TRUE(data_.Write("zemow.cfg", file)); }
    void WriteFile(const std::string& name, std::string_view text) {
        ASSERT_TRUE(data_.Write(name, text));
    }
    // A pricing option with one price list: part number in columns 1-7, price from column 11.
    void WritePricing(std::string_view priceLines) {
        WriteFile("pricing.pro", kListPricingProfile);
        WriteFile("PRICES.DAT", priceLines);
    }
    void WriteGoodCatalogue() {
        CatalogueBuilder b;
        b.Record(0, 300, "D386", "Desktop 386");
        Bytes file = b.Build();
        // The builder signals failure by an empty result and keeps the reason in error().
        ASSERT_FALSE(file.empty()) << b.error();
        WriteCatalogue(file);
        WritePricing("D386        1000.00\r\n");
    }
    // Every call has its own options and streams, so runs share nothing but the files in the data
    // folder.
    RunResult Run(const std::string& script) {
        RunOptions options;
        options.dataDirectory = dir_;
        options.scriptPath = "-";
        std::istringstream in(script);
        std::ostringstream out, err;
        int rc = RunScript(options, in, out, err);
        return {rc, out.str(), err.str()};
    }

    TempDir data_{"zemo-run"};
    const std::string dir_ = data_.path();
};

TEST_F(RunTest, StartUpFailuresEndWithTheBox) {
    const std::string box =
        "box: Initialization Error: Unable to read / systems configuration file\n";
    // no catalogue at all
    RunResult r = Run("state\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, box);  // nothing of the script runs

    // wrong release, a cut file, a dangling reference
    CatalogueBuilder old;
    old.Release(601);
    old.Record(0, 300, "D386", "Desktop 386");
    WriteCatalogue(old.Build());
    EXPECT_EQ(Run("state\n").out, box);

    OddCatalogueBuilder good;
    auto sys = good.Record(0, 300, "D386", "Desktop 386");
    auto kbd = good.Record(5, 301, "KBD", "Keyboard");
    auto inc = good.Include(sys, kbd);
    Bytes file = good.Build();
    WriteCatalogue(Bytes(file.begin(), file.begin() + static_cast<long>(file.size() / 2)));
    EXPECT_EQ(Run("state\n").rc, 1);
    StoreU32(&file[good.FileOffset(inc) + 6], 20 * 100000);
    WriteCatalogue(file);
    r = Run("state\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, box);
}

// A data file that is a named pipe is refused at once; start-up never waits for a writer.
TEST_F(RunTest, ADataFileThatIsAPipeIsRefusedNotWaitedOn) {
    const std::string box =
        "box: Initialization Error: Unable to read / systems configuration file\n";
    // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
    // does here, so a start-up that waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir_ + "zemow.cfg").c_str(), 0600), 0);
    RunResult r = Run("state\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, box);

    // The pipe has to go before the good catalogue is written under the same name, because opening
    // it for writing would wait for a reader.
    std::filesystem::remove(dir_ + "zemow.cfg");
    WriteGoodCatalogue();
    // mkfifo fails when the name already exists, so the plain profile is removed first.
    std::filesystem::remove(dir_ + "pricing.pro");
    ASSERT_EQ(::mkfifo((dir_ + "pricing.pro").c_str(), 0600), 0);
    EXPECT_EQ(Run("state\n").rc, 1);
}

// A price list that reads as other prices than written, or is no price list at all, is told on
// standard error once at start-up; the run goes on with the prices as read.
TEST_F(RunTest, AMisreadPriceListIsToldOnceAtStartUp) {
    WriteGoodCatalogue();
    RunResult r = Run("state\n");
    EXPECT_EQ(r.err, "");
    WritePricing("D386        1g00.00\r\n");
    r = Run("state\nstate\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err,
              "zemo: warning: PRICES.DAT: 1 line reads as another price than written; the first, "
              "line 1, column 14: the price field holds \"1g00.00\": only \"1\" is read (1.00), "
              "\"g00.00\" is left out (zemo prices check lists them)\n");
    std::string noise(3000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    WritePricing(noise);
    r = Run("state\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err.rfind("zemo: warning: PRICES.DAT: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("it is no text file"), std::string::npos) << r.err;
}

TEST_F(RunTest, PricingStartUpFailuresEndWithTheirBoxes) {
    WriteGoodCatalogue();
    std::filesystem::remove(dir_ + "PRICES.DAT");
    RunResult r = Run("state\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "box: Initialization Error: Unable to read / price list file\n");

    // The price list is still missing here, yet the box names the profile: a missing profile is
    // reported ahead of the list.
    std::filesystem::remove(dir_ + "pricing.pro");
    r = Run("state\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "box: Initialization Error: Unable to read / pricing profile file\n");

    // A profile that can be opened but makes no sense ends in the same box as a missing one.
    WriteFile("pricing.pro", "Heading = no PriceFile line before it\r\n");
    EXPECT_EQ(Run("state\n").out,
              "box: Initialization Error: Unable to read / pricing profile file\n");
}

TEST_F(RunTest, StateAfterStartUp) {
    WriteGoodCatalogue();
    RunResult r = Run("# nothing chosen yet\nstate\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    // The comment line prints nothing. SysPartNum is padded to seven characters, so with no system
    // chosen it shows seven blanks, and NumSystems is 1 even before a choice.
    EXPECT_EQ(r.out,
              "state: curline=0 LastGroup=-1 FreeSlots=-1 LastRes=0 LabelCount=0 NumSystems=1 "
              "SysPartNum=[       ] PriceType=0 TotPrice=0.00\n");
}

TEST_F(RunTest, ScriptErrorsAndOutOfStep) {
    WriteGoodCatalogue();
    struct Case {
        const char* script;
        int rc;
        const char* err;
    } cases[] = {
        {"state\nfrobnicate\n", 2, "zemo: -:2: unknown command 'frobnicate'\n"},
        {"state extra\n", 2, "zemo: -:1: state takes no arguments\n"},
        {"pick \"Desk\n", 2, "zemo: -:1: unterminated quoted argument\n"},
        {"\n\nok\n", 3, "zemo: -:3: 'ok' answers a dialog, but no dialog is open\n"},
    };
    for (const Case& c : cases) {
        RunResult r = Run(c.script);
        EXPECT_EQ(r.rc, c.rc) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST_F(RunTest, AScriptThatCannotBeReadIsAUsageError) {
    WriteGoodCatalogue();
    ASSERT_EQ(::mkfifo((dir_ + "pipe.zrun").c_str(), 0600), 0);
    // One byte over the limit. It is all one comment line, so nothing but its size can be the
    // reason for refusing it.
    WriteFile("huge.zrun", std::string(kMaxScriptBytes + 1, '#'));
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {dir_, "is not a plain file"},
        {dir_ + "missing.zrun", "cannot be opened"},
        {dir_ + "pipe.zrun", "is not a plain file"},  // refused at once, not waited on
        {"/dev/zero", "is not a plain file"},
        {dir_ + "huge.zrun", "is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        RunOptions options;
        options.dataDirectory = dir_;
        options.scriptPath = c.path;
        // Left empty, since the script comes from the path and not from standard input.
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(RunScript(options, in, out, err), 2) << c.path;
        EXPECT_EQ(err.str(), "zemo: cannot read script '" + c.path + "': " + c.why + "\n");
        EXPECT_EQ(out.str(), "");  // start-up never ran
    }
    // Standard input that never ends is refused too, not taken for an empty script.
    RunResult r = Run(std::string(kMaxScriptBytes + 1, '\0'));
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.err, "zemo: cannot read script '-': is larger than 16 MiB\n");
}

// A save that fails says so in the error box, which the script answers; the message line then
// keeps "saving" as the desktop program shows it.
TEST_F(RunTest, AFailedSaveShowsTheErrorBox) {
    WriteGoodCatalogue();
    const std::string missing = dir_ + "missing/q";
    // Each failed save opens a box that needs its own ok before the next command. The extension is
    // added by the program: the same name gives .CFF for one command and .TXT for the other.
    RunResult r = Run("save-as " + missing + "\nok\nsave-text-as " + missing + "\nok\nstate\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("box: Error: " + missing + ".CFF / No such file or directory\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("box: Error: " + missing + ".TXT / No such file or directory\n"),
              std::string::npos)
        << r.out;
    // Unanswered, the box is where the script and the program part.
    r = Run("save-as " + missing + "\nstate\n");
    EXPECT_EQ(r.rc, 3);
    EXPECT_EQ(r.err, "zemo: -:2: 'state' does not answer the message box\n");
}

// Output that cannot be written ends the run as a failure.
TEST_F(RunTest, OutputThatCannotBeWrittenIsAFailure) {
    WriteGoodCatalogue();
    RunOptions options;
    options.dataDirectory = dir_;
    options.scriptPath = "-";
    std::istringstream in("state\nstate\n");
    std::ostringstream out, err;
    // With badbit set, every later write to the stream fails.
    out.setstate(std::ios::badbit);  // as a full disk leaves it
    EXPECT_EQ(RunScript(options, in, out, err), kOutputFailed);
    EXPECT_NE(err.str().find("zemo: standard output cannot be written"), std::string::npos);
    // The failure is noticed after the first state, so the second one is not run.
    EXPECT_NE(err.str().find("the run stops at script line 1\n"), std::string::npos) << err.str();

    // A start-up failure whose box cannot be printed is reported the same way.
    std::filesystem::remove(dir_ + "zemow.cfg");
    std::istringstream again("state\n");
    std::ostringstream err2;
    // The stream still carries badbit, so the box is lost and the code is kOutputFailed in place
    // of the usual 1 for a failed start-up.
    EXPECT_EQ(RunScript(options, again, out, err2), kOutputFailed);
}

// The engine commands: a parts list answered by the script, a disabled button that does
// nothing, a refusal shown once as a message event, and the dialogs out of step.
class EngineRunTest : public RunTest {
  protected:
    // This override replaces the one in RunTest, so it calls that one first for the folder check
    // and the fixed date.
    void SetUp() override {
        RunTest::SetUp();
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "D386", "Desktop 386");
        // Two slots in the desktop, and a card that needs one but may be taken only once: a second
        // card is refused because of its maximum count, not for lack of room.
        b.Slots(sys, 2, 16, 'F', "I");
        auto net = b.Record(2, 303, "NET", "Network card");
        b.MaxCount(net, 1);
        b.NeedSlot(net, 1, 16, 'F', "I");
        b.Heading(170, "Systems");
        b.Heading(173, "Expansion");
        b.Heading(67, "free");
        b.Message(12, "Maximum count reached");
        WriteCatalogue(b.Build());
        WritePricing("D386        1000.00\r\nNET          250.00\r\n");
    }
};

TEST_F(EngineRunTest, PartsListsAnsweredByTheScript) {
    RunResult r =
        Run("command 300\npick D386\nenter\nbutton 1\n"  // the system button is disabled now
            "button 4\npick NET\nenter\nenter\nstate\nslots\nundo\nslots\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    // The disabled button leaves no line between the two dialogs. The card is counted once:
    // 1000.00 + 250.00 gives 1250.00, and one of the two slots stays free. After undo both are
    // free again.
    EXPECT_EQ(r.out,
              "dialog 259: Systems\n"
              "dialog 259: Expansion\n"
              "beep\n"
              "message: Maximum count reached\n"
              "state: curline=2 LastGroup=1 FreeSlots=1 LastRes=1 LabelCount=0 NumSystems=1 "
              "SysPartNum=[D386   ] PriceType=0 TotPrice=1250.00\n"
              "slot 1: Network card\n"
              "slot 2: free\n"
              "slot 1: free\n"
              "slot 2: free\n");
}

TEST_F(EngineRunTest, AMessageLeftByStartUpIsShownFirst) {
    // Replaces the catalogue from SetUp but keeps its price files; message 41 is the text this
    // test waits for.
    CatalogueBuilder b;
    b.Record(0, 300, "D386", "Desktop 386");
    b.Message(41, "Settings file unreadable");
    WriteCatalogue(b.Build());
    WriteFile("ZEMOW.PRM", "");
    RunResult r = Run("state\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    // Takes the first line with its newline. With no output at all, find gives npos, adding 1
    // wraps to 0, and the empty result fails the comparison.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "message: Settings file unreadable\n");
}

TEST_F(EngineRunTest, DialogAnswersOutOfStep) {
    // A script that ends with a dialog open is reported without a line number, while a wrong
    // answer names its line. Both give 3; a bad argument or a button that does not exist gives 2.
    // Here print and command 224 both stop at dialog 268.
    struct Case {
        const char* script;
        int rc;
        const char* err;
    } cases[] = {
        {"command 300\n", 3, "zemo: -: the script ended while dialog 259 was waiting\n"},
        {"command 300\npick NOPE\n", 3,
         "zemo: -:2: 'NOPE' matches no entry (dialog 259 is open)\n"},
        {"command 300\nyes\n", 3,
         "zemo: -:2: 'yes' does not answer the dialog (dialog 259 is open)\n"},
        {"button 9\n", 2, "zemo: -:1: there is no button 9\n"},
        // Print without a printer chosen asks for one first.
        {"command 224\n", 3, "zemo: -: the script ended while dialog 268 was waiting\n"},
        {"print\n", 3, "zemo: -: the script ended while dialog 268 was waiting\n"},
        {"print now\n", 2, "zemo: -:1: print takes no arguments\n"},
        {"command 206\n", 3, "zemo: -: the script ended while a file dialog was waiting\n"},
        {"mark first\n", 2, "zemo: -:1: mark takes one number\n"},
    };
    for (const Case& c : cases) {
        RunResult r = Run(c.script);
        EXPECT_EQ(r.rc, c.rc) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

}  // namespace
}  // namespace zemo

namespace zemo {
namespace {

// A run of SCRIPT on the demo data, strict or not, its settings kept in SETTINGS.
RunResult RunOnDemo(const std::string& script, bool strict, const std::string& settings) {
    RunOptions options;
    options.dataDirectory = std::string(ZEMO_BINARY_DIR) + "/data/demo";
    options.settingsDirectory = settings;
    options.scriptPath = "-";
    options.strict = strict;
    std::istringstream in(script);
    std::ostringstream out, err;
    const int rc = RunScript(options, in, out, err);
    return {rc, out.str(), err.str()};
}

// --strict ends a run at the first error box or refusal message with status 5, naming the line
// and what stopped it; without it the same runs go on to their end. A run without either ends
// 0 both ways.
TEST(StrictRun, AnErrorBoxOrARefusalEndsTheRun) {
    TempDir settings{"zemo-strict"};
    const std::string refusedPick =
        "command 300\npick D320SX\nenter\nno\ntake HD120\nyes\nbutton 1\nbutton 3\n"
        "pick LNGUS\nenter\ntake KB101US\nbutton 2\npick MON17\nenter\ntake VGA1MB\nbutton 4\n"
        "pick MODEM24\nenter\npick NET16\nenter\nenter\nenter\nstate\n";
    const struct {
        const char* name;
        std::string script;
        int plainStatus;
        std::string stop;  // standard error of the strict run
    } cases[] = {
        {"a file that cannot be opened", "get NOPE.CFF\nstate\n", 0,
         "zemo: -:1: NOPE.CFF cannot be opened (No such file or directory)\n"
         "zemo: -:1: --strict: the run stops after the message \"Configuration file cannot be "
         "opened\"\n"},
        {"a maximum count in an open list", refusedPick, 0,
         "zemo: -:22: --strict: the run stops after the message \"Maximum quantity of this part "
         "reached\"\n"},
        {"a save that fails",
         "command 300\npick D433\nenter\ntake HD210\nsave-as " + settings.path() +
             "no/such/folder/Q\nok\nstate\n",
         0, ""},
        {"a clean quotation", "command 300\npick D433\nenter\ntake HD210\nstate\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult plain = RunOnDemo(c.script, false, settings.path());
        EXPECT_EQ(plain.rc, c.plainStatus) << plain.err;
        EXPECT_NE(plain.out.find("state: "), std::string::npos);  // it ran to its end
        const RunResult strict = RunOnDemo(c.script, true, settings.path());
        const bool stops = std::string(c.name) != "a clean quotation";
        EXPECT_EQ(strict.rc, stops ? kStrictStop : 0) << strict.err;
        if (stops) {
            EXPECT_EQ(strict.out.find("state: "), std::string::npos);
        }
        if (!c.stop.empty()) {
            EXPECT_EQ(strict.err, c.stop);
        } else if (stops) {
            EXPECT_NE(strict.err.find("--strict: the run stops after the error box"),
                      std::string::npos)
                << strict.err;
        }
    }
}

// A misspelt command or a part number that no entry of the open list has: the nearest words.
TEST(StrictRun, MisspeltWordsGetADidYouMean) {
    TempDir settings{"zemo-strict"};
    const struct {
        const char* script;
        int rc;
        const char* err;
    } cases[] = {
        {"pik D433\n", 2, "zemo: -:1: unknown command 'pik' (did you mean pick?)\n"},
        {"stat\n", 2, "zemo: -:1: unknown command 'stat' (did you mean state?)\n"},
        {"save-ass Q\n", 2, "zemo: -:1: unknown command 'save-ass' (did you mean save-as?)\n"},
        {"frobnicate\n", 2, "zemo: -:1: unknown command 'frobnicate'\n"},
        {"command 300\npik D433\n", 2, "zemo: -:2: unknown command 'pik' (did you mean pick?)\n"},
        {"command 300\npick D43\n", 3,
         "zemo: -:2: 'D43' matches no entry (did you mean D433?) (dialog 259 is open)\n"},
        {"command 300\npick d325sx\n", 3,
         "zemo: -:2: 'd325sx' matches no entry (did you mean D325SX?) (dialog 259 is open)\n"},
        {"command 300\npick XYZZY\n", 3,
         "zemo: -:2: 'XYZZY' matches no entry (dialog 259 is open)\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunOnDemo(c.script, false, settings.path());
        EXPECT_EQ(r.rc, c.rc) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

}  // namespace
}  // namespace zemo

namespace zemo {
namespace {

// The files a run left in `dir`, by name.
std::map<std::string, std::string> FilesIn(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// A run draws none of its windows' paints, since what it prints comes from the program's state:
// every golden script prints, ends and writes the same with each window drawn after every step
// as on a screen (so a paint that changed what a run shows would fail here).
TEST(DrawnWindows, EveryGoldenScriptRunsTheSameWithTheWindowsDrawn) {
    ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    ::setenv("PAPERSIZE", "a4", 1);
    const TempDir noCups{"zemo-nocups"};
    ::setenv("CUPS_SERVER", (noCups.path() + "none.sock").c_str(), 1);
    const std::filesystem::path home = std::filesystem::current_path();
    const std::string golden = std::string(ZEMO_SOURCE_DIR) + "/tests/golden";
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(golden)) {
        if (entry.path().extension() != ".zrun")
            continue;
        ++scripts;
        const std::string path = entry.path().string();
        std::ifstream file(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        const TestScriptHeader header = ReadTestHeader(text);
        RunResult runs[2];
        std::map<std::string, std::string> written[2];
        for (int drawn = 0; drawn < 2; ++drawn) {
            const TempDir work{"zemo-drawn"};
            ASSERT_EQ(::chdir(work.path().c_str()), 0);
            RunOptions options;
            options.dataDirectory = std::string(ZEMO_BINARY_DIR) + "/data/demo";
            options.scriptPath = path;
            options.drawWindows = drawn == 1;
            for (size_t i = 0; i < header.args.size(); ++i) {
                const std::string& a = header.args[i];
                if (a == "-a")
                    options.altOutput = true;
                else if (a == "--explain")
                    options.explain = true;
                else if (a == "-s" && i + 1 < header.args.size())
                    options.settingsDirectory = header.args[++i];
                else
                    FAIL() << path << ": the test does not know the option " << a;
            }
            std::istringstream in;
            std::ostringstream out, err;
            runs[drawn].rc = RunScript(options, in, out, err);
            runs[drawn].out = out.str();
            runs[drawn].err = err.str();
            written[drawn] = FilesIn(work.path());
            ASSERT_EQ(::chdir(home.c_str()), 0);
        }
        EXPECT_EQ(runs[1].rc, runs[0].rc) << path;
        EXPECT_EQ(runs[1].out, runs[0].out) << path;
        EXPECT_EQ(runs[1].err, runs[0].err) << path;
        EXPECT_EQ(written[1], written[0]) << path;
    }
    EXPECT_GT(scripts, 0) << "no golden scripts in " << golden;
}

}  // namespace
}  // namespace zemo
