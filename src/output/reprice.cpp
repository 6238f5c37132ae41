/*
 * Compares two images of the same configuration line by line and writes the differences as report
 * text. ComparePrices classifies the saved and the present price column of a line through
 * ReadShownPrice, lets PriceDiffers decide whether the line changed, and adds up the earlier total
 * on the way. RepriceText takes that result as it is, without reading the work areas again, and
 * puts the catalogue findings after it. The functions share no state; everything passes through
 * PriceComparison.
 */
#include "output/reprice.h"

#include <algorithm>
#include <cmath>

#include "common/charset.h"
#include "common/trim.h"
#include "engine/catrecords.h"
#include "engine/refusal.h"
#include "engine/workcfg.h"
#include "pricing/numscan.h"
#include "pricing/pricing.h"

namespace zemo {

namespace {

bool IsBlank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// The quantity of a line as pricing reads it: the quantity column as a number, 0 when blank.
int LineQuantity(const char* line) {
    int quantity = 0;
    // The field stops where the price column starts, so digits of the price are not taken for a
    // quantity. When the scan fails the line counts 0 and adds nothing to the earlier total.
    if (!ScanInt(std::string_view(line + kQtyColumn, kPriceColumn - kQtyColumn), quantity))
        return 0;
    return quantity;
}

// What a line's price adds to the total per unit: its amount, or nothing.
double Contribution(const ShownPrice& p) {
    return p.kind == ShownPrice::Kind::Amount ? static_cast<double>(p.value) : 0.0;
}

// Blank and Unpriced get different words, so a change from one to the other can be read in the
// report. The other two kinds show the column's own text, with the decimals it was written with.
std::string ShownText(const ShownPrice& p) {
    switch (p.kind) {
        case ShownPrice::Kind::Blank:
            return "no price shown";
        case ShownPrice::Kind::Unpriced:
            return "no price";
        case ShownPrice::Kind::Amount:
        case ShownPrice::Kind::Unreadable:
            break;
    }
    return p.text;
}

}  // namespace

ShownPrice ReadShownPrice(std::string_view column) {
    ShownPrice p;
    p.text = std::string(StripBlanks(column));
    if (p.text.empty()) {
        p.kind = ShownPrice::Kind::Blank;
    } else if (p.text == kUnpriced) {
        p.kind = ShownPrice::Kind::Unpriced;
    } else {
        // The whole column must be the number (asterisks, or anything after it, are not).
        float v = 0.0f;
        // The character check refuses whatever else a scan might accept: "1,250.00" is Unreadable
        // because of its comma, "1e5" because of its letter.
        const bool number = ScanFloat(p.text, static_cast<int>(p.text.size()), v) &&
                            p.text.find_first_not_of("+-0123456789.") == std::string::npos;
        // An infinite result is classed as Unreadable, so Contribution cannot carry it into the
        // total.
        p.kind =
            number && std::isfinite(v) ? ShownPrice::Kind::Amount : ShownPrice::Kind::Unreadable;
        p.value = number ? v : 0.0f;
    }
    return p;
}

bool PriceDiffers(const ShownPrice& before, const ShownPrice& after) {
    if (before.kind != after.kind)
        return true;
    // Both kinds are equal from here on, so looking at one is enough. Two Blank or two Unpriced
    // columns have nothing further to compare.
    switch (before.kind) {
        case ShownPrice::Kind::Amount:
            return before.value != after.value;
        case ShownPrice::Kind::Unreadable:
            return before.text != after.text;
        case ShownPrice::Kind::Blank:
        case ShownPrice::Kind::Unpriced:
            break;
    }
    return false;
}

PriceComparison ComparePrices(const WorkAreas& saved, const WorkAreas& now, float totPrice,
                              int decimals, const std::vector<float>* exactUnits) {
    PriceComparison c;
    c.systems = now.NumSystems();
    c.decimals = decimals;
    // As the price list computes its total: in single precision.
    c.total = static_cast<double>(static_cast<float>(c.systems) * totPrice);
    // Only lines present in both images are compared: with 12 saved and 10 now, 10 are read. The
    // clamp turns a negative count into no lines and keeps the index within kUsableLines.
    const int lines = std::clamp(std::min(saved.curline, now.curline), 0, kUsableLines);
    float before = 0.0f;  // summed as pricing sums TotPrice
    for (int i = 0; i < lines; ++i) {
        const char* line = now.line(i);
        const std::string_view partNum(line + kColPartNum, kPartNumChars);
        // The lines pricing prices: a part number, and one that is displayed.
        if (IsBlank(partNum) || !fnIsDispPN(partNum))
            continue;
        PriceChange p;
        p.before = ReadShownPrice(std::string_view(saved.line(i) + kColPrice, kPriceChars));
        p.after = ReadShownPrice(std::string_view(line + kColPrice, kPriceChars));
        p.quantity = LineQuantity(line);
        // Tested before unchanged lines are skipped: an unreadable saved price leaves the total
        // unknown even when the same text stands there now.
        if (p.before.kind == ShownPrice::Kind::Unreadable)
            c.totalBeforeKnown = false;
        const bool changed = PriceDiffers(p.before, p.after);
        double unit = Contribution(p.before);
        // An unchanged line shown as 33.33 may have an exact price of 33.333; at quantity 3 it
        // adds 99.999 instead of 99.99. A changed line keeps its saved column, since the exact
        // price belongs to the new one. An index beyond exactUnits also falls back to the column.
        if (!changed && p.after.kind == ShownPrice::Kind::Amount && exactUnits != nullptr &&
            static_cast<size_t>(i) < exactUnits->size())
            unit = static_cast<double>((*exactUnits)[static_cast<size_t>(i)]);
        // Product and sum are made in double and rounded to float after each line. Rounding once
        // at the end could give a different last digit.
        before = static_cast<float>(before + static_cast<double>(p.quantity) * unit);
        if (!changed)
            continue;
        p.line = i;
        p.part = Cp1252ToUtf8(
            PartName(EnglishWords(), partNum, std::string_view(line + kColDescr, kDescrChars)));
        c.changes.push_back(std::move(p));
    }
    c.totalBefore = static_cast<double>(static_cast<float>(c.systems) * before);
    return c;
}

std::string ReportAmount(double value, int decimals) {
    // No "-0.00" for a value that rounds to zero.
    const double scale = decimals > 0 ? 100.0 : 1.0;
    // At two decimals -0.004 scales to 0.4, rounds to 0 and is written without a sign; with no
    // decimals the same happens to -0.4.
    if (std::round(std::fabs(value) * scale) == 0.0)
        value = 0.0;
    return FormatFixed(value, decimals);
}

std::string ReportChange(double value, int decimals) {
    std::string s = ReportAmount(value, decimals);
    // The sign is decided on the formatted text, not on the value: 0.004 has become "0.00" and
    // gets no plus, while "50.00" contains a 5 and becomes "+50.00".
    if (s[0] != '-' && s.find_first_not_of("0.") != std::string::npos)
        s.insert(0, "+");
    return s;
}

std::vector<std::string> RepriceText(std::string_view file, const PriceComparison& prices,
                                     const std::vector<ReportFinding>& findings) {
    std::vector<std::string> out;
    const std::string name(file);
    // Findings alone are enough for "changed"; the total line further down still needs a price
    // change.
    if (prices.changes.empty() && findings.empty()) {
        out.push_back(name + ": unchanged");
        return out;
    }
    out.push_back(name + ": changed");
    const int d = prices.decimals;
    for (const PriceChange& p : prices.changes) {
        std::string l = "  price: line " + std::to_string(p.line + 1) + ": " + p.part + ": " +
                        ShownText(p.before) + " -> " + ShownText(p.after);
        // A difference exists only between two amounts; a part that lost its price shows just the
        // two texts.
        if (p.before.kind == ShownPrice::Kind::Amount && p.after.kind == ShownPrice::Kind::Amount)
            l += " (" + ReportChange(static_cast<double>(p.after.value) - p.before.value, d) + ")";
        if (p.quantity != 1)
            l += ", quantity " + std::to_string(p.quantity);
        out.push_back(l);
    }
    if (!prices.changes.empty()) {
        const std::string systems =
            prices.systems == 1 ? "" : ", " + std::to_string(prices.systems) + " systems";
        if (prices.totalBeforeKnown)
            out.push_back("  total: " + ReportAmount(prices.totalBefore, d) + " -> " +
                          ReportAmount(prices.total, d) + " (" +
                          ReportChange(prices.total - prices.totalBefore, d) + systems + ")");
        else
            out.push_back("  total: now " + ReportAmount(prices.total, d) + systems +
                          " (the total before is not known: a saved price does not read as a "
                          "number)");
    }
    for (const ReportFinding& f : findings) {
        std::string l = "  " + f.kind + ": ";
        // Lines count from 0, so 0 is a real line, printed as 1, and only a negative number means
        // none.
        if (f.line >= 0)
            l += "line " + std::to_string(f.line + 1) + ": ";
        out.push_back(l + f.text);
        for (const std::string& detail : f.details) out.push_back("    " + detail);
    }
    return out;
}

}  // namespace zemo
