/*
 * Puts a Session on screen: Start shows a small window while the data load, then creates the main
 * and price list windows at the places held in the settings. The window procedures turn events
 * into Session calls, and the Session draws through GetDC and ReleaseDC into an image that the
 * main window's paint copies out. Attach has to come before Start, because Start and the handlers
 * work through that session pointer. Titles and button states are also stored here, so they can be
 * set before the windows exist.
 */
#include "desktop/sessionhost.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include "desktop/startupfailure.h"
#include "platform/qt/qttext.h"

namespace zemo {

namespace {
constexpr char kStartupCaption[] = "ZEMO for Windows v2.00W";
constexpr int kDeleteMark = 225;

// The settings hold left, top, width and height, while Rect takes edges: 50, 60, 300, 200 becomes
// 50, 60, 350, 260.
Rect PlaceOf(const Prm& prm, bool priceWin) {
    const int x = priceWin ? prm.PriceWin(0) : prm.MainWin(0);
    const int y = priceWin ? prm.PriceWin(1) : prm.MainWin(1);
    const int w = priceWin ? prm.PriceWin(2) : prm.MainWin(2);
    const int h = priceWin ? prm.PriceWin(3) : prm.MainWin(3);
    return Rect{x, y, x + w, y + h};
}

// Clamps before the cast, so 40000 becomes 32767 instead of wrapping to -25536.
int16_t Narrow16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}
}  // namespace

// The buttons' and the grayed menu items' states, kept until the main window shows them.
class SessionHost::ButtonStates : public MainButtons {
  public:
    explicit ButtonStates(QtWindowSystem& windows) : windows_(windows) {}
    void Enable(int command, bool enabled) override {
        state_.Enable(command, enabled);
        if (WindowHost* main = windows_.Find(WindowKind::Main))
            main->EnableControl(command, enabled);
    }
    bool IsEnabled(int command) const override { return state_.IsEnabled(command); }
    void EnableMenuItem(int command, bool enabled) override {
        state_.EnableMenuItem(command, enabled);
        windows_.ui().menu().EnableItem(command, enabled);
    }

  private:
    QtWindowSystem& windows_;
    RecordingButtons state_;
};

class SessionHost::StartupProc : public WindowProc {
  public:
    explicit StartupProc(QtFonts& fonts) : fonts_(fonts) {}
    void OnPaint(WindowHost& w, Surface& s, const Rect&) override {
        const Rect r = w.ClientRect();
        s.FillRect(r, kWhite);
        s.SelectFont(0);
        s.SetTextColor(kBlue);
        s.SetBkColor(kWhite);
        s.DrawText(Rect{r.left + 8, r.top, r.right, r.bottom}, kStartupCaption, HAlign::Left,
                   VAlign::Center);
    }

  private:
    QtFonts& fonts_;
};

class SessionHost::MainProc : public WindowProc {
  public:
    explicit MainProc(SessionHost& host) : host_(host) {}
    void OnCreate(WindowHost& w) override {
        Session& s = *host_.session_;
        const FontMetrics& m = s.metrics();
        // With cyChar 16 the buttons are 16 * 5 / 4 + 10 = 30 high. InfoArea::InfoRect uses the
        // same formula with 11, so changing one means changing the other.
        const int h = m.cyChar * 5 / 4 + 10;
        const int width = static_cast<int>(16 * m.cxChar * s.startup().scale.Xfac);
        for (size_t i = 0; i < kUsBut.size(); ++i) {
            const int id = kUsBut[i];
            const int x = static_cast<int>(i) * width;
            w.CreateButton(id, GetButton(s.texts(), id), Rect{x, 0, x + width, h});
            // The state may have been set before this button existed; ButtonStates recorded it,
            // and it is applied now.
            w.EnableControl(id, host_.buttons_.IsEnabled(id));
        }
    }
    void OnPaint(WindowHost&, Surface& surface, const Rect& dirty) override {
        // The cast relies on the windows being hosted by the Qt window system; it gives access to
        // the painter.
        auto& qs = static_cast<QtSurface&>(surface);
        const QRect r(dirty.left, dirty.top, dirty.Width(), dirty.Height());
        qs.painter().fillRect(r, Qt::white);
        // The source rectangle is in the image's own pixels: at a ratio of 2, a dirty area at (10,
        // 20) of 30 by 40 is read from (20, 40), 60 by 80.
        if (!host_.image_.isNull())
            qs.painter().drawImage(r.topLeft(), host_.image_,
                                   QRectF(r.topLeft() * host_.image_.devicePixelRatio(),
                                          r.size() * host_.image_.devicePixelRatio()));
    }
    void OnSize(WindowHost& w, int32_t width, int32_t height) override {
        // The order matters: the new image is blank, so the session must learn the size and redraw
        // into it before the window is invalidated to show it.
        host_.ResizeImage(width, height);
        host_.session_->info().SetClientSize(width, height);
        host_.session_->PaintMainWindow();
        w.Invalidate();
    }
    bool OnKey(WindowHost&, Key key, unsigned) override {
        // The price list scrolls from the main window's cursor keys.
        WindowHost* list = host_.windows_.Find(WindowKind::PriceList);
        if (!list)
            return false;
        switch (key) {
            case Key::PageUp:
            case Key::PageDown:
            case Key::Up:
            case Key::Down:
            case Key::Left:
            case Key::Right:
                list->Invalidate();
                return false;
            default:
                return false;
        }
    }
    void OnCommand(WindowHost&, int id) override { host_.session_->Command(id); }
    void OnClose(WindowHost&) override { host_.windows_.PostQuit(0); }

  private:
    SessionHost& host_;
};

class SessionHost::PriceListProc : public WindowProc {
  public:
    explicit PriceListProc(SessionHost& host) : host_(host) {}
    void OnPaint(WindowHost& w, Surface& surface, const Rect&) override {
        auto* qt = static_cast<QtWindowHost*>(&w);
        // A missing or hidden scroll bar counts as zero thickness.
        const int hbar = qt->Bar(kWindowHScroll) && qt->Bar(kWindowHScroll)->isVisible()
                             ? qt->Bar(kWindowHScroll)->height()
                             : 0;
        const int vbar = qt->Bar(kWindowVScroll) && qt->Bar(kWindowVScroll)->isVisible()
                             ? qt->Bar(kWindowVScroll)->width()
                             : 0;
        host_.session_->PaintPriceList(surface, PriceListGeometry{w.ClientRect(), hbar, vbar});
    }
    void OnMouse(WindowHost& w, const MouseEvent& e) override {
        if (e.action != MouseAction::Down || e.button != MouseButton::Left)
            return;
        w.SetFocus();
        Session& s = *host_.session_;
        const PlWin& pl = s.list().plWin;
        const int lw = s.metrics().LineWidth;
        // The first test also keeps the division below from dividing by zero; the bottom edge lies
        // outside the list.
        if (lw <= 0 || e.y < pl.rcData.top || e.y >= pl.rcData.bottom)
            return;
        s.ClickLine(s.list().TopLine + (e.y - pl.rcData.top) / lw);
    }
    bool OnKey(WindowHost&, Key key, unsigned) override {
        if (key == Key::Delete)
            host_.session_->Command(kDeleteMark);
        return true;
    }

  private:
    SessionHost& host_;
};

// buttons_ refers to the object that buttonsOwner_ holds, so the owner must stay declared before
// it in the class.
SessionHost::SessionHost(QtWindowSystem& windows)
    : windows_(windows),
      buttonsOwner_(std::make_unique<ButtonStates>(windows)),
      buttons_(*buttonsOwner_),
      startupProc_(std::make_unique<StartupProc>(windows.fonts())),
      mainProc_(std::make_unique<MainProc>(*this)),
      listProc_(std::make_unique<PriceListProc>(*this)) {}

SessionHost::~SessionHost() {
    // The surface is built on the painter and the painter on image_, so they are taken down in
    // reverse while the image still exists.
    dcSurface_.reset();
    dcPainter_.reset();
}

int SessionHost::Start(const SessionOptions& options) {
    WindowHost* startup = windows_.CreateWindow(
        {WindowKind::Startup, kStartupCaption, Rect{50, 50, 250, 200}}, *startupProc_);
    // Control does not return to the event loop before the load below, so the window is updated
    // now.
    if (startup)
        startup->Update();
    windows_.ui().SetHourglass(true);
    const int rc = session_->Start(options);
    windows_.ui().SetHourglass(false);
    // The start-up window goes before either the failure box or the main window appears.
    if (startup)
        startup->Destroy();
    if (rc != 0) {
        // The box names the missing file and where it was looked for. File names are UTF-8,
        // the box's text is in the window character set; a name it cannot hold stays as bytes.
        const std::string text =
            StartupFailureBoxText(session_->status(), session_->startup().szDefPath, startupNote_);
        const std::optional<std::string> shown = FromQt(QString::fromUtf8(text.c_str()));
        windows_.ui().MessageBox(kStartupBoxCaption, shown ? *shown : text, BoxButtons::Ok,
                                 BoxIcon::Stop);
        return 1;
    }
    // Read only after a successful load. The main window is created first, as the price list
    // window lies inside it.
    const Prm& prm = session_->settings().record();
    WindowHost* main =
        windows_.CreateWindow({WindowKind::Main, title_, PlaceOf(prm, false)}, *mainProc_);
    if (!main)
        return 1;
    main->SetFocus();
    WindowHost* list =
        windows_.CreateWindow({WindowKind::PriceList, listTitle_, PlaceOf(prm, true)}, *listProc_);
    if (!list)
        return 1;
    return 0;
}

void SessionHost::SetTitle(std::string_view title) {
    // Kept even without a window: Start uses it as the caption when it creates the main window.
    title_ = std::string(title);
    if (WindowHost* main = windows_.Find(WindowKind::Main))
        main->SetCaption(title);
}

void SessionHost::SetPriceListTitle(std::string_view title) {
    listTitle_ = std::string(title);
    if (WindowHost* list = windows_.Find(WindowKind::PriceList))
        list->SetCaption(title);
}

// Gives nothing unless both windows exist, so a caller never gets half a geometry. The values are
// left, top, width and height, the form that PlaceOf reads back.
std::optional<WindowGeometry> SessionHost::Geometry() const {
    WindowHost* main = windows_.Find(WindowKind::Main);
    WindowHost* list = windows_.Find(WindowKind::PriceList);
    if (!main || !list)
        return std::nullopt;
    WindowGeometry g;
    const Rect m = main->Place();
    const Rect l = list->Place();
    g.mainWin = {Narrow16(m.left), Narrow16(m.top), Narrow16(m.Width()), Narrow16(m.Height())};
    g.priceWin = {Narrow16(l.left), Narrow16(l.top), Narrow16(l.Width()), Narrow16(l.Height())};
    return g;
}

// The result becomes the open flag of the slots or bays window. The count is stored in the
// configuration even when it is zero; zero also raises the given message and leaves the flag
// false. Any kind but kResSlot is stored as bays.
bool SessionHost::CountResources(uint16_t kind, int noneMessage) {
    WorkConfig& cfg = session_->cfg();
    const int count = cfg.CountKind(kind);
    (kind == kResSlot ? cfg.TotSlots : cfg.TotBays) = count;
    if (count == 0) {
        session_->texts().ZEMOGetMessage(noneMessage);
        return false;
    }
    return true;
}

void SessionHost::InvalidatePriceList() {
    if (WindowHost* list = windows_.Find(WindowKind::PriceList))
        list->Invalidate();
}

void SessionHost::ResizeImage(int width, int height) {
    // While a DC is open, dcPainter_ is drawing on image_, which must not be replaced under it.
    if (dcDepth_ > 0)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // A QImage without area is null and cannot be painted on, hence at least 1 by 1. At a ratio of
    // 2, a 640 by 480 client area gets 1280 by 960 pixels.
    QImage next(QSize(std::max(1, width), std::max(1, height)) * ratio, QImage::Format_RGB32);
    next.setDevicePixelRatio(ratio);
    next.fill(Qt::white);
    image_ = std::move(next);
}

// Calls may nest: the outermost one opens the painter and surface, and inner ones return that same
// surface. Each call needs its own ReleaseDC.
Surface& SessionHost::GetDC() {
    // Drawing may start before the first OnSize; the painter still needs an image that is not
    // null.
    if (dcDepth_ == 0 && image_.isNull())
        ResizeImage(1, 1);
    if (dcDepth_++ == 0) {
        dcPainter_.emplace(&image_);
        dcSurface_.emplace(*dcPainter_, windows_.fonts());
    }
    return *dcSurface_;
}

void SessionHost::ReleaseDC(Surface&) {
    // Only the release that brings the depth back to 0 closes the painter and has the main window
    // repainted; a release without an open DC is ignored.
    if (dcDepth_ == 0 || --dcDepth_ > 0)
        return;
    dcSurface_.reset();
    dcPainter_.reset();
    if (WindowHost* main = windows_.Find(WindowKind::Main))
        main->Invalidate();
}

}  // namespace zemo
