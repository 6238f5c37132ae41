/*
 * Turns a finished price trace into lines of text that retell the calculation without pricing the
 * part again. A line's trace follows the order of the calculation, from the option and the price
 * list line through discount, tax and formula to the line total, and stops early for a part that
 * was not found or not priced. The total's trace repeats the running sum itself, with the same
 * rounding as the pricing code. Floats go through one formatter that looks for the shortest text
 * reading back as the same value, so a reader can redo the arithmetic from the text.
 */
#include "pricing/pricetrace.h"

#include <cstdio>
#include <cstdlib>

#include "pricing/numscan.h"

namespace zemo {

namespace {

std::string FieldText(const FieldValue& f) {
    switch (f.kind) {
        case FieldValue::Blank:
            return "blank";
        case FieldValue::NotNumber:
            return "not a number";
        default:
            return FloatText(f.value);
    }
}

std::string Op(char op) {
    return op == '*' ? "x" : std::string(1, op);
}

}  // namespace

std::string FloatText(float v) {
    char buf[48];
    // Decimals are added until the text reads back as v: 0.1f first gives "0", which reads as 0,
    // then "0.1", which matches and ends the loop. When nine decimals still do not match, the
    // nine-decimal text is returned.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v)
            break;
    }
    return buf;
}

std::vector<std::string> TraceText(const PriceTrace& t, int quantity, int systems) {
    std::vector<std::string> lines;
    lines.push_back("option: " + t.option);
    if (!t.found) {
        lines.push_back("price list: no line gives this part: it is not priced, the column shows " +
                        t.column);
        return lines;
    }
    lines.push_back("price list: " + t.file + " line " + std::to_string(t.line) + ": price field " +
                    FieldText(t.price) + ", tax field " + FieldText(t.tax));
    if (!t.priced) {
        lines.push_back("a field that is not a number leaves the part unpriced: the column shows " +
                        t.column);
        return lines;
    }
    // A blank price field counts as 0, as in PriceOfFields, so the line shows the P that pricing
    // started from.
    const float list = t.price.kind == FieldValue::Number ? t.price.value : 0.0f;
    if (!t.discount) {
        lines.push_back("discount: none (the option takes no discount): P = " + FloatText(list));
    } else {
        lines.push_back(std::string("discount: ") + (t.software ? "software" : "hardware") + " " +
                        FloatText(t.discountPct) + "% (" +
                        (t.software ? "a software part" : "not a software part") +
                        "): P = " + FloatText(list) + " - " + FloatText(list) + " x " +
                        FloatText(t.discountPct) + " / 100 = " + FloatText(t.listPrice));
    }
    std::string tax = "tax: mode " + std::to_string(t.taxMode) + ": T = " + FloatText(t.taxValue);
    if (t.taxMode == 1)
        tax += " (mode 1: a tax above 0 counts as 1)";
    lines.push_back(tax);
    if (t.formula.empty()) {
        lines.push_back("formula: none: the unit price is P");
    } else {
        lines.push_back("formula: " + t.formula + " with P = " + FloatText(t.listPrice) +
                        ", T = " + FloatText(t.taxValue));
        int n = 0;
        for (const FormulaStep& s : t.steps)
            lines.push_back("step " + std::to_string(++n) + ": " + FloatText(s.left) + " " +
                            Op(s.op) + " " + FloatText(s.right) + " = " + FloatText(s.result));
    }
    lines.push_back("unit price: " + FloatText(t.unit) + ", shown as \"" + t.column + "\"");
    // The amount column multiplies the price column as it reads back.
    float shown = 0.0f;
    // Rounding to the column can change the amount: a unit price of 12.345 shown as 12.35 gives
    // 24.7 for two units, not 24.69. A column that does not read as a number counts as 0.
    if (!ScanFloat(t.column, static_cast<int>(t.column.size()), shown))
        shown = 0.0f;
    const float units = static_cast<float>(quantity) * static_cast<float>(systems);
    lines.push_back("quantity: " + std::to_string(quantity) + " x " + std::to_string(systems) +
                    (systems == 1 ? " system" : " systems") + " = " + FloatText(units));
    lines.push_back("line total: " + FloatText(units) + " x " + FloatText(shown) + " = " +
                    FloatText(shown * units));
    return lines;
}

std::vector<std::string> TotalTraceText(const std::vector<TotalTerm>& terms, int systems) {
    std::vector<std::string> lines;
    float sum = 0.0f;
    for (const TotalTerm& term : terms) {
        // The cast back to float after each term must match PriceLine, or the trace could end on
        // another total. Adding 1 to 16777216 leaves the sum unchanged, for example, because a
        // float cannot hold 16777217.
        sum = static_cast<float>(sum + static_cast<double>(term.quantity) * term.unit);
        lines.push_back("line " + std::to_string(term.line) + " (" + term.part +
                        "): " + std::to_string(term.quantity) + " x " + FloatText(term.unit) +
                        ", sum " + FloatText(sum));
    }
    lines.push_back("total: " + std::to_string(systems) + " x " + FloatText(sum) + " = " +
                    FloatText(static_cast<float>(systems) * sum));
    return lines;
}

}  // namespace zemo
