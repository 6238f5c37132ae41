#pragma once
// What the selection lists and the engine's dialogs show: whether the lists carry prices (View,
// Prices in selections), the price a part would get under the active pricing option, the item
// text of a list entry (the description, then the price or "->" after a tab), the captions
// taken from the button texts, a record's help panel, and the entry a
// script's selector names. PricingListPrices forwards to the Pricing object of a run; tests
// give a small fake.
//
//     std::string item = FormatLboxItemText(prices.PriceInSelection, record, CurType, prices);

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "refdata/records.h"
#include "refdata/texts.h"

namespace zemo {

class Pricing;

class ListPrices {
  public:
    virtual ~ListPrices() = default;
    // 1 and the unit price of the part under the active option for category `partType`, or 0
    // when the part has no price.
    [[nodiscard]] virtual int QueryPartPrice(std::string_view partNum, uint16_t partType,
                                             float& unit) = 0;
    // A unit price in the active option's money format ("%8.2f" or "%8.0f").
    virtual std::string FormatMoney(float unit) const = 0;
    // The name of the active price descriptor (its 20-character heading).
    virtual std::string DescriptorName() const = 0;

    // Command 810 toggles it; start-up posts 810 once, so the lists start with prices.
    bool PriceInSelection = false;
};

class PricingListPrices : public ListPrices {
  public:
    explicit PricingListPrices(Pricing& pricing) : p_(pricing) {}
    [[nodiscard]] int QueryPartPrice(std::string_view partNum, uint16_t partType,
                                     float& unit) override;
    std::string FormatMoney(float unit) const override;
    std::string DescriptorName() const override;

  private:
    Pricing& p_;
};

// Selection lists show "->" instead of a price for these: a group or system group record, or
// a record whose part number is empty (first byte 0).
bool ShowsArrow(const CatRecord& record);

// The price text of a list entry: "->", the formatted unit price, or `unpriced`.
std::string ListPriceText(const CatRecord& record, uint16_t category, ListPrices& prices,
                          std::string_view unpriced);

// The item text of a selection list entry: the 30-character description, and with prices
// "%-*.*s      \t%s" (width and precision 30) with the price text ("       -" when unpriced).
std::string FormatLboxItemText(bool withPrice, const CatRecord& record, uint16_t category,
                               ListPrices& prices);

// The help panel of a record (its first entry 323), or empty.
std::string_view FindHelpPanel(const CatRecord& record);

// What the entries of a list stand for: the part number and description of each record.
std::vector<ListedEntry> ListedEntriesOf(const std::vector<CatRecord>& records);

}  // namespace zemo
