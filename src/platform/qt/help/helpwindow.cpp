/*
 * Shows help pages as HTML in a text browser and turns clicked links, Back and Index into page
 * keys, which go to the callback that came with the page on view. A ShowPage made from that
 * callback replaces the page in place and records the one being left, so the history grows in
 * ShowPage and shrinks in the Back handler. The deferred viewer stores title and words until a
 * first page makes it build the real window, then passes calls on to it.
 */
#include "platform/qt/help/helpwindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/qt/help/overmodaldialogs.h"

namespace zemo {

namespace {
// PageHtml writes this scheme and the click handler tests for it; it is lower case because QUrl
// lowercases schemes.
constexpr char kLinkScheme[] = "help";
constexpr char kIndexKey[] = "index";
}  // namespace

HelpWindow::HelpWindow(QWidget* owner, const QString& title) : QWidget(owner, Qt::Window) {
    setWindowTitle(title);
    new OverModalDialogs(*this);
    resize(560, 480);
    browser_ = new QTextBrowser(this);
    // With link opening off, the browser only emits anchorClicked; otherwise it would try to load
    // the link itself and leave the page.
    browser_->setOpenLinks(false);
    browser_->setAccessibleName(title);
    // The default captions stand until SetWords replaces them.
    const HelpWords words;
    back_ = new QPushButton(QString::fromStdString(words.back), this);
    index_ = new QPushButton(QString::fromStdString(words.index), this);
    close_ = new QPushButton(QString::fromStdString(words.close), this);
    back_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(index_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addLayout(buttons);

    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == kLinkScheme)
            Follow(url.path().toStdString());
    });
    connect(back_, &QPushButton::clicked, this, [this] {
        if (history_.empty())
            return;
        // A copy, because pop_back destroys the string that back() refers to.
        const std::string key = history_.back();
        history_.pop_back();
        // The flag covers just this call: a ShowPage made within it does not push the page being
        // left. With A in the history and B on view, Back pops A and shows it, the history is
        // empty and the button goes grey.
        goingBack_ = true;
        Follow(key);
        goingBack_ = false;
    });
    connect(index_, &QPushButton::clicked, this, [this] { Follow(kIndexKey); });
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
}

void HelpWindow::SetWords(const std::string& title, const HelpWords& words) {
    if (!title.empty()) {  // a library given no title keeps the window's own
        setWindowTitle(QString::fromStdString(title));
        browser_->setAccessibleName(windowTitle());
    }
    back_->setText(QString::fromStdString(words.back));
    index_->setText(QString::fromStdString(words.index));
    close_->setText(QString::fromStdString(words.close));
}

QString HelpWindow::PageHtml(const HelpPage& page) {
    QString html = "<h2>" + QString::fromStdString(page.title).toHtmlEscaped() + "</h2><p>";
    for (const HelpSpan& span : page.body) {
        // Escaping comes before the line breaks are put in; the other way round the <br> tags
        // would show as text.
        QString text = QString::fromStdString(span.text).toHtmlEscaped();
        text.replace("\n", "<br>");
        if (span.link.empty()) {
            html += text;
        } else {
            // QUrl encodes what a URL cannot hold as it is, and path() in the click handler
            // decodes it again: the link "index" becomes "help:index" and comes back as "index".
            QUrl url;
            url.setScheme(kLinkScheme);
            url.setPath(QString::fromStdString(span.link));
            html += "<a href=\"" + url.toString().toHtmlEscaped() + "\">" + text + "</a>";
        }
    }
    return html + "</p>";
}

void HelpWindow::ShowPage(const HelpPage& page,
                          const std::function<void(const std::string&)>& follow) {
    // A page the user reached from another (a link, Index) can be left with Back.
    if (!goingBack_ && !shownKey_.empty() && isVisible() && shownKey_ != page.key)
        history_.push_back(shownKey_);
    follow_ = follow;
    shownKey_ = page.key;
    browser_->setHtml(PageHtml(page));
    // A screen reader knows the page by its title.
    browser_->setAccessibleName(page.title.empty() ? windowTitle()
                                                   : QString::fromStdString(page.title));
    back_->setEnabled(!history_.empty());
    // Done before show(), so a hidden window comes up already standing over the open dialog.
    OverModalDialogs::StandOver(*this, QApplication::activeModalWidget());
    show();
    raise();
    activateWindow();
}

void HelpWindow::Follow(const std::string& key) {
    // Calling an empty std::function would throw, so without a callback the key is dropped.
    if (follow_)
        follow_(key);
}

void HelpWindow::CloseHelp() {
    // Close and Escape only hide the window and keep the history. Here it is forgotten too: with
    // shownKey_ empty, the next ShowPage pushes nothing and disables Back.
    history_.clear();
    shownKey_.clear();
    hide();
}

void DeferredHelpWindow::ShowPage(const HelpPage& page,
                                  const std::function<void(const std::string&)>& follow) {
    if (!window_) {
        window_ = std::make_unique<HelpWindow>(owner_, title_);
        if (words_)
            window_->SetWords(words_->first, words_->second);
    }
    window_->ShowPage(page, follow);
}

void DeferredHelpWindow::CloseHelp() {
    if (window_)
        window_->CloseHelp();
}

void DeferredHelpWindow::SetWords(const std::string& title, const HelpWords& words) {
    // Each call replaces the stored pair, so a window built later starts with the latest words.
    words_.emplace(title, words);
    if (window_)
        window_->SetWords(title, words);
}

QCursor InfoCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0, 64, 192));
    // The circle runs from 3 to 29, which leaves room for the pen within 32 pixels; its centre, 3
    // + 26 / 2 = 16, is the hot spot.
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "i");
    p.end();
    return QCursor(pixmap, 16, 16);
}

}  // namespace zemo
