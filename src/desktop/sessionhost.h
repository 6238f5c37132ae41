#pragma once
// zemow's windows around a Session: the main window with its buttons and information line, the
// price list window inside it, and the start-up window while the data load, hosted on the Qt
// window system. The information line is drawn by the program whenever it wants (GetDC), so
// the main window keeps it in an image of its client area that its paints show.
//
//     QtFonts fonts; QtUi ui; QtWindowSystem windows(ui, fonts); QtEnvironment env;
//     SessionHost host(windows);
//     Session session(ui, env, host, &fonts);
//     host.Attach(session);
//     if (host.Start(options) != 0) return 1;
//     return app.exec();

#include <QImage>
#include <QPainter>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "commands/session.h"
#include "platform/qt/qtsurface.h"
#include "platform/qt/qtwindows.h"

namespace zemo {

class SessionHost : public MainWindow {
  public:
    explicit SessionHost(QtWindowSystem& windows);
    ~SessionHost() override;

    void Attach(Session& session) { session_ = &session; }
    // One more paragraph for the start-up failure box (why the data directory is as it is).
    void SetStartupNote(std::string note) { startupNote_ = std::move(note); }
    // The start-up window, Session::Start, then the main windows. 0, or the start-up failure
    // (its box shown).
    int Start(const SessionOptions& options);

    // MainWindow
    void SetTitle(std::string_view title) override;
    std::string Title() const override { return title_; }
    void SetPriceListTitle(std::string_view title) override;
    MainButtons& Buttons() override { return buttons_; }
    void PostQuit() override { windows_.PostQuit(0); }
    std::optional<WindowGeometry> Geometry() const override;
    bool SlotsWindowOpen() const override { return slotsOpen_; }
    bool BaysWindowOpen() const override { return baysOpen_; }
    void ExitSlots() override { slotsOpen_ = false; }
    void ExitBays() override { baysOpen_ = false; }
    void CreateSlotsWindow() override { slotsOpen_ = CountResources(kResSlot, 42); }
    void CreateBaysWindow() override { baysOpen_ = CountResources(kResBay, 43); }
    void InvalidatePriceList() override;
    Surface& GetDC() override;
    void ReleaseDC(Surface& surface) override;

    // The main window's picture of its client area (tests look at it).
    const QImage& MainImage() const { return image_; }

  private:
    class ButtonStates;
    class StartupProc;
    class MainProc;
    class PriceListProc;

    bool CountResources(uint16_t kind, int noneMessage);
    void ResizeImage(int width, int height);

    QtWindowSystem& windows_;
    Session* session_ = nullptr;
    std::unique_ptr<ButtonStates> buttonsOwner_;
    MainButtons& buttons_;
    std::unique_ptr<StartupProc> startupProc_;
    std::unique_ptr<MainProc> mainProc_;
    std::unique_ptr<PriceListProc> listProc_;
    std::string title_;
    std::string listTitle_;
    std::string startupNote_;
    bool slotsOpen_ = false;
    bool baysOpen_ = false;

    QImage image_;
    std::optional<QPainter> dcPainter_;
    std::optional<QtSurface> dcSurface_;
    int dcDepth_ = 0;
};

}  // namespace zemo
