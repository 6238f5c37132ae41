#pragma once
// The main window (CLIENTWNDPROC): the eight buttons, the information area under them, the
// menu's and the accelerators' commands, the cursor keys that scroll the price list, and the
// close box that ends the program. While the message line shows a refusal that has an
// explanation, it says how to open it, its tooltip gives the refusal and the rule, and a click
// on it opens the whole explanation.
//
//     MainWndProc proc(model, requests);      // Program is both
//     proc.OnCommand(host, 301);               // button 2, Ctrl+2 and the menu alike
//     proc.OnKey(host, Key::PageDown, 0);      // the price list scrolls by a window

#include <experimental/propagate_const>

#include "platform/window.h"
#include "windows/windowviews.h"

namespace zemo {

class MainWndProc : public WindowProc {
  public:
    MainWndProc(const MainWindowModel& model, MainWindowRequests& requests)
        : model_(model), requests_(&requests) {}

    void OnCreate(WindowHost& w) override;
    void OnSize(WindowHost& w, int32_t width, int32_t height) override;
    void OnPaint(const WindowHost& w, Surface& surface, const Rect& dirty) const override;
    void OnCommand(WindowHost& w, int id) override;
    // The scroll keys move the list (Program::ScrollByKey); every key also gets default
    // processing (false).
    bool OnKey(WindowHost& w, Key key, unsigned held) override;
    // Over the message line while it shows an explained refusal: the refusal, its rule and
    // how to see the rest; elsewhere none.
    std::string ToolTip(const WindowHost& w, int32_t x, int32_t y) const override;
    // A left click on the message line opens the explanation of the refusal it shows; over it
    // the pointer is a pointing hand then.
    void OnMouse(WindowHost& w, const MouseEvent& event) override;
    void OnClose(WindowHost& w) override;
    void OnDestroy(WindowHost& w) override;

  private:
    bool OnMessageLine(int32_t x, int32_t y) const;

    const MainWindowModel& model_;
    std::experimental::propagate_const<MainWindowRequests*> requests_;
};

}  // namespace zemo
