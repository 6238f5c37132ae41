// Where zemow's windows lie and which is in front, on the demo data: the price list window
// wholly inside the main window below the information area whatever the screen, the settings
// file, the list font and the main window's size, with every row of a long quotation within
// reach of its scroll bar; the slot and bay windows in front of the list while they are open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <string>

#include "commands/dispatcher.h"
#include "zemow_driver.h"

namespace zemo {
namespace {

constexpr int kLongQuotation = 60;

// A quotation of `lines` priced lines in choices of three lines each, written straight into
// the configuration.
void FillLines(Zemow& z, int lines) {
    WorkConfig& cfg = z.session().cfg();
    for (int first = 0; first < lines; first += 3) {
        ASSERT_EQ(cfg.OpenGroup(first == 0 ? 300 : 303), 0);
        cfg.SetLineCount(cfg.areas().LastGroup(), static_cast<int16_t>(std::min(3, lines - first)));
    }
    for (int i = 0; i < lines; ++i) {
        char* l = cfg.Line(i);
        std::memset(l, ' ', kLineChars);
        const std::string pn = "P" + std::to_string(100000 + i);
        std::memcpy(l, pn.data(), 7);
        std::memcpy(l + kColDescr, "A part of the configuration", 27);
        l[kColQty] = '1';
        std::memcpy(l + kColPrice, " 1234.50", kPriceChars);
    }
    z.session().areas().curline = lines;
    cfg.changes.Mark(kChangeListEnd);
    z.program.InvalidatePriceList();
    z.program.Settle();
    QApplication::processEvents();
}

// Options > Fonts > Pricing Window, the size chosen in the font dialog.
void SetListFontSize(Zemow& z, int points) {
    WithModals({[points](QWidget& m) {
                   auto* dialog = qobject_cast<QFontDialog*>(&m);
                   ASSERT_NE(dialog, nullptr);
                   QFont font = dialog->currentFont();
                   font.setPointSize(points);
                   dialog->setCurrentFont(font);
                   dialog->accept();
               }},
               [&] { z.ui.menu().Action(820)->trigger(); });
    QApplication::processEvents();
}

// The list scrolled as its bar would scroll it: the thumb to `pos`, then the end of the run.
void ScrollTo(Zemow& z, int pos) {
    z.program.ScrollList(kWindowVScroll, ScrollAction::ThumbPosition, pos);
    z.program.ScrollList(kWindowVScroll, ScrollAction::EndScroll, 0);
}

// A settings file written by a run on a larger screen: the main window 1900 x 1040, the list
// at 300, 40 and 1560 x 960 of its client area.
void WriteLargeScreenSettings(const QString& dir) {
    Zemow z(dir, ScreenSize{1920, 1080});
    ASSERT_EQ(z.started, 0);
    Prm& prm = z.session().settings().record();
    const int16_t main[] = {0, 0, 1900, 1040};
    const int16_t list[] = {300, 40, 1560, 960};
    for (int i = 0; i < 4; ++i) {
        prm.SetMainWin(i, main[i]);
        prm.SetPriceWin(i, list[i]);
    }
    ASSERT_EQ(z.session().settings().SaveSettings(), 0);
}

struct PlaceCase {
    const char* name;
    ScreenSize screen;  // the screen the program's scale factors follow
    bool largeScreenSettings;
    int fontPoints;  // the list font chosen after scrolling to the end (0: the default)
    QSize main;      // the main window's size as the user leaves it (empty: as it opens)
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class ListPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ListPlaceTest, TheListLiesInsideTheMainWindowAndEveryRowCanBeReached) {
    const PlaceCase& c = GetParam();
    QTemporaryDir settings;
    if (c.largeScreenSettings)
        WriteLargeScreenSettings(settings.path());
    Zemow z(settings.path(), c.screen);
    ASSERT_EQ(z.started, 0);
    if (!c.main.isEmpty()) {
        z.Main()->resize(c.main);
        QApplication::processEvents();
    }
    FillLines(z, kLongQuotation);
    if (c.fontPoints > 0)
        SetListFontSize(z, c.fontPoints);

    QtWindowHost* list = z.Window(WindowKind::PriceList);
    ASSERT_NE(list, nullptr);
    QWidget* viewport = z.windows.MdiArea()->viewport();
    const QRect frame = list->frame()->geometry();
    const Rect info = z.session().info().InfoRect();
    EXPECT_TRUE(viewport->rect().contains(frame))
        << "list " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << " in " << viewport->width() << "x" << viewport->height();
    EXPECT_GE(frame.top(), info.bottom) << "the list covers the information area";

    // The vertical bar is on screen, and its range reaches every row.
    const PriceList& pl = z.session().list();
    ASSERT_GT(pl.layout().VisLines, 0);
    ASSERT_LT(pl.layout().VisLines, pl.DataLines()) << "the quotation is longer than the window";
    QScrollBar* bar = list->Bar(kWindowVScroll);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    const QRect barInViewport(bar->mapTo(viewport, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(viewport->rect().contains(barInViewport)) << "the scroll bar is off the window";
    EXPECT_EQ(bar->maximum(), pl.DataLines() - pl.layout().VisLines);
    EXPECT_LE(pl.TopLine(), bar->maximum());

    ScrollTo(z, bar->maximum());
    EXPECT_EQ(pl.TopLine() + pl.layout().VisLines, pl.DataLines())
        << "the total row is the last on view";
    ScrollTo(z, 0);
    EXPECT_EQ(pl.TopLine(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ListPlaceTest,
    ::testing::Values(
        PlaceCase{"Screen1280x1024NoSettings", {1280, 1024}, false, 0, QSize(1280, 1024)},
        PlaceCase{"Screen1024x768NoSettings", {1024, 768}, false, 0, QSize(1024, 768)},
        PlaceCase{"Screen1920x1080NoSettings", {1920, 1080}, false, 0, QSize(1920, 1080)},
        PlaceCase{"MainMadeSmaller900x600", {1280, 1024}, false, 0, QSize(900, 600)},
        PlaceCase{"LargeFont36", {1280, 1024}, false, 36, QSize(1280, 1024)},
        PlaceCase{"SmallFont10AfterTheEnd", {1280, 1024}, false, 10, QSize(1280, 1024)},
        PlaceCase{"SettingsOfALargerScreen", {1024, 768}, true, 0, QSize()},
        PlaceCase{"SettingsOfALargerScreenMainSmaller", {1024, 768}, true, 0, QSize(800, 500)}),
    [](const ::testing::TestParamInfo<PlaceCase>& p) { return std::string(p.param.name); });

// A smaller font after scrolling to the end: the window now holds every row, so the first
// row is row 0 and nothing lies above a hidden bar.
TEST(ZemowListPlace, AListThatFitsAfterAFontChangeStartsAtItsFirstRow) {
    Zemow z({}, ScreenSize{1280, 1024});
    ASSERT_EQ(z.started, 0);
    z.Main()->resize(1280, 1024);
    QApplication::processEvents();
    FillLines(z, 30);
    SetListFontSize(z, 36);
    ASSERT_GT(z.session().list().TopLine(), 0);
    SetListFontSize(z, 8);
    const PriceList& pl = z.session().list();
    if (pl.layout().VisLines >= pl.DataLines()) {
        EXPECT_EQ(pl.TopLine(), 0);
        EXPECT_FALSE(z.Window(WindowKind::PriceList)->Bar(kWindowVScroll)->isVisible());
    } else {
        EXPECT_EQ(pl.TopLine() + pl.layout().VisLines, pl.DataLines());
    }
}

// Whether the list window's picture shows `colour` (window colour bytes, 0xBBGGRR) as a
// frame or a row would: more pixels of it than the edges of a letter could make.
bool ShowsColour(QtWindowHost& list, Colour colour) {
    QApplication::processEvents();
    const QImage image = list.client()->grab().toImage();
    const QColor wanted(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                        static_cast<int>((colour >> 16) & 0xFF));
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels += image.pixelColor(x, y) == wanted ? 1 : 0;
    return pixels > 300;
}

TEST(ZemowListKeys, TheListShowsItHasTheFocusScrollsByKeysAndTabLeavesIt) {
    Zemow z({}, ScreenSize{1280, 1024});
    ASSERT_EQ(z.started, 0);
    FillLines(z, kLongQuotation);
    QtWindowHost* list = z.Window(WindowKind::PriceList);
    ASSERT_NE(list, nullptr);
    const PriceList& pl = z.session().list();
    const int lw = z.session().metrics().LineWidth;

    // Nothing marked: the frame round the rows says where the keys go.
    list->client()->setFocus();
    EXPECT_TRUE(ShowsColour(*list, kFocusFrame));
    z.windows.MdiArea()->setFocus();
    EXPECT_FALSE(ShowsColour(*list, kFocusFrame)) << "without the focus, no frame";

    // A click marks a row and gives the list the keys: the row in the marked colours, framed.
    QTest::mouseClick(list->client(), Qt::LeftButton, {},
                      QPoint(pl.layout().Col[1].Left + 2, pl.layout().rcData.top + lw / 2));
    ASSERT_EQ(QApplication::focusWidget(), list->client());
    ASSERT_TRUE(z.session().cfg().IsMarked(pl.TopLine()));
    EXPECT_TRUE(ShowsColour(*list, kFocusFrame));
    EXPECT_FALSE(ShowsColour(*list, kMarkedElsewhere.background));

    // The scroll keys do in the list what they do in the main window.
    const int lastTop = pl.DataLines() - pl.layout().VisLines;
    ASSERT_GT(lastTop, pl.layout().VisLines);
    QTest::keyClick(list->client(), Qt::Key_Home);
    EXPECT_EQ(pl.TopLine(), 0);
    QTest::keyClick(list->client(), Qt::Key_PageDown);
    EXPECT_EQ(pl.TopLine(), pl.layout().VisLines);
    QTest::keyClick(list->client(), Qt::Key_PageUp);
    EXPECT_EQ(pl.TopLine(), 0);
    QTest::keyClick(list->client(), Qt::Key_End);
    EXPECT_EQ(pl.TopLine(), lastTop);
    EXPECT_EQ(list->Bar(kWindowVScroll)->value(), lastTop);
    // So does the wheel: a notch up moves the rows as the desktop says.
    const QPointF at(20, 40);
    QWheelEvent wheel(at, list->client()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->client(), &wheel);
    EXPECT_EQ(pl.TopLine(), lastTop - QApplication::wheelScrollLines());
    QTest::keyClick(list->client(), Qt::Key_End);
    // Up marks the group before; one above the rows on view is scrolled into view.
    QTest::keyClick(list->client(), Qt::Key_Down);
    const int marked = z.program.MarkedLine();
    ASSERT_GE(marked, 0);
    EXPECT_GE(marked, pl.TopLine());
    EXPECT_LT(marked, pl.TopLine() + pl.layout().VisLines);

    // Tab leaves the list; the marked group then shows in the colours of a list without keys.
    QTest::keyClick(list->client(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_NE(QApplication::focusWidget(), list->client());
    EXPECT_EQ(QApplication::focusWidget()->window(), z.Main()) << "the keys stay in the window";
    EXPECT_TRUE(qobject_cast<QPushButton*>(QApplication::focusWidget()))
        << "a control that shows the focus: "
        << QApplication::focusWidget()->metaObject()->className();
    EXPECT_FALSE(ShowsColour(*list, kFocusFrame));
    EXPECT_TRUE(ShowsColour(*list, kMarkedElsewhere.background));
}

TEST(ZemowListColumns, ASevenCharacterPartNumberIsWholeAtEveryFontSize) {
    Zemow z({}, ScreenSize{1280, 1024});
    ASSERT_EQ(z.started, 0);
    FillLines(z, 6);
    std::memcpy(z.session().cfg().Line(1), "MODEM24", 7);
    for (int points : {0, 8, 10, 20, 36}) {
        if (points > 0)
            SetListFontSize(z, points);
        z.program.InvalidatePriceList();
        z.program.Settle();
        TextMeasure& measure = z.windows.Measure();
        measure.SelectFont(z.session().settings().hLineFont());
        const ColLayout& col = z.session().list().layout().Col[0];
        // Nine average characters of the list font are a little narrower than these seven.
        EXPECT_GE(col.Right - col.Left, measure.TextWidth("MODEM24")) << points << " points";
    }
}

void Key(Zemow& z, Qt::Key key) {
    QApplication::setActiveWindow(z.Main());
    QTest::keyClick(z.Main(), key, Qt::ControlModifier);
    QApplication::processEvents();
}

// A modal dialog gives the keys back when it closes: to the list that had them, and, after a
// dialog of a main window command, to the list also when a side window had them (it takes them
// as it opens), so that the scroll keys go on scrolling the quotation.
TEST(ZemowListKeys, AfterADialogTheKeysAreTheListsAgain) {
    Zemow z({}, ScreenSize{1280, 1024});
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);  // the system chosen: its buttons and side windows can be used
    FillLines(z, kLongQuotation);
    QtWindowHost* list = z.Window(WindowKind::PriceList);
    ASSERT_NE(list, nullptr);
    const PriceList& pl = z.session().list();
    auto partsListClosedByEscape = [&z] {
        WithModals({[](QWidget& m) { QTest::keyClick(Focused(m), Qt::Key_Escape); }},
                   [&z] { Key(z, Qt::Key_4); });
        // The main window active again, as a window manager makes it (this platform has none).
        QApplication::setActiveWindow(z.Main());
        QApplication::processEvents();
    };
    struct Case {
        const char* name;
        bool sidesOpen;
    };
    for (const Case c :
         {Case{"the list had the keys", false}, Case{"a side window had them", true}}) {
        SCOPED_TRACE(c.name);
        list->client()->setFocus();
        QTest::keyClick(list->client(), Qt::Key_End);
        if (c.sidesOpen) {
            Key(z, Qt::Key_8);
            Key(z, Qt::Key_7);
            ASSERT_NE(z.Window(WindowKind::Bays), nullptr);
            ASSERT_NE(QApplication::focusWidget(), list->client());
        }
        const int top = pl.TopLine();
        partsListClosedByEscape();
        ASSERT_EQ(QApplication::focusWidget(), list->client());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        EXPECT_EQ(pl.TopLine(), top - pl.layout().VisLines) << "Page Up scrolls the list";
    }
}

bool InFront(Zemow& z, WindowKind upper, WindowKind lower) {
    return z.windows.Above(upper, lower);
}

// The demo's desktop chosen, then Ctrl+8 and Ctrl+7: the slot and the bay window.
void OpenBothSideWindows(Zemow& z) {
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    Key(z, Qt::Key_8);
    Key(z, Qt::Key_7);
}

TEST(ZemowStacking, TheSlotWindowStaysInFrontOfTheList) {
    Zemow z;
    ASSERT_EQ(z.started, 0);
    ChooseDesktopByKeys(z);
    Key(z, Qt::Key_8);
    QtWindowHost* slots = z.Window(WindowKind::Slots);
    ASSERT_NE(slots, nullptr);
    Key(z, Qt::Key_7);
    ASSERT_NE(z.Window(WindowKind::Bays), nullptr);
    EXPECT_TRUE(InFront(z, WindowKind::Bays, WindowKind::Slots));
    Key(z, Qt::Key_7);  // the bay window is in front: it closes
    EXPECT_EQ(z.Window(WindowKind::Bays), nullptr);
    ASSERT_EQ(z.Window(WindowKind::Slots), slots);
    EXPECT_TRUE(InFront(z, WindowKind::Slots, WindowKind::PriceList)) << "after the bays closed";

    // A click on a row of the list marks it and gives it the keys, behind the slot window.
    QtWindowHost* list = z.Window(WindowKind::PriceList);
    const PriceList& pl = z.session().list();
    const int lw = z.session().metrics().LineWidth;
    QTest::mouseClick(list->client(), Qt::LeftButton, {},
                      QPoint(pl.layout().Col[4].Left + 2, pl.layout().rcData.top + lw / 2));
    QApplication::processEvents();
    EXPECT_TRUE(z.session().cfg().IsMarked(pl.TopLine()));
    EXPECT_EQ(QApplication::focusWidget(), list->client());
    EXPECT_TRUE(InFront(z, WindowKind::Slots, WindowKind::PriceList))
        << "after a click in the list";
    EXPECT_TRUE(slots->frame()->isVisible());

    // OK in the details of a slot leaves it in front too.
    WithModals({[](QWidget& m) { QTest::keyClick(Focused(m), Qt::Key_Return); }}, [&] {
        QTest::mouseClick(
            slots->client(), Qt::LeftButton, {},
            QPoint(20, z.program.SideWindow(WindowKind::Slots).cells().byChar * 3 / 2));
    });
    EXPECT_TRUE(InFront(z, WindowKind::Slots, WindowKind::PriceList)) << "after the details";

    // Ctrl+8 on the slot window in front closes it.
    Key(z, Qt::Key_8);
    EXPECT_EQ(z.Window(WindowKind::Slots), nullptr);
}

TEST(ZemowStacking, SideWindowsStayWithinAMainWindowMadeSmaller) {
    Zemow z;
    OpenBothSideWindows(z);
    QtWindowHost* bays = z.Window(WindowKind::Bays);
    ASSERT_NE(bays, nullptr);
    ASSERT_GT(bays->frame()->geometry().right(), 500);
    z.Main()->resize(520, 420);
    QApplication::processEvents();
    QWidget* viewport = z.windows.MdiArea()->viewport();
    for (WindowKind kind : {WindowKind::Slots, WindowKind::Bays, WindowKind::PriceList}) {
        const QRect place = z.Window(kind)->frame()->geometry();
        EXPECT_TRUE(viewport->rect().contains(place))
            << static_cast<int>(kind) << ": " << place.x() << "," << place.y() << " "
            << place.width() << "x" << place.height() << " in " << viewport->width() << "x"
            << viewport->height();
    }
}

TEST(ZemowStacking, OpeningAWindowThatIsHiddenBringsItForward) {
    Zemow z;
    OpenBothSideWindows(z);
    QtWindowHost* slots = z.Window(WindowKind::Slots);
    QtWindowHost* bays = z.Window(WindowKind::Bays);
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(bays, nullptr);
    // The bays open beside the slots' table, not over it.
    const QRect slotsTable(slots->client()->mapTo(z.windows.MdiArea()->viewport(), QPoint(0, 0)),
                           QSize(slots->client()->width(),
                                 z.program.SideWindow(WindowKind::Slots).cells().byChar * 2));
    EXPECT_FALSE(bays->frame()->geometry().intersects(slotsTable));
    ASSERT_TRUE(InFront(z, WindowKind::Bays, WindowKind::Slots));
    // Dragged over the slot window by the user.
    bays->frame()->move(slots->frame()->pos() + QPoint(30, 30));
    QApplication::processEvents();
    ASSERT_TRUE(InFront(z, WindowKind::Bays, WindowKind::Slots));

    Key(z, Qt::Key_8);  // the slot window lies under the bays: it comes forward
    ASSERT_EQ(z.Window(WindowKind::Slots), slots);
    EXPECT_TRUE(InFront(z, WindowKind::Slots, WindowKind::Bays));
    EXPECT_EQ(z.windows.MdiArea()->activeSubWindow(), slots->frame());
    Key(z, Qt::Key_8);  // now in front: it closes
    EXPECT_EQ(z.Window(WindowKind::Slots), nullptr);
    EXPECT_NE(z.Window(WindowKind::Bays), nullptr);
}

}  // namespace
}  // namespace zemo
