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
        info.AreaChanged = [this] { ++changes; };
        w.metrics.InitFonts(w.surface);  // the start-up window's measurement
        w.pricing.total = 1234.5f;
        w.Paint();
        info.Refresh();  // the windows appear
        changes = 0;
        w.surface.ClearRecord();
    }

    // The update after a command (or a repaint), then the main window's paint.
    void Update() {
        info.DispDynam();
        PaintArea();
    }
    void AfterRepaint() {
        info.Refresh();
        PaintArea();
    }
    void PaintArea() {
        w.surface.ClearRecord();
        info.Paint(w.surface);
    }

    std::vector<std::string> DrawnTexts() const { return w.surface.DrawnTexts(); }
    bool Erased() const {
        for (const Op& op : w.surface.ops())
            if (op.kind == OpKind::Fill && op.rect == info.InfoRect() && op.colour == kWhite)
                return true;
        return false;
    }
    const std::vector<std::string> kItems = {
        "Price list date:", "Jun 01 1993", "Total:", "1,234.50      ", "Systems:", "1     "};

    test::DisplayWorld w;
    LoadStatus status;
    Startup startup{w.cat, w.texts, w.areas, status};
    InfoArea info{w.cfg, w.texts, startup, w.pricing, *w.list, w.metrics, w.settings};
    std::vector<std::string> shown;
    int changes = 0;
};

TEST_F(InfoAreaTest, TheSixItemsAndTheirPlaces) {
    Update();
    EXPECT_EQ(DrawnTexts(), kItems);
    EXPECT_EQ(changes, 1) << "every update asks for the main window's paint";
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
    // The two border lines first, then the lines after the values.
    EXPECT_EQ(lines, (std::vector<int32_t>{0, 0, 264, 496, 640}));
    // The area lies under the buttons: its top one pixel below them.
    const Rect area = info.InfoRect();
    EXPECT_EQ(area.top, 16 * 5 / 4 + 11);
    EXPECT_EQ(area.bottom, area.top + 16 + 3 * w.metrics.yDesc);
    EXPECT_EQ(area.right, 800);
    for (const Rect& r : rects) {
        EXPECT_EQ(r.top, area.top + w.metrics.yDesc);
        EXPECT_EQ(r.bottom, area.bottom - w.metrics.yDesc);
    }
}

TEST_F(InfoAreaTest, AMessageIsShownOnceAndStaysUntilTheNextCommand) {
    w.texts.ZEMOGetMessage(5);
    EXPECT_EQ(w.texts.message.state(), MessageLine::State::Waiting);
    Update();  // the end of the command
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string("The text report was written").append(18, ' '));
    ASSERT_EQ(DrawnTexts().size(), 1u);
    EXPECT_EQ(w.surface.ops().back().kind, OpKind::Line);
    for (const Op& op : w.surface.ops()) {
        if (op.kind == OpKind::Text) {
            EXPECT_EQ(op.colour, kRed);
        }
    }
    EXPECT_EQ(w.texts.message.state(), MessageLine::State::Showing);
    EXPECT_EQ(std::string(w.texts.msg1.data(), 45), std::string(45, ' '));

    // The repaints that follow draw it again and announce nothing.
    w.Paint();
    AfterRepaint();
    AfterRepaint();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{shown[0]}));
    ASSERT_TRUE(info.MessageOnDisplay());

    // A second update within the same command (the parts list dialog's, then the
    // dispatcher's) leaves it on display: a refusal can be read once the dialog has closed.
    Update();
    ASSERT_TRUE(info.MessageOnDisplay());
    EXPECT_EQ(shown.size(), 1u);

    // The next command without a message of its own: erased, the items back.
    w.texts.message.BeginAction();
    Update();
    EXPECT_TRUE(Erased());
    EXPECT_EQ(DrawnTexts(), kItems);
    EXPECT_FALSE(info.MessageOnDisplay());
    EXPECT_EQ(w.texts.message.state(), MessageLine::State::Items);
}

TEST_F(InfoAreaTest, ANewMessageReplacesTheOneOnDisplay) {
    w.texts.ZEMOGetMessage(5);
    info.DispDynam();
    w.texts.ZEMOGetMessage(27);
    info.DispDynam();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].substr(0, 30), "This file name may not be used");
    AfterRepaint();
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{shown[1]}));
}

TEST_F(InfoAreaTest, AMessageWaitingAtARepaintIsShownNotDiscarded) {
    w.texts.ZEMOGetMessage(27);
    AfterRepaint();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 30), "This file name may not be used");
}

TEST_F(InfoAreaTest, APaintDrawsWhatTheLineSaysAndMovesNothingOn) {
    AfterRepaint();
    EXPECT_TRUE(Erased());
    EXPECT_EQ(DrawnTexts(), kItems);
    // A message waiting at a paint is not drawn, not announced and still waits.
    w.texts.ZEMOGetMessage(27);
    PaintArea();
    PaintArea();
    EXPECT_EQ(DrawnTexts(), kItems);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(w.texts.message.Waiting());
}

// The message line's states: a message that is all blanks (missing from the catalogue) leaves
// nothing waiting, while one that starts with a blank or a digit is a message like any other.
TEST_F(InfoAreaTest, WhatCountsAsAWaitingMessage) {
    struct Case {
        const char* text;
        bool waits;
    };
    for (const Case& c : {Case{"1 slot left", true}, Case{" indented", true}, Case{"", false}}) {
        CatalogueBuilder b;
        b.Message(61, c.text);
        Bytes file = b.Build();
        Catalogue cat;
        int16_t err = 0;
        ASSERT_EQ(cat.Load(file, err), 0);
        Texts texts(cat);
        texts.Index();
        texts.ZEMOGetMessage(c.text[0] ? 61 : 62);
        EXPECT_EQ(texts.message.Waiting(), c.waits) << "[" << c.text << "]";
        texts.ClearMsg1();
        EXPECT_FALSE(texts.message.Waiting());
    }
}

TEST_F(InfoAreaTest, NumberOfSystemsAndTotalFollowTheirSources) {
    std::memcpy(info.chTotSys.data(), "3     ", 6);
    w.areas.setNumSystems(3);
    w.Paint();
    Update();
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
