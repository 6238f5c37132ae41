#include "cli/run.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "commands/session.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/script.h"

namespace zemo {

namespace {

// Commands of the scripted runs that later parts of the program provide.
const std::set<std::string> kNotYet = {
    "command",        "button",    "get",          "save",
    "save-as",        "save-text", "save-text-as", "append-text",
    "append-text-to", "copy",      "undo",         "clear",
    "delete-mark",    "mark",      "pricing",      "prices-in-selections",
    "systems",        "customer",  "printer",      "print",
    "report",         "slots",     "bays"};

// Words that answer a dialog or a box; at the main window they are out of step.
const std::set<std::string> kDialogWords = {"pick",  "enter", "cancel", "yes",
                                            "no",    "take",  "ok",     "file",
                                            "press", "type",  "select", "dblclick"};

class Runner {
  public:
    Runner(Session& session, HeadlessUi& ui, Script& script, std::ostream& out, std::ostream& err)
        : session_(session), ui_(ui), script_(script), out_(out), err_(err) {}

    int Run() {
        while (const ScriptLine* line = script_.Take()) {
            int rc = Execute(*line);
            if (rc != 0)
                return rc;
            if (ui_.outOfStep())
                return OutOfStepExit();
        }
        return 0;
    }

  private:
    int Execute(const ScriptLine& line) {
        const std::string& kw = line.words[0];
        if (kw == "state")
            return line.words.size() == 1 ? State() : Usage(line, "state takes no arguments");
        if (kNotYet.count(kw))
            return Usage(line, "'" + kw + "' is not available yet");
        if (kDialogWords.count(kw)) {
            err_ << "zemo: " << script_.name << ":" << line.number << ": '" << line.text
                 << "' answers a dialog, but no dialog is open\n";
            return 3;
        }
        return Usage(line, "unknown command '" + kw + "'");
    }

    int State() {
        WorkAreas& a = session_.areas();
        std::string sys(a.SysPartNum());
        for (char& c : sys)
            if (c == 0)
                c = ' ';
        char total[64];
        std::snprintf(total, sizeof total, "%.2f", static_cast<double>(session_.TotPrice()));
        std::ostringstream line;
        line << "state: curline=" << a.curline << " LastGroup=" << a.LastGroup()
             << " FreeSlots=" << a.FreeSlots() << " LastRes=" << a.LastRes()
             << " LabelCount=" << a.LabelCount() << " NumSystems=" << a.NumSystems()
             << " SysPartNum=[" << sys << "] PriceType=" << session_.PriceType()
             << " TotPrice=" << total;
        ui_.events().Line("", line.str());
        return 0;
    }

    int Usage(const ScriptLine& line, const std::string& why) {
        err_ << "zemo: " << script_.name << ":" << line.number << ": " << why << "\n";
        return 2;
    }

    int OutOfStepExit() {
        const OutOfStep& o = *ui_.outOfStep();
        err_ << "zemo: " << script_.name;
        if (o.line > 0)
            err_ << ":" << o.line;
        err_ << ": " << o.why << "\n";
        return 3;
    }

    Session& session_;
    HeadlessUi& ui_;
    Script& script_;
    std::ostream& out_;
    std::ostream& err_;
};

bool ReadScript(const RunOptions& options, std::istream& in, std::string& text) {
    std::ostringstream buf;
    if (options.scriptPath == "-") {
        buf << in.rdbuf();
    } else {
        std::ifstream f(options.scriptPath, std::ios::binary);
        if (!f)
            return false;
        buf << f.rdbuf();
    }
    text = buf.str();
    return true;
}

}  // namespace

int RunScript(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadScript(options, in, text)) {
        err << "zemo: cannot read script '" << options.scriptPath << "'\n";
        return 2;
    }
    ScriptError parseError;
    std::optional<Script> script = Script::Parse(text, parseError);
    if (!script) {
        err << "zemo: " << options.scriptPath << ":" << parseError.line << ": " << parseError.why
            << "\n";
        return 2;
    }
    script->name = options.scriptPath;

    EventLog events(out);
    HeadlessUi ui(events, &*script);
    ProcessEnvironment env;
    Session session(ui, env);
    SessionOptions so{options.dataDirectory, options.settingsDirectory, options.altOutput};
    if (session.Start(so) != 0) {
        ui.SetBoxesWait(false);
        session.ShowStartupFailure();
        return 1;
    }
    Runner runner(session, ui, *script, out, err);
    return runner.Run();
}

}  // namespace zemo
