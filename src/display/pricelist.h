#pragma once
// The price list as the window shows it: what is settled after each event (the layout of
// listlayout.h, the first row, the total text, the money widths) and the cells answered from
// it and the configuration as values, for painting, the report and printing alike. It holds
// the configuration, the texts, pricing, the settings and the font metrics read-only: only
// Refresh, LoadColumnHeadings and the scroll requests change the list itself, and the paint
// (listpaint.h) is a const call that can change nothing.
//
//     PriceList list(cfg, texts, pricing, settings, env.Country(), metrics);
//     list.LoadColumnHeadings();                              // when the windows are created
//     list.Refresh(measure, geometry, cfg.changes.Take());    // the settling after an event
//     list.Paint(hdc);                                        // every paint of the list window
//     ListCell unit = list.Cell(row, 2);                      // "1,234.50" and its width

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/celltexts.h"
#include "display/fields.h"
#include "display/listlayout.h"
#include "display/listpaint.h"
#include "display/listscroll.h"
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

inline constexpr int kTotalLabelPos = 25;  // the total row's label, inside the description
inline constexpr int kUnpricedHeading = 28;
inline constexpr int kTotalHeading = 12;
// A marked group while the list does not have the keyboard focus, and the focus frame.
inline constexpr LineColour kMarkedElsewhere{0x000000, 0xC8C8C8};
inline constexpr Colour kFocusFrame = 0xD77800;

class PriceList {
  public:
    PriceList(const WorkConfig& cfg, const Texts& texts, const DisplayPricing& pricing,
              const Settings& settings, CountrySeparators country, const FontMetrics& metrics);

    // Headings 7 to 12 (at most 12 characters each) as the column headings and the total
    // label.
    void LoadColumnHeadings();

    // What the next paint of the list shows, brought up to date outside painting, after
    // whatever changed it: the total format and text, the rows, a new layout when `due` has
    // kChangeListLayout (the end of a scroll has not), and the first row: the end of the list
    // when `due` has kChangeListEnd (the total row the last row on view, in the rows of this
    // layout), and in any case one that leaves no row out of the scroll range. The font
    // metrics are those of the list font, settled before.
    void Refresh(TextMeasure& measure, const PriceListGeometry& geometry, ChangeBits due);
    // Lays the window out: the rows, the money widths, the columns' widths, HPos 0, the
    // columns.
    void DrawPriceListWin(TextMeasure& measure, const PriceListGeometry& geometry);
    // Draws the whole window from the last Refresh: white, the rows (the total row with its
    // label), the headings and the grid (PaintPriceList). `focused`: the window has the
    // keyboard focus, which the marked group shows (its colours and a focus frame round it,
    // or the frame round the rows when nothing is marked); without it a marked group is drawn
    // in kMarkedElsewhere. Rows wholly outside `dirty` are not drawn.
    void Paint(Surface& hdc, bool focused = false, const Rect& dirty = kWholeWindow) const;

    ScrollBars ScrollBarState() const;
    // Scroll requests (the horizontal one counts LineUp and PageUp as left). Both return true
    // at the end of a scroll: the list is to be painted again (kChangeListContent), without a
    // new layout.
    bool Do_Vscroll(ScrollAction action, int pos);
    bool Do_Hscroll(ScrollAction action, int pos);

    // The cell of line `row` in column `col` as the list shows it: the part number (0) and the
    // description (1) whole, as the line holds them; the unit price (2), the quantity of all
    // systems (3) and the extended price (4), formatted, with their widths. The total row's
    // column 4 is the total. Reads only the configuration and what Refresh settled.
    ListCell Cell(int row, int col) const;
    // The total, NumSystems x TotPrice, as a cell.
    ListCell TotalCell() const;
    // An amount as the list's amount cells show it (grouped, with the country's separators,
    // the option's decimals), blanks removed.
    std::string AmountText(double value) const;
    // The quantity of line `row` over all systems: its digit (0 for anything else, 0 for a
    // blank) times NumSystems.
    float Quantity(int row) const;

    // The row under a mouse at height y of the list window (wLine): the configuration line
    // shown there, or VisLines + 1 when y is on no row. A y on the border between two rows
    // belongs to the upper one.
    int FindButtonField(int32_t y) const;

    // The total as the list last formatted it.
    std::string_view TotalText() const { return {chTotalPrice_.data(), totalPriceLth_}; }
    // chTotalPrice: the total left-aligned, blank-filled to at least 14 characters.
    std::string_view TotalField() const { return chTotalPrice_; }

    // The text of line `row` as the list shows it: the total row carries the total label.
    std::array<char, kLineChars> ShownLine(int row) const;

    // What was settled, for the paint, the hit tests and the information area.
    const PlWin& layout() const { return plWin_; }
    int TopLine() const { return topLine_; }
    int DataLines() const { return dataLines_; }
    // "%12.2f", or "%12.0f" when the active format prints no decimals.
    std::string_view TotalMask() const { return {totalMask_.data(), totalMask_.size() - 1}; }
    const MoneyStyle& money() const { return money_; }
    // Heading `c` (0 to 4 the columns, 5 the total label), at most 12 characters.
    std::string_view ColumnHeading(int c) const;
    const WorkConfig& cfg() const { return cfg_; }
    const Settings& settings() const { return settings_; }
    const FontMetrics& metrics() const { return metrics_; }

  private:
    static constexpr int16_t kTotalFieldChars = 14;

    bool NoDecimals() const;
    MoneyStyle Style(bool noDecimals) const;
    ListCell PriceCell(int row, int col) const;
    ListCell QuantityCell(int row) const;

    const WorkConfig& cfg_;
    const Texts& texts_;
    const DisplayPricing& pricing_;
    const Settings& settings_;
    const FontMetrics& metrics_;
    PlWin plWin_ = UnlaidList();
    MoneyStyle money_;
    std::array<char, 7> totalMask_{'%', '1', '2', '.', '2', 'f', 0};
    std::array<std::string, 6> colHeadText_;
    int16_t topLine_ = 0;
    int16_t dataLines_ = 2;
    std::string chTotalPrice_ = std::string(kTotalFieldChars, ' ');
    size_t totalPriceLth_ = 0;
};

}  // namespace zemo
