// Traces as a reader of the profile sees them: the formula as it is worked out (the tail past
// the window marked, numbers as read), no steps that only take a value in, and amounts that
// the list shows rounded followed by what it shows.

#include "pricing/pricetrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pricing/formula.h"

namespace zemo {
namespace {

// The trace of a part listed at `price` (tax 8.25) under FORMULA, one unit, one system.
std::vector<std::string> Trace(const std::string& formula, float price, int decimals = 2) {
    PackedFormula packed{};
    int16_t error = 0;
    EXPECT_EQ(PackFormula(formula + std::string(60, ' '), packed, error), 0) << formula;
    PriceTrace t;
    t.option = "List";
    t.found = true;
    t.file = "PRICES.DAT";
    t.line = 1;
    t.price = {FieldValue::Number, price};
    t.tax = {FieldValue::Number, 8.25f};
    t.listPrice = price;
    t.taxValue = 8.25f;
    t.decimals = decimals;
    const std::string_view f(packed.data(), kFormulaBytes);
    t.formula = std::string(f.substr(0, f.find_last_not_of(' ') + 1));
    FormulaEvaluator eval;
    eval.SetSteps(&t.steps);
    t.unit = eval.Evaluate(packed, price, 8.25f);
    t.priced = true;
    t.column = "  984.50";
    return LineTexts(TraceText(EnglishWords(), t, 1, 1));
}

// The lines of `lines` that start with `prefix`.
std::vector<std::string> Starting(const std::vector<std::string>& lines,
                                  const std::string& prefix) {
    std::vector<std::string> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return out;
}

TEST(PriceTrace, TheFormulaAsItIsWorkedOut) {
    const struct {
        const char* formula;
        const char* formulaLine;
        std::vector<std::string> steps;
    } cases[] = {
        {"P * 1.10 +",
         "formula: P*1.10+ with P = 895, T = 8.25",
         {"step 1: 895 x 1.1 = 984.5", "step 2: 984.5 + 1 = 985.5"}},
        {"P*1.1+P*1.1+P*1.1+P*1.1+P*1.1+200",
         "formula: P*1.1+P*1.1+P*1.1+P*1.1+P*1.1+ [not worked out: 200] with P = 895, T = 8.25",
         {"step 1: 895 x 1.1 = 984.5", "step 2: 895 x 1.1 = 984.5", "step 3: 984.5 + 984.5 = 1969",
          "step 4: 895 x 1.1 = 984.5", "step 5: 1969 + 984.5 = 2953.5", "step 6: 895 x 1.1 = 984.5",
          "step 7: 2953.5 + 984.5 = 3938", "step 8: 895 x 1.1 = 984.5",
          "step 9: 3938 + 984.5 = 4922.5"}},
        {"P * 1.2345678",
         "formula: P*1.2345678 (1.2345678 read as 1.2345) with P = 895, T = 8.25",
         {"step 1: 895 x 1.2345 = 1104.8776"}},
        {"P", "formula: P with P = 895, T = 8.25", {}},
        // A sum that is 0 after real steps still shows the step that adds to it.
        {"P - P + 5",
         "formula: P-P+5 with P = 895, T = 8.25",
         {"step 1: 895 - 895 = 0", "step 2: 0 + 5 = 5"}},
        {"-P", "formula: -P with P = 895, T = 8.25", {"step 1: 0 - 895 = -895"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Trace(c.formula, 895.0f);
        EXPECT_EQ(Starting(lines, "formula: "), std::vector<std::string>{c.formulaLine})
            << c.formula;
        EXPECT_EQ(Starting(lines, "step "), c.steps) << c.formula;
        EXPECT_EQ(Starting(lines, "no step").size(), c.steps.empty() ? 1u : 0u) << c.formula;
    }
}

TEST(PriceTrace, RoundedAmountsAreFollowedByWhatTheListShows) {
    // 3 x 75.05 in single precision is 225.15001; the list shows 225.15.
    EXPECT_EQ(LineTexts(TotalTraceText(EnglishWords(), {{1, "A", 3, 75.05f}}, 1)),
              (std::vector<std::string>{"line 1 (A): 3 x 75.05, sum 225.15001, shown 225.15",
                                        "total: 1 x 225.15001 = 225.15001, shown 225.15"}));
    // Exact amounts say nothing more; without decimals the whole number is what shows.
    EXPECT_EQ(LineTexts(TotalTraceText(EnglishWords(), {{1, "A", 2, 100.5f}}, 2, 2)),
              (std::vector<std::string>{"line 1 (A): 2 x 100.5, sum 201", "total: 2 x 201 = 402"}));
    EXPECT_EQ(LineTexts(TotalTraceText(EnglishWords(), {{1, "A", 1, 100.5f}}, 1, 0))[1],
              "total: 1 x 100.5 = 100.5, shown 100");
    // The list's own text when it is given (grouped, with its separators).
    const AmountText grouped = [](double) { return std::string("3,501.00"); };
    EXPECT_EQ(
        LineTexts(TotalTraceText(EnglishWords(), {{1, "A", 1, 3501.0002f}}, 1, 2, grouped))[1],
        "total: 1 x 3501.0002 = 3501.0002, shown 3,501.00");
}

}  // namespace
}  // namespace zemo
