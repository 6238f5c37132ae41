/*
 * Builds the texts of selection list entries and looks up what a record offers besides them, such
 * as its help panel. FormatLboxItemText lays out the description and leaves the price column to
 * ListPriceText, which chooses between the arrow, a formatted price and the caller's text for a
 * part without one.
 */
#include "engine/listitems.h"

#include <cstdlib>

#include "engine/catrecords.h"
#include "engine/dlgtexts.h"
#include "pricing/pricing.h"

namespace zemo {

int PricingListPrices::QueryPartPrice(std::string_view partNum, uint16_t partType, float& unit) {
    return p_.QueryPartPrice(partNum, partType, unit);
}

std::string PricingListPrices::FormatMoney(float unit) const {
    return p_.FormatMoney(unit);
}

std::string PricingListPrices::DescriptorName() const {
    return std::string(p_.ActiveDesc().HeadingText());
}

bool ShowsArrow(const CatRecord& record) {
    const uint16_t type = record.RecType();
    return type == Code(RecType::RT_GROUP) || type == Code(RecType::RT_SYSGROUP) ||
           record.PartNum()[0] == 0;
}

std::string ListPriceText(const CatRecord& record, uint16_t category, ListPrices& prices,
                          std::string_view unpriced) {
    // Tested before the price query, so groups and records without a part number are not looked up
    // in pricing.
    if (ShowsArrow(record))
        return "->";
    float unit = 0.0f;
    if (prices.QueryPartPrice(record.PartNum(), category, unit))
        return prices.FormatMoney(unit);
    return std::string(unpriced);
}

std::string FormatLboxItemText(bool withPrice, const CatRecord& record, uint16_t category,
                               ListPrices& prices) {
    std::string descr(record.Descr());
    // Pads or cuts to a fixed width, so that the blanks and the tab after it start at the same
    // position in each item.
    descr.resize(kDescrBytes, ' ');
    if (!withPrice)
        return descr;
    return descr + "      \t" + ListPriceText(record, category, prices, "       -");
}

std::string_view FindHelpPanel(const CatRecord& record) {
    for (CatEntry e : record.entries()) {
        if (e.EntType() == Code(EntType::ET_HELP))
            return EntryName7(e);
    }
    return {};
}

std::vector<ListedEntry> ListedEntriesOf(const std::vector<CatRecord>& records) {
    std::vector<ListedEntry> entries;
    entries.reserve(records.size());
    for (const CatRecord& r : records)
        entries.push_back({std::string(r.PartNum()), std::string(r.Descr())});
    return entries;
}

}  // namespace zemo
