#include "cli/run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "commands/session.h"
#include "engine/buttons.h"
#include "engine/enginewindows.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/script.h"

namespace zemo {

namespace {

// Commands of the scripted runs that later parts of the program provide.
const std::set<std::string> kNotYet = {
    "get",  "save",    "save-as", "save-text", "save-text-as", "append-text", "append-text-to",
    "copy", "pricing", "systems", "customer",  "printer",      "print",       "report"};

// Main window commands that name an engine command.
const std::map<std::string, int> kEngineWords = {
    {"undo", 222}, {"clear", 221}, {"delete-mark", 225}, {"prices-in-selections", 810}};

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
        const size_t args = line.words.size() - 1;
        if (kw == "state")
            return args == 0 ? State() : Usage(line, "state takes no arguments");
        if (kw == "slots" || kw == "bays") {
            if (args != 0)
                return Usage(line, kw + " takes no arguments");
            return Resources(kw == "slots" ? kResSlot : kResBay, kw == "slots" ? "slot" : "bay");
        }
        if (auto it = kEngineWords.find(kw); it != kEngineWords.end()) {
            if (args != 0)
                return Usage(line, kw + " takes no arguments");
            session_.EngineCommand(it->second);
            return 0;
        }
        if (kw == "command" || kw == "button" || kw == "mark") {
            int n = 0;
            if (args != 1 || !ParseNumber(line.words[1], n))
                return Usage(line, kw + " takes one number");
            if (kw == "mark") {
                session_.ClickLine(n);
                return 0;
            }
            if (kw == "button") {
                if (n < 1 || n > static_cast<int>(kUsBut.size()))
                    return Usage(line, "there is no button " + line.words[1]);
                n = kUsBut[static_cast<size_t>(n - 1)];
            }
            if (!session_.EngineCommand(n))
                return Usage(line, "'" + line.text + "' is not available yet");
            return 0;
        }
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

    // One line per slot (bay) in record order: what its window shows as the occupant.
    int Resources(uint16_t kind, const char* name) {
        int k = 0;
        for (const std::string& text :
             ResourceOccupantTexts(session_.cfg(), session_.texts(), kind))
            ui_.events().Line(std::string(name) + " " + std::to_string(++k) + ": ", text);
        return 0;
    }

    static bool ParseNumber(const std::string& word, int& value) {
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end != 0 || v < INT16_MIN || v > INT16_MAX)
            return false;
        value = static_cast<int>(v);
        return true;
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
    session.messages().MessageShown = [&](std::string_view shown) {
        events.Line("message: ", shown);
    };
    // The main window appears: a message that start-up left waiting is shown.
    session.messages().DispDynam();
    Runner runner(session, ui, *script, out, err);
    return runner.Run();
}

}  // namespace zemo
