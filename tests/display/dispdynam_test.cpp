#include "display/dispdynam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/display_world.h"

namespace zemo {
namespace {

using Op = HeadlessSurface::Op;
using OpKind = HeadlessSurface::OpKind;

void Messages(CatalogueBuilder& b) {
    b.Message(5, "The text report was written");
    b.Message(27, "This file name may not be used");
}

class InfoAreaTest : public ::testing::Test {
  protected:
    InfoAreaTest() : w(&Messages) {
        std::memcpy(startup.chPFDateHead.data(), "Price list date:", 17);
        std::memcpy(startup.chTotPriceHead.data(), "Total:", 7);
        std::memcpy(startup.chTotSysHead.data(), "Systems:", 9);
        info.SetClientSize(800, 600);
        info.MessageShown = [this](std::string_view t) { shown.emplace_back(t); };
        w.metrics.InitFonts(w.surface);  // the start-up window's measurement
        w.pricing.total = 1234.5f;
        w.Paint();
        info.RefreshAfterPaint();  // the first paint of the main window
        w.surface.ClearRecord();
    }

    std::vector<std::string> DrawnTexts() const { return w.surface.DrawnTexts(); }
    bool Erased() const {
        for (const Op& op : w.surface.ops())
            if (op.kind == OpKind::Fill && op.rect == info.rclInfo && op.colour == kWhite)
                return true;
        return false;
    }
    const std::vector<std::string> kItems = {
        "Price list date:", "Jun 01 1993", "Total:", "1,234.50      ", "Systems:", "1     "};

    test::DisplayWorld w;
    LoadStatus status;
    Startup startup{w.cat, w.texts, w.areas, status};
    InfoArea info{w.cfg, w.texts, startup, w.pricing, *w.list, w.metrics, w.settings, w.surface};
    std::vector<std::string> shown;
};

TEST_F(InfoAreaTest, TheSixItemsAndTheirPlaces) {
    info.DispDynam();
    EXPECT_EQ(DrawnTexts(), kItems);
    EXPECT_FALSE(Erased()) << "a blank state draws over what is there";
    // Labels are Units x CharWidth wide, values Units x DigitW; a value is followed by a line
    // one character on and the next item one more character on.
    std::vector<Rect> rects;
    std::vector<int32_t> lines;
    for (const Op& op : w.surface.ops()) {
        if (op.kind == OpKind::Text)
            rects.push_back(op.rect);
        if (op.kind == OpKind::Line)
            lines.push_back(op.rect.left);
    }
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_EQ(rects[0].left, 0);
    EXPECT_EQ(rects[0].right, 160);
    EXPECT_EQ(rects[1].left, 168);
    EXPECT_EQ(rects[1].right, 168 + 88);
    EXPECT_EQ(rects[2].left, 256 + 16);
    EXPECT_EQ(lines, (std::vector<int32_t>{264, 496, 640}));
    // The area lies under the buttons: its top one pixel below them.
    EXPECT_EQ(info.rclInfo.top, 16 * 5 / 4 + 11);
    EXPECT_EQ(info.rclInfo.bottom, info.rclInfo.top + 16 + 3 * w.metrics.yDesc);
    EXPECT_EQ(info.rclInfo.right, 800);
    for (const Rect& r : rects) {
        EXPECT_EQ(r.top, info.rclInfo.top + w.metrics.yDesc);
        EXPECT_EQ(r.bottom, info.rclInfo.bottom - w.metrics.yDesc);
    }
}

TEST_F(InfoAreaTest, AMessageIsShownOnceAndStaysUntilTheNextCommand) {
    w.texts.ZEMOGetMessage(5);
    info.DispDynam();  // the end of the command
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string("The text report was written").append(18, ' '));
    ASSERT_EQ(DrawnTexts().size(), 1u);
    EXPECT_EQ(w.surface.ops().back().kind, OpKind::Line);
    for (const Op& op : w.surface.ops()) {
        if (op.kind == OpKind::Text) {
            EXPECT_EQ(op.colour, kRed);
        }
    }
    EXPECT_EQ(w.texts.msg1[0], '1');
    EXPECT_EQ(std::string(w.texts.msg1.data() + 1, 44), std::string(44, ' '));

    // The repaints that follow draw it again and announce nothing.
    w.surface.ClearRecord();
    w.Paint();
    info.RefreshAfterPaint();
    info.RefreshAfterPaint();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>(2, shown[0])));
    ASSERT_TRUE(info.MessageOnDisplay());

    // The next command without a message of its own: erased, the items back.
    w.surface.ClearRecord();
    info.DispDynam();
    EXPECT_TRUE(Erased());
    EXPECT_EQ(DrawnTexts(), kItems);
    EXPECT_FALSE(info.MessageOnDisplay());
    EXPECT_EQ(w.texts.msg1[0], ' ');
}

TEST_F(InfoAreaTest, ANewMessageReplacesTheOneOnDisplay) {
    w.texts.ZEMOGetMessage(5);
    info.DispDynam();
    w.texts.ZEMOGetMessage(27);
    info.DispDynam();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].substr(0, 30), "This file name may not be used");
    w.surface.ClearRecord();
    info.RefreshAfterPaint();
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{shown[1]}));
}

TEST_F(InfoAreaTest, AMessageWaitingAtAPaintIsShownNotDiscarded) {
    w.texts.ZEMOGetMessage(27);
    info.RefreshAfterPaint();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 30), "This file name may not be used");
}

TEST_F(InfoAreaTest, APaintWithNoMessageErasesAndDrawsTheItems) {
    info.RefreshAfterPaint();
    EXPECT_TRUE(Erased());
    EXPECT_EQ(DrawnTexts(), kItems);
    EXPECT_TRUE(shown.empty());
}

TEST_F(InfoAreaTest, NumberOfSystemsAndTotalFollowTheirSources) {
    std::memcpy(info.chTotSys.data(), "3     ", 6);
    w.areas.setNumSystems(3);
    w.Paint();
    info.DispDynam();
    EXPECT_EQ(DrawnTexts()[3], "3,703.50      ");
    EXPECT_EQ(DrawnTexts()[5], "3     ");
}

TEST_F(InfoAreaTest, FreeSlotsText) {
    info.DispDynam();
    EXPECT_EQ(std::string(w.cfg.dSlots.data()), "  ") << "no configuration yet";
    w.areas.setFreeSlots(5);
    info.DispDynam();
    EXPECT_EQ(std::string(w.cfg.dSlots.data()), "5");
    w.areas.setFreeSlots(-1);
    info.DispDynam();
    EXPECT_EQ(std::string(w.cfg.dSlots.data()), "5") << "a negative count keeps the text";
    w.areas.setFreeSlots(1000);
    info.DispDynam();
    EXPECT_EQ(std::string(w.cfg.dSlots.data()), "1000");
}

}  // namespace
}  // namespace zemo
