/*
 * Turns the main window's events into calls on the requests object and paints from the read-only
 * model. Painting, tooltip, pointer shape and click each ask the model afresh whether an
 * explanation is on display. Nothing is remembered between events, so the four agree.
 */
#include "windows/mainwndproc.h"

#include "windows/whytexts.h"

namespace zemo {

void MainWndProc::OnCreate(WindowHost& w) {
    requests_->MainWindowCreated(w);
}

void MainWndProc::OnSize(WindowHost& w, int32_t width, int32_t height) {
    w.Invalidate();
    requests_->MainWindowSized(width, height);
}

void MainWndProc::OnPaint(const WindowHost& w, Surface& surface, const Rect&) const {
    // The dirty rectangle is ignored: this fill covers the whole client area, so it must come
    // before everything else drawn here.
    surface.FillRect(w.ClientRect(), kWhite);
    const InfoArea& info = model_.Info();
    info.Paint(surface);
    if (!model_.ExplanationOnDisplay())
        return;
    // How to see the explanation, just after the message when there is room for it.
    const std::optional<std::string> shown = info.MessageOnDisplay();
    // Trailing blanks do not count towards the width. For a message of blanks alone the search
    // gives npos, and npos + 1 wraps to 0, which leaves an empty string.
    const std::string message = shown ? shown->substr(0, shown->find_last_not_of(' ') + 1) : "";
    const FontMetrics& m = model_.Metrics();
    Rect hint = info.InfoRect();
    hint.top += m.yDesc;
    hint.bottom -= m.yDesc;
    hint.left = surface.TextWidth(message) + 3 * m.cxChar;
    const std::string text = model_.Strings().Program(ProgramText::WhyHint);
    // Left out whole rather than cut: a message 200 wide with cxChar 8 puts the hint at 224, so a
    // text 150 wide needs a right edge of 374 or more.
    if (hint.left + surface.TextWidth(text) > hint.right)
        return;
    surface.SetTextColor(kBlue);
    surface.SetBkColor(kWhite);
    surface.DrawText(hint, text, HAlign::Left, VAlign::Center);
}

bool MainWndProc::OnMessageLine(int32_t x, int32_t y) const {
    const Rect r = model_.Info().InfoRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

std::string MainWndProc::ToolTip(const WindowHost&, int32_t x, int32_t y) const {
    if (!OnMessageLine(x, y))
        return {};
    const std::optional<std::vector<KindLine>> why = model_.ExplanationOnDisplay();
    return why ? ExplanationTip(model_.Strings(), *why) : std::string();
}

void MainWndProc::OnMouse(WindowHost& w, const MouseEvent& event) {
    // Over a message line that can be explained, the pointer says that a click opens it.
    if (event.action == MouseAction::Move) {
        const bool link = OnMessageLine(event.x, event.y) && model_.ExplanationOnDisplay();
        w.SetCursor(link ? CursorShape::Link : CursorShape::Arrow);
        return;
    }
    if (event.action == MouseAction::Down && event.button == MouseButton::Left &&
        OnMessageLine(event.x, event.y) && model_.ExplanationOnDisplay())
        requests_->ExplainRefusal();
}

void MainWndProc::OnCommand(WindowHost&, int id) {
    requests_->Command(id);
}

bool MainWndProc::OnKey(WindowHost&, Key key, unsigned) {
    // F1 alone is reported as handled; a scroll key returns false even when it moved the list.
    if (key == Key::F1) {
        requests_->KeyHelp();
        return true;
    }
    static_cast<void>(requests_->ScrollByKey(key));
    return false;
}

void MainWndProc::OnClose(WindowHost&) {
    requests_->CloseMainWindow();
}

void MainWndProc::OnDestroy(WindowHost&) {
    requests_->MainWindowDestroyed();
}

}  // namespace zemo
