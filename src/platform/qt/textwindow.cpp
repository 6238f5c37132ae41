/*
 * Shows lines of text in a read-only, non-modal dialog with buttons to copy the text and to close.
 * The constructor builds the widgets and their connections, SetButtons relabels the two buttons,
 * and SetText fills in the content and fits the window to it. SetText can be called again on an
 * open window, which replaces the text and resizes the window.
 */
#include "platform/qt/textwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/help/overmodaldialogs.h"
#include "platform/qt/qttext.h"

namespace zemo {

TextWindow::TextWindow(QWidget* parent, const QString& name)
    : QDialog(parent), text_(new QPlainTextEdit(this)), copy_(nullptr), close_(nullptr) {
    setObjectName(name);
    // The window deletes itself when closed, so a pointer kept to it must be able to notice that,
    // as a QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Open before a dialog opens, it stays usable while the dialog waits.
    new OverModalDialogs(*this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setReadOnly(true);
    // Set after setReadOnly, which sets interaction flags of its own and would overwrite these.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Each line stays on one row, which the size computed in SetText relies on.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFocusPolicy(Qt::StrongFocus);
    auto* buttons = new QDialogButtonBox(this);
    copy_ = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    copy_->setAccessibleName(QStringLiteral("Copy"));
    // Neither button is an auto-default, so Enter in the text does not press one.
    copy_->setAutoDefault(false);
    close_ = buttons->addButton(QDialogButtonBox::Close);
    close_->setText(QStringLiteral("C&lose"));
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setAutoDefault(false);
    // Copies the whole text, whatever is selected.
    connect(copy_, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(text_->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
}

// An empty string keeps the label the button already has.
void TextWindow::SetButtons(const std::string& copy, const std::string& close) {
    if (!copy.empty()) {
        copy_->setText(MnemonicText(copy));
        copy_->setAccessibleName(AccessibleText(copy));
    }
    if (!close.empty()) {
        close_->setText(MnemonicText(close));
        close_->setAccessibleName(AccessibleText(close));
    }
}

void TextWindow::SetText(const TextWindowParams& params) {
    const QString caption = ToQt(params.caption);
    setWindowTitle(caption);
    setAccessibleName(caption);
    text_->setAccessibleName(caption);
    QStringList lines;
    for (const std::string& line : params.lines) lines << ToQt(line);
    text_->setPlainText(lines.join(QLatin1Char('\n')));
    text_->moveCursor(QTextCursor::Start);

    // Room for the longest line and every line, in the text's own font, within most of the
    // screen; the rest scrolls.
    const QFontMetrics fm(text_->font());
    // The caption counts too, so that a short text does not make the window too narrow for its
    // title.
    int width = fm.horizontalAdvance(caption) + 8 * fm.averageCharWidth();
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    const int frame =
        2 * (text_->frameWidth() + static_cast<int>(text_->document()->documentMargin()));
    width += frame + text_->verticalScrollBar()->sizeHint().width();
    // One line is added to spare: 10 lines at a spacing of 16 give 176, plus the frame.
    int height = static_cast<int>(lines.size() + 1) * fm.lineSpacing() + frame;
    QSize avail(1024, 768);
    if (const QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        avail = screen->availableGeometry().size();
    // On an available area of 1920 by 1080 the text gets at most 1536 by 648.
    width = std::clamp(width, 30 * fm.averageCharWidth(), avail.width() * 4 / 5);
    height = std::clamp(height, 4 * fm.lineSpacing(), avail.height() * 3 / 5);
    text_->setMinimumSize(std::min(width, 20 * fm.averageCharWidth()), 3 * fm.lineSpacing());
    const QMargins m = layout()->contentsMargins();
    // The sizes so far are those of the text alone; the dialog also needs its margins, the spacing
    // and the button row.
    resize(width + m.left() + m.right(),
           height + layout()->spacing() + copy_->sizeHint().height() + m.top() + m.bottom());
}

}  // namespace zemo
