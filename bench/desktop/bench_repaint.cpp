// Painting the price list window of zemow on Qt (offscreen): a full repaint of a 498-line
// configuration, laid out anew, against a scroll repaint, which draws from the layout it has.
// After Google Benchmark's own runs both are timed again interleaved, the scroll repaint's
// picture is checked against a full repaint at the same first row, the scroll is checked to
// have measured nothing (no layout), and the ratio is printed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"
#include "windows/program.h"

namespace zemo {
namespace {

constexpr int kLines = 498;

// zemow on the demo data with a configuration of 498 priced lines in its price list window.
struct FullList {
    FullList() : windows(ui, fonts), program(ui, env, windows, &fonts) {
        SessionOptions options;
        options.dataDirectory = std::string(ZEMO_BINARY_DIR) + "/data/demo";
        options.settingsDirectory = settings.path().toStdString();
        ok = program.Start(options) == 0;
        if (!ok)
            return;
        Session& s = program.session();
        for (int i = 0; i < kLines; ++i) {
            char* l = s.cfg().Line(i);
            std::memset(l, ' ', kLineChars);
            const std::string pn = "P" + std::to_string(100000 + i);
            std::memcpy(l, pn.data(), 7);
            std::memcpy(l + 10, "A part of the configuration", 27);
            l[42] = '1';
            std::memcpy(l + 45, " 1234.50", 8);
        }
        s.areas().curline = kLines;
        s.cfg().changes.Mark(kChangeListEnd);
        program.InvalidatePriceList();
        program.Settle();
        list = windows.Host(WindowKind::PriceList);
        ok = list != nullptr;
        if (ok) {
            // Painted for real: the window is shown and exposed before anything is timed.
            windows.MainWidget()->show();
            for (int i = 0; i < 20 && !list->client()->isVisible(); ++i)
                QApplication::processEvents();
            QApplication::processEvents();
            ok = list->client()->isVisible();
            painted = 0;
            windows.SetPaintObserver([this](WindowKind kind) {
                if (kind == WindowKind::PriceList)
                    ++painted;
            });
        }
    }

    // A new layout and a paint of the whole window.
    void FullRepaint() {
        program.InvalidatePriceList();
        program.Settle();
        list->client()->repaint();
    }
    // A page up or down (alternately, so the list stays in range) and the paint it asks for.
    void ScrollRepaint() {
        up = !up;
        program.ScrollList(kWindowVScroll, up ? ScrollAction::PageUp : ScrollAction::PageDown, 0);
        program.ScrollList(kWindowVScroll, ScrollAction::EndScroll, 0);
        list->client()->repaint();
    }
    QImage Picture() const { return list->client()->grab().toImage(); }

    QTemporaryDir settings;
    QtFonts fonts;
    QtUi ui;
    QtWindowSystem windows;
    QtEnvironment env{ScreenSize{1024, 768}};
    Program program;
    QtWindowHost* list = nullptr;
    bool ok = false;
    bool up = false;
    int painted = 0;
};

FullList& World() {
    static FullList world;
    return world;
}

void BM_FullRepaint498Lines(benchmark::State& state) {
    FullList& w = World();
    if (!w.ok) {
        state.SkipWithError("zemow did not start on the demo data");
        return;
    }
    for (auto _ : state) w.FullRepaint();
}
BENCHMARK(BM_FullRepaint498Lines)->Unit(benchmark::kMicrosecond);

void BM_ScrollRepaint498Lines(benchmark::State& state) {
    FullList& w = World();
    if (!w.ok) {
        state.SkipWithError("zemow did not start on the demo data");
        return;
    }
    for (auto _ : state) w.ScrollRepaint();
}
BENCHMARK(BM_ScrollRepaint498Lines)->Unit(benchmark::kMicrosecond);

template <class F>
double Micros(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

// The interleaved comparison and the checks; 0 when they hold.
int Compare() {
    FullList& w = World();
    if (!w.ok) {
        std::printf("repaint: zemow did not start on the demo data\n");
        return 1;
    }
    // A scroll repaint draws what a full repaint at the same first row draws, and measures
    // no text on the way (no layout).
    w.ScrollRepaint();
    const int before = w.windows.WidthsMeasured();
    w.ScrollRepaint();
    const int measured = w.windows.WidthsMeasured() - before;
    const QImage scrolled = w.Picture();
    w.FullRepaint();
    const bool same = scrolled == w.Picture();
    const int paintsBefore = w.painted;

    constexpr int kRounds = 200;
    double full = 0;
    double scroll = 0;
    for (int i = 0; i < kRounds; ++i) {
        full += Micros([&] { w.FullRepaint(); });
        scroll += Micros([&] { w.ScrollRepaint(); });
    }
    const int paints = w.painted - paintsBefore;
    std::printf(
        "price list of %d lines, %d rounds interleaved: full repaint %.1f us, scroll repaint "
        "%.1f us, ratio full/scroll %.2f; %d paints; scroll picture %s the full repaint's; "
        "text widths measured for a scroll: %d\n",
        kLines, kRounds, full / kRounds, scroll / kRounds, full / scroll, paints,
        same ? "equals" : "DIFFERS FROM", measured);
    std::fflush(stdout);
    return same && measured == 0 && paints == 2 * kRounds ? 0 : 1;
}

}  // namespace
}  // namespace zemo

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return zemo::Compare();
}
