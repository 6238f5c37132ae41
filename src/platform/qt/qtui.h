#pragma once
// The services of the window system for the Qt host: message boxes, the beep, the wait cursor,
// modal dialogs from the dialog templates, the menu bar, the file and font dialogs, the
// clipboard. Every box and dialog is modal to the window that `parent` gives (the main window
// once it exists).

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/printmodule/printbackend.h"
#include "platform/qt/qtmenu.h"
#include "platform/ui.h"

namespace zemo {

class QtUi : public Ui {
  public:
    using ParentFn = std::function<QWidget*()>;
    explicit QtUi(ParentFn parent = {});
    ~QtUi() override;

    void SetParent(ParentFn parent) { parent_ = std::move(parent); }

    int MessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                   BoxIcon icon) override;
    void Beep() override;
    void SetHourglass(bool on) override;
    int RunDialog(int templateId, DialogProc& proc) override;
    MenuHost& Menu() override { return menu_; }
    QtMenu& menu() { return menu_; }
    std::optional<std::string> FileDialog(const FileDialogParams& params) override;
    // The clipboard gets the text with the line ends of this desktop (LF).
    bool SetClipboardText(std::string_view text) override;
    int ChooseRow(const RowChoice& choice) override;
    bool FontDialog(LogFont& font) override;

    // The printers CUPS knows, then the file devices (platform/qt/print). The printing
    // libraries are asked for on the first use of either, not before.
    std::vector<PrinterEntry> Printers() const override;
    // A CUPS queue's device, or the PDF file device, which asks for its file.
    std::unique_ptr<PrintDevice> CreateDC(std::string_view driver, std::string_view device,
                                          std::string_view port,
                                          const std::optional<PaperSize>& paper) override;
    // The windows keep painting while a job prints; what the user types or clicks meanwhile
    // goes nowhere.
    void ServeMessages() override;
    void SetWords(const HostWords& words) override { words_ = words; }
    // The catalogue's words for the host's own windows (empty ones: the host's).
    const HostWords& words() const { return words_; }

    // The next file dialog is answered with `path` without being shown (a file named on the
    // command line is opened as Get Configuration opens one).
    void AnswerNextFileDialog(std::string path) { nextFile_ = std::move(path); }

    // How many modal dialogs and boxes have run so far.
    int ModalsRun() const { return modalsRun_; }

  private:
    // One modal dialog or box while it runs: counted, and the keys given back where they were
    // once it has closed.
    class Modal {
      public:
        explicit Modal(QtUi& ui);
        ~Modal();
        Modal(const Modal&) = delete;
        Modal& operator=(const Modal&) = delete;

      private:
        QPointer<QWidget> before_;
    };

    QWidget* Parent() const;

    ParentFn parent_;
    PrintBackendSource printing_ = DefaultPrintBackend();
    QtMenu menu_;
    int hourglass_ = 0;
    std::optional<std::string> nextFile_;
    HostWords words_;
    int modalsRun_ = 0;
};

// Shows a message box whose texts are shown as they are, never as markup (a file name, a text
// from the catalogue or from the user may hold "<"); returns the button pressed.
int ShowPlainBox(QWidget* parent, int icon, const QString& caption, const QString& text);

// The caption of a box given none: what the platform shows on error boxes.
inline constexpr char kDefaultBoxCaption[] = "Error";

}  // namespace zemo
