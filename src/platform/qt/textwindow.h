#pragma once
// The Qt host's text windows (WindowSystem::ShowText): a small dialog beside the main window
// with the lines of an explanation or a price trace in a read-only text area, where they can be
// selected and copied (or all copied with Copy), closed with Escape or Close. It does not stop
// the program; while a dialog is open it opens over that dialog, so that it can be read there.
//
//     auto* w = new TextWindow(parent, "explanationWindow");
//     w->SetText(params);   // caption and lines
//     w->show();

#include <QDialog>

#include "platform/window.h"

class QPlainTextEdit;
class QPushButton;

namespace zemo {

class TextWindow : public QDialog {
  public:
    // `name` is the object name (tests and accessibility tools find the window by it).
    TextWindow(QWidget* parent, const QString& name);

    // The caption and the lines (window character set bytes), the window sized to them
    // within the screen, the text scrolled to its start.
    void SetText(const TextWindowParams& params);
    // The buttons' texts in the catalogue's words ("~" before the mnemonic; empty: kept).
    void SetButtons(const std::string& copy, const std::string& close);
    QPlainTextEdit* text() const { return text_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* closeButton() const { return close_; }

  private:
    QPlainTextEdit* text_;
    QPushButton* copy_;
    QPushButton* close_;
};

}  // namespace zemo
