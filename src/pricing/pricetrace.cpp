#include "pricing/pricetrace.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "pricing/formulacheck.h"
#include "pricing/numscan.h"

namespace zemo {

namespace {

using P = ProgramText;

std::string Num(int n) {
    return std::to_string(n);
}

std::string FieldText(const ProgramWords& words, const FieldValue& f) {
    switch (f.kind) {
        case FieldValue::Blank:
            return words.Say(P::TraceBlankField);
        case FieldValue::NotNumber:
            return words.Say(P::TraceNotNumber);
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

// `text` read as a single-precision number with a decimal point, whatever the locale (the
// desktop's may write a decimal comma); 0 when it is none.
float ReadFloat(std::string_view text) {
    float v = 0.0f;
    const size_t start = std::min(text.find_first_not_of(' '), text.size());
    std::from_chars(text.data() + start, text.data() + text.size(), v);
    return v;
}

// The amount, and what the list shows for it when that is not the same number.
std::string Amount(const ProgramWords& words, float v, int decimals, const AmountText& shown) {
    const std::string text = FloatText(v);
    const std::string fixed = FormatFixed(v, decimals);
    if (ReadFloat(fixed) != v)
        return words.Say(P::TraceShown, {text, shown ? shown(static_cast<double>(v)) : fixed});
    return text;
}

// The formula as worked out, with the numbers that are read otherwise than written.
std::string FormulaText(const ProgramWords& words, const std::string& packed) {
    std::string text = WorkedOutText(words, packed);
    std::string cut;
    for (const FormulaReading::Constant& k : ReadFormula(packed, 1).constants)
        if (k.cut)
            cut += (cut.empty() ? "" : ", ") + words.Say(P::TraceReadAs, {k.written, k.read});
    return cut.empty() ? text : text + " (" + cut + ")";
}

}  // namespace

std::string FloatText(float v) {
    // With a decimal point in any locale, as the formula and the price column write numbers.
    char buf[64];
    size_t length = 0;
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const std::to_chars_result r =
            std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        length = static_cast<size_t>(r.ptr - buf);
        if (ReadFloat(std::string_view(buf, length)) == v)
            break;
    }
    return std::string(buf, length);
}

std::vector<KindLine> TraceText(const ProgramWords& words, const PriceTrace& t, int quantity,
                                int systems, const AmountText& shown) {
    std::vector<KindLine> lines;
    lines.push_back({LineKind::Option, words.Say(P::TraceOption, {t.option})});
    if (!t.found) {
        lines.push_back({LineKind::PriceList, words.Say(P::TraceNotListed, {t.column})});
        return lines;
    }
    lines.push_back({LineKind::PriceList,
                     words.Say(P::TracePriceLine, {t.file, Num(t.line), FieldText(words, t.price),
                                                   FieldText(words, t.tax)})});
    if (!t.priced) {
        lines.push_back({LineKind::PriceList, words.Say(P::TraceUnpriced, {t.column})});
        return lines;
    }
    const float list = t.price.kind == FieldValue::Number ? t.price.value : 0.0f;
    if (!t.discount) {
        lines.push_back({LineKind::Discount, words.Say(P::TraceNoDiscount, {FloatText(list)})});
    } else {
        lines.push_back(
            {LineKind::Discount,
             words.Say(t.software ? P::TraceSoftwareDiscount : P::TraceHardwareDiscount,
                       {FloatText(t.discountPct), FloatText(list), FloatText(t.listPrice)})});
    }
    lines.push_back(
        {LineKind::Tax, t.taxMode == 1
                            ? words.Say(P::TraceTaxModeOne, {FloatText(t.taxValue)})
                            : words.Say(P::TraceTax, {Num(t.taxMode), FloatText(t.taxValue)})});
    if (t.formula.empty()) {
        lines.push_back({LineKind::Formula, words.Say(P::TraceNoFormula)});
    } else {
        lines.push_back(
            {LineKind::Formula,
             words.Say(P::TraceFormula, {FormulaText(words, t.formula), FloatText(t.listPrice),
                                         FloatText(t.taxValue)})});
        int n = 0;
        for (const FormulaStep& s : t.steps)
            if (!LoadsOnly(s))
                lines.push_back(
                    {LineKind::Step,
                     words.Say(P::TraceStep, {Num(++n), FloatText(s.left), Op(s.op),
                                              FloatText(s.right), FloatText(s.result)})});
        if (n == 0)
            lines.push_back({LineKind::Step, words.Say(P::TraceNoStep, {FloatText(t.unit)})});
    }
    lines.push_back(
        {LineKind::UnitPrice, words.Say(P::TraceUnitPrice, {FloatText(t.unit), t.column})});
    // The amount column multiplies the price column as it reads back.
    float column = 0.0f;
    if (!ScanFloat(t.column, static_cast<int>(t.column.size()), column))
        column = 0.0f;
    const float units = static_cast<float>(quantity) * static_cast<float>(systems);
    lines.push_back(
        {LineKind::Quantity, words.Say(systems == 1 ? P::TraceQuantityOne : P::TraceQuantity,
                                       {Num(quantity), Num(systems), FloatText(units)})});
    lines.push_back(
        {LineKind::LineTotal,
         words.Say(P::TraceLineTotal, {FloatText(units), FloatText(column),
                                       Amount(words, column * units, t.decimals, shown)})});
    return lines;
}

std::vector<KindLine> TotalTraceText(const ProgramWords& words, const std::vector<TotalTerm>& terms,
                                     int systems, int decimals, const AmountText& shown) {
    std::vector<KindLine> lines;
    float sum = 0.0f;
    for (const TotalTerm& term : terms) {
        sum = static_cast<float>(sum + static_cast<double>(term.quantity) * term.unit);
        lines.push_back(
            {LineKind::Term,
             words.Say(P::TraceTerm, {Num(term.line), term.part, Num(term.quantity),
                                      FloatText(term.unit), Amount(words, sum, decimals, shown)})});
    }
    lines.push_back({LineKind::Total,
                     words.Say(P::TraceTotalLine, {Num(systems), FloatText(sum),
                                                   Amount(words, static_cast<float>(systems) * sum,
                                                          decimals, shown)})});
    return lines;
}

}  // namespace zemo
