/*
 * Runs a script against the program with headless windows in place of a screen. RunScript reads
 * and parses the script, connects the event log, user interface, window system and help to a
 * Program, starts it and hands over to Runner. Runner turns one script line at a time into a
 * window command, and queues the answers for the dialog or box beforehand, because the command
 * does not return until that dialog is done. What the program shows goes to the event log,
 * complaints go to err. Handlers return 0 to go on or an exit status; a script out of step is
 * recorded in the UI and looked up after the command and again after the paint.
 */
#include "cli/run.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "cli/menuview.h"
#include "cli/printers.h"
#include "commands/dispatcher.h"
#include "commands/session.h"
#include "common/atomicfile.h"
#include "common/charset.h"
#include "common/editdistance.h"
#include "common/trim.h"
#include "engine/buttons.h"
#include "engine/enginewindows.h"
#include "engine/linetrace.h"
#include "engine/refusal.h"
#include "help/helplibrary.h"
#include "output/cff.h"
#include "platform/filedevices.h"
#include "platform/headless/headless_help.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "platform/headless/script.h"
#include "pricing/discountdlg.h"
#include "pricing/pricecheck.h"
#include "pricing/startupwhy.h"
#include "resources/menu.h"
#include "windows/program.h"

namespace zemo {

namespace {

// Main window commands without arguments that name a command number.
const std::map<std::string, int> kPlainCommands = {
    {"undo", cmd::Undo},
    {"clear", cmd::Clear},
    {"delete-mark", cmd::DeleteMark},
    {"prices-in-selections", cmd::PriceInSelection},
    {"copy", cmd::Copy},
};

// The file commands: their command, whether FILE must be given, and whether the overwrite
// warning is answered OK.
struct FileCommand {
    int command;
    bool fileRequired;
    bool confirmsOverwrite;
};
// The entries for save and save-text make File queue an OK before the command runs. The forms that
// require a name queue the file name alone, so a box they raise is not answered from here.
const std::map<std::string, FileCommand> kFileCommands = {
    {"get", {cmd::GetConfig, true, false}},
    {"save", {cmd::SaveConfig, false, true}},
    {"save-as", {cmd::SaveConfigAs, true, false}},
    {"save-text", {cmd::SaveText, false, true}},
    {"save-text-as", {cmd::SaveTextAs, true, false}},
    {"append-text", {cmd::AppendText, false, false}},
    {"append-text-to", {cmd::AppendTextTo, true, false}},
};

// The other main window words.
const std::set<std::string> kOtherCommands = {
    "state",   "slots",   "bays",     "report",     "command",    "button", "mark",
    "pricing", "systems", "customer", "printer",    "print",      "title",  "buttons",
    "menu",    "info",    "trace",    "export-csv", "export-json"};

// The lines that look at the main window; they may stand anywhere.
const std::set<std::string> kViews = {"title", "buttons", "menu", "info"};

// A word has to be in one of these three tables and also have its branch in Runner::Execute. With
// the table entry alone, the line would fall through to the "unknown command" error there.
bool IsCommandWord(const std::string& kw) {
    return kPlainCommands.count(kw) || kFileCommands.count(kw) || kOtherCommands.count(kw);
}

// Every main window word, for the "did you mean" of a misspelt one.
std::vector<std::string> CommandWords() {
    // The three tables share no word, so the joined list has no duplicates. Its order is that of
    // the tables, not alphabetical overall.
    std::vector<std::string> words(kOtherCommands.begin(), kOtherCommands.end());
    for (const auto& [word, command] : kPlainCommands) words.push_back(word);
    for (const auto& [word, command] : kFileCommands) words.push_back(word);
    return words;
}

// The messages that tell of a refusal or a failure: a strict run stops at them.
const std::set<int> kFailureMessages = {2,  3,  8,  9,  11, 12, 13, 20, 27,
                                        28, 31, 32, 33, 35, 36, 37, 38, 39};

// The numbers `command N` may send: the menu items and the buttons; the pricing options are
// checked against the profile.
const std::set<int> kMenuCommands = {cmd::ExtendedHelp,
                                     cmd::SaveText,
                                     cmd::SaveTextAs,
                                     cmd::GetConfig,
                                     cmd::SaveConfig,
                                     cmd::SaveConfigAs,
                                     cmd::Clear,
                                     cmd::Undo,
                                     cmd::Copy,
                                     cmd::Print,
                                     cmd::DeleteMark,
                                     cmd::SelectPrinter,
                                     cmd::NumSystems,
                                     cmd::SaveSettings,
                                     300,
                                     301,
                                     302,
                                     303,
                                     311,
                                     314,
                                     cmd::Bays,
                                     cmd::Slots,
                                     cmd::AppendTextTo,
                                     cmd::AppendText,
                                     cmd::About,
                                     cmd::Exit,
                                     cmd::CustomerInfo,
                                     cmd::HelpIndex,
                                     cmd::KeysHelp,
                                     cmd::HelpForHelp,
                                     cmd::PriceInSelection,
                                     cmd::PriceListFont,
                                     cmd::SlotBayFont,
                                     kExplainRefusalCommand,
                                     kTracePriceCommand,
                                     kExportCommand,
                                     kNewFromPartListCommand,
                                     kWhichSystemsFitCommand};

// Words that answer a dialog or a box; at the main window they are out of step.
const std::set<std::string> kDialogWords = {"pick",   "enter",    "cancel", "yes",   "no",
                                            "take",   "ok",       "file",   "press", "type",
                                            "select", "dblclick", "list",   "text"};

// Executes the script's main window lines. It holds references and owns none of the objects, so
// program, UI, window system, script and error stream must outlive it. A handler returns 0 when
// the line was carried out, even if the program refused the command; a nonzero value is the exit
// status that ends the run.
class Runner {
  public:
    Runner(Program& program, HeadlessUi& ui, HeadlessWindowSystem& windows, Script& script,
           std::ostream& err)
        : program_(program),
          session_(program.session()),
          ui_(ui),
          windows_(windows),
          script_(script),
          err_(err) {}

    // What is printed once a script line's command has been painted.
    std::function<void()> AfterStep;

    // Returns the exit status of the whole run. The order of the checks after a command decides
    // which status wins when several things went wrong: lost output first, then the line's own
    // error, then a script out of step, and last the end of the program.
    int Run() {
        // Lends View to the UI, so that lines such as title or info can also be handled while a
        // dialog is open and Run itself is still waiting inside Execute.
        ui_.SetInspector([this](const ScriptLine& line) { return View(line); });
        // The first paint comes before the first command, so a script that begins with info sees
        // what start-up left in the window.
        Paint();
        while (const ScriptLine* line = script_.TakeCommand()) {
            // Must precede Execute, so that what the UI reports during the command carries this
            // line's number.
            ui_.SetCurrentLine(line->number);
            int rc = Execute(*line);
            // Answers queued for a dialog that never opened are dropped here. Without this, the
            // number queued by a systems line whose dialog did not appear could answer a dialog
            // opened by a later line.
            ui_.ClearPendingAnswers();
            // Checked before rc, so a run that can no longer print reports status 4 and not a
            // script error that happened on the same line.
            if (!ui_.events().stream())
                return OutputFailed(err_, line->number);
            if (rc != 0)
                return rc;
            // A dialog or box that met the wrong script line cannot return a status through the
            // program's own code. It leaves a record in the UI, which is picked up here.
            if (ui_.outOfStep())
                return OutOfStepExit();
            // Painting can itself show a message, and in a strict run a message may stop the run.
            // That is why outOfStep is asked a second time below.
            Paint();
            if (ui_.outOfStep())
                return OutOfStepExit();  // a strict run stopped by what the paint showed
            if (AfterStep)
                AfterStep();
            // Comes after the paint and AfterStep, so what it writes follows the events and
            // explanations of the same line.
            ui_.FlushClipboard();
            // Exit does not break off the command that caused it: the quit is only posted, and the
            // loop ends here once that line's output is complete.
            if (windows_.QuitPosted())
                return AfterExit(*line);
        }
        return 0;
    }

  private:
    // What a window system does once a command has returned: the invalidated windows are
    // painted.
    void Paint() { windows_.PaintInvalid(); }

    // Carries out one main window line. It returns 0 to go on, 2 for a line that is wrong in
    // itself and 3 for a dialog answer with no dialog open. Arguments are counted before the
    // program is touched, so a malformed line changes nothing.
    int Execute(const ScriptLine& line) {
        // This check stands before all others because later code converts words to the window
        // character set and, as for the export file name, uses the result without testing it.
        if (const std::optional<std::string> ch = UnmappableCharacter(line))
            return Usage(line, CharacterError(*ch));
        const std::string& kw = line.words[0];
        const size_t args = line.words.size() - 1;
        if (kw == "state")
            return args == 0 ? State() : Usage(line, "state takes no arguments");
        if (kViews.count(kw)) {
            if (args != 0)
                return Usage(line, kw + " takes no arguments");
            // The result can be ignored: the word is a view and has no arguments, the two things
            // for which View would return false.
            View(line);
            return 0;
        }
        if (kw == "slots" || kw == "bays") {
            if (args != 0)
                return Usage(line, kw + " takes no arguments");
            return Resources(kw == "slots" ? kResSlot : kResBay, kw == "slots" ? "slot" : "bay");
        }
        if (kw == "report") {
            if (args != 0)
                return Usage(line, "report takes no arguments");
            ui_.events().Raw(session_.report().Report());
            return 0;
        }
        // Commands without a dialog need no preparation; the table's number is sent as if chosen
        // in the window.
        if (auto it = kPlainCommands.find(kw); it != kPlainCommands.end()) {
            if (args != 0)
                return Usage(line, kw + " takes no arguments");
            program_.Command(it->second);
            return 0;
        }
        if (auto it = kFileCommands.find(kw); it != kFileCommands.end())
            return File(line, it->second);
        if (kw == "command" || kw == "button" || kw == "mark")
            return Numbered(line);
        if (kw == "pricing")
            return PricingOption(line);
        if (kw == "systems") {
            if (args != 1)
                return Usage(line, "systems takes one number");
            // Both answers are queued before the command is sent. For "systems 3" the dialog
            // receives "type" with the edit field's number and 3, then "press" with the OK
            // button's number.
            ui_.AnswerNextDialog(
                kSystemsDialog,
                {Answer(line, {"type", std::to_string(systemsdlg::Edit), line.words[1]}),
                 Answer(line, {"press", std::to_string(kDlgOk)})});
            program_.Command(cmd::NumSystems);
            return 0;
        }
        if (kw == "customer")
            return Customer(line);
        if (kw == "trace")
            return Trace(line);
        if (kw == "export-csv" || kw == "export-json") {
            if (args != 1)
                return Usage(line, kw + " takes one file name");
            // The dereference relies on the character check at the top of Execute, which has
            // already turned away a name that cannot be converted.
            session_.ExportQuotation(*Utf8ToCp1252(line.words[1]),
                                     kw == "export-csv" ? ExportFormat::Csv : ExportFormat::Json);
            return 0;
        }
        if (kw == "printer")
            return Printer(line);
        if (kw == "print") {
            if (line.words.size() != 1)
                return Usage(line, "print takes no arguments");
            session_.Command(cmd::Print);
            return 0;
        }
        // Lines that answer an open dialog are consumed while the command that opened it is still
        // running. One that arrives here has therefore come too early or too late, which is status
        // 3 and not a usage error.
        if (kDialogWords.count(kw)) {
            err_ << "zemo: " << script_.name << ":" << line.number << ": '" << Echoed(line.text)
                 << "' answers a dialog, but no dialog is open\n";
            return 3;
        }
        // Dialog words join the suggestions too, since a misspelt "cancel" is as likely to end up
        // here as a misspelt command.
        std::vector<std::string> known = CommandWords();
        known.insert(known.end(), kDialogWords.begin(), kDialogWords.end());
        return Usage(line,
                     "unknown command '" + Echoed(kw) + "'" + DidYouMean(NearestWords(kw, known)));
    }

    // A line an alias gives the dialog it opens, named after the alias's own script line.
    static ScriptLine Answer(const ScriptLine& alias, std::vector<std::string> words) {
        // Number and text stay those of the alias, so a complaint about a generated "type" or
        // "press" points to the line the user wrote.
        return ScriptLine{alias.number, std::move(words), alias.text};
    }

    // Handles command, button and mark, which share the form of one word and one number. A button
    // number is first translated to its command, and then passes the same check as a number given
    // directly.
    int Numbered(const ScriptLine& line) {
        const std::string& kw = line.words[0];
        int n = 0;
        if (line.words.size() != 2 || !ParseNumber(line.words[1], n))
            return Usage(line, kw + " takes one number");
        if (kw == "mark") {
            // The number is passed on as written; whether such a line exists is not checked here.
            program_.ClickLine(n);
            return 0;
        }
        if (kw == "button") {
            // Buttons count from 1 while kUsBut counts from 0, so "button 1" takes kUsBut[0]. Zero
            // and negative numbers must be stopped here, before the cast to size_t makes them
            // huge.
            if (n < 1 || n > static_cast<int>(kUsBut.size()))
                return Usage(line, "there is no button " + line.words[1]);
            n = kUsBut[static_cast<size_t>(n - 1)];
        }
        // The number of pricing options comes from the loaded profile, so their commands cannot
        // stand in the fixed table. With 3 options, FirstPricing up to FirstPricing + 2 are
        // accepted.
        const int options = session_.pricing().TotPriceDescs();
        const bool pricing = n >= cmd::FirstPricing && n < cmd::FirstPricing + options;
        if (!pricing && !kMenuCommands.count(n))
            return Usage(line, "there is no command " + line.words[1] + "; the commands are " +
                                   CommandList(options));
        program_.Command(n);
        return 0;
    }

    // The numbers of kMenuCommands in order, with the pricing options of the profile.
    static std::string CommandList(int pricingOptions) {
        std::set<int> all = kMenuCommands;
        std::string list;
        for (int n : all) {
            if (n > cmd::FirstPricing && list.find("42") == std::string::npos) {
                list += std::to_string(cmd::FirstPricing);
                if (pricingOptions > 1)
                    list += " to " + std::to_string(cmd::FirstPricing + pricingOptions - 1);
                list += ", ";
            }
            list += std::to_string(n) + ", ";
        }
        // Cuts the ", " after the last number. The list cannot be empty, because kMenuCommands has
        // fixed entries.
        list.resize(list.size() - 2);
        return list;
    }

    // Runs a file command, with the name queued for its file dialog if the line gives one. Without
    // a name nothing is queued, and a file dialog that opens is left to the script's next lines.
    int File(const ScriptLine& line, const FileCommand& fc) {
        const size_t args = line.words.size() - 1;
        const std::string& kw = line.words[0];
        if (fc.fileRequired ? args != 1 : args > 1)
            return Usage(line, kw + (fc.fileRequired ? " takes one file name"
                                                     : " takes at most one file name"));
        if (args == 1)
            ui_.AnswerNextFileDialog(line.words[1]);
        if (fc.confirmsOverwrite)
            ui_.AnswerNextBox(kIdOk);
        // Name and overwrite answer must be in place by now, as dialogs and boxes are served
        // during this call.
        program_.Command(fc.command);
        // The message line names no file: standard error does.
        if (fc.command == cmd::GetConfig)
            if (const auto& failure = session_.files().LastOpenFailure())
                err_ << "zemo: " << script_.name << ":" << line.number << ": "
                     << Cp1252ToUtf8(failure->name) << " " << OpenFailureText(*failure) << "\n";
        // A file that could not be opened is no script error: the run goes on, and a strict stop
        // would arrive through outOfStep instead.
        return 0;
    }

    static std::string OpenFailureText(const ConfigFiles::OpenFailure& f) {
        std::string text = ReadFailureText(f.why, kCffMaxBytes);
        // The system's reason is added when there is one. A file over the size limit is refused
        // for its length, so an error number would only mislead there.
        if (f.error != 0 && f.why != ReadFailure::TooLarge)
            text += " (" + std::string(std::strerror(f.error)) + ")";
        return text;
    }

    // Takes an option counted from 0, alone or with both discounts; a single discount is refused,
    // as it would be unclear which one was meant.
    int PricingOption(const ScriptLine& line) {
        const size_t args = line.words.size() - 1;
        int k = 0;
        if ((args != 1 && args != 3) || !ParseNumber(line.words[1], k))
            return Usage(line, "pricing takes an option number, and may take HW and SW discounts");
        const int options = session_.pricing().TotPriceDescs();
        if (k < 0 || k >= options)
            return Usage(line, "there is no pricing option " + line.words[1] + "; " +
                                   (options == 1 ? std::string("the profile has option 0 only")
                                                 : "the profile has options 0 to " +
                                                       std::to_string(options - 1)));
        // For "pricing 2 10 5" the answers are 10 typed into the hardware field, 5 into the
        // software field, then ok. For "pricing 2" there is just the ok, which leaves the dialog's
        // fields as they opened.
        std::vector<ScriptLine> answers;
        if (args == 3) {
            answers.push_back(
                Answer(line, {"type", std::to_string(discountdlg::Hardware), line.words[2]}));
            answers.push_back(
                Answer(line, {"type", std::to_string(discountdlg::Software), line.words[3]}));
        }
        // Has to be the last answer, since it closes the dialog and later ones would find no field
        // to fill.
        answers.push_back(Answer(line, {"ok"}));
        ui_.AnswerNextDialog(kDiscountDialog, std::move(answers));
        program_.Command(cmd::FirstPricing + k);
        return 0;
    }

    // Fills one field of the customer dialog and presses Enter; the other fields are not touched.
    // A text with blanks must reach this point as one word, because exactly three words are
    // accepted.
    int Customer(const ScriptLine& line) {
        int field = 0;
        if (line.words.size() != 3 || !ParseNumber(line.words[1], field))
            return Usage(line, "customer takes a field number and a text");
        if (field < 1 || field > kCustomerFields)
            return Usage(line, "there is no customer field " + line.words[1]);
        // Fields count from 1, and their edit controls are numbered in sequence from FirstEdit:
        // field 3 is control FirstEdit + 2.
        ui_.AnswerNextDialog(
            kCustomerDialog,
            {Answer(line,
                    {"type", std::to_string(customerdlg::FirstEdit + field - 1), line.words[2]}),
             Answer(line, {"press", std::to_string(customerdlg::Enter)})});
        program_.Command(cmd::CustomerInfo);
        return 0;
    }

    // The printer NAME is chosen in the printer dialog: one of the list (the machine's queues,
    // then the file devices by their names), or a path ending in ".pdf" or ".txt" as the file
    // device printing to that file. Any other name is a script error that names the printers.
    int Printer(const ScriptLine& line) {
        if (line.words.size() != 2)
            return Usage(line, "printer takes one printer name");
        const std::optional<std::string> name = Utf8ToCp1252(line.words[1]);
        if (!name)
            return Usage(line, "the printer name has a character the window character set lacks");
        std::vector<PrinterEntry> printers = ui_.Printers();
        // After the loop k is the position of the exact name, or the size of the list when the
        // name is absent. The comparison is in the window character set, in which the printer
        // names are held.
        size_t k = 0;
        while (k < printers.size() && printers[k].name != *name) ++k;
        if (k == printers.size()) {
            const FileDevice* file = FileDeviceOfPath(*name);
            if (!file) {
                std::string known;
                for (const PrinterEntry& p : printers)
                    if (!FileDeviceOfPath(p.name))  // not the files chosen so far
                        known += (known.empty() ? "" : ", ") + ("'" + Cp1252ToUtf8(p.name) + "'");
                return Usage(line, "there is no printer '" + line.words[1] +
                                       "'; the printers are " + known +
                                       ", or a file ending in .pdf or .txt");
            }
            // Adding the file device relies on it landing at the end of the UI's list. With 4
            // printers known, k is 4, and the selection below sends 5, the new entry's place
            // counted from 1.
            ui_.AddPrinter({*name, std::string(file->value)});
        }
        ui_.AnswerNextDialog(
            kPrinterDialog,
            {Answer(line, {"select", std::to_string(printerdlg::List), std::to_string(k + 1)}),
             Answer(line, {"press", std::to_string(kDlgOk)})});
        // The dialog reads the UI's printers when it opens, so a new file device must have been
        // added before this.
        program_.Command(cmd::SelectPrinter);
        return 0;
    }

    // title, buttons, menu, info: what the main window shows, printed; false for any other
    // line.
    bool View(const ScriptLine& line) {
        // False tells the UI, which calls this during dialogs, that the line is not a view and
        // must be treated as an answer. A view word with arguments is also declined.
        const std::string& kw = line.words[0];
        if (!kViews.count(kw) || line.words.size() != 1)
            return false;
        EventLog& events = ui_.events();
        if (kw == "title") {
            events.Line("title: ", program_.Title());
            const HeadlessWindow* list = windows_.Get(WindowKind::PriceList);
            events.Line("title prices: ", list ? list->Caption() : std::string());
        } else if (kw == "buttons") {
            // Numbers the buttons from 1, the same numbers that "button N" accepts. Disabled ones
            // are listed too, so the numbering does not shift with the program's state.
            for (size_t k = 0; k < kUsBut.size(); ++k) {
                const int command = kUsBut[k];
                events.Line("button " + std::to_string(k + 1) + ": ",
                            std::string(TrimPadding(GetButton(session_.texts(), command))) +
                                (session_.buttons().IsEnabled(command) ? "" : " (disabled)"));
            }
        } else if (kw == "info") {
            // What the area's last paint drew: the message on display, or the six fields.
            if (const std::optional<std::string>& message = session_.info().MessageOnDisplay())
                events.Line("info: ", *message);
            else
                for (const InfoItem& item : session_.info().Info())
                    events.Line("info: ", item.Text);
        } else {
            // The menu text depends on the profile: MenuBarLines gets the number of pricing
            // options and a function that supplies the heading of option k.
            const int options = session_.pricing().TotPriceDescs();
            const auto heading = [this](int k) {
                return std::string(session_.pricing().Desc(k).HeadingText());
            };
            for (const std::string& text :
                 MenuBarLines(session_.texts(), options, heading, ui_.menu()))
                events.Line("", text);
        }
        return true;
    }

    int State() {
        WorkAreas& a = session_.areas();
        std::string sys(a.SysPartNum());
        // Unused places may hold zero bytes. As spaces they keep the field's width visible between
        // the brackets and put no zero byte into the output.
        for (char& c : sys)
            if (c == 0)
                c = ' ';
        // Two fixed decimals make the total comparable as text between runs: 1234.5 is printed as
        // 1234.50.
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

    // "trace N" (a line from 1), "trace PART" (its first line) or "trace total".
    int Trace(const ScriptLine& line) {
        // The order of the tests settles what a word means: "total" in any case first, then a
        // number, then a part. A part number that also reads as a number in range is therefore
        // taken as a line.
        if (line.words.size() != 2)
            return Usage(line, "trace takes a line number, a part number or total");
        const std::string& what = line.words[1];
        const Pricing& pricing = session_.pricing();
        const WorkConfig& cfg = session_.cfg();
        std::string lower = what;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const Texts& texts = session_.texts();
        std::vector<KindLine> text;
        int n = 0;
        const AmountText shown = [this](double v) { return session_.list().AmountText(v); };
        if (lower == "total") {
            text = TraceTotal(texts, pricing, cfg, shown);
        } else if (ParseNumber(what, n)) {
            text = TraceLine(texts, pricing, cfg, n - 1, shown);
        } else if (const int found = FindTraceLine(cfg, what); found >= 0) {
            text = TraceLine(texts, pricing, cfg, found, shown);
        } else {
            // An unknown part is answered in the output like any other trace, and the run goes on
            // with status 0.
            text = {{LineKind::Part, texts.Say(ProgramText::TraceNoPart, {what})}};
        }
        for (const KindLine& t : text) ui_.events().Line("trace: ", t.text);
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

    // Numbers are held to the signed 16-bit range, so 40000 is refused instead of being cut to
    // another value. On false, the callers report the line and do not use value.
    static bool ParseNumber(const std::string& word, int& value) {
        return ParseScriptNumber(word, INT16_MIN, INT16_MAX, value);
    }

    // Returns the status for a script error, so that a handler can report and leave in one
    // statement.
    int Usage(const ScriptLine& line, const std::string& why) {
        err_ << "zemo: " << script_.name << ":" << line.number << ": " << why << "\n";
        return 2;
    }

    // May be called only while outOfStep holds a record, as it is dereferenced unchecked. A strict
    // stop gives 5, a line that could not be parsed as an answer 2, and other mismatches 3.
    int OutOfStepExit() {
        const OutOfStep& o = *ui_.outOfStep();
        err_ << "zemo: " << script_.name;
        if (o.line > 0)
            err_ << ":" << o.line;
        if (o.strict) {
            err_ << ": --strict: the run stops after " << o.why << "\n";
            return kStrictStop;
        }
        err_ << ": " << o.why << "\n";
        return o.unparsable ? 2 : 3;
    }

    // Exit ends the program; a script that goes on is out of step with it.
    int AfterExit(const ScriptLine& exitLine) {
        // Peek leaves the line in the script; it is needed only to name the first one that can no
        // longer run. Exit as the last line ends with 0.
        if (const ScriptLine* next = script_.Peek()) {
            err_ << "zemo: " << script_.name << ":" << next->number << ": '" << Echoed(next->text)
                 << "' follows Exit (line " << exitLine.number << ")\n";
            return 3;
        }
        return 0;
    }

    Program& program_;
    Session& session_;
    HeadlessUi& ui_;
    HeadlessWindowSystem& windows_;
    Script& script_;
    std::ostream& err_;
};

}  // namespace

// errno is copied before the first write to err, because that write may change it. With no reason
// known (0) the parenthesis is left out.
int OutputFailed(std::ostream& err, int line) {
    const int reason = errno;
    err << "zemo: standard output cannot be written";
    if (reason != 0)
        err << " (" << std::strerror(reason) << ")";
    if (line > 0)
        err << "; the run stops at script line " << line;
    err << "\n";
    return kOutputFailed;
}

namespace {

// The script, at most kMaxScriptBytes of it; nullopt with the reason otherwise. Only a plain
// file is read by name (a directory, a pipe or a device given as the script is refused at
// once); standard input may be anything.
std::optional<std::string> ReadScript(const RunOptions& options, std::istream& in,
                                      ReadFailure& why) {
    if (options.scriptPath == "-")
        return ReadWholeStream(in, kMaxScriptBytes, &why);
    std::optional<Bytes> bytes = ReadWholeFile(options.scriptPath, kMaxScriptBytes, &why);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

// Everything is built on this stack frame and tied together by pointers and by lambdas that
// capture references, so the order of the declarations matters: what is used by another object is
// declared before it and destroyed after it.
int RunScript(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    ReadFailure why = ReadFailure::None;
    std::optional<std::string> text = ReadScript(options, in, why);
    if (!text) {
        err << "zemo: cannot read script '" << options.scriptPath
            << "': " << ReadFailureText(why, kMaxScriptBytes) << "\n";
        return 2;
    }
    ScriptError parseError;
    std::optional<Script> script = Script::Parse(std::move(*text), parseError);
    if (!script) {
        err << "zemo: " << options.scriptPath << ":" << parseError.line << ": " << parseError.why
            << "\n";
        return 2;
    }
    // Later messages take the script's name from here; the parse error above had to use the option
    // itself.
    script->name = options.scriptPath;

    EventLog events(out);
    HeadlessUi ui(events, &*script);
    InstallPrintDevices(ui, options.paper, DefaultPrintBackend());
    // Gives the UI the same words that Execute knows, so that a main window command met inside a
    // dialog can be recognised there.
    ui.SetCommandWords(IsCommandWord, CommandWords());
    ui.SetErrorBoxStops(options.strict);
    ProcessEnvironment env;
    HeadlessWindowSystem windows;
    windows.SetDrawing(options.drawWindows);
    // As a window system does, windows invalidated while a dialog is open are painted then.
    ui.InsideDialog = [&] { windows.PaintInvalid(); };
    // What the run did to a line without stopping (a text cut to what its field keeps).
    ui.Note = [&](int line, const std::string& note) {
        err << "zemo: " << script->name << ":" << line << ": " << note << "\n";
    };
    // Help from the data directory's help file, when it has one that the library reads.
    HeadlessHelpViewer helpViewer(events);
    HelpFileLibrary helpLibrary(
        options.dataDirectory.empty() ? std::string() : WithTrailingSlash(options.dataDirectory),
        helpViewer);
    // Declared after the UI, environment, window system and help library, so it is destroyed first
    // and they remain valid for as long as it refers to them.
    Program program(ui, env, windows);
    program.session().SetHelpLibrary(&helpLibrary);
    // Set before Start, so messages shown during start-up are logged as well. In a strict run a
    // message whose number is in kFailureMessages asks the UI to stop, which Runner notices after
    // the command or paint.
    program.session().info().MessageShown = [&](std::string_view shown) {
        events.Line("message: ", shown);
        if (options.strict &&
            kFailureMessages.count(program.session().texts().message.ShownNumber()))
            ui.StopRun("the message \"" + Cp1252ToUtf8(std::string(TrimBlanks(shown))) + "\"");
    };
    // The desktop's text windows (Why Refused, Trace Price), as a screen would show them.
    windows.TextShown = [&](const TextWindowParams& shown) {
        events.Line("window: ", shown.caption);
        for (const std::string& line : shown.lines) events.Line("text: ", line);
    };
    SessionOptions so{options.dataDirectory, options.settingsDirectory, options.altOutput};
    so.helpCreationBox = false;
    if (program.Start(so) != 0) {
        // There may be no script line meant for a start-up box, so boxes are told not to wait
        // before the failure is shown.
        ui.SetBoxesWait(false);
        program.ShowStartupFailure();
        Session& session = program.session();
        err << "zemo: "
            << ExplainStartupFailure(Utf8Words(session.texts()), session.startup().szDefPath,
                                     session.status())
            << "\n";
        // Output already lost outranks the failed start, giving 4 instead of 1.
        return out ? 1 : OutputFailed(err, 0);
    }
    // Price lists that read as other prices than written: said once, the prices stay as read.
    for (const std::string& notice : program.session().pricing().ListNotices())
        err << "zemo: warning: " << notice << "\n";
    // A help file that is there but cannot be used: the run goes on without help, and says why.
    if (helpLibrary.LastFileDamaged())
        err << "zemo: " << helpLibrary.LastError() << " (running without help)\n";
    // With --explain, the explanation of a refusal follows the event that showed it (its
    // message, or the error box), or else the script line's own events.
    const RefusalLog& refusals = program.session().refusals();
    // Starting from the current serial leaves out refusals logged during start-up.
    uint64_t explained = refusals.Serial();
    // Called after a message or box line and again after the step; the serial lets the second call
    // pass silently if the first did the work. When several refusals came in between, the last one
    // is explained.
    auto explain = [&] {
        if (!options.explain || refusals.Serial() == explained || !refusals.Last())
            return;
        // Noted before printing, because each printed line runs the hook below again.
        explained = refusals.Serial();
        for (const KindLine& line : RefusalText(program.session().texts(), *refusals.Last()))
            events.Line("why: ", line.text);
    };
    // The prefix test matters: the "why: " lines pass through this hook too and must not set off
    // another explanation.
    events.SetAfterLine([&](const std::string& line) {
        if (line.rfind("message: ", 0) == 0 || line.rfind("box: ", 0) == 0)
            explain();
    });
    Runner runner(program, ui, windows, *script, err);
    runner.AfterStep = explain;
    const int rc = runner.Run();
    // Buffered output may fail only now, so the stream is flushed before it is tested.
    out.flush();
    // A lost output replaces the script's status, unless Run has already reported it; then the
    // status is passed on without a second message.
    return out || rc == kOutputFailed ? rc : OutputFailed(err, 0);
}

}  // namespace zemo
