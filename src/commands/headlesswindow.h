#pragma once
// The main window of a run without windows: captions, buttons and side-window states kept in
// memory, the recording headless surface to draw on, and a note of whether the price list was
// invalidated since it was last painted (the scripted run paints it after each command).
//
//     HeadlessMainWindow window;
//     Session session(ui, env, window);
//     session.Command(225);
//     if (window.TakeInvalidated()) session.PaintPriceList(window.surface(), geometry);

#include <string>
#include <string_view>

#include "commands/mainwindow.h"
#include "engine/workcfg.h"
#include "platform/headless/headless_surface.h"
#include "refdata/texts.h"

namespace zemo {

class HeadlessMainWindow : public MainWindow {
  public:
    // The configuration whose slots and bays the side windows show; until then they open
    // without looking.
    void Attach(WorkConfig& cfg, Texts& texts) {
        cfg_ = &cfg;
        texts_ = &texts;
    }

    void SetTitle(std::string_view title) override { title_ = std::string(title); }
    std::string Title() const override { return title_; }
    void SetPriceListTitle(std::string_view title) override {
        priceListTitle_ = std::string(title);
    }
    const std::string& PriceListTitle() const { return priceListTitle_; }
    MainButtons& Buttons() override { return buttons_; }
    RecordingButtons& buttons() { return buttons_; }
    void PostQuit() override { quit_ = true; }
    bool QuitPosted() const { return quit_; }

    bool SlotsWindowOpen() const override { return slotsOpen_; }
    bool BaysWindowOpen() const override { return baysOpen_; }
    void ExitSlots() override { slotsOpen_ = false; }
    void ExitBays() override { baysOpen_ = false; }
    // Opening counts the window's resources; without any it shows message 42 (43) and stays
    // closed.
    void CreateSlotsWindow() override { slotsOpen_ = Open(kResSlot, 42); }
    void CreateBaysWindow() override { baysOpen_ = Open(kResBay, 43); }
    void InvalidatePriceList() override {
        invalidated_ = true;
        ++invalidations_;
    }
    // Whether the price list waits for a paint; the note is cleared.
    bool TakeInvalidated() {
        const bool was = invalidated_;
        invalidated_ = false;
        return was;
    }
    int invalidations() const { return invalidations_; }

    Surface& GetDC() override { return surface_; }
    void ReleaseDC(Surface&) override {}
    HeadlessSurface& surface() { return surface_; }

  private:
    bool Open(uint16_t kind, int noneMessage);

    WorkConfig* cfg_ = nullptr;
    Texts* texts_ = nullptr;
    std::string title_;
    std::string priceListTitle_;
    RecordingButtons buttons_;
    HeadlessSurface surface_;
    bool quit_ = false;
    bool slotsOpen_ = false;
    bool baysOpen_ = false;
    bool invalidated_ = false;
    int invalidations_ = 0;
};

}  // namespace zemo
