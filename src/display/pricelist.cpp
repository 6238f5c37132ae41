#include "display/pricelist.h"

#include <algorithm>
#include <cstring>

#include "pricing/numscan.h"
#include "pricing/pricing.h"

namespace zemo {

std::string_view PricingDisplayLink::MoneyFormat() const {
    const auto& f = p_.ActiveDesc().MoneyFormat;
    return {f.data(), static_cast<size_t>(std::find(f.begin(), f.end(), 0) - f.begin())};
}

float PricingDisplayLink::TotPrice() const {
    return p_.TotPrice();
}

std::string_view PricingDisplayLink::type() const {
    std::string_view t = p_.type();
    return t.substr(0, std::min(t.size(), t.find('\0')));
}

std::string_view PricingDisplayLink::dDate() const {
    return p_.dDate();
}

namespace {
constexpr char kSample[] = "AbCdEfGhIjKlMnOpQrStUvW";
constexpr int kSampleChars = 23;
constexpr std::array<int16_t, kListColumns> kTextLth{7, 30, 9, 2, 9};
constexpr std::array<int16_t, kListColumns> kTextPos{0, kColDescr, kColPrice, kColQty, kColPrice};
constexpr int kUnitPriceSrc = 8;
constexpr int kAmountSrc = 12;
constexpr int kQuantitySrc = 9;
constexpr int kColHeadChars = 12;
constexpr int kUnpricedChars = 10;

int16_t Narrow(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}
}  // namespace

PriceList::PriceList(WorkConfig& cfg, Texts& texts, const DisplayPricing& pricing,
                     const Settings& settings, CountrySeparators country, FontMetrics& metrics)
    : cfg_(cfg), texts_(texts), pricing_(pricing), settings_(settings), metrics_(metrics) {
    for (int c = 0; c < kListColumns; ++c) {
        plWin.Col[static_cast<size_t>(c)].TextLth = kTextLth[static_cast<size_t>(c)];
        plWin.Col[static_cast<size_t>(c)].TextPos = kTextPos[static_cast<size_t>(c)];
    }
    Money.ThouSep = country.thousands;
    Money.DecSep = country.decimal;
    chRawPrice.fill(' ');
    chTotPrice.fill(' ');
}

void PriceList::LoadColumnHeadings() {
    for (size_t i = 0; i < ColHeadText.size(); ++i) {
        const int n = texts_.GetHeading(7 + static_cast<int>(i), kColHeadChars);
        ColHeadText[i].fill(0);
        std::memcpy(ColHeadText[i].data(), texts_.fBuf(), static_cast<size_t>(n));
        if (i < ColHeadLth.size())
            ColHeadLth[i] = static_cast<int16_t>(n);
    }
}

bool PriceList::NoDecimals() const {
    std::string_view f = pricing_.MoneyFormat();
    return f.size() > 3 && f[3] == '0';
}

void PriceList::Refresh(TextMeasure& measure, const PriceListGeometry& geometry, ChangeBits due) {
    const int curline = cfg_.areas().curline;
    std::memcpy(TotalMask.data(), NoDecimals() ? "%12.0f" : "%12.2f", TotalMask.size());
    DataLines = Narrow(curline + 2);

    FormatTotal();
    const std::string_view total = CellText();
    chTotalPrice.assign(std::max<size_t>(kTotalFieldChars, total.size()), ' ');
    chTotalPrice.replace(0, total.size(), total);
    TotalPriceLth = total.size();

    metrics_.SetFont(measure, settings_.hLineFont());
    if (due & kChangeListLayout)
        DrawPriceListWin(measure, geometry);
    // The first row from the rows of this layout: the end of the list when asked for, and
    // never one that leaves rows above the scroll range (a window that has grown, a list
    // that has become shorter), so that every row can be scrolled into view.
    const int lastTop = std::max(0, DataLines - plWin.VisLines);
    if (due & kChangeListEnd)
        TopLine = Narrow(lastTop);
    TopLine = Narrow(std::clamp<int>(TopLine, 0, lastTop));
}

void PriceList::DrawPriceListWin(TextMeasure& hdc, const PriceListGeometry& geometry) {
    const int32_t lw = metrics_.LineWidth;
    plWin.rcClient = geometry.client;
    plWin.rcData = plWin.rcClient;
    plWin.rcData.top += lw + lw / 2;
    plWin.rcData.bottom -= geometry.hScrollHeight;
    plWin.rcData.right -= geometry.vScrollWidth;
    const int32_t ruleY = plWin.rcData.top - lw / 4;
    plWin.rcRule = Rect{0, ruleY, plWin.rcClient.right, ruleY};
    plWin.VisLines = lw > 0 ? Narrow(plWin.rcData.Height() / lw) : 0;
    plWin.CharWidth = hdc.TextWidth(std::string_view(kSample, kSampleChars)) / kSampleChars;
    plWin.Gap = plWin.CharWidth / 2;
    Money.DigitW = hdc.TextWidth("9");
    Money.DecSepW = hdc.TextWidth(std::string_view(&Money.DecSep, 1));
    Money.ThouSepW = hdc.TextWidth(std::string_view(&Money.ThouSep, 1));
    SetColumnWidths(hdc);
    plWin.HPos = 0;
    AdjustColumns();
}

void PriceList::SetColumnWidths(TextMeasure& hdc) {
    const Prm& prm = settings_.record();
    for (int c = 0; c < kListColumns; ++c)
        plWin.ColChars[static_cast<size_t>(c)] = std::max<int16_t>(prm.ColWidth(c), 0);
    if (plWin.CharWidth <= 0)
        return;
    // The part number column holds every part number of the configuration whole, and at
    // least seven digits, in a proportional font too: the settings' width is a minimum.
    const ColLayout& part = plWin.Col[0];
    int32_t widest = part.TextLth * Money.DigitW;
    const int lines = std::min(cfg_.areas().curline, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        std::string_view text(cfg_.Line(i) + part.TextPos, static_cast<size_t>(part.TextLth));
        text = text.substr(0, text.find_last_not_of(' ') + 1);
        if (!text.empty())
            widest = std::max(widest, hdc.TextWidth(text));
    }
    const int32_t need = (widest + plWin.CharWidth - 1) / plWin.CharWidth;
    plWin.ColChars[0] = Narrow(std::max<int32_t>(plWin.ColChars[0], need));
}

std::array<char, kLineChars> PriceList::ShownLine(int row) const {
    std::array<char, kLineChars> text;
    text.fill(' ');
    if (row < 0 || row >= kMaxLines)
        return text;
    std::memcpy(text.data(), cfg_.Line(row), kLineChars);
    const int curline = cfg_.areas().curline;
    if (curline >= 1 && row == curline + 1) {
        const char* label = ColHeadText[5].data();
        const size_t n = std::min(std::strlen(label), size_t{kLineChars - kTotalLabelPos});
        std::memcpy(text.data() + kTotalLabelPos, label, n);
    }
    return text;
}

bool PriceList::ColumnVisible(int c) const {
    return plWin.Col[static_cast<size_t>(c)].Hidden < plWin.ColChars[static_cast<size_t>(c)];
}

void PriceList::Paint(Surface& hdc, bool focused) {
    hdc.FillRect(plWin.rcClient, kWhite);
    metrics_.SetFont(hdc, settings_.hLineFont());
    const int curline = cfg_.areas().curline;
    const int dataLines = curline + 2;
    const int32_t lw = metrics_.LineWidth;
    for (int i = 0; i < plWin.VisLines; ++i) {
        const int row = TopLine + i;
        if (row >= kMaxLines)
            break;
        LineColour colour = row >= 0 ? cfg_.areas().lLine()[static_cast<size_t>(row)] : kUnmarked;
        if (!focused && colour == kMarked)
            colour = kMarkedElsewhere;
        hdc.SetBkColor(colour.background);
        hdc.SetTextColor(colour.text);
        const int32_t top = plWin.rcData.top + i * lw;
        // A marked row is one bar across the list, not a patch behind each text.
        if (colour.background != kUnmarked.background)
            hdc.FillRect(Rect{plWin.rcData.left, top, plWin.rcData.right, top + lw},
                         colour.background);
        const std::array<char, kLineChars> line = ShownLine(row);
        for (int c = 0; c < kListColumns; ++c) {
            if (!ColumnVisible(c))
                continue;
            const ColLayout& col = plWin.Col[static_cast<size_t>(c)];
            std::string text;
            if (c < 2) {
                const int n = col.TextLth - col.Hidden;
                if (n > 0)
                    text.assign(line.data() + col.TextPos + col.Hidden, static_cast<size_t>(n));
            } else {
                if (c == 2) {
                    GetPriceDisplay(row, 2);
                } else if (c == 3) {
                    GetPartQuantity(row);
                } else {
                    if (!ColumnVisible(3))
                        GetPartQuantity(row);
                    if (row == dataLines - 1 && curline > 0)
                        FormatTotal();
                    else
                        GetPriceDisplay(row, 4);
                }
                text = std::string(CellText());
                if (col.Right - Money.Width < col.Left + plWin.Gap)
                    text.assign(text.size(), '*');
            }
            if (text.empty())
                text = " ";
            hdc.DrawText(Rect{col.Left, top, col.Right, top + lw}, text, HAlign::Left, VAlign::Top);
        }
    }
    DrawHeadLines(hdc);
    if (focused)
        DrawFocusFrame(hdc);
}

void PriceList::DrawFocusFrame(Surface& hdc) const {
    const int32_t lw = metrics_.LineWidth;
    const int curline = cfg_.areas().curline;
    int first = -1;
    int last = -1;
    for (int i = 0; i < plWin.VisLines; ++i) {
        const int row = TopLine + i;
        if (row >= 0 && row < curline && row < kMaxLines && cfg_.IsMarked(row)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    Rect frame = plWin.rcData;
    if (first >= 0) {
        frame.top = plWin.rcData.top + first * lw;
        frame.bottom = plWin.rcData.top + (last + 1) * lw;
    } else {
        frame.bottom = std::min(frame.bottom, frame.top + plWin.VisLines * lw);
    }
    if (frame.Width() < 4 || frame.Height() < 4)
        return;
    // Two pixels wide, inside the rows it frames.
    for (int32_t d = 0; d < 2; ++d) {
        const Rect r{frame.left + d, frame.top + d, frame.right - 1 - d, frame.bottom - 1 - d};
        hdc.DrawLine(r.left, r.top, r.right, r.top, kFocusFrame);
        hdc.DrawLine(r.right, r.top, r.right, r.bottom, kFocusFrame);
        hdc.DrawLine(r.right, r.bottom, r.left, r.bottom, kFocusFrame);
        hdc.DrawLine(r.left, r.bottom, r.left, r.top, kFocusFrame);
    }
}

void PriceList::DrawHeadLines(Surface& hdc) const {
    hdc.SetBkColor(kWhite);
    hdc.SetTextColor(kBlue);
    for (int c = 0; c < kListColumns; ++c) {
        if (!ColumnVisible(c))
            continue;
        const ColLayout& col = plWin.Col[static_cast<size_t>(c)];
        const int w = plWin.ColChars[static_cast<size_t>(c)];
        const int l = ColHeadLth[static_cast<size_t>(c)];
        const int centre = (w - l) / 2;
        int pad = 0;
        int skip = 0;
        if (col.Hidden <= centre) {
            pad = centre - col.Hidden;
        } else if (centre + l > col.Hidden) {
            skip = col.Hidden - centre;
        } else {
            continue;
        }
        const std::string_view heading(ColHeadText[static_cast<size_t>(c)].data() + skip,
                                       static_cast<size_t>(l - skip));
        const int32_t top = plWin.rcClient.top;
        hdc.DrawText(
            Rect{col.Left + pad * plWin.CharWidth, top, col.Right, top + metrics_.LineWidth},
            heading, HAlign::Left, VAlign::Top);
    }
    hdc.SetTextColor(kBlack);
    hdc.DrawLine(plWin.rcRule.left, plWin.rcRule.top, plWin.rcRule.right, plWin.rcRule.bottom,
                 kBlack);
    for (int c = 0; c < kListColumns; ++c) {
        if (!ColumnVisible(c))
            continue;
        const int32_t x = plWin.Col[static_cast<size_t>(c)].Right + plWin.Gap;
        hdc.DrawLine(x, 0, x, plWin.rcClient.bottom, kBlack);
    }
}

PriceList::ScrollBars PriceList::ScrollBarState() const {
    ScrollBars bars;
    bars.vPos = TopLine;
    bars.vMax = DataLines - std::min<int>(DataLines, plWin.VisLines);
    bars.hPos = plWin.HPos * plWin.CharWidth;
    bars.hMax = plWin.TotWidth - std::min(plWin.rcRule.right, plWin.TotWidth);
    return bars;
}

bool PriceList::Do_Vscroll(ScrollAction action, int pos) {
    if (action == ScrollAction::EndScroll)
        return true;
    int top = ScrollStep(TopLine, action, pos, plWin.VisLines);
    if (top > DataLines)
        top = 0;
    top = std::clamp(top, 0, std::max(0, DataLines - plWin.VisLines));
    TopLine = Narrow(top);
    return false;
}

bool PriceList::Do_Hscroll(ScrollAction action, int pos) {
    if (action == ScrollAction::EndScroll) {
        AdjustColumns();
        return true;
    }
    const int32_t fit = plWin.CharWidth > 0 ? plWin.rcRule.right / plWin.CharWidth : 0;
    // The scroll bar counts pixels, HPos characters.
    const int thumb = plWin.CharWidth > 0 ? pos / plWin.CharWidth : 0;
    int32_t h = std::max(ScrollStep(plWin.HPos, action, thumb, fit), 0);
    if (h + fit > plWin.TotChars)
        h = std::max<int32_t>(plWin.TotChars - fit, 0);
    plWin.HPos = Narrow(h);
    return false;
}

void PriceList::AdjustColumns() {
    int32_t start = 0;
    int32_t x = 0;
    int32_t totChars = 0;
    for (int c = 0; c < kListColumns; ++c) {
        ColLayout& col = plWin.Col[static_cast<size_t>(c)];
        const int32_t w = plWin.ColChars[static_cast<size_t>(c)];
        if (start + w <= plWin.HPos) {
            col.Hidden = Narrow(w);
        } else if (plWin.HPos > start) {
            col.Hidden = Narrow(plWin.HPos - start);
            col.Left = x;
            x += (w - col.Hidden) * plWin.CharWidth;
            col.Right = x;
            x += plWin.Gap;
        } else {
            col.Hidden = 0;
            x += plWin.Gap;
            col.Left = x;
            x += w * plWin.CharWidth;
            col.Right = x;
            x += plWin.Gap;
        }
        start += w;
        totChars += w + 1;
    }
    plWin.TotChars = Narrow(totChars);
    plWin.TotWidth = plWin.TotChars * plWin.CharWidth;
}

void PriceList::AdjustMoney(int flag) {
    MoneyRecord& m = Money;
    bool integer = flag == 0 || NoDecimals();
    m.Width = plWin.Gap;
    int count = 0;
    char* const first = m.Dest;
    char* out = m.Dest + std::max<int16_t>(m.DestLth, 0);
    // Characters are written backwards from the buffer's last byte; a buffer that fills up ends
    // the text there rather than writing before it.
    auto put = [&](char c) {
        if (out == first)
            return false;
        *--out = c;
        return true;
    };
    for (int i = m.SrcLth - 1; i >= 0; --i) {
        const char c = m.Src[i];
        if (c == ' ')
            break;
        if (!integer) {
            // The printed source's decimal point is always "."; the country's separator takes
            // its place. (Looking for the country's separator in the source instead would
            // leave a country with a decimal comma without separators, its amounts printed as
            // "1234567.50".)
            if (!put(c == '.' ? m.DecSep : c))
                break;
            if (c == '.') {
                integer = true;
                count = 0;
                m.Width += m.DecSepW;
            } else {
                m.Width += m.DigitW;
            }
        } else if (count == 3) {
            if (!put(m.ThouSep))
                break;
            m.Width += m.ThouSepW;
            if (!put(c))
                break;
            m.Width += m.DigitW;
            count = 1;
        } else {
            if (!put(c))
                break;
            m.Width += m.DigitW;
            ++count;
        }
    }
    m.DestLth = Narrow(static_cast<int32_t>(first + std::max<int16_t>(m.DestLth, 0) - out));
    m.Dest = out;
}

void PriceList::BlankRaw(int16_t resultLth) {
    std::fill_n(chRawPrice.begin(), kAmountSrc, ' ');
    Money.Dest = chRawPrice.data();
    Money.DestLth = resultLth;
}

void PriceList::FormatGrouped(int16_t srcLth, int flag) {
    Money.Src = chRawPrice.data();
    Money.SrcLth = srcLth;
    Money.Dest = chTotPrice.data();
    Money.DestLth = static_cast<int16_t>(chTotPrice.size());
    AdjustMoney(flag);
}

// Prints `value` right-aligned into chRawPrice and groups it into chTotPrice. The source
// length is the printed text's: the field width, or more for a number that needs more.
std::string PriceList::AmountText(double value) {
    FormatAmount(value, 0, NoDecimals());
    const std::string_view cell = CellText();
    const size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(cell.substr(first, cell.find_last_not_of(' ') - first + 1));
}

void PriceList::FormatAmount(double value, int width, bool noDecimals) {
    FormatGrouped(PrintRaw(value, width, noDecimals ? 0 : 2), 1);
}

int16_t PriceList::PrintRaw(double value, int width, int decimals) {
    // As FormatFixed prints it ("%W.Nf"), right-aligned in `width`, straight into chRawPrice;
    // of a text longer than the buffer the last characters are kept.
    char digits[kFixedBytes];
    std::string_view printed = "********";
    if (const size_t n = FormatFixedTo(digits, value, decimals))
        printed = std::string_view(digits, n);
    const size_t pad = printed.size() < static_cast<size_t>(std::max(width, 0))
                           ? static_cast<size_t>(width) - printed.size()
                           : 0;
    size_t size = pad + printed.size();
    size_t skip = 0;
    if (size >= chRawPrice.size()) {
        skip = size - (chRawPrice.size() - 1);
        size = chRawPrice.size() - 1;
    }
    chRawPrice.fill(' ');
    // Of the blanks and the digits, the first `skip` characters are dropped.
    const size_t digitsFrom = skip > pad ? skip - pad : 0;
    const size_t at = pad > skip ? pad - skip : 0;
    std::memcpy(chRawPrice.data() + at, printed.data() + digitsFrom, printed.size() - digitsFrom);
    return static_cast<int16_t>(size);
}

void PriceList::GetPriceDisplay(int row, int col) {
    if (row < 0 || row >= kMaxLines) {
        BlankRaw(1);
        Money.Width = plWin.Gap;
        return;
    }
    const std::string_view field(cfg_.Line(row) + kColPrice, kPriceChars);
    if (field.find_first_not_of(' ') == std::string_view::npos) {
        BlankRaw(1);
        Money.Width = plWin.Gap;
        return;
    }
    if (field == kUnpriced) {
        const int n = texts_.GetHeading(kUnpricedHeading, kUnpricedChars);
        chRawPrice.fill(' ');
        std::memcpy(chRawPrice.data(), texts_.fBuf(), static_cast<size_t>(n));
        Money.Dest = chRawPrice.data();
        Money.DestLth = static_cast<int16_t>(n);
        Money.Width = n * plWin.CharWidth;
        return;
    }
    const float unit = PriceOfField(field);
    if (col == 4) {
        const float extended = unit * PartQty;
        FormatAmount(extended, kAmountSrc, TotalMask[4] == '0');
    } else {
        FormatAmount(unit, kUnitPriceSrc, NoDecimals());
    }
}

float PriceList::PriceOfField(std::string_view field) {
    if (scanned_.valid && field.size() == kPriceChars &&
        std::memcmp(scanned_.text.data(), field.data(), kPriceChars) == 0)
        return scanned_.value;
    // Read as "%8f"; a field that holds no number counts as 0.
    float unit = 0.0f;
    static_cast<void>(ScanFloat(field, kPriceChars, unit));
    if (field.size() == kPriceChars) {
        std::memcpy(scanned_.text.data(), field.data(), kPriceChars);
        scanned_.value = unit;
        scanned_.valid = true;
    }
    return unit;
}

void PriceList::GetPartQuantity(int row) {
    const char q = row >= 0 && row < kMaxLines ? cfg_.Line(row)[kColQty] : ' ';
    if (q != ' ') {
        // The one column read as "%1f" reads it: a digit, or 0 for anything else.
        const float qty = q >= '0' && q <= '9' ? static_cast<float>(q - '0') : 0.0f;
        PartQty = qty * static_cast<float>(cfg_.areas().NumSystems());
        FormatGrouped(PrintRaw(PartQty, kQuantitySrc, 0), 0);
        return;
    }
    chRawPrice.fill(' ');
    FormatGrouped(kQuantitySrc, 0);
}

void PriceList::FormatTotal() {
    const float total = static_cast<float>(cfg_.areas().NumSystems()) * pricing_.TotPrice();
    FormatAmount(total, kAmountSrc, TotalMask[4] == '0');
}

std::string_view PriceList::CellText() const {
    if (!Money.Dest || Money.DestLth <= 0)
        return {};
    return {Money.Dest, static_cast<size_t>(Money.DestLth)};
}

std::string_view PriceList::UngroupedText() const {
    auto trimmed = [](std::string_view t) {
        const size_t first = t.find_first_not_of(' ');
        if (first == std::string_view::npos)
            return std::string_view{};
        return t.substr(first, t.find_last_not_of(' ') - first + 1);
    };
    // A grouped number lies in chTotPrice, made from the printed text at Src.
    const bool grouped =
        Money.Dest >= chTotPrice.data() && Money.Dest <= chTotPrice.data() + chTotPrice.size();
    if (grouped && Money.Src && Money.SrcLth > 0)
        return trimmed({Money.Src, static_cast<size_t>(Money.SrcLth)});
    return trimmed(CellText());
}

int PriceList::FindButtonField(int32_t y) const {
    const int32_t lw = metrics_.LineWidth;
    int32_t top = plWin.rcData.top;
    for (int wLine = 0; wLine <= plWin.VisLines; ++wLine) {
        if (top <= y && y <= top + lw)
            return wLine + TopLine;
        top += lw;
    }
    return plWin.VisLines + 1;
}

}  // namespace zemo
