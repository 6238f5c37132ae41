#pragma once
// The platform as a benchmark needs it: nothing is shown, every box is answered OK, no dialog
// opens, menus, fonts and the error box do nothing.

#include <string_view>

#include "common/errorreport.h"
#include "platform/font.h"
#include "platform/ui.h"

namespace zemo {

class QuietUi : public Ui, public MenuHost, public FontHost, public ErrorReporter {
  public:
    int MessageBox(std::string_view, std::string_view, BoxButtons, BoxIcon) override {
        return kIdOk;
    }
    void Beep() override {}
    void SetHourglass(bool) override {}
    int RunDialog(int, DialogProc&) override { return -1; }
    MenuHost& Menu() override { return *this; }
    void CheckItem(int, bool) override {}
    void EnableItem(int, bool) override {}
    void SetItemText(int, std::string_view) override {}
    FontHandle CreateFontIndirect(const LogFont&) override { return 1; }
    void DeleteFont(FontHandle) override {}
    void DoError(int) override {}
};

}  // namespace zemo
