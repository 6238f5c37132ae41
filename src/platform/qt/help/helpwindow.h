#pragma once
// The help window of the desktop: the help library's panels in a QTextBrowser, links between
// panels followed in place, with Back, Index and Close (and Escape). One window for the run;
// showing a panel brings it up in front of what asked for it: over a dialog that is open, the
// window belongs to that dialog while it shows, so that it stands in front of it and can be used
// while the dialog waits; so does a help window that was open before the dialog opened
// (OverModalDialogs). Also the information cursor of the price list.
//
//     HelpWindow viewer(mainWindow, "ZEMO Help Window");
//     HelpFileLibrary library(dataDirectory, viewer);
//     session.SetHelpLibrary(&library);
//     priceList->setCursor(InfoCursor());   // while the information cursor shows

#include <QCursor>
#include <QPushButton>
#include <QTextBrowser>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/help.h"

namespace zemo {

class HelpWindow : public QWidget, public HelpViewer {
  public:
    HelpWindow(QWidget* owner, const QString& title);

    void ShowPage(const HelpPage& page,
                  const std::function<void(const std::string&)>& follow) override;
    void CloseHelp() override;
    void SetWords(const std::string& title, const HelpWords& words) override;

    // The page shown as HTML (what the browser holds).
    static QString PageHtml(const HelpPage& page);
    const std::string& shownKey() const { return shownKey_; }
    QTextBrowser* browser() { return browser_; }

  private:
    void Follow(const std::string& key);

    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* index_;
    QPushButton* close_;
    std::function<void(const std::string&)> follow_;
    std::vector<std::string> history_;
    std::string shownKey_;
    bool goingBack_ = false;
};

// The help window made when the first page is shown: a run that shows no help builds none (a
// browser and its buttons cost the start about a tenth of its time). The words set before are
// the window's when it is made.
class DeferredHelpWindow : public HelpViewer {
  public:
    DeferredHelpWindow(QWidget* owner, QString title) : owner_(owner), title_(std::move(title)) {}

    void ShowPage(const HelpPage& page,
                  const std::function<void(const std::string&)>& follow) override;
    void CloseHelp() override;
    void SetWords(const std::string& title, const HelpWords& words) override;

    // The window, once a page has been shown; nullptr before.
    HelpWindow* window() const { return window_.get(); }

  private:
    QWidget* owner_;
    QString title_;
    std::optional<std::pair<std::string, HelpWords>> words_;
    std::unique_ptr<HelpWindow> window_;
};

// The information cursor: an "i" in a blue circle, its hot spot in the middle.
QCursor InfoCursor();

}  // namespace zemo
