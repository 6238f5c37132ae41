#include "pricing/formula.h"

#include <gtest/gtest.h>

#include <string>

namespace zemo {
namespace {

// Packs `text` as the value of a profile line with `room` columns left from the value on.
int Pack(const std::string& text, PackedFormula& f, size_t room = 60) {
    std::string value = text;
    value.resize(std::max(room, text.size()), ' ');
    value.resize(room);
    int16_t err = 0;
    int r = PackFormula(value, f, err);
    return r == 0 ? 0 : err;
}

struct PackCase {
    const char* text;
    int error;
};

class FormulaPacking : public ::testing::TestWithParam<PackCase> {};

TEST_P(FormulaPacking, ChecksTheFormula) {
    PackedFormula f{};
    EXPECT_EQ(Pack(GetParam().text, f), GetParam().error) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, FormulaPacking,
                         ::testing::Values(PackCase{"P", 0}, PackCase{"-P", 0}, PackCase{"(-P)", 0},
                                           PackCase{"P * 1.1 + T", 0}, PackCase{"P*", 0},
                                           PackCase{"2(P)", 0}, PackCase{"PT", 0},
                                           PackCase{"()", 0}, PackCase{"P*-1", 19},
                                           PackCase{"P+*2", 19}, PackCase{"*P", 19},
                                           PackCase{"( -P)", 19}, PackCase{"P,5", 19},
                                           PackCase{"P*X", 19}, PackCase{"(P", 18},
                                           PackCase{"P)", 18}, PackCase{")(P", 18}));

TEST(FormulaPacking, RemovesSpacesAndFillsTheField) {
    PackedFormula f{};
    ASSERT_EQ(Pack("( P + T ) * 2", f), 0);
    EXPECT_EQ(std::string(f.data(), kFormulaBytes), "(P+T)*2" + std::string(43, ' '));
    EXPECT_EQ(f[kFormulaBytes], 0);
}

TEST(FormulaPacking, TheFiftyCharactersMustLieWithinTheLine) {
    PackedFormula f{};
    EXPECT_EQ(Pack("P", f, 50), 0);
    EXPECT_EQ(Pack("P", f, 49), 19);  // the end of the line is no formula character
}

struct EvalCase {
    const char* text;
    float expected;
};

class FormulaValues : public ::testing::TestWithParam<EvalCase> {};

TEST_P(FormulaValues, EvaluatesWithPriceAndTax) {
    PackedFormula f{};
    ASSERT_EQ(Pack(GetParam().text, f), 0);
    FormulaEvaluator e;
    EXPECT_FLOAT_EQ(e.Evaluate(f, 200.0f, 10.0f), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaValues,
    ::testing::Values(EvalCase{"P", 200}, EvalCase{"(P)", 200}, EvalCase{"P*1", 200},
                      EvalCase{"1*P", 200}, EvalCase{"", 1}, EvalCase{"-P", -200},
                      EvalCase{"(-P)", -200}, EvalCase{"P+T*2", 220}, EvalCase{"(P+T)*2", 420},
                      EvalCase{"P/2/2", 50}, EvalCase{"PT", 2000}, EvalCase{"2(P)", 400},
                      EvalCase{"P*", 200}, EvalCase{"p+t", 210}, EvalCase{"P-T-T", 180},
                      EvalCase{"P*1.12345", 200 * 1.1234f}, EvalCase{"P/0", 0},
                      EvalCase{"P/0+5", 5}, EvalCase{"P/(T-10)", 0},
                      // A constant that is no number leaves the operand value as it was.
                      EvalCase{"P+.", 400},
                      // Only the first 30 packed characters count; a constant that starts
                      // before position 30 is read whole (six characters at most).
                      EvalCase{"1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1", 15},
                      EvalCase{"1+1+1+1+1+1+1+1+1+1+1+1+1+1+1234567", 14 + 123456}));

TEST(FormulaValues, AFormulaNeverSetGivesTheListPrice) {
    PackedFormula none{};
    FormulaEvaluator e;
    EXPECT_FLOAT_EQ(e.Evaluate(none, 123.5f, 7.0f), 123.5f);
}

TEST(FormulaValues, WorksInSinglePrecision) {
    PackedFormula f{};
    ASSERT_EQ(Pack("P*1.1", f), 0);
    FormulaEvaluator e;
    EXPECT_EQ(e.Evaluate(f, 3.3f, 0), 3.3f * 1.1f);
}

TEST(FormulaCalculate, AppliesTheOperator) {
    float acc = 6;
    FormulaEvaluator::Calculate(acc, 3, '/');
    EXPECT_EQ(acc, 2);
    FormulaEvaluator::Calculate(acc, 3, '?');
    EXPECT_EQ(acc, 2);
    FormulaEvaluator::Calculate(acc, 0, '/');
    EXPECT_EQ(acc, 0);
}

}  // namespace
}  // namespace zemo
