/*
 * Plays the user in a run without windows: what a user would see is logged as event lines, and
 * what a user would answer comes from a script. Answers prepared in advance, for one box, one file
 * dialog or one dialog template, go before the script. Otherwise NextAnswer takes the next line,
 * checks it and hands it to the caller that waits. The first mismatch is kept in outOfStep_; from
 * then on no more answers are read and waiting calls fall back to their refusal. Script text is
 * UTF-8 while window text is in the window character set, so words are converted before they are
 * compared or typed.
 */
#include "platform/headless/headless_ui.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "common/charset.h"
#include "common/editdistance.h"
#include "common/trim.h"
#include "platform/filedevices.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_print.h"
#include "resources/dialogids.h"

namespace zemo {

namespace {

// Script words that stand for a dialog's own controls.
struct DialogWords {
    // A 0 in one of the control fields means that the dialog has no such control, and RunDialog
    // then reports the word as no answer.
    int templateId;
    int listId;   // pick
    int enterId;  // enter
    int yesId;    // yes, take
    int noId;     // no
};
// "take" needs both a list and a yes button, so of these rows only the last one accepts it.
constexpr DialogWords kDialogWords[] = {
    {kPartsDialog, partsdlg::List, partsdlg::Enter, 0, 0},
    {kOptionDialog, 0, 0, optiondlg::Yes, optiondlg::No},
    {kExOptionDialog, optiondlg::List, 0, optiondlg::Yes, optiondlg::No},
};

// A dialog without a row gives nullptr; it can still be answered by ok, cancel and the words that
// carry control numbers.
const DialogWords* WordsFor(int templateId) {
    for (const DialogWords& w : kDialogWords)
        if (w.templateId == templateId)
            return &w;
    return nullptr;
}

// Control and entry numbers are 16-bit, as the dialogs' own are.
bool ParseIndex(const std::string& word, int& value) {
    // The bounds make a number such as 40000 an error instead of letting it wrap to a negative
    // one.
    return ParseScriptNumber(word, INT16_MIN, INT16_MAX, value);
}

// Why a dialog answer line cannot be parsed: a dialog word with the wrong number of arguments,
// or a control or entry number that is not a number. Empty for a well-formed answer and for a
// line that is no dialog word at all (that one is out of step).
std::string AnswerShapeError(const ScriptLine& line) {
    // The first word is read without a test, so the line must hold at least one word.
    const std::vector<std::string>& w = line.words;
    const std::string& kw = w[0];
    int n = 0;
    // Checks words 1 to count. Callers test the number of words first, because the lambda indexes
    // them without a check of its own.
    const auto numbers = [&](size_t count) {
        for (size_t i = 1; i <= count; ++i)
            if (!ParseIndex(w[i], n))
                return false;
        return true;
    };
    if (kw == "ok" || kw == "cancel" || kw == "enter" || kw == "yes" || kw == "no")
        return w.size() == 1 ? "" : kw + " takes no arguments";
    if (kw == "pick" || kw == "take")
        return w.size() == 2 ? "" : kw + " takes one entry";
    if (kw == "file")
        return w.size() == 2 ? "" : "file takes one path";
    if (kw == "list" || kw == "text")
        return w.size() == 2 && numbers(1) ? "" : kw + " takes one control number";
    if (kw == "press")
        return w.size() == 2 && numbers(1) ? "" : "press takes one control number";
    if (kw == "type")
        return w.size() == 3 && numbers(1) ? "" : "type takes a control number and a text";
    if (kw == "select" || kw == "dblclick")
        return w.size() == 3 && numbers(2) ? ""
                                           : kw + " takes a control number and an entry number";
    return "";
}

// The list serves both to recognise dialog words and to suggest spellings. A new answer word
// belongs here and in AnswerShapeError, or NextAnswer may report it as an unknown command.
constexpr std::string_view kAnswerWords[] = {"ok",     "cancel",   "enter", "yes",   "no",
                                             "pick",   "take",     "file",  "press", "type",
                                             "select", "dblclick", "list",  "text"};

bool IsDialogWord(const std::string& kw) {
    for (std::string_view w : kAnswerWords)
        if (kw == w)
            return true;
    return false;
}

// The entries of a list nearest to a selector that matches none: by part number, else by
// description.
std::string NearestEntries(const std::vector<ListedEntry>& entries, const std::string& selector) {
    // The selector must already be window text, since it is compared with entries in that
    // character set.
    std::vector<std::string> numbers, descriptions;
    for (const ListedEntry& e : entries) {
        numbers.emplace_back(TrimBlanks(e.partNumber));
        descriptions.emplace_back(TrimBlanks(e.description));
    }
    std::vector<std::string> nearest = NearestWords(selector, numbers);
    if (nearest.empty())
        nearest = NearestWords(selector, descriptions);
    // The suggestions go into a message in UTF-8, so they are converted only after the comparison.
    for (std::string& n : nearest) n = Cp1252ToUtf8(n);
    return DidYouMean(nearest);
}

// A script word as window text. Every line is checked before it runs (a text the window
// character set cannot hold is a script error there), so the conversion always succeeds;
// nothing is ever replaced by "?".
std::string ToWindowText(const std::string& utf8) {
    return Utf8ToCp1252(utf8).value_or(std::string());
}

}  // namespace

bool HeadlessMenu::IsChecked(int command) const {
    auto it = checked_.find(command);
    return it != checked_.end() && it->second;
}

// A command with no stored state counts as enabled, whereas IsChecked takes a missing one as
// unchecked.
bool HeadlessMenu::IsEnabled(int command) const {
    auto it = enabled_.find(command);
    return it == enabled_.end() || it->second;
}

std::string HeadlessMenu::Text(int command) const {
    auto it = text_.find(command);
    return it == text_.end() ? std::string() : it->second;
}

// Puts a whole box on one line: an empty caption with the text "A\r\nB" becomes "box: Error: A /
// B".
std::string BoxEventText(std::string_view caption, std::string_view text) {
    std::string line = "box: ";
    line += caption.empty() ? std::string_view("Error") : caption;
    line += ": ";
    for (char c : text) {
        if (c == '\n')
            line += " / ";
        else if (c != '\r')
            line += c;
    }
    return line;
}

// Ends the run for a reason other than a wrong answer. The line named is the last one NextAnswer
// handed out, and an earlier reason is kept.
void HeadlessUi::StopRun(std::string why) {
    if (!outOfStep_)
        outOfStep_ = OutOfStep{currentLine_, std::move(why), false, true};
}

// Later mismatches are dropped, so the report names the place where the script first went wrong.
void HeadlessUi::MarkOutOfStep(int line, std::string why, bool unparsable) {
    if (!outOfStep_)
        outOfStep_ = OutOfStep{line, std::move(why), unparsable};
}

const ScriptLine* HeadlessUi::NextAnswer(std::string_view waitingFor) {
    // Once out of step, no further line is taken, which lets nested dialogs unwind through their
    // refusals.
    if (outOfStep_)
        return nullptr;
    const ScriptLine* line = script_ ? script_->Take() : nullptr;
    if (!line) {
        MarkOutOfStep(0, "the script ended while " + std::string(waitingFor) + " was waiting");
        return nullptr;
    }
    // The shape is tested before anything acts on the line, so "press x" is reported as a line
    // that cannot be parsed and not as an answer that does not fit.
    if (std::string why = AnswerShapeError(*line); !why.empty()) {
        MarkOutOfStep(line->number, why, true);
        return nullptr;
    }
    if (const std::optional<std::string> ch = UnmappableCharacter(*line)) {
        MarkOutOfStep(line->number, CharacterError(*ch), true);
        return nullptr;
    }
    const std::string& kw = line->words[0];
    // Inspecting lines are used up one after another until a line comes that can answer. They do
    // not move currentLine_.
    if (inspect_ && inspect_(*line))
        return NextAnswer(waitingFor);  // it looked at the main window and changed nothing
    // A valid command word passes this test and is returned; the waiting caller then reports that
    // it does not answer. Only words that are neither command nor answer are marked as unknown
    // here.
    if (isCommandWord_ && !IsDialogWord(kw) && !isCommandWord_(kw)) {
        std::vector<std::string> known = commandWords_;
        known.insert(known.end(), std::begin(kAnswerWords), std::end(kAnswerWords));
        MarkOutOfStep(line->number,
                      "unknown command '" + Echoed(kw) + "'" + DidYouMean(NearestWords(kw, known)),
                      true);
        return nullptr;
    }
    currentLine_ = line->number;
    return line;
}

const ScriptLine* HeadlessUi::NextDialogAnswer(int templateId, std::string_view waitingFor) {
    // Prepared answers wait for the dialog they were meant for; if a dialog of another template
    // opens first, it reads the script and leaves them queued.
    if (nextDialog_ == templateId && !nextDialogAnswers_.empty()) {
        if (outOfStep_)
            return nullptr;
        // The answer moves into a member because the caller gets a pointer to it, which must
        // outlive the pop. It holds until the next prepared answer is taken.
        aliasLine_ = std::move(nextDialogAnswers_.front());
        nextDialogAnswers_.pop_front();
        if (nextDialogAnswers_.empty())
            nextDialog_ = 0;
        // Remembers that the alias has answered this dialog. With two prepared answers, a third
        // request finds the queue empty and this mark set, and so counts as a refusal.
        aliasDialog_ = templateId;
        return &aliasLine_;
    }
    // An alias that has given all its answers leaves its dialog open only when the dialog
    // refused what it typed (a number of systems, a discount): the alias's own line is wrong.
    if (aliasDialog_ == templateId) {
        MarkOutOfStep(aliasLine_.number,
                      "'" + Echoed(aliasLine_.text) + "': dialog " + std::to_string(templateId) +
                          " refuses the value and stays open",
                      true);
        return nullptr;
    }
    return NextAnswer(waitingFor);
}

void HeadlessUi::AnswerNextDialog(int templateId, std::vector<ScriptLine> answers) {
    // An empty list cancels what was queued, since the assignment below replaces earlier answers
    // as well.
    nextDialog_ = answers.empty() ? 0 : templateId;
    nextDialogAnswers_.assign(std::make_move_iterator(answers.begin()),
                              std::make_move_iterator(answers.end()));
}

void HeadlessUi::ClearPendingAnswers() {
    nextBoxAnswer_.reset();
    nextFile_.reset();
    nextDialog_ = 0;
    nextDialogAnswers_.clear();
    // RunDialog leaves this mark set when it returns early; kept, it would make the next dialog of
    // the same template look as if it had refused a value.
    aliasDialog_ = 0;
}

// The font passed in is never changed: "ok" accepts it as it is, and every other outcome returns
// false.
bool HeadlessUi::FontDialog(LogFont&) {
    const ScriptLine* line = NextAnswer("the font dialog");
    if (!line)
        return false;
    if (line->words.size() == 1 && line->words[0] == "ok")
        return true;
    // A plain "cancel" is a proper answer and returns false without marking the script out of
    // step.
    if (line->words.size() != 1 || line->words[0] != "cancel")
        MarkOutOfStep(line->number, "'" + Echoed(line->text) + "' does not answer the font dialog");
    return false;
}

// Logs the table and then waits for "pick" or "cancel". Rows are numbered from 1 in the events,
// but the result counts from 0, with -1 for a cancel or a wrong answer.
int HeadlessUi::ChooseRow(const RowChoice& choice) {
    events_.Line("table: ", choice.caption);
    for (size_t k = 0; k < choice.rows.size(); ++k) {
        const RowChoice::Row& row = choice.rows[k];
        std::string cells;
        for (const std::string& cell : row.cells) {
            if (!cells.empty())
                cells += " | ";
            cells += cell;
        }
        const std::string n = std::to_string(k + 1);
        events_.Line("row " + n + ": ", cells);
        for (const std::string& why : row.why) events_.Line("why " + n + ": ", why);
    }
    const ScriptLine* line = NextAnswer("the table");
    if (!line)
        return -1;
    if (line->words.size() == 1 && line->words[0] == "cancel")
        return -1;
    if (line->words.size() != 2 || line->words[0] != "pick") {
        MarkOutOfStep(line->number, "'" + line->text + "' does not answer the table");
        return -1;
    }
    const std::string& sel = line->words[1];
    int chosen = -1;
    // "#3" gives index 2. A "#" followed by no number gives 0 - 1 = -1, which the test below
    // rejects.
    if (sel.size() > 1 && sel[0] == '#') {
        chosen = std::atoi(sel.c_str() + 1) - 1;
    } else {
        // The word must equal the row's second cell exactly. The first match ends the search, so a
        // later row with the same cell can only be chosen by its number.
        for (size_t k = 0; k < choice.rows.size() && chosen < 0; ++k)
            if (choice.rows[k].cells.size() > 1 && choice.rows[k].cells[1] == ToWindowText(sel))
                chosen = static_cast<int>(k);
    }
    // The range is tested before the row is read, so a number past the end never indexes the rows.
    if (chosen < 0 || static_cast<size_t>(chosen) >= choice.rows.size() ||
        !choice.rows[static_cast<size_t>(chosen)].choosable) {
        MarkOutOfStep(line->number, "'" + line->text + "' names no row that can be chosen");
        return -1;
    }
    return chosen;
}

int HeadlessUi::MessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                           BoxIcon icon) {
    const std::string shown = BoxEventText(caption, text);
    events_.Line("", shown);
    // The stop is recorded before an answer is sought, so a box that would wait for the script
    // gets its refusal instead of using up a line.
    if (errorBoxStops_ && icon == BoxIcon::Stop)
        StopRun("the error box \"" + Cp1252ToUtf8(shown.substr(std::string_view("box: ").size())) +
                "\"");
    if (nextBoxAnswer_) {
        // The prepared answer serves one box only, and it is returned without being compared with
        // the buttons shown.
        int answer = *nextBoxAnswer_;
        nextBoxAnswer_.reset();
        return answer;
    }
    const bool hasCancel = buttons == BoxButtons::OkCancel || buttons == BoxButtons::YesNoCancel;
    const bool yesNo = buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel;
    // The refusal is the most negative button the box has: cancel if there is one, else no, else
    // ok. A yes/no/cancel box thus gives cancel and a yes/no box gives no.
    const int refusal = hasCancel ? kIdCancel : (yesNo ? kIdNo : kIdOk);
    // When boxes do not wait, the script is left untouched, so its next line stays for whoever
    // asks next.
    if (!boxesWait_)
        return kIdOk;
    const ScriptLine* line = NextAnswer("a message box");
    if (!line)
        return refusal;
    const std::string& w = line->words[0];
    // "ok" does not stand for yes: given to a yes/no box, it falls through and marks the script
    // out of step.
    if (w == "ok" && !yesNo)
        return kIdOk;
    if (w == "cancel" && hasCancel)
        return kIdCancel;
    if (w == "yes" && yesNo)
        return kIdYes;
    if (w == "no" && yesNo)
        return kIdNo;
    MarkOutOfStep(line->number, "'" + Echoed(line->text) + "' does not answer the message box");
    return refusal;
}

std::vector<PrinterEntry> HeadlessUi::Printers() const {
    // The queues are asked for on each call, and the order is fixed: queues, then file devices,
    // then added entries.
    std::vector<PrinterEntry> list = queues_();
    for (const FileDevice& d : kFileDevices) list.push_back(d.Entry());
    list.insert(list.end(), added_.begin(), added_.end());
    return list;
}

std::unique_ptr<PrintDevice> HeadlessUi::CreateDC(std::string_view driver, std::string_view device,
                                                  std::string_view,
                                                  const std::optional<PaperSize>& paper) {
    // A driver outside the file device table is a printer queue. With no factory it gets the
    // recording printer; with one, the factory's device is used, and a null from it is passed on.
    const auto factory = factories_.find(driver);
    const FileDevice* file = FileDeviceOfDriver(driver);
    if (!file) {
        if (factory == factories_.end())
            return std::make_unique<ReportingPrintDevice>(std::make_unique<HeadlessPrintDevice>(),
                                                          std::string(device), events_);
        std::unique_ptr<PrintDevice> queue = factory->second(std::string(device), paper);
        if (!queue)
            return nullptr;
        return std::make_unique<ReportingPrintDevice>(std::move(queue), std::string(device),
                                                      events_);
    }
    std::string path(device);
    // A device name that already ends in the right extension, such as "quote.pdf", is the path
    // itself and opens no dialog.
    if (!file->Names(path)) {
        const std::optional<std::string> chosen = FileDialog(file->Dialog());
        if (!chosen)
            return nullptr;
        path = *chosen;
    }
    // A file device has no recording printer to fall back on, so without a factory the result is
    // null.
    std::unique_ptr<PrintDevice> made =
        factory != factories_.end() ? factory->second(path, paper) : nullptr;
    if (!made)
        return nullptr;
    return std::make_unique<ReportingPrintDevice>(std::move(made), path, events_);
}

std::optional<std::string> HeadlessUi::FileDialog(const FileDialogParams& params) {
    std::string path;
    if (nextFile_) {
        // The prepared path is good for one dialog. It is still given a default extension and
        // converted below, like a path from the script.
        path = *nextFile_;
        nextFile_.reset();
    } else {
        const ScriptLine* line = NextAnswer("a file dialog");
        if (!line)
            return std::nullopt;
        if (line->words[0] == "cancel" && line->words.size() == 1)
            return std::nullopt;
        if (line->words[0] != "file" || line->words.size() != 2) {
            MarkOutOfStep(line->number,
                          "'" + Echoed(line->text) + "' does not answer the file dialog");
            return std::nullopt;
        }
        path = line->words[1];
    }
    // The dialog adds the default extension to a name that has none.
    size_t slash = path.find_last_of('/');
    // Only the part after the last slash is searched for a dot: "out.d/quote" becomes
    // "out.d/quote.pdf" for a PDF, while "quote.old" stays as it is.
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!params.defaultExtension.empty() && !base.empty() && base.find('.') == std::string::npos)
        path += "." + params.defaultExtension;
    return ToWindowText(path);
}

bool HeadlessUi::SetClipboardText(std::string_view text) {
    // Nothing is logged yet: a second copy before the flush replaces the first, so only the last
    // text appears in the events.
    clipboard_ = std::string(text);
    return true;
}

void HeadlessUi::FlushClipboard() {
    if (!clipboard_)
        return;
    // The text is moved out before any line is logged, because logging may run a callback. A text
    // copied during that call is then kept for the next flush.
    const std::string kept = std::move(*clipboard_);
    clipboard_.reset();
    const std::string_view text = kept;
    size_t start = 0;
    // "A\r\nB\r\n" logs two lines, since a final line break adds no empty one; an empty line in
    // the middle is logged.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        events_.Line("clipboard: ", line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

int FindListEntry(const DialogHost& dlg, int listId, const std::vector<ListedEntry>& entries,
                  const std::string& selector) {
    // Only digits may follow the "#". A selector such as "#12a" goes on to be compared as text.
    if (selector.size() >= 2 && selector[0] == '#' &&
        selector.find_first_not_of("0123456789", 1) == std::string::npos) {
        // The count comes from the control itself when the procedure lists no entries, so numbers
        // still work there while text selectors find nothing.
        const int count =
            entries.empty() ? dlg.ListCount(listId) : static_cast<int>(entries.size());
        // strtol stops at the largest long when the digits overflow, so a huge number fails the
        // range test instead of wrapping into it.
        const long k = std::strtol(selector.c_str() + 1, nullptr, 10);
        return k >= 1 && k <= count ? static_cast<int>(k - 1) : -1;
    }
    // All part numbers are tried before any description, so a part number wins over an equal
    // description higher up in the list. Blanks are trimmed from the entries but not from the
    // selector.
    for (size_t i = 0; i < entries.size(); ++i)
        if (TrimBlanks(entries[i].partNumber) == selector)
            return static_cast<int>(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (TrimBlanks(entries[i].description) == selector)
            return static_cast<int>(i);
    return -1;
}

int HeadlessUi::RunDialog(int templateId, DialogProc& proc) {
    HeadlessDialog dlg(templateId);
    // Runs before the title is logged, so a caption set by the procedure is the one shown. If it
    // already ends the dialog, the loop below takes no answer.
    proc.OnInit(dlg);
    events_.Line("dialog " + std::to_string(templateId) + ": ", dlg.Title());
    const DialogWords* words = WordsFor(templateId);
    const std::string name = "dialog " + std::to_string(templateId);
    while (!dlg.ended()) {
        if (InsideDialog)
            InsideDialog();
        const ScriptLine* line = NextDialogAnswer(templateId, name);
        // With no answer left, the caller gets the cancel number directly; the procedure is not
        // sent a cancel command.
        if (!line)
            return proc.CancelId();
        const auto& w = line->words;
        const std::string& kw = w[0];
        int id = 0, k = 0;
        // Used when the line may be well formed but does not fit the open dialog, so it is marked
        // out of step and not unparsable.
        auto bad = [&](const std::string& why) {
            MarkOutOfStep(line->number, why + " (" + name + " is open)");
        };
        // A control or entry the dialog does not have is a fault of the line itself.
        auto wrong = [&](const std::string& why) { MarkOutOfStep(line->number, why, true); };
        const DialogTemplate* form = FindDialogTemplate(templateId);
        // Without a template no control can be ruled out, so each number is accepted. The ok and
        // cancel commands pass even if the template does not contain them.
        auto has = [&](int control) {
            return !form || control == kIdOkCommand || control == kIdCancelCommand ||
                   form->Find(control) != nullptr;
        };
        // Reads words without a null test, so callers first check that the dialog has a row with a
        // list.
        auto pickEntry = [&](const std::string& selector) {
            // Part numbers and descriptions are window characters; the script is UTF-8.
            const int index = FindListEntry(dlg, words->listId, proc.ListedEntries(words->listId),
                                            ToWindowText(selector));
            if (index < 0) {
                bad("'" + Echoed(selector) + "' matches no entry" +
                    NearestEntries(proc.ListedEntries(words->listId), ToWindowText(selector)));
                return false;
            }
            // Selecting sets the state and the separate SelChange tells the procedure, which then
            // finds the new selection already in place.
            dlg.ListSelect(words->listId, index);
            proc.OnCommand(dlg, words->listId, Notify::SelChange);
            return true;
        };
        if (kw == "list" && ParseIndex(w[1], id)) {
            // "list" and "text" only log what the dialog holds. No command is sent, so the dialog
            // stays open and the loop asks for another answer.
            const int selected = dlg.ListSelection(id);
            for (int i = 0; i < dlg.ListCount(id); ++i) {
                const std::string shown = dlg.ListText(id, i);
                std::string item(TrimBlanks(shown));
                if (i == selected)
                    item += " (selected)";
                events_.Line("list " + std::to_string(i + 1) + ": ", item);
            }
        } else if (kw == "text" && ParseIndex(w[1], id)) {
            const std::string shown = dlg.GetText(id);
            events_.Line("text " + w[1] + ": ",
                         std::string(TrimBlanks(shown)) + (dlg.IsEnabled(id) ? "" : " (disabled)"));
        } else if (kw == "ok" && w.size() == 1) {
            proc.OnCommand(dlg, kIdOkCommand, Notify::Clicked);
        } else if (kw == "cancel" && w.size() == 1) {
            // The procedure names its own cancel control, which need not be the standard cancel
            // command.
            proc.OnCommand(dlg, proc.CancelId(), Notify::Clicked);
        } else if ((kw == "press" || kw == "type" || kw == "select" || kw == "dblclick") &&
                   w.size() >= 2 && ParseIndex(w[1], id) && !has(id)) {
            // Comes before the branches for the four words, so that they run only for controls
            // that has() accepts.
            wrong(name + " has no control " + w[1]);
        } else if (kw == "press" && w.size() == 2 && ParseIndex(w[1], id)) {
            proc.OnCommand(dlg, id, Notify::Clicked);
        } else if (kw == "type" && w.size() == 3 && ParseIndex(w[1], id)) {
            std::string text = ToWindowText(w[2]);
            // A field takes no more than the desktop's field does; the rest is dropped, and said.
            const ControlTemplate* field = form ? form->Find(id) : nullptr;
            if (field && field->maxChars > 0 &&
                text.size() > static_cast<size_t>(field->maxChars)) {
                // The text is already in the window character set, one byte for each character, so
                // the cut cannot split a letter. With a limit of 3, "abcde" keeps "abc".
                text.resize(static_cast<size_t>(field->maxChars));
                if (Note)
                    Note(line->number, std::string(field->name) + " (control " + w[1] + ") keeps " +
                                           std::to_string(field->maxChars) +
                                           " characters: the text is cut to \"" +
                                           Echoed(Cp1252ToUtf8(text)) + "\"");
            }
            // The text is stored before the notification, so that the procedure reads the new
            // value when it handles the change.
            dlg.SetText(id, text);
            proc.OnCommand(dlg, id, Notify::Changed);
        } else if ((kw == "select" || kw == "dblclick") && w.size() == 3 && ParseIndex(w[1], id) &&
                   ParseIndex(w[2], k)) {
            // Script entries count from 1 and the control's from 0, so entry 3 selects index 2 and
            // entry 0 is rejected.
            if (k < 1 || k > dlg.ListCount(id)) {
                wrong("entry " + w[2] + " of list " + w[1] + " does not exist (" + name +
                      " is open)");
            } else {
                dlg.ListSelect(id, k - 1);
                proc.OnCommand(dlg, id, kw == "select" ? Notify::SelChange : Notify::DblClick);
            }
        } else if (kw == "pick" && w.size() == 2 && words && words->listId) {
            pickEntry(w[1]);
        } else if (kw == "take" && w.size() == 2 && words && words->listId && words->yesId) {
            // "take" is a pick followed by yes. A failed pick has already marked the script out of
            // step, so yes is not pressed on an old selection.
            if (pickEntry(w[1]))
                proc.OnCommand(dlg, words->yesId, Notify::Clicked);
        } else if (kw == "enter" && w.size() == 1 && words && words->enterId) {
            proc.OnCommand(dlg, words->enterId, Notify::Clicked);
        } else if (kw == "yes" && w.size() == 1 && words && words->yesId) {
            proc.OnCommand(dlg, words->yesId, Notify::Clicked);
        } else if (kw == "no" && w.size() == 1 && words && words->noId) {
            proc.OnCommand(dlg, words->noId, Notify::Clicked);
        } else {
            bad("'" + Echoed(line->text) + "' does not answer the dialog");
        }
        // A wrong line, or an error box that stops the run, closes the dialog as cancelled. If the
        // procedure has ended the dialog itself, its own result stands.
        if (outOfStep_ && !dlg.ended())
            return proc.CancelId();
    }
    // The alias has done its work, so a later dialog of the same template may read the script
    // again.
    if (aliasDialog_ == templateId)
        aliasDialog_ = 0;
    return dlg.result();
}

}  // namespace zemo
