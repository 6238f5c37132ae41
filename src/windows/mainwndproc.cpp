#include "windows/mainwndproc.h"

#include "windows/program.h"
#include "windows/whytexts.h"

namespace zemo {

void MainWndProc::OnCreate(WindowHost& w) {
    Session& s = program_.session();
    static_cast<WindowButtons&>(program_.Buttons())
        .DispButtons(w, s.texts(), s.metrics(), s.startup().scale);
}

void MainWndProc::OnSize(WindowHost& w, int32_t width, int32_t height) {
    static_cast<WindowButtons&>(program_.Buttons()).FitTo(width);
    w.Invalidate();
    program_.MainWindowSized(width, height);
}

void MainWndProc::OnPaint(WindowHost& w, Surface& surface, const Rect&) {
    surface.FillRect(w.ClientRect(), kWhite);
    InfoArea& info = program_.session().info();
    info.Paint(surface);
    if (!program_.ExplanationOnDisplay())
        return;
    // How to see the explanation, just after the message when there is room for it.
    const std::optional<std::string> shown = info.MessageOnDisplay();
    const std::string message = shown ? shown->substr(0, shown->find_last_not_of(' ') + 1) : "";
    const FontMetrics& m = program_.session().metrics();
    Rect hint = info.InfoRect();
    hint.top += m.yDesc;
    hint.bottom -= m.yDesc;
    hint.left = surface.TextWidth(message) + 3 * m.cxChar;
    const std::string text = program_.session().texts().Program(ProgramText::WhyHint);
    if (hint.left + surface.TextWidth(text) > hint.right)
        return;
    surface.SetTextColor(kBlue);
    surface.SetBkColor(kWhite);
    surface.DrawText(hint, text, HAlign::Left, VAlign::Center);
}

bool MainWndProc::OnMessageLine(int32_t x, int32_t y) const {
    const Rect r = program_.session().info().InfoRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

std::string MainWndProc::ToolTip(WindowHost&, int32_t x, int32_t y) {
    if (!OnMessageLine(x, y))
        return {};
    const std::optional<std::vector<std::string>> why = program_.ExplanationOnDisplay();
    return why ? ExplanationTip(program_.session().texts(), *why) : std::string();
}

void MainWndProc::OnMouse(WindowHost& w, const MouseEvent& event) {
    // Over a message line that can be explained, the pointer says that a click opens it.
    if (event.action == MouseAction::Move) {
        const bool link = OnMessageLine(event.x, event.y) && program_.ExplanationOnDisplay();
        w.SetCursor(link ? CursorShape::Link : CursorShape::Arrow);
        return;
    }
    if (event.action == MouseAction::Down && event.button == MouseButton::Left &&
        OnMessageLine(event.x, event.y) && program_.ExplanationOnDisplay())
        program_.ExplainRefusal();
}

void MainWndProc::OnCommand(WindowHost&, int id) {
    program_.Command(id);
}

bool MainWndProc::OnKey(WindowHost&, Key key, unsigned) {
    program_.ScrollByKey(key);
    return false;
}

void MainWndProc::OnClose(WindowHost&) {
    program_.session().CloseMainWindow();
}

void MainWndProc::OnDestroy(WindowHost&) {
    static_cast<WindowButtons&>(program_.Buttons()).Detach();
}

}  // namespace zemo
