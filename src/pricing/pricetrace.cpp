#include "pricing/pricetrace.h"

#include <cstdio>
#include <cstdlib>

#include "pricing/formulacheck.h"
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

// A step that only takes its operand in: the first factor of a term (1 x v) or the first term
// of a sum (0 + v), whose result is the operand bit for bit. A leading sign's 0 - v stays.
bool LoadsOnly(const FormulaStep& s) {
    return s.loads && (s.op == '*' || s.op == '+');
}

// The amount, and what the list shows for it when that is not the same number.
std::string Amount(float v, int decimals, const AmountText& shown) {
    std::string text = FloatText(v);
    const std::string fixed = FormatFixed(v, decimals);
    if (std::strtof(fixed.c_str(), nullptr) != v)
        text += ", shown " + (shown ? shown(static_cast<double>(v)) : fixed);
    return text;
}

// The formula as worked out, with the numbers that are read otherwise than written.
std::string FormulaText(const std::string& packed) {
    std::string text = WorkedOutText(packed);
    std::string cut;
    for (const FormulaReading::Constant& k : ReadFormula(packed, 1).constants)
        if (k.cut)
            cut += (cut.empty() ? "" : ", ") + k.written + " read as " + k.read;
    return cut.empty() ? text : text + " (" + cut + ")";
}

}  // namespace

std::string FloatText(float v) {
    char buf[48];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v)
            break;
    }
    return buf;
}

std::vector<std::string> TraceText(const PriceTrace& t, int quantity, int systems,
                                   const AmountText& shown) {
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
        lines.push_back("formula: " + FormulaText(t.formula) +
                        " with P = " + FloatText(t.listPrice) + ", T = " + FloatText(t.taxValue));
        int n = 0;
        for (const FormulaStep& s : t.steps)
            if (!LoadsOnly(s))
                lines.push_back("step " + std::to_string(++n) + ": " + FloatText(s.left) + " " +
                                Op(s.op) + " " + FloatText(s.right) + " = " + FloatText(s.result));
        if (n == 0)
            lines.push_back("no step to work out: the formula's value is " + FloatText(t.unit));
    }
    lines.push_back("unit price: " + FloatText(t.unit) + ", shown as \"" + t.column + "\"");
    // The amount column multiplies the price column as it reads back.
    float column = 0.0f;
    if (!ScanFloat(t.column, static_cast<int>(t.column.size()), column))
        column = 0.0f;
    const float units = static_cast<float>(quantity) * static_cast<float>(systems);
    lines.push_back("quantity: " + std::to_string(quantity) + " x " + std::to_string(systems) +
                    (systems == 1 ? " system" : " systems") + " = " + FloatText(units));
    lines.push_back("line total: " + FloatText(units) + " x " + FloatText(column) + " = " +
                    Amount(column * units, t.decimals, shown));
    return lines;
}

std::vector<std::string> TotalTraceText(const std::vector<TotalTerm>& terms, int systems,
                                        int decimals, const AmountText& shown) {
    std::vector<std::string> lines;
    float sum = 0.0f;
    for (const TotalTerm& term : terms) {
        sum = static_cast<float>(sum + static_cast<double>(term.quantity) * term.unit);
        lines.push_back("line " + std::to_string(term.line) + " (" + term.part +
                        "): " + std::to_string(term.quantity) + " x " + FloatText(term.unit) +
                        ", sum " + Amount(sum, decimals, shown));
    }
    lines.push_back("total: " + std::to_string(systems) + " x " + FloatText(sum) + " = " +
                    Amount(static_cast<float>(systems) * sum, decimals, shown));
    return lines;
}

}  // namespace zemo
