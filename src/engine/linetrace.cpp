#include "engine/linetrace.h"

#include <cstring>

#include "common/trim.h"
#include "engine/refusal.h"
#include "pricing/numscan.h"
#include "pricing/pricetrace.h"

namespace zemo {

namespace {

// Lines that pricing prices: a part number that is not blank and not a pseudo part number.
bool Priceable(std::string_view partNum) {
    return !TrimBlanks(partNum).empty() && std::strchr("$*#-", partNum[0]) == nullptr;
}

// The quantity column as ReCalc reads it: a blank one counts as 0.
int LineQuantity(const WorkConfig& cfg, int line) {
    int quantity = 0;
    const std::string_view column(cfg.Line(line) + kColQty, kColPrice - kColQty);
    return ScanInt(column, quantity) ? quantity : 0;
}

uint16_t LineCategory(const WorkConfig& cfg, int line) {
    const int g = cfg.GroupOfLine(line);
    return g < 0 ? 0 : cfg.GroupType(g);
}

}  // namespace

bool LineIsPriced(const WorkConfig& cfg, int line) {
    return line >= 0 && line < cfg.areas().curline && line < kMaxLines &&
           Priceable(cfg.ColPartNum(line));
}

int FindTraceLine(const WorkConfig& cfg, std::string_view partNum) {
    for (int i = 0; i < cfg.areas().curline && i < kMaxLines; ++i) {
        if (TrimBlanks(cfg.ColPartNum(i)) == partNum)
            return i;
    }
    return -1;
}

std::vector<std::string> TraceLine(const Pricing& pricing, const WorkConfig& cfg, int line,
                                   const AmountText& shown) {
    std::vector<std::string> lines;
    if (line < 0 || line >= cfg.areas().curline || line >= kMaxLines) {
        lines.push_back("line " + std::to_string(line + 1) + ": the configuration has " +
                        std::to_string(cfg.areas().curline) + " lines");
        return lines;
    }
    lines.push_back(LineName(cfg, line));
    if (!Priceable(cfg.ColPartNum(line))) {
        lines.push_back("no part number that is priced: the line adds nothing to the total");
        return lines;
    }
    const PriceTrace t = pricing.TracePart(cfg.ColPartNum(line), LineCategory(cfg, line));
    const std::vector<std::string> text =
        TraceText(t, LineQuantity(cfg, line), cfg.areas().NumSystems(), shown);
    lines.insert(lines.end(), text.begin(), text.end());
    return lines;
}

std::vector<std::string> TraceTotal(const Pricing& pricing, const WorkConfig& cfg,
                                    const AmountText& shown) {
    std::vector<TotalTerm> terms;
    for (int i = 0; i < cfg.areas().curline && i < kMaxLines; ++i) {
        if (!Priceable(cfg.ColPartNum(i)))
            continue;
        const PriceTrace t = pricing.TracePart(cfg.ColPartNum(i), LineCategory(cfg, i));
        if (t.priced)
            terms.push_back(
                {i + 1, std::string(TrimBlanks(cfg.ColPartNum(i))), LineQuantity(cfg, i), t.unit});
    }
    return TotalTraceText(terms, cfg.areas().NumSystems(), pricing.ActiveDesc().Decimals(), shown);
}

}  // namespace zemo
