/*
 * Explains in text how a configuration line, or the whole total, comes to its price. A priceable
 * line's part number and its group's category go to Pricing::TracePart, and the resulting
 * PriceTrace is either worded by TraceText or gathered as a term for TotalTraceText. Line indexes
 * count from 0 in the code and from 1 in the texts, and the configuration is only read.
 */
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
    // The blank test must come first, since partNum[0] may not be read on an empty view. strchr
    // also finds the terminating zero of its string, so a part number that starts with a zero byte
    // is turned down too.
    return !TrimBlanks(partNum).empty() && std::strchr("$*#-", partNum[0]) == nullptr;
}

// The quantity column as ReCalc reads it: a blank one counts as 0.
int LineQuantity(const WorkConfig& cfg, int line) {
    // Any text that ScanInt turns down gives 0 as well, whatever the scan left in `quantity`.
    int quantity = 0;
    const std::string_view column(cfg.Line(line) + kColQty, kColPrice - kColQty);
    return ScanInt(column, quantity) ? quantity : 0;
}

uint16_t LineCategory(const WorkConfig& cfg, int line) {
    // A negative group index means the line belongs to no group; it is traced with category 0.
    const int g = cfg.GroupOfLine(line);
    return g < 0 ? 0 : cfg.GroupType(g);
}

std::string NoSuchLine(const ProgramWords& words, const WorkConfig& cfg, int line) {
    return words.Say(ProgramText::TraceNoSuchLine,
                     {std::to_string(line + 1), std::to_string(cfg.areas().curline)});
}

}  // namespace

bool LineIsPriced(const WorkConfig& cfg, int line) {
    // The range tests stand before ColPartNum so that a bad index is never looked up.
    return line >= 0 && line < cfg.areas().curline && line < kMaxLines &&
           Priceable(cfg.ColPartNum(line));
}

int FindTraceLine(const WorkConfig& cfg, std::string_view partNum) {
    for (int i = 0; i < cfg.areas().curline && i < kMaxLines; ++i) {
        // Only the stored number is trimmed, so `partNum` must come without trailing blanks. An
        // empty `partNum` finds the first line whose part number is blank.
        if (TrimBlanks(cfg.ColPartNum(i)) == partNum)
            return i;
    }
    return -1;
}

std::vector<KindLine> TraceLine(const ProgramWords& words, const Pricing& pricing,
                                const WorkConfig& cfg, int line, const AmountText& shown) {
    std::vector<KindLine> lines;
    if (line < 0 || line >= cfg.areas().curline || line >= kMaxLines) {
        lines.push_back({LineKind::Part, NoSuchLine(words, cfg, line)});
        return lines;
    }
    lines.push_back({LineKind::Part, LineName(words, cfg, line)});
    // The name line is already in the result, so an unpriced line still yields two lines: its name
    // and the reason.
    if (!Priceable(cfg.ColPartNum(line))) {
        lines.push_back({LineKind::PriceList, words.Say(ProgramText::TraceNotPriced)});
        return lines;
    }
    const PriceTrace t = pricing.TracePart(cfg.ColPartNum(line), LineCategory(cfg, line));
    const std::vector<KindLine> text =
        TraceText(words, t, LineQuantity(cfg, line), cfg.areas().NumSystems(), shown);
    lines.insert(lines.end(), text.begin(), text.end());
    return lines;
}

std::string TraceHeading(const ProgramWords& words, const WorkConfig& cfg, int line) {
    if (line < 0 || line >= cfg.areas().curline || line >= kMaxLines)
        return NoSuchLine(words, cfg, line);
    const std::string_view pn = TrimPadding(cfg.ColPartNum(line));
    if (pn.empty() && !TrimPadding(cfg.ColDescr(line)).empty()) {
        // A text line: its number alone (the line's description would make a long caption).
        std::string heading = words.Say(ProgramText::WhyLineName, {std::to_string(line + 1), ""});
        return std::string(TrimBlanks(heading));
    }
    return words.Say(ProgramText::WhyLineName, {std::to_string(line + 1), PartName(words, pn, "")});
}

std::vector<KindLine> TraceTotal(const ProgramWords& words, const Pricing& pricing,
                                 const WorkConfig& cfg, const AmountText& shown) {
    std::vector<TotalTerm> terms;
    for (int i = 0; i < cfg.areas().curline && i < kMaxLines; ++i) {
        if (!Priceable(cfg.ColPartNum(i)))
            continue;
        const PriceTrace t = pricing.TracePart(cfg.ColPartNum(i), LineCategory(cfg, i));
        // Parts without a price are left out instead of counting as zero. The terms keep their own
        // line numbers, so with a text line second they run 1, 3.
        if (t.priced)
            terms.push_back(
                {i + 1, std::string(TrimBlanks(cfg.ColPartNum(i))), LineQuantity(cfg, i), t.unit});
    }
    return TotalTraceText(words, terms, cfg.areas().NumSystems(), pricing.ActiveDesc().Decimals(),
                          shown);
}

}  // namespace zemo
