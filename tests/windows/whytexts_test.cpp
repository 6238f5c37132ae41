// The tooltips of the message line and the price cells pick their lines by what each line says
// (its kind), so they show the same lines whatever words the catalogue gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/refusal.h"
#include "pricing/pricetrace.h"
#include "windows/whytexts.h"

namespace zemo {
namespace {

// Every program text with a word put before it, as another language's catalogue might begin
// a line: no line starts the way the English one does.
class OtherWords final : public ProgramWords {
  public:
    std::string Program(ProgramText id) const override {
        return "Wort " + std::string(EnglishText(id));
    }
};

// A line that is not shown in a tooltip keeps it out; the ones that are come in their order.
std::string Tip(const std::vector<KindLine>& lines, std::initializer_list<size_t> picked,
                const std::string& last) {
    std::string tip;
    for (size_t i : picked) tip += lines[i].text + "\n";
    return tip + last;
}

TEST(WhyTexts, TooltipsPickLinesByKindInAnyWords) {
    const OtherWords words;
    Refusal r;
    r.part = "DISK";
    r.rule = "at most 1";
    r.record = "entry 316 of DISK";
    r.involved = {"line 2: DISK"};
    r.details = {"lines with DISK: 2"};
    const std::vector<KindLine> why = RefusalText(words, r);
    ASSERT_EQ(why.size(), 4u);
    EXPECT_EQ(why[1].text, "Wort rule: at most 1 (entry 316 of DISK)");
    EXPECT_EQ(ExplanationTip(words, why), Tip(why, {0, 1}, words.Program(ProgramText::WhyTipMore)));

    PriceTrace t;
    t.option = "List";
    t.found = t.priced = true;
    t.file = "PRICES.DAT";
    t.line = 3;
    t.price = {FieldValue::Number, 100.0f};
    t.listPrice = t.unit = 100.0f;
    t.column = "  100.00";
    std::vector<KindLine> trace = {{LineKind::Part, "Wort line 1: A"}};
    for (const KindLine& l : TraceText(words, t, 2, 1)) trace.push_back(l);
    // 0 part, 1 option, 2 price list, 3 discount, 4 tax, 5 formula, 6 unit price, 7 quantity,
    // 8 line total
    ASSERT_EQ(trace.size(), 9u);
    const std::string more = words.Program(ProgramText::TraceTipMore);
    EXPECT_EQ(TraceTip(words, trace, TraceCell::UnitPrice), Tip(trace, {0, 2, 3, 4, 6}, more));
    EXPECT_EQ(TraceTip(words, trace, TraceCell::LineTotal), Tip(trace, {0, 6, 7, 8}, more));

    const std::vector<KindLine> total =
        TotalTraceText(words, {{1, "A", 2, 100.0f}, {2, "B", 1, 5.0f}}, 1);
    EXPECT_EQ(TraceTip(words, total, TraceCell::Total),
              "Wort 2 priced lines summed\n" + total.back().text + "\n" + more);
}

}  // namespace
}  // namespace zemo
