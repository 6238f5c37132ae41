#pragma once
// The scripted host: message boxes and modal dialogs are answered from the script of a run,
// what a user would see is printed as event lines, and the menu state is kept in memory.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/events.h"
#include "platform/headless/script.h"
#include "platform/ui.h"

namespace zemo {

class HeadlessMenu : public MenuHost {
  public:
    void CheckItem(int command, bool checked) override { checked_[command] = checked; }
    void EnableItem(int command, bool enabled) override { enabled_[command] = enabled; }
    void SetItemText(int command, std::string_view text) override {
        text_[command] = std::string(text);
    }
    bool IsChecked(int command) const;
    bool IsEnabled(int command) const;  // items are enabled until disabled
    std::string Text(int command) const;

  private:
    std::map<int, bool> checked_;
    std::map<int, bool> enabled_;
    std::map<int, std::string> text_;
};

// Where a run stopped because the script and the program disagreed, or because an answer line
// could not be parsed (a dialog word with the wrong arguments).
struct OutOfStep {
    int line = 0;  // script line, 0 when the script ended
    std::string why;
    bool unparsable = false;
    bool strict = false;  // not out of step: a strict run stopped at an error
};

class HeadlessUi : public Ui {
  public:
    HeadlessUi(EventLog& events, Script* script) : events_(events), script_(script) {}

    int MessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                   BoxIcon icon) override;
    void Beep() override { events_.Line("beep", ""); }
    void SetHourglass(bool) override {}
    int RunDialog(int templateId, DialogProc& proc) override;
    MenuHost& Menu() override { return menu_; }
    std::optional<std::string> FileDialog(const FileDialogParams& params) override;
    // Keeps the text; FlushClipboard prints it, once the command's own events are out.
    bool SetClipboardText(std::string_view text) override;
    // Prints every line of the text the last command put on the clipboard as "clipboard: LINE".
    void FlushClipboard();
    // Answered by the script: "ok" keeps the font, "cancel" cancels.
    bool FontDialog(LogFont& font) override;
    // Prints the table ("table: CAPTION", then "row K: CELL | CELL ..." with the explanation
    // of a row that cannot be chosen as "why K: LINE" lines) and takes "pick #K" or "pick
    // TEXT" (the first row whose second cell is TEXT) or "cancel" from the script.
    int ChooseRow(const RowChoice& choice) override;
    // The platform's printers (SetQueues; until then two recording printers, "Quotation
    // printer" and "File printer", stand in for them), then the file devices
    // (platform/filedevices.h), then the ones AddPrinter added.
    std::vector<PrinterEntry> Printers() const override;
    // A file device prints to the file its name ends in (".pdf", ".txt"), or asks for the file
    // in a file dialog; a queue's device is made by its driver's factory; a printer whose
    // driver has none is a recording device. Every job that ends prints "printed: DEVICE: N
    // pages" (DEVICE: the printer's name, or the file's path).
    std::unique_ptr<PrintDevice> CreateDC(std::string_view driver, std::string_view device,
                                          std::string_view port,
                                          const std::optional<PaperSize>& paper) override;
    // How the devices of `driver` are made: for a file device from the file's path, for a
    // queue from its name (window character set), on the paper chosen with the printer
    // (nullopt: the printer's own); nullptr when it cannot be. A file device without a factory
    // cannot be created.
    using DeviceFactory = std::function<std::unique_ptr<PrintDevice>(
        const std::string&, const std::optional<PaperSize>&)>;
    void SetDeviceFactory(std::string driver, DeviceFactory factory) {
        factories_[std::move(driver)] = std::move(factory);
    }
    // Where the platform's printers come from, asked each time the list is read.
    using QueueList = std::function<std::vector<PrinterEntry>()>;
    void SetQueues(QueueList queues) { queues_ = std::move(queues); }
    // Adds a printer to the end of the list (a file device's entry for a path).
    void AddPrinter(PrinterEntry printer) { added_.push_back(std::move(printer)); }
    // The next file dialog is answered with `path` without reading the script (the aliases
    // that carry their FILE).
    void AnswerNextFileDialog(std::string path) { nextFile_ = std::move(path); }
    HeadlessMenu& menu() { return menu_; }

    // Boxes are shown without waiting for an answer (the start-up box: the program ends).
    void SetBoxesWait(bool wait) { boxesWait_ = wait; }
    // The next message box is answered with `answer` without reading the script.
    void AnswerNextBox(int answer) { nextBoxAnswer_ = answer; }
    // The next dialog `templateId` takes `answers` (lines as a script writes them) before any
    // line of the script (the aliases that answer their own dialogs).
    void AnswerNextDialog(int templateId, std::vector<ScriptLine> answers);
    // Forgets the answers of the three calls above that nothing has used.
    void ClearPendingAnswers();

    // The main window words of the script: while a dialog waits, a word that is neither one
    // of them nor a dialog answer is a line that cannot be parsed, not one out of step.
    // `known` lists them, for the "did you mean" of a misspelt one.
    void SetCommandWords(std::function<bool(const std::string&)> isCommandWord,
                         std::vector<std::string> known = {}) {
        isCommandWord_ = std::move(isCommandWord);
        commandWords_ = std::move(known);
    }

    // A strict run: `stop` is asked after every box with the stop icon (the error box) and
    // true ends the run there, as StopRun does.
    void SetErrorBoxStops(bool stops) { errorBoxStops_ = stops; }
    // Ends the run at the script line being dealt with: every dialog and box still waiting is
    // cancelled, and outOfStep() tells `why` with `strict` set.
    void StopRun(std::string why);
    // The script line the run's main loop is dealing with (answers taken since count too).
    void SetCurrentLine(int line) { currentLine_ = line; }

    // Lines that look at the main window (title, buttons, menu, info) and may stand while a
    // dialog or a box waits: `inspect` prints what they show and returns true, false for any
    // other line.
    void SetInspector(std::function<bool(const ScriptLine&)> inspect) {
        inspect_ = std::move(inspect);
    }

    const std::optional<OutOfStep>& outOfStep() const { return outOfStep_; }

    // Called after every event that an open dialog has handled, while it stays open: where a
    // window system repaints the windows that the dialog uncovers.
    std::function<void()> InsideDialog;
    // Told (with the script line) what the run did to a line without stopping: a text cut to
    // what its field keeps. The scripted runs print it on standard error.
    std::function<void(int line, const std::string& note)> Note;
    EventLog& events() { return events_; }

  private:
    // The next script line for an open dialog or box; nullptr (and out of step) at the end.
    const ScriptLine* NextAnswer(std::string_view waitingFor);
    // The next answer for dialog `templateId`: an alias's line, else the script's.
    const ScriptLine* NextDialogAnswer(int templateId, std::string_view waitingFor);
    void MarkOutOfStep(int line, std::string why, bool unparsable = false);

    EventLog& events_;
    Script* script_;
    HeadlessMenu menu_;
    bool boxesWait_ = true;
    std::optional<int> nextBoxAnswer_;
    std::optional<std::string> nextFile_;
    int nextDialog_ = 0;
    std::deque<ScriptLine> nextDialogAnswers_;
    ScriptLine aliasLine_;
    int aliasDialog_ = 0;  // the dialog an alias's lines are answering
    std::optional<OutOfStep> outOfStep_;
    std::function<bool(const std::string&)> isCommandWord_;
    std::vector<std::string> commandWords_;
    bool errorBoxStops_ = false;
    int currentLine_ = 0;
    std::function<bool(const ScriptLine&)> inspect_;
    std::optional<std::string> clipboard_;
    std::map<std::string, DeviceFactory, std::less<>> factories_;
    QueueList queues_ = [] {
        return std::vector<PrinterEntry>{{"Quotation printer", "RECORD,LPT1:"},
                                         {"File printer", "RECORD,FILE:"}};
    };
    std::vector<PrinterEntry> added_;
};

// The entry of list `listId` that a script's selector names: "#K" the K-th (K from 1), else
// the first entry whose part number, then the first whose description, with trailing blanks
// removed equals the selector, among the records the procedure lists; -1 when none does.
int FindListEntry(const DialogHost& dlg, int listId, const std::vector<ListedEntry>& entries,
                  const std::string& selector);

// "box: CAPTION: TEXT" with line breaks written as " / ".
std::string BoxEventText(std::string_view caption, std::string_view text);

}  // namespace zemo
