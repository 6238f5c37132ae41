#include "display/dispdynam.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zemo {

namespace {
// Up to the terminator, at most the array.
template <size_t N>
std::string_view Terminated(const std::array<char, N>& a) {
    return {a.data(), static_cast<size_t>(std::find(a.begin(), a.end(), 0) - a.begin())};
}
std::string_view UpToTerminator(std::string_view s) {
    return s.substr(0, std::min(s.size(), s.find('\0')));
}
}  // namespace

InfoArea::InfoArea(WorkConfig& cfg, Texts& texts, const Startup& startup,
                   const DisplayPricing& pricing, const PriceList& list, FontMetrics& metrics,
                   const Settings& settings, SurfaceHost& mainWindow)
    : cfg_(cfg),
      texts_(texts),
      startup_(startup),
      pricing_(pricing),
      list_(list),
      metrics_(metrics),
      settings_(settings),
      mainWindow_(mainWindow) {}

std::array<InfoItem, kInfoItems> InfoArea::Info() const {
    return {{
        {20, kWhite, kBlack, Terminated(startup_.chPFDateHead)},
        {11, kWhite, kBlack, UpToTerminator(pricing_.dDate())},
        {13, kWhite, kBlack, Terminated(startup_.chTotPriceHead)},
        {13, kWhite, kBlack, UpToTerminator(list_.TotalField())},
        {9, kWhite, kBlack, Terminated(startup_.chTotSysHead)},
        {6, kWhite, kBlack, Terminated(chTotSys)},
    }};
}

void InfoArea::DispDynam() {
    Update(false);
}

void InfoArea::RefreshAfterPaint() {
    Update(true);
}

void InfoArea::UpdateSlotsText() {
    const int16_t free = cfg_.areas().FreeSlots();
    if (free < 0)
        return;
    // The field holds what fits of "%-1d" and its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%-1d", free);
    cfg_.dSlots.fill(0);
    std::memcpy(cfg_.dSlots.data(), text, std::min(std::strlen(text), cfg_.dSlots.size() - 1));
}

void InfoArea::Update(bool repaint) {
    Surface& hdc = mainWindow_.GetDC();
    UpdateSlotsText();
    metrics_.SetFont(hdc, settings_.hLineFont());
    Rect work = rclInfo;
    work.top += metrics_.yDesc;
    work.bottom -= metrics_.yDesc;

    char& state = texts_.msg1[0];
    if (repaint) {
        if (state == '1' && shown_) {
            DrawMessage(hdc, work, *shown_);
            mainWindow_.ReleaseDC(hdc);
            return;
        }
        if (state == ' ')
            state = '1';
    }
    if (state == ' ' || state == '1') {
        if (state == '1') {
            state = ' ';
            hdc.FillRect(rclInfo, kWhite);
            DispInfoLines(hdc);
        }
        DrawItems(hdc, work);
        shown_.reset();
    } else {
        const std::string text(texts_.msg1.data(), kMsgLineChars);
        DrawMessage(hdc, work, text);
        shown_ = text;
        if (MessageShown)
            MessageShown(text);
        texts_.ClearMsg1();
        state = '1';
    }
    mainWindow_.ReleaseDC(hdc);
}

void InfoArea::DrawItems(Surface& hdc, const Rect& work) {
    const int32_t charWidth = list_.plWin.CharWidth;
    const int32_t digitW = list_.Money.DigitW;
    int32_t left = work.left;
    const auto items = Info();
    for (size_t i = 0; i < items.size(); ++i) {
        const InfoItem& item = items[i];
        const bool value = i % 2 == 1;
        Rect r = work;
        r.left = left;
        r.right = left + item.Units * (value ? digitW : charWidth);
        hdc.SetBkColor(item.BackColor);
        hdc.SetTextColor(item.TextColor);
        hdc.DrawText(r, item.Text, HAlign::Left, VAlign::Center);
        if (value) {
            r.right += charWidth;
            hdc.DrawLine(r.right, rclInfo.top, r.right, rclInfo.bottom - 1, kBlack);
        }
        left = r.right + charWidth;
    }
}

void InfoArea::DrawMessage(Surface& hdc, const Rect& work, std::string_view text) {
    hdc.FillRect(rclInfo, kWhite);
    hdc.SetTextColor(kRed);
    hdc.DrawText(work, text, HAlign::Left, VAlign::Center);
    DispInfoLines(hdc);
}

void InfoArea::DispInfoLines(Surface& hdc) {
    hdc.SetTextColor(kBlack);
    const int32_t t = metrics_.cyChar * 5 / 4 + 11;
    rclInfo = Rect{0, t, xClient, t + metrics_.LineWidth + 3 * metrics_.yDesc};
    hdc.DrawLine(0, t, rclInfo.right, t, kBlack);
    hdc.DrawLine(0, rclInfo.bottom - 1, rclInfo.right, rclInfo.bottom - 1, kBlack);
}

}  // namespace zemo
