#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/script.h"

namespace zemo {
namespace {

Script Parse(const std::string& text) {
    ScriptError e;
    auto s = Script::Parse(text, e);
    EXPECT_TRUE(s) << e.line << ": " << e.why;
    return s ? *s : Script{};
}

TEST(Script, WordsQuotesCommentsAndCase) {
    Script s = Parse("# a comment\n\n  STATE\ncustomer 1 \"Smith & Sons  Ltd\"\n   # more\nok\r\n");
    const ScriptLine* a = s.Take();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->number, 3);
    EXPECT_EQ(a->words, (std::vector<std::string>{"state"}));
    const ScriptLine* b = s.Take();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->words, (std::vector<std::string>{"customer", "1", "Smith & Sons  Ltd"}));
    const ScriptLine* c = s.Take();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->words, (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(s.AtEnd());
}

// A command's line stays as it was while its dialogs take their answers, however many; a line
// without its final LF is still a line.
TEST(Script, ACommandStaysValidWhileItsAnswersAreTaken) {
    std::string text = "command 300\n";
    for (int i = 0; i < 5000; ++i) text += "pick P" + std::to_string(i) + "\n# note\n";
    text += "STATE";
    Script s = Parse(text);
    const ScriptLine* command = s.TakeCommand();
    ASSERT_TRUE(command);
    for (int i = 0; i < 5000; ++i) {
        const ScriptLine* answer = s.Take();
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->words[1], "P" + std::to_string(i));
        ASSERT_EQ(answer->number, 2 + 2 * i);
    }
    EXPECT_EQ(command->text, "command 300");
    EXPECT_EQ(command->number, 1);
    ASSERT_TRUE(s.Peek());
    EXPECT_EQ(s.Peek()->words, (std::vector<std::string>{"state"}));
    const ScriptLine* last = s.TakeCommand();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->number, 10002);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(s.TakeCommand(), nullptr);
}

TEST(Script, UnterminatedQuoteIsAnError) {
    ScriptError e;
    EXPECT_FALSE(Script::Parse("state\npick \"Desk\n", e));
    EXPECT_EQ(e.line, 2);
}

// A dialog with a list (10), an edit field (11) and OK/Cancel that records what it saw.
class RecordingProc : public DialogProc {
  public:
    void OnInit(DialogHost& dlg) override {
        dlg.SetTitle("Test \xFC");
        for (const char* t : {"one", "two", "three"}) dlg.ListAdd(10, t);
    }
    void OnCommand(DialogHost& dlg, int id, Notify code) override {
        if (id == 10 && code == Notify::SelChange)
            picked = dlg.ListSelection(10);
        if (id == 11)
            typed = dlg.GetText(11);
        if (id == kIdOkCommand)
            dlg.End(1);
        if (id == kIdCancelCommand)
            dlg.End(0);
    }
    int picked = -1;
    std::string typed;
};

struct ScriptedRun {
    explicit ScriptedRun(const std::string& text)
        : script(Parse(text)), events(out), ui(events, &script) {}
    Script script;
    std::ostringstream out;
    EventLog events;
    HeadlessUi ui;
};

TEST(HeadlessDialog, StartsFromTheTemplateAndNotesControlsItLacks) {
    HeadlessDialog dlg(706);
    EXPECT_EQ(dlg.Title(), "Customer Information");
    EXPECT_EQ(dlg.GetText(33), "Customer Address:");
    EXPECT_EQ(dlg.GetText(237), "Clear");
    EXPECT_EQ(dlg.GetText(698), "");
    dlg.SetText(698, "id");
    EXPECT_TRUE(dlg.StrayControls().empty());
    dlg.SetText(999, "x");  // still kept, and noted
    EXPECT_EQ(dlg.GetText(999), "x");
    dlg.Enable(40, false);
    EXPECT_EQ(dlg.StrayControls(), (std::vector<int>{40, 999}));

    HeadlessDialog unknown(1234);  // no template: nothing to check against
    unknown.SetText(5, "x");
    EXPECT_EQ(unknown.Title(), "");
    EXPECT_TRUE(unknown.StrayControls().empty());
}

TEST(HeadlessUi, DialogAnsweredFromTheScript) {
    ScriptedRun r("select 10 2\ntype 11 \"5 %\"\nok\nstate\n");
    RecordingProc proc;
    // A dialog without a template: its controls are whatever the procedure makes.
    EXPECT_EQ(r.ui.RunDialog(1234, proc), 1);
    EXPECT_EQ(proc.picked, 1);
    EXPECT_EQ(proc.typed, "5 %");
    EXPECT_EQ(r.out.str(), "dialog 1234: Test \xC3\xBC\n");
    EXPECT_FALSE(r.ui.outOfStep());
    ASSERT_TRUE(r.script.Peek());  // the main window command is left for the main loop
    EXPECT_EQ(r.script.Peek()->words[0], "state");
}

TEST(HeadlessUi, OutOfStepEndsTheDialogAsCancel) {
    struct Case {
        const char* script;
        int line;
    } cases[] = {
        {"", 0},               // the script ends while the dialog waits
        {"state\n", 1},        // a main window command while the dialog is open
        {"select 10 7\n", 1},  // no such entry
        {"yes\n", 1},          // this dialog has no Yes
    };
    for (const Case& c : cases) {
        ScriptedRun r(c.script);
        RecordingProc proc;
        EXPECT_EQ(r.ui.RunDialog(270, proc), kIdCancelCommand) << c.script;
        ASSERT_TRUE(r.ui.outOfStep()) << c.script;
        EXPECT_EQ(r.ui.outOfStep()->line, c.line) << c.script;
    }
}

// A parts list (259) whose entries stand for records named in the window character set.
class NamedListProc : public DialogProc {
  public:
    void OnInit(DialogHost& dlg) override {
        for (const char* t : {"Drive", "M\xFCller"}) dlg.ListAdd(257, t);
    }
    void OnCommand(DialogHost& dlg, int id, Notify) override {
        if (id == 406 || id == 234)
            dlg.End(1);
    }
    std::vector<ListedEntry> ListedEntries(int listId) const override {
        if (listId != 257)
            return {};
        return {{"DRV    ", "Drive                         "},
                {"MUE    ", "M\xFCller                        "}};
    }
};

TEST(HeadlessUi, PickSelectorIsMatchedInTheWindowCharacterSet) {
    // The script is UTF-8; the entries' texts are window characters.
    ScriptedRun r("pick \"M\xC3\xBCller\"\nenter\n");
    NamedListProc proc;
    EXPECT_EQ(r.ui.RunDialog(259, proc), 1);
    EXPECT_FALSE(r.ui.outOfStep()) << r.ui.outOfStep()->why;
}

// A script's selector among a list's entries: by place, then part number, then description.
TEST(HeadlessUi, FindListEntryBySelector) {
    HeadlessDialog dlg(259);
    for (const char* t : {"one", "two", "three"}) dlg.ListAdd(257, t);
    const std::vector<ListedEntry> records = {
        {"A      ", "Alpha                         "},
        {"B      ", "A                             "},
        {"A      ", "Again                         "},
    };
    struct Case {
        const char* selector;
        bool withRecords;
        int expected;
    };
    for (const Case& c : {
             Case{"#3", false, 2},  // places count the list's entries
             Case{"#4", false, -1}, Case{"#0", true, -1},
             Case{"#1x", true, -1},  // not a place, and no name either
             Case{"#99999999999999999999", true, -1},
             Case{"A", true, 0},                            // a part number before a description
             Case{"Again", true, 2}, Case{"A ", true, -1},  // the selector's own blanks count
             Case{"Alpha", false, -1},  // names need the records behind the entries
         })
        EXPECT_EQ(FindListEntry(dlg, 257, c.withRecords ? records : std::vector<ListedEntry>{},
                                c.selector),
                  c.expected)
            << c.selector;
}

TEST(HeadlessUi, MessageBoxEventAndAnswers) {
    ScriptedRun r("ok\ncancel\n");
    EXPECT_EQ(r.ui.MessageBox("Caption", "line one\nline two", BoxButtons::Ok, BoxIcon::Stop),
              kIdOk);
    EXPECT_EQ(r.ui.MessageBox("", "Sure?", BoxButtons::OkCancel, BoxIcon::Question), kIdCancel);
    r.ui.AnswerNextBox(kIdOk);
    EXPECT_EQ(r.ui.MessageBox("W", "Overwrite?", BoxButtons::OkCancel, BoxIcon::Exclamation),
              kIdOk);
    EXPECT_EQ(r.out.str(),
              "box: Caption: line one / line two\nbox: Error: Sure?\nbox: W: Overwrite?\n");
    EXPECT_FALSE(r.ui.outOfStep());
}

}  // namespace
}  // namespace zemo

namespace zemo {
namespace {

TEST(HeadlessUi, FileDialogAndClipboard) {
    Script s = Parse("file /tmp/quote\ncancel\nfile /tmp/q.txt\nstate\n");
    std::ostringstream out;
    EventLog events(out);
    HeadlessUi ui(events, &s);
    FileDialogParams cff{"Save Config", "Config. Files (*.CFF)", "*.CFF", "cff", ""};
    EXPECT_EQ(ui.FileDialog(cff), "/tmp/quote.cff");  // the default extension is added
    EXPECT_EQ(ui.FileDialog(cff), std::nullopt);      // cancel
    EXPECT_EQ(ui.FileDialog(cff), "/tmp/q.txt");      // a name with an extension keeps it
    ui.AnswerNextFileDialog("/x/alias.cff");
    EXPECT_EQ(ui.FileDialog(cff), "/x/alias.cff");
    EXPECT_EQ(ui.FileDialog(cff), std::nullopt);  // "state" does not answer it
    EXPECT_TRUE(ui.outOfStep());
    ui.SetClipboardText("first   \r\nsecond\r\n");
    EXPECT_EQ(out.str(), "");  // printed once the command's own events are out
    ui.FlushClipboard();
    EXPECT_EQ(out.str(), "clipboard: first\nclipboard: second\n");
}

}  // namespace
}  // namespace zemo
