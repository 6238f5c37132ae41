#pragma once
// A main window for tests of the dialogs that set its title: it keeps the title and nothing
// else (no side window ever opens, nothing is painted).

#include <string>
#include <string_view>

#include "commands/mainwindow.h"
#include "platform/headless/headless_surface.h"

namespace zemo::test {

class TitleWindow : public MainWindow {
  public:
    void SetTitle(std::string_view title) override { title_ = std::string(title); }
    std::string Title() const override { return title_; }
    void SetPriceListTitle(std::string_view) override {}
    MainButtons& Buttons() override { return buttons_; }
    void PostQuit() override {}
    TextMeasure& Measure() override { return measure_; }
    bool SlotsWindowOpen() const override { return false; }
    bool BaysWindowOpen() const override { return false; }
    void ExitSlots() override {}
    void CreateSlotsWindow() override {}
    void ExitBays() override {}
    void CreateBaysWindow() override {}
    void InvalidatePriceList() override {}

  private:
    std::string title_;
    RecordingButtons buttons_;
    HeadlessSurface measure_;
};

}  // namespace zemo::test
