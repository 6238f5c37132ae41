#pragma once
// The services of the window system that the program logic calls: message boxes, the beep, the
// hourglass, modal dialogs, the menu, the file and font dialogs, the clipboard, the printer
// list and its print devices. The Qt host and the scripted host implement them; the logic above
// never knows which one it talks to. Texts are window character set bytes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/paper.h"
#include "platform/print.h"

namespace zemo {

// Message box buttons and icons, and the answers.
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxIcon { None, Stop, Exclamation, Question, Information };
enum BoxAnswer : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// The menu of the main window, addressed by command number.
class MenuHost {
  public:
    virtual ~MenuHost() = default;
    virtual void CheckItem(int command, bool checked) = 0;
    virtual void EnableItem(int command, bool enabled) = 0;
    virtual void SetItemText(int command, std::string_view text) = 0;
    // Takes an item off the menu for good (start-up removes the unused pricing items).
    virtual void RemoveItem(int /*command*/) {}
};

// A further type of file a file dialog offers in its type list.
struct FileType {
    std::string name;       // "JSON files (*.json)"
    std::string pattern;    // "*.json"
    std::string extension;  // "json": the default extension while the type is chosen
};

// A table from which the user chooses a row (a modal window): rows that can be chosen, and
// rows that cannot, whose explanation the window shows instead.
struct RowChoice {
    struct Row {
        std::vector<std::string> cells;
        bool choosable = false;
        std::vector<std::string> why;  // shown for a row that cannot be chosen
    };
    std::string caption;
    std::string hint;          // a line above the table
    std::string chooseButton;  // the button that chooses the row ("&" marks the mnemonic)
    std::string closeButton;   // the button that closes the window without a choice
    std::vector<std::string> headings;
    std::vector<Row> rows;
};

// The file-name dialog in its save form (also used for loading).
struct FileDialogParams {
    std::string title;                     // "Save Config", "Get Config", "Save", ...
    std::string filterName;                // "Config. Files (*.CFF)"
    std::string filterPattern;             // "*.CFF"
    std::string defaultExtension;          // "cff", without the dot
    std::string initialName;               // the file name field at opening (empty: none)
    bool pathMustExist = false;            // only a name in an existing directory is accepted
    bool hideReadOnly = false;             // no "read only" check box
    std::vector<FileType> moreTypes = {};  // offered after the first type
};

// A printer of the platform's printer list: its name and its "driver,port" value.
struct PrinterEntry {
    std::string name;
    std::string value;
};

// The words of the host's own windows in the catalogue's language (window character set; "~"
// before a mnemonic letter). An empty word leaves the host's own.
struct HostWords {
    std::string ok, cancel, yes, no;  // the buttons of message boxes
    std::string copy, close;          // the buttons of the text windows
    std::string allFiles;             // the file dialogs' last file type, "All files (*.*)"
    std::string unsavableName;        // a chosen file name the program cannot store; %1 the name
    std::string printToFile;          // the title of a file printer's file dialog
};

class Ui {
  public:
    virtual ~Ui() = default;

    // The catalogue is loaded: the host's own windows take its words from now on.
    virtual void SetWords(const HostWords& /*words*/) {}

    // Shows a modal message box and returns the button pressed. An empty caption stands for the
    // platform's default caption of error boxes.
    virtual int MessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                           BoxIcon icon) = 0;
    virtual void Beep() = 0;
    virtual void SetHourglass(bool on) = 0;

    // Runs dialog `templateId` modally with `proc` handling its events; returns the value the
    // procedure ended it with, or -1 when the dialog cannot be created.
    virtual int RunDialog(int templateId, DialogProc& proc) = 0;

    virtual MenuHost& Menu() = 0;

    // Runs the file-name dialog; the chosen path (the default extension added when the name
    // has none), or nullopt when the user cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogParams& /*params*/) {
        return std::nullopt;
    }

    // Shows the table of `choice` modally: the row chosen (one that can be chosen), or -1
    // when the window was closed without a choice.
    virtual int ChooseRow(const RowChoice& /*choice*/) { return -1; }

    // Replaces the clipboard's contents with text (window character set, CR LF line ends).
    virtual bool SetClipboardText(std::string_view /*text*/) { return false; }

    // Runs the font dialog for screen fonts, starting from `font`; OK writes the chosen font
    // into it and returns true, Cancel leaves it and returns false.
    virtual bool FontDialog(LogFont& /*font*/) { return false; }

    // The platform's printers, in the order of its list.
    virtual std::vector<PrinterEntry> Printers() const { return {}; }

    // A device for printing on printer `device` through `driver` at `port` (the name and the
    // two parts of its "driver,port" value), on `paper` (nullopt: the printer's own); nullptr
    // when it cannot be made.
    virtual std::unique_ptr<PrintDevice> CreateDC(std::string_view /*driver*/,
                                                  std::string_view /*device*/,
                                                  std::string_view /*port*/,
                                                  const std::optional<PaperSize>& /*paper*/) {
        return nullptr;
    }
    // Serves the messages waiting for the program's windows (while a print job runs).
    virtual void ServeMessages() {}
    // Asks the platform's own help viewer to close `helpFile` (the main window closes).
    virtual void HelpQuit(std::string_view /*helpFile*/) {}
};

}  // namespace zemo
