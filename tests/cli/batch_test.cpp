// The lines of `zemo run` that carry their own answers, on the demo data: what they refuse as
// usage errors, where a script and the program fall out of step, and how Exit ends a run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "cli/run.h"
#include "common/atomicfile.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

struct Outcome {
    int rc;
    std::string out, err;
};

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = std::string(ZEMO_BINARY_DIR) + "/data/demo";
        ASSERT_TRUE(std::filesystem::exists(data_ + "/zemow.cfg"));
        ASSERT_TRUE(temp_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
        // No scheduler answers: the printers are the file devices alone.
        ::setenv("CUPS_SERVER", (work_ + "no-cups.sock").c_str(), 1);
    }

    Outcome Run(const std::string& script) {
        RunOptions options;
        options.dataDirectory = data_;
        options.settingsDirectory = work_;  // Save Settings never writes into the demo data
        options.scriptPath = "-";
        std::istringstream in(script);
        std::ostringstream out, err;
        const int rc = RunScript(options, in, out, err);
        return {rc, out.str(), err.str()};
    }

    std::string data_;
    TempDir temp_{"zemo-batch"};
    const std::string work_ = temp_.path();
};

TEST_F(BatchTest, AliasLinesWithTheWrongArguments) {
    struct Case {
        std::string line;
        const char* why;
    } cases[] = {
        {"customer 9 x", "there is no customer field 9"},
        {"customer 1", "customer takes a field number and a text"},
        {"systems", "systems takes one number"},
        {"pricing 10", "there is no pricing option 10; the profile has options 0 to 3"},
        // the demo profile has four options: 424 is a pricing command it lacks
        {"pricing 4", "there is no pricing option 4; the profile has options 0 to 3"},
        {"command 424",
         "there is no command 424; the commands are 1, 201, 205, 206, 208, 209, 221, 222, 223, "
         "224, 225, 226, 276, 277, 300, 301, 302, 303, 311, 314, 326, 327, 380, 382, 420 to "
         "423, 431, 451, 706, 721, 722, 723, 810, 820, 830, 950, 951, 952, 953, 954"},
        {"pricing 1 5", "pricing takes an option number, and may take HW and SW discounts"},
        {"get", "get takes one file name"},
        {"save a b", "save takes at most one file name"},
        {"append-text-to", "append-text-to takes one file name"},
        {"printer", "printer takes one printer name"},
        {"printer \"Room 2\"",
         "there is no printer 'Room 2'; the printers are 'PDF file', 'Text file', or a file "
         "ending in .pdf or .txt"},
        {"report now", "report takes no arguments"},
        {"copy all", "copy takes no arguments"},
        {"command", "command takes one number"},
        // the script is UTF-8; its texts go into the window character set
        {"customer 2 \"Tanaka \u65e5\u672c\"",
         "the character '\u65e5' is not in the window character set"},
        {"save-as \u2603.CFF", "the character '\u2603' is not in the window character set"},
        // control characters would reach the saved file, the report and the terminal; a byte
        // that is not UTF-8 is no character: each is named by its code, never echoed raw
        {std::string("customer 2 \"a\0b\"", 16),
         "the control character 0x00 may not stand in a text"},
        {"customer 2 \"a\x1b[31m\"", "the control character 0x1B may not stand in a text"},
        {"customer 3 \"ring\x07\"", "the control character 0x07 may not stand in a text"},
        {"customer 3 \"tab\there\"", "the control character 0x09 may not stand in a text"},
        {"customer 3 \"del\x7f\"", "the control character 0x7F may not stand in a text"},
        {"customer 2 \"a\xff"
         "b\"",
         "the byte 0xFF is not UTF-8"},
        {"save-as \"q\xc3\"", "the byte 0xC3 is not UTF-8"},
        // values the dialog refuses: the alias's line is wrong, not the script's next line
        {"systems 99999", "'systems 99999': dialog 278 refuses the value and stays open"},
        {"systems -2", "'systems -2': dialog 278 refuses the value and stays open"},
        {"pricing 1 150 5", "'pricing 1 150 5': dialog 270 refuses the value and stays open"},
        {"pricing 1 5 1e308", "'pricing 1 5 1e308': dialog 270 refuses the value and stays open"},
    };
    for (const Case& c : cases) {
        Outcome r = Run("state\n" + c.line + "\nstate\n");
        EXPECT_EQ(r.rc, 2) << c.line;
        EXPECT_EQ(r.err, std::string("zemo: -:2: ") + c.why + "\n") << c.line;
    }
}

TEST_F(BatchTest, OutOfStepWithDialogsTheAliasesLeaveOpen) {
    struct Case {
        const char* script;
        const char* err;
    } cases[] = {
        {"command 820\n", "zemo: -: the script ended while the font dialog was waiting\n"},
        {"command 820\nyes\n", "zemo: -:2: 'yes' does not answer the font dialog\n"},
        {"command 276\n", "zemo: -: the script ended while dialog 278 was waiting\n"},
        // no configuration has been saved or loaded: Save Configuration asks for a name
        {"save\n", "zemo: -: the script ended while a file dialog was waiting\n"},
        {"command 451\nstate\n", "zemo: -:2: 'state' follows Exit (line 1)\n"},
    };
    for (const Case& c : cases) {
        Outcome r = Run(c.script);
        EXPECT_EQ(r.rc, 3) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

// A dialog word whose arguments are wrong is a line that cannot be parsed, whichever dialog or
// box is waiting for it.
TEST_F(BatchTest, DialogAnswersThatCannotBeParsed) {
    struct Case {
        const char* script;
        const char* err;
    } cases[] = {
        {"command 226\nselect 269 two\n",
         "zemo: -:2: select takes a control number and an entry number\n"},
        {"command 226\ndblclick 269\n",
         "zemo: -:2: dblclick takes a control number and an entry number\n"},
        {"command 276\ntype 279\n", "zemo: -:2: type takes a control number and a text\n"},
        {"command 276\npress Set\n", "zemo: -:2: press takes one control number\n"},
        {"command 431\nok now\n", "zemo: -:2: ok takes no arguments\n"},
        {"command 300\npick\n", "zemo: -:2: pick takes one entry\n"},
        {"command 820\ncancel all\n", "zemo: -:2: cancel takes no arguments\n"},
        {"command 206\nfile a b\n", "zemo: -:2: file takes one path\n"},
        {"command 276\ntype 279 \u2460\n",
         "zemo: -:2: the character '\u2460' is not in the window character set\n"},
        // a word that is no command at all, while a dialog waits
        {"command 276\nfrobnicate 3\n", "zemo: -:2: unknown command 'frobnicate'\n"},
        {"command 300\nPick #1\nbogus\n", "zemo: -:3: unknown command 'bogus'\n"},
        // a number beyond 16 bits is refused, never wrapped (4294967530 is 234 modulo 2^32)
        {"command 300\npress 4294967530\n", "zemo: -:2: press takes one control number\n"},
        {"command 226\nselect 269 4294967297\n",
         "zemo: -:2: select takes a control number and an entry number\n"},
        {"command 4294967596\n", "zemo: -:1: command takes one number\n"},
        // a control or an entry that the open dialog does not have
        {"command 276\npress 999\n", "zemo: -:2: dialog 278 has no control 999\n"},
        {"command 276\ntype 271 5\n", "zemo: -:2: dialog 278 has no control 271\n"},
        {"command 226\nselect 269 4\n",
         "zemo: -:2: entry 4 of list 269 does not exist (dialog 268 is open)\n"},
        {"command 226\ndblclick 269 0\n",
         "zemo: -:2: entry 0 of list 269 does not exist (dialog 268 is open)\n"},
        // a text the window character set cannot hold is refused, never saved with "?"
        {"state\ncustomer 2 \"\xCE\xA9mega Ltd\"\n",
         "zemo: -:2: the character '\xCE\xA9' is not in the window character set\n"},
        {"save-as \"quote \xE2\x82\xAC\xE2\x88\x9A\"\n",
         "zemo: -:1: the character '\xE2\x88\x9A' is not in the window character set\n"},
    };
    for (const Case& c : cases) {
        Outcome r = Run(c.script);
        EXPECT_EQ(r.rc, 2) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

// A text longer than its field keeps is cut to the field, as the desktop's field stops, and one
// line on standard error names the field and its limit; the run goes on.
TEST_F(BatchTest, TextsLongerThanTheirFieldAreCutAndSaid) {
    struct Case {
        std::string script;
        std::string err;
        std::string kept;  // what "state" or the saved text shows
    } cases[] = {
        {"customer 2 \"" + std::string(34, 'N') + "\"\nsave-as " + work_ + "q\n",
         "zemo: -:1: Customer name (control 699) keeps 30 characters: the text is cut to \"" +
             std::string(30, 'N') + "\"\n",
         std::string(30, 'N')},
        {"command 276\ntype 279 0000012\nok\nstate\n",
         "zemo: -:2: Number of systems (control 279) keeps 6 characters: the text is cut to "
         "\"000001\"\n",
         "NumSystems=1 "},
        {"pricing 1 10.250 5\nstate\n",
         "zemo: -:1: Hardware discount (control 271) keeps 5 characters: the text is cut to "
         "\"10.25\"\n",
         "PriceType=1"},
    };
    for (const Case& c : cases) {
        Outcome r = Run(c.script);
        EXPECT_EQ(r.rc, 0) << c.script << r.err;
        EXPECT_EQ(r.err, c.err) << c.script;
        if (c.script.find("save-as") != std::string::npos) {
            const std::optional<Bytes> saved = ReadWholeFile(work_ + "q.CFF");
            ASSERT_TRUE(saved);
            const std::string bytes(saved->begin(), saved->end());
            EXPECT_NE(bytes.find(c.kept + std::string(1, '\0')), std::string::npos);
            EXPECT_EQ(bytes.find(c.kept + "N"), std::string::npos);
        } else {
            EXPECT_NE(r.out.find(c.kept), std::string::npos) << r.out;
        }
    }
}

// Standard error never echoes more than 200 bytes of a script line (a line of a megabyte).
TEST_F(BatchTest, EchoedLinesAreShortAndReadable) {
    const std::string huge(1 << 20, 'x');
    struct Case {
        std::string script;
        std::string err;
    } cases[] = {
        {huge + "\n", "zemo: -:1: unknown command '" + std::string(200, 'x') + "...'\n"},
        {"command 276\n" + huge + "\n",
         "zemo: -:2: unknown command '" + std::string(200, 'x') + "...'\n"},
        {"ok " + huge + "\n", "zemo: -:1: 'ok " + std::string(197, 'x') +
                                  "...' answers a dialog, but no dialog is open\n"},
    };
    for (const Case& c : cases) {
        Outcome r = Run(c.script);
        EXPECT_NE(r.rc, 0);
        EXPECT_EQ(r.err, c.err) << c.script.substr(0, 40);
    }
}

TEST_F(BatchTest, AnswersLeftOverByAnAliasAnswerNothingLater) {
    // Once the configuration has a name, Save Configuration only warns: its FILE is not used,
    // and the next file dialog waits for the script.
    const std::string& w = work_;
    Outcome r = Run("command 300\npick D320SX\nenter\ntake HD120\nno\nsave-as " + w + "a\nsave " +
                    w + "b\ncommand 209\nfile " + w + "c\nsave-text\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(w + "a.CFF"));
    EXPECT_FALSE(std::filesystem::exists(w + "b.CFF"));
    EXPECT_TRUE(std::filesystem::exists(w + "c.CFF"));
    // Save Text proposes the configuration's name after its warning, and refuses it
    const std::string tail = "box: Warning: You are about to overwrite file: / " + w +
                             "c.CFF\nmessage: This file type cannot be used for text\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

TEST_F(BatchTest, AFilesPathJoinsThePrinterList) {
    Outcome r = Run("printer \"Room 2.TXT\"\ncommand 226\nselect 269 3\nok\ncommand 451\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "dialog 268: Printer Selection\ndialog 268: Printer Selection\n");
}

TEST_F(BatchTest, TextsOfTheWindowCharacterSetPassFromUtf8) {
    Outcome r = Run("customer 2 \"M\u00fcller & Fr\u00e8res\"\ncopy\n");
    EXPECT_EQ(r.rc, 0) << r.err;
}

TEST_F(BatchTest, CopyShowsItsMessageBeforeTheClipboardLines) {
    Outcome r = Run("command 300\npick D320SX\nenter\ntake HD120\nno\ncopy\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    const size_t message = r.out.find("message: Configuration copied to the clipboard\n");
    ASSERT_NE(message, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("clipboard:"), message + 47) << r.out;
}

TEST_F(BatchTest, CopyOfAnEmptyConfigurationShowsNothing) {
    Outcome r = Run("copy\nreport\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out.find("clipboard:"), std::string::npos);
    EXPECT_EQ(r.out.substr(0, 2), "\r\n");  // the report of an empty configuration
}

}  // namespace
}  // namespace zemo
