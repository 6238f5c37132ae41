#include "platform/qt/qtui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

#include "platform/qt/dialog/templatedialog.h"
#include "platform/qt/mnemonics.h"
#include "platform/qt/print/qtprint.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qttext.h"
#include "platform/qt/rowchoice.h"

namespace zemo {

int ShowPlainBox(QWidget* parent, int icon, const QString& caption, const QString& text) {
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), caption, QString(), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    return box.exec();
}

QtUi::QtUi(ParentFn parent) : parent_(std::move(parent)) {}

QtUi::~QtUi() {
    // Qt keeps override cursors on an application-wide stack, so each one this object pushed must
    // be popped, or the wait cursor would outlast it.
    while (hourglass_ > 0) {
        QApplication::restoreOverrideCursor();
        --hourglass_;
    }
}

namespace {
// The buttons of a box answer Alt+letters as those of the program's own dialogs do: the ones
// the desktop marks keep their letters, the others take free ones.
void GiveMnemonics(const QList<QAbstractButton*>& buttons) {
    std::vector<MnemonicItem> items;
    for (const QAbstractButton* button : buttons) items.push_back(SplitQtMark(button->text()));
    AssignMnemonics(items);
    for (qsizetype i = 0; i < buttons.size(); ++i)
        buttons[i]->setText(WithMnemonic(items[static_cast<size_t>(i)]));
}
}  // namespace

QtUi::Modal::Modal(QtUi& ui) : before_(QApplication::focusWidget()) {
    ++ui.modalsRun_;
}

QtUi::Modal::~Modal() {
    QWidget* widget = before_.data();
    // Not a menu bar that had the keys only while its menu was chosen from the keyboard.
    if (!widget || !widget->isVisible() || !widget->isEnabled() ||
        widget->focusPolicy() == Qt::NoFocus)
        return;
    // The keys go back where they were once the window system activates that window again:
    // meanwhile the main window's area may have handed its keys to the window inside it that
    // was activated last.
    widget->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget* QtUi::Parent() const {
    // An open modal dialog comes first: a box parented to the main window could end up behind the
    // dialog that blocks it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return parent_ ? parent_() : nullptr;
}

int QtUi::MessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                     BoxIcon icon) {
    const Modal modal(*this);
    QMessageBox box(Parent());
    box.setWindowTitle(caption.empty() ? QString(kDefaultBoxCaption) : ToQt(caption));
    // Names, catalogue texts and what the user typed are shown as they stand.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    switch (icon) {
        case BoxIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case BoxIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case BoxIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case BoxIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case BoxIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    switch (buttons) {
        case BoxButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case BoxButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case BoxButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case BoxButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // The catalogue's words where it gives them, else Qt's.
    const std::pair<QMessageBox::StandardButton, const std::string*> named[] = {
        {QMessageBox::Ok, &words_.ok},
        {QMessageBox::Cancel, &words_.cancel},
        {QMessageBox::Yes, &words_.yes},
        {QMessageBox::No, &words_.no}};
    for (const auto& [which, word] : named)
        if (QAbstractButton* button = box.button(which); button && !word->empty())
            button->setText(MnemonicText(*word));
    GiveMnemonics(box.buttons());
    box.setEscapeButton(buttons == BoxButtons::Ok      ? QMessageBox::Ok
                        : buttons == BoxButtons::YesNo ? QMessageBox::No
                                                       : QMessageBox::Cancel);
    const int answer = box.exec();
    switch (answer) {
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        case QMessageBox::Cancel:
            return kIdCancel;
        default:
            return kIdOk;
    }
}

void QtUi::Beep() {
    QApplication::beep();
}

// Calls nest: two calls with true need two with false before the cursor returns. A surplus false
// is ignored, so it cannot pop an override cursor that other code has set.
void QtUi::SetHourglass(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++hourglass_;
    } else if (hourglass_ > 0) {
        QApplication::restoreOverrideCursor();
        --hourglass_;
    }
}

int QtUi::RunDialog(int templateId, DialogProc& proc) {
    const Modal modal(*this);
    return RunTemplateDialog(Parent(), templateId, proc);
}

namespace {
// "Config. Files (*.CFF)" with the pattern in both cases: names on this desktop are
// case-sensitive, and files written here are often lower case.
QString FilterOf(const FileDialogParams& params, const std::string& allFiles) {
    QString name = ToQt(params.filterName);
    const qsizetype paren = name.indexOf(QLatin1Char('('));
    if (paren > 0)
        name = name.left(paren).trimmed();
    const QString pattern = ToQt(params.filterPattern);
    QString patterns = pattern;
    if (pattern.toLower() != pattern)
        patterns += QLatin1Char(' ') + pattern.toLower();
    QString filter;
    if (!pattern.isEmpty())
        filter = name + QStringLiteral(" (") + patterns + QStringLiteral(");;");
    for (const FileType& more : params.moreTypes) {
        FileDialogParams one;
        one.filterName = more.name;
        one.filterPattern = more.pattern;
        filter +=
            FilterOf(one, allFiles).section(QStringLiteral(";;"), 0, 0) + QStringLiteral(";;");
    }
    // "All files (*.*)" of the catalogue, its name before the pattern; "*" matches every name.
    QString all = allFiles.empty() ? QFileDialog::tr("All files") : ToQt(allFiles);
    if (const qsizetype open = all.indexOf(QLatin1Char('(')); open > 0)
        all = all.left(open).trimmed();
    return filter + all + QStringLiteral(" (*)");
}
}  // namespace

std::optional<std::string> QtUi::FileDialog(const FileDialogParams& params) {
    if (nextFile_) {
        std::optional<std::string> path = std::move(nextFile_);
        nextFile_.reset();
        return path;
    }
    const Modal modal(*this);
    QFileDialog dialog(Parent(), ToQt(params.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own overwrite question where one is due (not when loading).
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(FilterOf(params, words_.allFiles));
    if (!params.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQt(params.defaultExtension));
    // Another type chosen in the list gives its own extension to a name without one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        for (const FileType& more : params.moreTypes)
            if (chosen.startsWith(ToQt(more.name).section(QLatin1Char('('), 0, 0).trimmed()))
                return dialog.setDefaultSuffix(ToQt(more.extension));
        dialog.setDefaultSuffix(ToQt(params.defaultExtension));
    });
    if (!params.initialName.empty())
        dialog.selectFile(ToQt(params.initialName));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().first();
        if (std::optional<std::string> bytes = FromQtTyped(path))
            return bytes;
        // The name is the user's: put in as it stands, never read for "%" itself.
        QString why = words_.unsavableName.empty()
                          ? QFileDialog::tr(
                                "The name %1 holds the character %2, which this "
                                "program cannot store. Choose another name.")
                          : ToQt(words_.unsavableName);
        why.replace(QStringLiteral("%2"), RefusedCharacter(path));
        ShowPlainBox(&dialog, QMessageBox::Warning, ToQt(params.title),
                     why.replace(QStringLiteral("%1"), path));
    }
}

int QtUi::ChooseRow(const RowChoice& choice) {
    const Modal modal(*this);
    return RunRowChoice(Parent(), choice);
}

std::vector<PrinterEntry> QtUi::Printers() const {
    return QtPrinters(printing_());
}

std::unique_ptr<PrintDevice> QtUi::CreateDC(std::string_view driver, std::string_view device,
                                            std::string_view port,
                                            const std::optional<PaperSize>& paper) {
    return CreateQtPrintDevice(
        printing_(), driver, device, port,
        [this](const FileDialogParams& params) {
            FileDialogParams asked = params;
            if (!words_.printToFile.empty())
                asked.title = words_.printToFile;
            return FileDialog(asked);
        },
        paper);
}

namespace {

// While a print job serves the windows, what the user types or clicks goes nowhere: the windows
// repaint, but no command can start in the middle of the job (a Delete, a second Print).
class DropUserInput : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

void QtUi::ServeMessages() {
    DropUserInput filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filter);
}

bool QtUi::SetClipboardText(std::string_view text) {
    QString shown = ToQt(text);
    // Only CR LF pairs are changed; a CR or LF standing alone is copied as it is.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(shown, QClipboard::Clipboard);
    return true;
}

bool QtUi::FontDialog(LogFont& font) {
    const Modal modal(*this);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, QtFonts::ToQFont(font), Parent(), QString(),
                                              QFontDialog::DontUseNativeDialog);
    if (!ok)
        return false;
    const LogFont picked = QtFonts::ToLogFont(chosen);
    // The fields the dialog does not choose keep what the font had.
    font.Height = picked.Height;
    font.Width = 0;
    font.Weight = picked.Weight;
    font.Italic = picked.Italic;
    font.Underline = picked.Underline;
    font.StrikeOut = picked.StrikeOut;
    font.PitchAndFamily = picked.PitchAndFamily;
    font.FaceName = picked.FaceName;
    return true;
}

}  // namespace zemo
