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

namespace {
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}
}  // namespace

int FindRecordEntry(const std::vector<CatRecord>& records, const std::string& selector) {
    const int count = static_cast<int>(records.size());
    if (selector.size() >= 2 && selector[0] == '#' &&
        selector.find_first_not_of("0123456789", 1) == std::string::npos) {
        const long k = std::strtol(selector.c_str() + 1, nullptr, 10);
        return k >= 1 && k <= count ? static_cast<int>(k - 1) : -1;
    }
    for (int i = 0; i < count; ++i) {
        if (TrimBlanks(records[static_cast<size_t>(i)].PartNum()) == selector)
            return i;
    }
    for (int i = 0; i < count; ++i) {
        if (TrimBlanks(records[static_cast<size_t>(i)].Descr()) == selector)
            return i;
    }
    return -1;
}

}  // namespace zemo
