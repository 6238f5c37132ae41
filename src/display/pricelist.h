#pragma once
// The price list's layout, cell texts and painting: the layout record plWin (rows, columns and
// pixel edges from the window size, the font and the column widths of the settings), the
// column geometry under horizontal scrolling, the money formatting that turns a configuration
// line into the text of a cell (grouped with the country's thousands separator) and its width,
// the paint of rows, headings and grid, scrolling and the row under the mouse. The text report
// and the printed quotation read the same cell texts, and the total text chTotalPrice that the
// information area shows.
//
//     PriceList list(cfg, texts, pricing, settings, env.Country(), metrics);
//     list.LoadColumnHeadings();              // when the windows are created
//     list.Refresh(measure, geometry, cfg.changes.Take());   // the settling after an event
//     list.Paint(hdc);                        // every paint of the list window
//     list.GetPartQuantity(row);              // before the extended price of that row
//     list.GetPriceDisplay(row, 4);
//     std::string_view cell = list.CellText(); // valid until the next formatting call

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/fields.h"
#include "engine/changes.h"
#include "engine/workcfg.h"
#include "platform/dialog.h"
#include "platform/environment.h"
#include "platform/surface.h"
#include "pricing/settings.h"
#include "refdata/texts.h"

namespace zemo {

class Pricing;

// What the display and the report read of pricing.
class DisplayPricing {
  public:
    virtual ~DisplayPricing() = default;
    // The active price descriptor's format: "%8.2f", or "%8.0f" after "NoDecimals".
    virtual std::string_view MoneyFormat() const = 0;
    // Sum over the lines of quantity x unit price.
    virtual float TotPrice() const = 0;
    // The title of the active pricing option, up to its terminator.
    virtual std::string_view type() const = 0;
    // The price list date: 11 characters.
    virtual std::string_view dDate() const = 0;
};

class PricingDisplayLink : public DisplayPricing {
  public:
    explicit PricingDisplayLink(const Pricing& pricing) : p_(pricing) {}
    std::string_view MoneyFormat() const override;
    float TotPrice() const override;
    std::string_view type() const override;
    std::string_view dDate() const override;

  private:
    const Pricing& p_;
};

inline constexpr int kListColumns = 5;
inline constexpr int kTotalLabelPos = 25;  // the total row's label, inside the description
inline constexpr int kUnpricedHeading = 28;
inline constexpr int kTotalHeading = 12;
// A marked group while the list does not have the keyboard focus, and the focus frame.
inline constexpr LineColour kMarkedElsewhere{0x000000, 0xC8C8C8};
inline constexpr Colour kFocusFrame = 0xD77800;

struct ColLayout {
    int16_t TextLth = 0;  // characters of the column's text in a line
    int16_t Hidden = 0;   // characters scrolled out at the left
    int16_t TextPos = 0;  // position of the text in a line
    int32_t Left = 0;     // pixel edges of the visible part
    int32_t Right = 0;
};

struct PlWin {
    int16_t VisLines = 0;
    int16_t TotChars = 0;
    int16_t HPos = 0;
    int32_t TotWidth = 0;
    int32_t CharWidth = 0;
    int32_t Gap = 0;
    Rect rcClient;
    Rect rcData;
    Rect rcRule;
    std::array<ColLayout, kListColumns> Col{};
    // The width of each column in characters as laid out: the settings' width, or more where
    // the column's texts need more (the part numbers in the list font).
    std::array<int16_t, kListColumns> ColChars{};
};

// The money formatting record. Dest points into one of the list's buffers; the text there
// stays valid until the next formatting call.
struct MoneyRecord {
    const char* Src = nullptr;
    char* Dest = nullptr;
    int16_t SrcLth = 0;
    int16_t DestLth = 0;
    int32_t Width = 0;
    char ThouSep = ',';
    char DecSep = '.';
    int32_t DigitW = 0;
    int32_t DecSepW = 0;
    int32_t ThouSepW = 0;
};

// Where the list window is: its client rectangle and the platform's scroll bar sizes.
struct PriceListGeometry {
    Rect client;
    int32_t hScrollHeight = 0;  // height of a horizontal scroll bar
    int32_t vScrollWidth = 0;   // width of a vertical scroll bar
};

class PriceList {
  public:
    PriceList(WorkConfig& cfg, Texts& texts, const DisplayPricing& pricing,
              const Settings& settings, CountrySeparators country, FontMetrics& metrics);

    // Headings 7 to 12 (at most 12 characters each) as the column headings and the total
    // label.
    void LoadColumnHeadings();

    // What the next paint of the list shows, brought up to date outside painting, after
    // whatever changed it: TotalMask, DataLines, the total text, a new layout when `due` has
    // kChangeListLayout (the end of a scroll has not), and the first row: the end of the list
    // when `due` has kChangeListEnd (the total row the last row on view, in the rows of this
    // layout), and in any case one that leaves no row out of the scroll range.
    void Refresh(TextMeasure& measure, const PriceListGeometry& geometry, ChangeBits due);
    // Lays the window out: plWin, the money widths, the columns' widths, HPos 0, the columns.
    void DrawPriceListWin(TextMeasure& measure, const PriceListGeometry& geometry);
    // Draws the whole window from the last Refresh: white, the rows (the total row with its
    // label), the headings and the grid. Reads the configuration and never writes it, so a
    // paint may come at any time, also in the middle of a command. Uses the cell formatting
    // (Money, PartQty), like any caller of GetPriceDisplay. `focused`: the window has the
    // keyboard focus, which the marked group shows (its colours and a focus frame round it,
    // or the frame round the rows when nothing is marked); without it a marked group is drawn
    // in kMarkedElsewhere.
    void Paint(Surface& hdc, bool focused = false);
    // The column headings, the rule and the vertical grid lines.
    void DrawHeadLines(Surface& hdc) const;
    // The focus frame: round the marked rows on view, or round every row when none is marked.
    void DrawFocusFrame(Surface& hdc) const;

    // Position and range of the window's scroll bars; max 0: the bar is hidden.
    struct ScrollBars {
        int vPos = 0;
        int vMax = 0;
        int hPos = 0;
        int hMax = 0;
    };
    ScrollBars ScrollBarState() const;
    // Scroll requests (the horizontal one counts LineUp and PageUp as left). Both return true
    // at the end of a scroll: the list is to be painted again (kChangeListContent), without a
    // new layout.
    bool Do_Vscroll(ScrollAction action, int pos);
    bool Do_Hscroll(ScrollAction action, int pos);

    // Hidden, Left and Right of every column, TotChars and TotWidth from HPos.
    void AdjustColumns();

    // The cell text of the unit price (col 2) or the extended price (col 4) of line `row`.
    void GetPriceDisplay(int row, int col);
    // The cell text of the quantity of line `row`; sets PartQty.
    void GetPartQuantity(int row);
    // Formats the text Money describes: flag 1 for an amount, 0 for a whole number.
    void AdjustMoney(int flag);
    // The total, NumSystems x TotPrice, as a cell text.
    void FormatTotal();

    // The row under a mouse at height y of the list window (wLine): the configuration line
    // shown there, or VisLines + 1 when y is on no row. A y on the border between two rows
    // belongs to the upper one.
    int FindButtonField(int32_t y) const;

    // The text of the last formatting call: Money.Dest, Money.DestLth characters.
    std::string_view CellText() const;
    // An amount as the list's amount cells show it (grouped, with the country's separators,
    // the option's decimals), blanks removed.
    std::string AmountText(double value);
    // The same cell as a plain number: the amount as printed before grouping (with "." and
    // the format's decimals, no thousands separators), blanks around it removed; a cell that
    // shows no number (a part without a price) gives its text as it stands, an empty cell "".
    std::string_view UngroupedText() const;
    // The total as the list last formatted it.
    std::string_view TotalText() const { return {chTotalPrice.data(), TotalPriceLth}; }
    // chTotalPrice: the total left-aligned, blank-filled to at least 14 characters.
    std::string_view TotalField() const { return chTotalPrice; }

    PlWin plWin;
    MoneyRecord Money;
    float PartQty = 0.0f;
    std::array<char, 7> TotalMask{'%', '1', '2', '.', '2', 'f', 0};
    std::array<std::array<char, 13>, 6> ColHeadText{};
    std::array<int16_t, kListColumns> ColHeadLth{};  // lengths of the column headings

    // Painting state of the list window.
    int16_t TopLine = 0;
    int16_t DataLines = 2;

    // The text of line `row` as the list shows it: the total row carries the total label.
    std::array<char, kLineChars> ShownLine(int row) const;

  private:
    // Room for any number the formats can print: an amount of 10^9 and more prints to more
    // than the 12 characters of the usual field and is formatted whole, never cut.
    static constexpr size_t kRawBytes = 64;
    static constexpr size_t kGroupedBytes = 96;
    static constexpr int16_t kTotalFieldChars = 14;

    void FormatAmount(double value, int width, bool noDecimals);
    // `value` printed as "%W.Nf" with `decimals` decimals, right-aligned in `width` columns of
    // chRawPrice (the last characters of a longer text); returns the printed length.
    int16_t PrintRaw(double value, int width, int decimals);
    // The price column's text read as a number ("%8f"; 0 when it holds none), remembered for
    // the column read last: a row's unit and extended prices read the same 8 characters.
    float PriceOfField(std::string_view field);
    void BlankRaw(int16_t resultLth);
    void FormatGrouped(int16_t srcLth, int flag);
    bool NoDecimals() const;
    bool ColumnVisible(int c) const;
    // ColChars from the settings' widths and the texts of the configuration's part numbers.
    void SetColumnWidths(TextMeasure& hdc);

    WorkConfig& cfg_;
    Texts& texts_;
    const DisplayPricing& pricing_;
    const Settings& settings_;
    FontMetrics& metrics_;
    std::array<char, kRawBytes> chRawPrice{};
    std::array<char, kGroupedBytes> chTotPrice{};
    std::string chTotalPrice = std::string(kTotalFieldChars, ' ');
    size_t TotalPriceLth = 0;
    struct ScannedField {
        std::array<char, kPriceChars> text{};
        float value = 0.0f;
        bool valid = false;
    };
    ScannedField scanned_;
};

}  // namespace zemo
