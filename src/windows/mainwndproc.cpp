#include "windows/mainwndproc.h"

#include "windows/program.h"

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
    program_.session().info().Paint(surface);
}

void MainWndProc::OnCommand(WindowHost&, int id) {
    program_.Command(id);
}

bool MainWndProc::OnKey(WindowHost&, Key key, unsigned) {
    struct KeyScroll {
        Key key;
        int bar;
        ScrollAction action;
    };
    static constexpr KeyScroll kScrolls[] = {
        {Key::PageUp, kWindowVScroll, ScrollAction::PageUp},
        {Key::PageDown, kWindowVScroll, ScrollAction::PageDown},
        {Key::Up, kWindowVScroll, ScrollAction::LineUp},
        {Key::Down, kWindowVScroll, ScrollAction::LineDown},
        {Key::Left, kWindowHScroll, ScrollAction::LineUp},
        {Key::Right, kWindowHScroll, ScrollAction::LineDown},
    };
    for (const KeyScroll& k : kScrolls) {
        if (k.key == key) {
            program_.ScrollList(k.bar, k.action, 0);
            program_.ScrollList(k.bar, ScrollAction::EndScroll, 0);
        }
    }
    return false;
}

void MainWndProc::OnClose(WindowHost&) {
    program_.session().CloseMainWindow();
}

void MainWndProc::OnDestroy(WindowHost&) {
    static_cast<WindowButtons&>(program_.Buttons()).Detach();
}

}  // namespace zemo
