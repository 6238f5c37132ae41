// The Qt host's pieces on the offscreen platform: drawing through the QPainter surface, the
// logical fonts, the menu's check marks, the locale's separators and the window's own scroll
// bars, which move only when the program moves them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <vector>

#include "platform/qt/qtenvironment.h"
#include "platform/qt/qtfonts.h"
#include "platform/qt/qtmenu.h"
#include "platform/qt/qtsurface.h"
#include "platform/qt/qttext.h"
#include "platform/qt/qtui.h"
#include "platform/qt/qtwindows.h"
#include "platform/qt/textwindow.h"
#include "support/hostile_texts.h"

namespace zemo {
namespace {

LogFont Arial(int16_t height, int16_t weight = 400) {
    LogFont f;
    f.Height = height;
    f.Weight = weight;
    f.SetFace("Arial");
    return f;
}

// A white image to draw on, and the colour of its pixels.
struct Canvas {
    Canvas() : image(64, 32, QImage::Format_RGB32) { image.fill(Qt::white); }
    QRgb At(int x, int y) const { return image.pixel(x, y); }
    QImage image;
};

TEST(QtSurfaceTest, LinesLeaveOutTheirEndPointAndColoursAreBlueGreenRed) {
    QtFonts fonts;
    Canvas c;
    {
        QPainter p(&c.image);
        QtSurface s(p, fonts);
        s.DrawLine(2, 5, 10, 5, kRed);    // left to right
        s.DrawLine(20, 9, 12, 9, kBlue);  // right to left
        s.DrawLine(30, 2, 30, 8, 0x7F7F0B);
    }
    EXPECT_EQ(c.At(2, 5), qRgb(255, 0, 0));
    EXPECT_EQ(c.At(9, 5), qRgb(255, 0, 0));
    EXPECT_EQ(c.At(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(c.At(20, 9), qRgb(0, 0, 255));
    EXPECT_EQ(c.At(13, 9), qRgb(0, 0, 255));
    EXPECT_EQ(c.At(12, 9), qRgb(255, 255, 255));
    EXPECT_EQ(c.At(30, 7), qRgb(11, 127, 127));
    EXPECT_EQ(c.At(30, 8), qRgb(255, 255, 255));
}

TEST(QtSurfaceTest, TextFillsItsCellsWithTheBackgroundAndStaysInsideItsRectangle) {
    QtFonts fonts;
    const FontHandle font = fonts.CreateFontIndirect(Arial(16));
    Canvas c;
    int width = 0;
    {
        QPainter p(&c.image);
        QtSurface s(p, fonts);
        s.SelectFont(font);
        width = s.TextWidth("WW");
        s.SetBkColor(kBlue);
        s.SetTextColor(kWhite);
        // Right-aligned in 0..40 and clipped at 40: the cells end at the right edge.
        s.DrawText(Rect{0, 0, 40, 16}, "WW", HAlign::Right, VAlign::Top);
        // Far too long for its rectangle: nothing beyond x 60.
        s.DrawText(Rect{44, 0, 60, 16}, "WWWWWWWWWW", HAlign::Left, VAlign::Top);
    }
    ASSERT_GT(width, 4);
    EXPECT_EQ(c.At(40 - width, 15), qRgb(0, 0, 255)) << "the first cell starts at right - width";
    EXPECT_EQ(c.At(40 - width - 1, 15), qRgb(255, 255, 255));
    EXPECT_EQ(c.At(40, 15), qRgb(255, 255, 255));
    EXPECT_EQ(c.At(60, 15), qRgb(255, 255, 255));
    EXPECT_EQ(c.At(59, 15), qRgb(0, 0, 255));
}

TEST(QtFontsTest, LogicalHeightsAreCellOrCharacterHeightsAndArialResolves) {
    QtFonts fonts;
    // A positive height is the whole cell, a negative one the characters' own height.
    const FontHandle cell = fonts.CreateFontIndirect(Arial(20));
    const FontHandle chars = fonts.CreateFontIndirect(Arial(-20));
    EXPECT_LE(fonts.Metrics(cell).height(), 20);
    EXPECT_GE(fonts.Metrics(cell).height(), 18);
    EXPECT_GT(fonts.Metrics(chars).height(), fonts.Metrics(cell).height());
    EXPECT_EQ(fonts.Font(chars).pixelSize(), 20);
    // "Arial" is served by its metric twin, not by some unrelated default.
    const QString family = QFontInfo(fonts.Font(cell)).family();
    EXPECT_TRUE(family.contains(QStringLiteral("Liberation Sans")) ||
                family.contains(QStringLiteral("Arial")))
        << family.toStdString();
    // Bold and italic reach the QFont; an unknown handle is the default font.
    const FontHandle bold = fonts.CreateFontIndirect(Arial(-14, 700));
    EXPECT_EQ(fonts.Font(bold).weight(), QFont::Bold);
    fonts.DeleteFont(bold);
    EXPECT_EQ(fonts.Font(bold), fonts.Font(0));
}

TEST(QtFontsTest, TheFontDialogsFontComesBackAsALogicalFont) {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(17);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    const LogFont lf = QtFonts::ToLogFont(font);
    EXPECT_EQ(lf.Height, -17);
    EXPECT_EQ(lf.Weight, 700);
    EXPECT_EQ(lf.Italic, 1);
    EXPECT_EQ(lf.Face(), "Liberation Serif");
    // And back again: the same face, size and style.
    const QFont again = QtFonts::ToQFont(lf);
    EXPECT_EQ(again.pixelSize(), 17);
    EXPECT_TRUE(again.italic());
    EXPECT_EQ(again.family(), font.family());
}

TEST(QtTextTest, WindowCharacterSetTextsBecomeUnicodeAndBack) {
    const std::string bytes = "Caf\xE9 \x80 5\xBD";  // é, the euro sign, one half
    const QString shown = ToQt(bytes);
    EXPECT_EQ(shown, QString::fromUtf8("Café € 5½"));
    EXPECT_EQ(FromQt(shown), bytes);
    EXPECT_EQ(FromQt(QString::fromUtf8("日本")), std::nullopt);
    // The data file's mnemonic mark, and a literal ampersand that must stay visible.
    EXPECT_EQ(MnemonicText("Save ~Configuration"), QStringLiteral("Save &Configuration"));
    EXPECT_EQ(MnemonicText("Smith & Sons"), QStringLiteral("Smith && Sons"));
}

// A message box shows its caption and text as they stand: a file name or a catalogue text that
// holds markup, control characters or 300 characters is never laid out as rich text.
TEST(QtUiTest, MessageBoxesShowTheirTextsAsPlainText) {
    const auto hostile = test::HostileTexts();
    for (const std::string& text : hostile) {
        QtUi ui;
        Qt::TextFormat format = Qt::RichText;
        QString shown, caption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            format = box->textFormat();
            shown = box->text();
            caption = box->windowTitle();
            box->grab();  // laid out and painted as it would be on screen
            box->done(QMessageBox::Ok);
        });
        ui.MessageBox(text, text, BoxButtons::Ok, BoxIcon::Stop);
        EXPECT_EQ(format, Qt::PlainText) << text;
        EXPECT_EQ(shown, ToQt(text));
        EXPECT_EQ(caption, ToQt(text));
    }
}

TEST(QtEnvironmentTest, SeparatorsComeFromTheLocaleInTheWindowCharacterSet) {
    struct Case {
        QLocale locale;
        char decimal;
        char thousands;
    };
    const std::vector<Case> cases = {
        {QLocale::c(), '.', ','},
        {QLocale(QLocale::English, QLocale::UnitedStates), '.', ','},
        {QLocale(QLocale::German, QLocale::Germany), ',', '.'},
        {QLocale(QLocale::German, QLocale::Switzerland), '.', '\x92'},
    };
    for (const Case& c : cases) {
        const CountrySeparators sep = QtEnvironment::SeparatorsOf(c.locale);
        EXPECT_EQ(sep.decimal, c.decimal) << c.locale.name().toStdString();
        // Swiss grouping is a right single quote in recent locale data, an apostrophe in
        // older: either is one byte of the window character set.
        if (c.thousands == '\x92')
            EXPECT_TRUE(sep.thousands == '\x92' || sep.thousands == '\'')
                << c.locale.name().toStdString();
        else
            EXPECT_EQ(sep.thousands, c.thousands) << c.locale.name().toStdString();
    }
    // A separator the window character set lacks (a narrow no-break space) becomes a blank.
    const CountrySeparators fr =
        QtEnvironment::SeparatorsOf(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(fr.decimal, ',');
    EXPECT_TRUE(fr.thousands == ' ' || fr.thousands == '\xA0');
}

TEST(QtMenuTest, CheckMarksAndTextsAreTheProgramsAndSurviveAClick) {
    std::vector<int> sent;
    QtMenu menu([&](int command) { sent.push_back(command); });
    // State set before the bar exists is applied when it is attached.
    menu.CheckItem(420, true);
    menu.SetItemText(225, "&Delete Mark\tDel");
    menu.RemoveItem(429);
    QMenuBar bar;
    menu.Attach(&bar);
    QAction* first = menu.Action(420);
    QAction* second = menu.Action(421);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(menu.Action(429)->isVisible());
    EXPECT_EQ(menu.Action(225)->text(), QStringLiteral("&Delete Mark\tDel"));
    // Help is not there yet: its items are grayed; About is not.
    EXPECT_FALSE(menu.Action(721)->isEnabled());
    EXPECT_TRUE(menu.Action(431)->isEnabled());

    // A click sends the command but moves no check mark by itself.
    menu.CheckItem(421, false);
    second->trigger();
    EXPECT_EQ(sent, std::vector<int>{421});
    EXPECT_FALSE(second->isChecked());
    EXPECT_TRUE(first->isChecked());
    menu.CheckItem(420, false);
    menu.CheckItem(421, true);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    // Popup titles are addressed by the number of their menu text.
    menu.SetItemText(200, "&File");
    ASSERT_NE(menu.Action(200), nullptr);
    EXPECT_EQ(menu.Action(200)->text(), QStringLiteral("&File"));
}

// A price list window whose procedure records what its scroll bars send and sets the thumb
// where a program would.
class ScrollRecorder : public WindowProc {
  public:
    void OnPaint(const WindowHost&, Surface&, const Rect&) const override {}
    void OnScroll(WindowHost& w, int bar, ScrollAction action, int pos) override {
        events.push_back({bar, action, pos});
        if (action == ScrollAction::LineDown)
            w.SetScrollPos(bar, w.ScrollPos(bar) + step);
    }
    struct Event {
        int bar;
        ScrollAction action;
        int pos;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    int step = 0;
};

class NothingProc : public WindowProc {
  public:
    void OnPaint(const WindowHost& w, Surface& s, const Rect&) const override {
        s.FillRect(w.ClientRect(), kWhite);
    }
};

// A main window and a price list window whose events go to `listProc`.
struct MainAndList {
    explicit MainAndList(WindowProc& listProc) {
        if (windows.CreateWindow({WindowKind::Main, "Main", Rect{0, 0, 600, 400}}, mainProc))
            list = static_cast<QtWindowHost*>(windows.CreateWindow(
                {WindowKind::PriceList, "List", Rect{0, 60, 400, 300}}, listProc));
    }
    QtFonts fonts;
    QtUi ui;
    QtWindowSystem windows{ui, fonts};
    NothingProc mainProc;
    QtWindowHost* list = nullptr;
};

// A main window that counts its keys and paints.
class KeyAndPaintCounter : public NothingProc {
  public:
    void OnPaint(const WindowHost& w, Surface& s, const Rect& r) const override {
        ++paints;
        NothingProc::OnPaint(w, s, r);
    }
    bool OnKey(WindowHost&, Key, unsigned) override {
        ++keys;
        return true;
    }
    // The test's own count, the one thing a paint of this double changes.
    mutable int paints = 0;
    int keys = 0;
};

TEST(QtUiTest, ADeleteWhileAPrintJobServesTheWindowsGoesNowhere) {
    KeyAndPaintCounter mainProc;
    QtFonts fonts;
    QtUi ui;
    QtWindowSystem windows{ui, fonts};
    WindowHost* main =
        windows.CreateWindow({WindowKind::Main, "Main", Rect{0, 0, 600, 400}}, mainProc);
    ASSERT_NE(main, nullptr);
    QWidget* client = static_cast<QtWindowHost*>(main)->client();
    QCoreApplication::processEvents();
    // What the job's abort procedure serves: a Delete the user pressed, and a repaint.
    const int painted = mainProc.paints;
    QCoreApplication::postEvent(client, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, {}));
    QCoreApplication::postEvent(client, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Delete, {}));
    main->Invalidate();
    ui.ServeMessages();
    EXPECT_EQ(mainProc.keys, 0);
    EXPECT_GT(mainProc.paints, painted);
    // Once the job is over the window takes its keys again.
    QCoreApplication::postEvent(client, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(mainProc.keys, 1);
}

TEST(QtWindowsTest, ScrollBarsReportActionsThenTheEndAndMoveOnlyWhenTheProgramSaysSo) {
    ScrollRecorder listProc;
    MainAndList w(listProc);
    WindowHost* list = w.list;
    ASSERT_NE(list, nullptr);
    list->SetScrollRange(kWindowVScroll, 0, 40);
    QScrollBar* v = static_cast<QtWindowHost*>(list)->Bar(kWindowVScroll);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->isHidden());
    EXPECT_TRUE(static_cast<QtWindowHost*>(list)->Bar(kWindowHScroll)->isHidden());

    // A click on the down arrow: LineDown, and EndScroll when the button is released. The
    // program moves the thumb by 3.
    listProc.step = 3;
    v->resize(16, 200);
    const QPoint downArrow(v->width() / 2, v->height() - 4);
    QTest::mouseClick(v, Qt::LeftButton, {}, downArrow);
    using E = ScrollRecorder::Event;
    EXPECT_EQ(listProc.events, (std::vector<E>{{kWindowVScroll, ScrollAction::LineDown, 0},
                                               {kWindowVScroll, ScrollAction::EndScroll, 0}}));
    EXPECT_EQ(v->value(), 3);
    // A page click that the program ignores leaves the thumb where it was.
    listProc.events.clear();
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() - 40));
    ASSERT_FALSE(listProc.events.empty());
    EXPECT_EQ(listProc.events.front().action, ScrollAction::PageDown);
    EXPECT_EQ(listProc.events.back().action, ScrollAction::EndScroll);
    EXPECT_EQ(v->value(), 3);
    // An empty range hides the bar.
    list->SetScrollRange(kWindowVScroll, 0, 0);
    EXPECT_TRUE(v->isHidden());
}

// Records the context menus asked for.
class ContextRecorder : public NothingProc {
  public:
    void OnContextMenu(WindowHost&, const ContextMenuRequest& request) override {
        requests.push_back(request);
    }
    std::vector<ContextMenuRequest> requests;
};

TEST(QtWindowsTest, MenuKeysAskForOneContextMenuAndTextWindowsOpenOverAnOpenDialog) {
    ContextRecorder listProc;
    MainAndList w(listProc);
    QtWindowHost* list = w.list;
    ASSERT_NE(list, nullptr);
    QtWindowSystem& windows = w.windows;

    // The Menu key and Shift+F10 each ask once, from the keyboard; a right click at its point.
    QTest::keyClick(list->client(), Qt::Key_Menu);
    QTest::keyClick(list->client(), Qt::Key_F10, Qt::ShiftModifier);
    QApplication::processEvents();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(30, 40),
                            list->client()->mapToGlobal(QPoint(30, 40)));
    QApplication::sendEvent(list->client(), &click);
    ASSERT_EQ(listProc.requests.size(), 3u);
    EXPECT_TRUE(listProc.requests[0].keyboard);
    EXPECT_TRUE(listProc.requests[1].keyboard);
    EXPECT_FALSE(listProc.requests[2].keyboard);
    EXPECT_EQ(listProc.requests[2].x, 30);
    EXPECT_EQ(listProc.requests[2].y, 40);

    // While a dialog is open the text window opens over it, where it takes input; once the
    // dialog has gone, the next one opens beside the main window.
    QDialog dialog(windows.MainWidget());
    QPointer<TextWindow> overDialog;
    QTimer::singleShot(0, &dialog, [&] {
        windows.ShowText({TextWindowKind::PriceTrace, "Price Trace", {"line 1: A", "step 1"}});
        overDialog = windows.TextWindowOf(TextWindowKind::PriceTrace);
        dialog.reject();
    });
    dialog.exec();
    ASSERT_TRUE(overDialog);
    EXPECT_EQ(overDialog->parentWidget(), &dialog);
    EXPECT_EQ(overDialog->text()->toPlainText(), QStringLiteral("line 1: A\nstep 1"));
    EXPECT_EQ(overDialog->windowTitle(), QStringLiteral("Price Trace"));
    windows.ShowText({TextWindowKind::PriceTrace, "Price Trace", {"total: 1 x 2 = 2"}});
    TextWindow* beside = windows.TextWindowOf(TextWindowKind::PriceTrace);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->parentWidget(), windows.MainWidget());
    EXPECT_TRUE(beside->isVisible());
    EXPECT_EQ(windows.TextWindowOf(TextWindowKind::Explanation), nullptr);
}

}  // namespace
}  // namespace zemo
