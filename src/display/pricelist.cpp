/*
 * Keeps the state the list window is drawn from and answers its cells as text with a width.
 * Refresh settles the total's format and text, the layout and the first row; Cell, Paint and the
 * scroll bars then read that state together with the configuration. Scroll requests change only
 * the first row or HPos, and the columns when a horizontal scroll ends. LoadColumnHeadings has to
 * run before headings or the total label can appear, and a Refresh with kChangeListLayout before
 * the money widths are measured.
 */
#include "display/pricelist.h"

#include <algorithm>
#include <cstring>

#include "common/trim.h"
#include "display/listpaint.h"

#include "pricing/numscan.h"
#include "pricing/pricing.h"

namespace zemo {

std::string_view PricingDisplayLink::MoneyFormat() const {
    const auto& f = p_.ActiveDesc().MoneyFormat;
    // Without a terminator std::find returns the end, so the view covers the whole array and never
    // runs past it.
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
constexpr int kUnitPriceSrc = 8;
constexpr int kAmountSrc = 12;
constexpr int kQuantitySrc = 9;
constexpr int kColHeadChars = 12;
constexpr int kUnpricedChars = 10;

// Values outside 16 bits stop at the limit instead of wrapping: 40000 becomes 32767.
int16_t Narrow(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}
}  // namespace

PriceList::PriceList(const WorkConfig& cfg, const Texts& texts, const DisplayPricing& pricing,
                     const Settings& settings, CountrySeparators country,
                     const FontMetrics& metrics)
    : cfg_(cfg), texts_(texts), pricing_(pricing), settings_(settings), metrics_(metrics) {
    money_.thouSep = country.thousands;
    money_.decSep = country.decimal;
}

void PriceList::LoadColumnHeadings() {
    // Index 5 is heading 12, the total row's label; 0 to 4 belong to the columns.
    for (size_t i = 0; i < colHeadText_.size(); ++i)
        colHeadText_[i] = texts_.Heading(7 + static_cast<int>(i), kColHeadChars);
}

std::string_view PriceList::ColumnHeading(int c) const {
    if (c < 0 || c >= static_cast<int>(colHeadText_.size()))
        return {};
    return colHeadText_[static_cast<size_t>(c)];
}

bool PriceList::NoDecimals() const {
    std::string_view f = pricing_.MoneyFormat();
    // Looks at the digit after the point of a format with a one-digit width: "%8.0f" has '0'
    // there, "%8.2f" has '2'.
    return f.size() > 3 && f[3] == '0';
}

MoneyStyle PriceList::Style(bool noDecimals) const {
    MoneyStyle style = money_;
    // The gap is read from the layout at each call, so money_ itself need not follow a new layout.
    style.gap = plWin_.Gap;
    style.noDecimals = noDecimals;
    return style;
}

void PriceList::Refresh(TextMeasure& measure, const PriceListGeometry& geometry, ChangeBits due) {
    const int curline = cfg_.areas().curline;
    // Both formats are six characters and a terminator, exactly the seven bytes of the mask. It
    // must be set before TotalCell, which reads its digit at index 4.
    std::memcpy(totalMask_.data(), NoDecimals() ? "%12.0f" : "%12.2f", totalMask_.size());
    // The lines, a blank row and the total row: 10 lines give 12 rows, with the total in row 11.
    dataLines_ = Narrow(curline + 2);

    // Only the text is kept here. Its width may still rest on the old layout, and Cell works it
    // out again when the row is drawn.
    const ListCell total = TotalCell();
    chTotalPrice_.assign(std::max<size_t>(kTotalFieldChars, total.text.size()), ' ');
    chTotalPrice_.replace(0, total.text.size(), total.text);
    totalPriceLth_ = total.text.size();

    // The list font has to be selected before the layout measures any text.
    measure.SelectFont(settings_.hLineFont());
    if (due & kChangeListLayout)
        DrawPriceListWin(measure, geometry);
    // The first row from the rows of this layout: the end of the list when asked for, and
    // never one that leaves rows above the scroll range (a window that has grown, a list
    // that has become shorter), so that every row can be scrolled into view.
    const int lastTop = std::max(0, dataLines_ - plWin_.VisLines);
    if (due & kChangeListEnd)
        topLine_ = Narrow(lastTop);
    topLine_ = Narrow(std::clamp<int>(topLine_, 0, lastTop));
}

void PriceList::DrawPriceListWin(TextMeasure& hdc, const PriceListGeometry& geometry) {
    LayOutRows(plWin_, hdc, geometry, metrics_.LineWidth);
    // Measured before SetColumnWidths, which takes the digit width; AdjustColumns comes last
    // because it works on the finished widths.
    money_.digitW = hdc.TextWidth("9");
    money_.decSepW = hdc.TextWidth(std::string_view(&money_.decSep, 1));
    money_.thouSepW = hdc.TextWidth(std::string_view(&money_.thouSep, 1));
    SetColumnWidths(plWin_, hdc, settings_.record(), cfg_, money_.digitW);
    AdjustColumns(plWin_);
}

std::array<char, kLineChars> PriceList::ShownLine(int row) const {
    std::array<char, kLineChars> text;
    text.fill(' ');
    if (row < 0 || row >= kMaxLines)
        return text;
    std::memcpy(text.data(), cfg_.Line(row), kLineChars);
    const int curline = cfg_.areas().curline;
    // The same condition as in Cell, so the label and the total appear in the same row, and
    // neither does in an empty list.
    if (curline >= 1 && row == curline + 1) {
        const std::string& label = colHeadText_[5];
        const size_t n =
            std::min(std::min(label.size(), label.find('\0')), size_t{kLineChars - kTotalLabelPos});
        std::memcpy(text.data() + kTotalLabelPos, label.data(), n);
    }
    return text;
}

void PriceList::Paint(Surface& hdc, bool focused, const Rect& dirty) const {
    PaintPriceList(*this, hdc, focused, dirty);
}

ScrollBars PriceList::ScrollBarState() const {
    return ScrollBarsOf(plWin_, topLine_, dataLines_);
}

bool PriceList::Do_Vscroll(ScrollAction action, int pos) {
    if (action == ScrollAction::EndScroll)
        return true;
    topLine_ = Narrow(VScrolled(topLine_, action, pos, plWin_.VisLines, dataLines_));
    return false;
}

bool PriceList::Do_Hscroll(ScrollAction action, int pos) {
    if (action == ScrollAction::EndScroll) {
        // During the scroll only HPos changes, which the scroll bar reports at once; the columns
        // are placed anew here, when it ends.
        AdjustColumns(plWin_);
        return true;
    }
    plWin_.HPos = Narrow(HScrolled(plWin_, action, pos));
    return false;
}

ListCell PriceList::Cell(int row, int col) const {
    if (col < 2) {
        // A negative column is read as column 0. The text is whole, including what is scrolled
        // out; ShownRowOf cuts that off.
        const ColLayout& c = plWin_.Col[static_cast<size_t>(std::max(col, 0))];
        const std::array<char, kLineChars> line = ShownLine(row);
        const std::string_view text(line.data() + c.TextPos, static_cast<size_t>(c.TextLth));
        return {std::string(text), 0, std::string(StripBlanks(text))};
    }
    if (col == 3)
        return QuantityCell(row);
    const int curline = cfg_.areas().curline;
    if (col == 4 && curline > 0 && row == curline + 1)
        return TotalCell();
    return PriceCell(row, col);
}

ListCell PriceList::PriceCell(int row, int col) const {
    const ListCell blank{" ", plWin_.Gap, ""};
    if (row < 0 || row >= kMaxLines)
        return blank;
    const std::string_view field(cfg_.Line(row) + kColPrice, kPriceChars);
    if (field.find_first_not_of(' ') == std::string_view::npos)
        return blank;
    // The marker for a line without a price is compared as a whole field, before it could be read
    // as a number. Its heading is words, so the width is counted in characters, not in digit
    // widths.
    if (field == kUnpriced) {
        const std::string heading = texts_.Heading(kUnpricedHeading, kUnpricedChars);
        return {heading, static_cast<int32_t>(heading.size()) * plWin_.CharWidth,
                std::string(StripBlanks(heading))};
    }
    // Read as "%8f"; a field that holds no number counts as 0.
    float unit = 0.0f;
    static_cast<void>(ScanFloat(field, kPriceChars, unit));
    if (col == 4) {
        // A unit price of 12.50, quantity digit 3 and 2 systems give 75.00. The decimals follow
        // the mask set by the last Refresh, as the total's do, while the unit price asks the
        // active format directly.
        const float extended = unit * Quantity(row);
        return AmountCell(extended, kAmountSrc, Style(totalMask_[4] == '0'));
    }
    return AmountCell(unit, kUnitPriceSrc, Style(NoDecimals()));
}

float PriceList::Quantity(int row) const {
    const char q = row >= 0 && row < kMaxLines ? cfg_.Line(row)[kColQty] : ' ';
    // The one column read as "%1f" reads it: a digit, or 0 for anything else.
    const float qty = q >= '0' && q <= '9' ? static_cast<float>(q - '0') : 0.0f;
    // A '3' with 4 systems gives 12.
    return qty * static_cast<float>(cfg_.areas().NumSystems());
}

ListCell PriceList::QuantityCell(int row) const {
    const char q = row >= 0 && row < kMaxLines ? cfg_.Line(row)[kColQty] : ' ';
    // A blank quantity stays empty, whereas Quantity counts it as 0.
    if (q == ' ')
        return {"", plWin_.Gap, ""};
    std::array<char, 64> raw;
    const std::string_view printed(raw.data(), PrintRight(raw, Quantity(row), kQuantitySrc, 0));
    std::array<char, 64> grouped;
    const GroupedText g = GroupMoney(printed, 0, grouped, Style(false));
    // The text is copied before the local buffers go. The last member holds the number as printed
    // before grouping.
    return {std::string(g.text), g.width, std::string(StripBlanks(printed))};
}

std::string PriceList::AmountText(double value) const {
    return std::string(StripBlanks(AmountCell(value, 0, Style(NoDecimals())).text));
}

ListCell PriceList::TotalCell() const {
    // TotPrice covers one system, so 1,000 with 3 systems gives 3,000.
    const float total = static_cast<float>(cfg_.areas().NumSystems()) * pricing_.TotPrice();
    return AmountCell(total, kAmountSrc, Style(totalMask_[4] == '0'));
}

int PriceList::FindButtonField(int32_t y) const {
    const int32_t lw = metrics_.LineWidth;
    int32_t top = plWin_.rcData.top;
    for (int wLine = 0; wLine <= plWin_.VisLines; ++wLine) {
        // Both borders count and the upper row is tried first: with the rows starting at 20 and 16
        // high, y 36 is the first row and 37 the second. The loop also tries one row below the
        // VisLines rows.
        if (top <= y && y <= top + lw)
            return wLine + topLine_;
        top += lw;
    }
    return plWin_.VisLines + 1;
}

}  // namespace zemo
