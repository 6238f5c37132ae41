/*
 * Shows either six items or one red message in a single line, with the choice held in
 * Texts::message rather than here. DispDynam and Refresh both go through Update, which puts a
 * waiting text on display and then calls AreaChanged; Paint later reads that state and changes
 * none of it. The object keeps references and pointers to what it was constructed with, so all of
 * that must outlive it.
 */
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
// Without a terminator find gives npos, and min then settles on the whole view.
std::string_view UpToTerminator(std::string_view s) {
    return s.substr(0, std::min(s.size(), s.find('\0')));
}
}  // namespace

InfoArea::InfoArea(WorkConfig& cfg, Texts& texts, const Startup& startup,
                   const DisplayPricing& pricing, const PriceList& list, const FontMetrics& metrics,
                   const Settings& settings)
    : cfg_(&cfg),
      texts_(&texts),
      startup_(startup),
      pricing_(pricing),
      list_(list),
      metrics_(metrics),
      settings_(settings) {}

// Labels stand at even places and values at odd ones; DrawItems picks the unit width and the
// separator line by that parity, so items must be added in pairs.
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

void InfoArea::Refresh() {
    Update(true);
}

std::optional<std::string> InfoArea::MessageOnDisplay() const {
    if (texts_->message.state() != MessageLine::State::Showing)
        return std::nullopt;
    return texts_->message.Shown();
}

void InfoArea::UpdateSlotsText() {
    // A negative count leaves the text of the last good one in dSlots.
    const int16_t free = cfg_->areas().FreeSlots();
    if (free < 0)
        return;
    // The field holds what fits of "%-1d" and its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%-1d", free);
    // Zeroing the whole field first, then copying at most size - 1 bytes, keeps it terminated even
    // when the digits are cut.
    cfg_->dSlots.fill(0);
    std::memcpy(cfg_->dSlots.data(), text, std::min(std::strlen(text), cfg_->dSlots.size() - 1));
}

void InfoArea::Update(bool afterRepaint) {
    UpdateSlotsText();
    MessageLine& line = texts_->message;
    if (line.Waiting()) {
        // The text is copied by its fixed length before ClearMsg1 blanks the source, and the
        // callback gets this copy.
        const std::string text(texts_->msg1.data(), kMsgLineChars);
        line.Show(text);
        texts_->ClearMsg1();
        if (MessageShown)
            MessageShown(text);
    } else if (!afterRepaint && !line.ShownByThisAction()) {
        // Reached only for an update after a command, with nothing waiting and no message shown by
        // the same action; a repaint therefore never takes a message away.
        line.ShowItems();
    }
    if (AreaChanged)
        AreaChanged();
}

Rect InfoArea::InfoRect() const {
    // With cyChar 16, LineWidth 16 and yDesc 4 the area runs from 20 + 11 = 31 to 31 + 16 + 12 =
    // 59.
    const int32_t t = metrics_.cyChar * 5 / 4 + 11;
    return Rect{0, t, xClient, t + metrics_.LineWidth + 3 * metrics_.yDesc};
}

void InfoArea::Paint(Surface& hdc) const {
    hdc.SelectFont(settings_.hLineFont());
    const Rect area = InfoRect();
    Rect work = area;
    work.top += metrics_.yDesc;
    work.bottom -= metrics_.yDesc;
    hdc.FillRect(area, kWhite);
    if (const std::optional<std::string> shown = MessageOnDisplay()) {
        DrawMessage(hdc, work, *shown);
        return;
    }
    DispInfoLines(hdc);
    DrawItems(hdc, work);
}

void InfoArea::DrawItems(Surface& hdc, const Rect& work) const {
    const int32_t charWidth = list_.layout().CharWidth;
    const int32_t digitW = list_.money().digitW;
    const Rect area = InfoRect();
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
            // With CharWidth 7 and digitW 8 the first label spans 0 to 140, its value 147 to 235,
            // the separator stands at 242 and the next label starts at 249.
            r.right += charWidth;
            hdc.DrawLine(r.right, area.top, r.right, area.bottom - 1, kBlack);
        }
        left = r.right + charWidth;
    }
}

void InfoArea::DrawMessage(Surface& hdc, const Rect& work, std::string_view text) const {
    hdc.SetTextColor(kRed);
    hdc.DrawText(work, text, HAlign::Left, VAlign::Center);
    DispInfoLines(hdc);
}

void InfoArea::DispInfoLines(Surface& hdc) const {
    hdc.SetTextColor(kBlack);
    const Rect area = InfoRect();
    hdc.DrawLine(0, area.top, area.right, area.top, kBlack);
    // The bottom edge is exclusive, so the last pixel row inside the area is bottom - 1.
    hdc.DrawLine(0, area.bottom - 1, area.right, area.bottom - 1, kBlack);
}

}  // namespace zemo
