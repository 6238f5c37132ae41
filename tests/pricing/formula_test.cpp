/*
 * Checks how formula text is packed into a PackedFormula and what the packed form evaluates to.
 * Pack pads or cuts the text to the columns left on a profile line, then returns the error code,
 * and both the packing and the value cases go through it. A second evaluator, which takes one
 * character a step, runs beside the real one on random formulas, and the results are compared bit
 * for bit. The last part holds FormatFixedTo against std::to_chars over chosen and random values.
 */
#include "pricing/formula.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "pricing/numscan.h"

namespace zemo {
namespace {

// Packs `text` as the value of a profile line with `room` columns left from the value on.
int Pack(const std::string& text, PackedFormula& f, size_t room = 60) {
    // The first resize pads short text with blanks, the second cuts what lies beyond `room`, so
    // PackFormula gets exactly `room` characters whatever the length of the text.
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

// Test names show the formula, not the bytes of the case.
void PrintTo(const PackCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" error " << c.error;
}

class FormulaPacking : public ::testing::TestWithParam<PackCase> {};

TEST_P(FormulaPacking, ChecksTheFormula) {
    PackedFormula f{};
    EXPECT_EQ(Pack(GetParam().text, f), GetParam().error) << GetParam().text;
}

// A sign is accepted at the start or directly after an opening parenthesis, so (-P) passes while (
// -P) gives 19 for the blank between them. In )(P the parentheses are equal in number and it still
// gives 18, so counting them is not enough.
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

void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" = " << c.expected;
}

class FormulaValues : public ::testing::TestWithParam<EvalCase> {};

TEST_P(FormulaValues, EvaluatesWithPriceAndTax) {
    PackedFormula f{};
    ASSERT_EQ(Pack(GetParam().text, f), 0);
    FormulaEvaluator e;
    EXPECT_FLOAT_EQ(e.Evaluate(f, 200.0f, 10.0f), GetParam().expected) << GetParam().text;
}

// Worked with P = 200 and T = 10. Neighbours without an operator multiply, so PT is 2000. An empty
// formula is the bare starting factor 1. Dividing by zero gives 0, so P/0+5 is 5. P*1.12345 uses
// the six characters 1.1234. In P+. the dot sets no number, so 200 is added again. The long sum
// has 15 ones at positions 0 to 28 and a plus at 29, which ends the window.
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
    // All zeros means never packed. The packed empty text is blanks instead and evaluates to 1,
    // not to the price.
    PackedFormula none{};
    FormulaEvaluator e;
    EXPECT_FLOAT_EQ(e.Evaluate(none, 123.5f, 7.0f), 123.5f);
}

TEST(FormulaValues, WorksInSinglePrecision) {
    PackedFormula f{};
    ASSERT_EQ(Pack("P*1.1", f), 0);
    FormulaEvaluator e;
    // Compared exactly, since a calculation carried in double and rounded at the end could differ
    // in the last bit.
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

namespace zemo {
namespace {

// The evaluator as plainly as it can be written: one character a step, constants read where
// they stand. The evaluator proper must give the same value, bit for bit, on any formula.
class ReferenceEvaluator {
  public:
    float Evaluate(const PackedFormula& f, float price, float tax) {
        if (f[0] == 0)
            return price;
        // number_ is not reset here, so a formula that begins with an unreadable constant uses the
        // last number of the previous call.
        f_ = f.data();
        pos_ = 0;
        end_ = false;
        p_ = price;
        t_ = tax;
        return Proc();
    }

  private:
    char Token() {
        const char c = f_[pos_];
        char tok = 'n';
        // strchr also finds the terminating zero of its set, so a zero byte has to be excluded
        // separately.
        if (std::strchr(" ()*+-/", c) && c != 0) {
            tok = c;
            ++pos_;
        } else if (c == 'P' || c == 'p') {
            number_ = p_;
            ++pos_;
        } else if (c == 'T' || c == 't') {
            number_ = t_;
            ++pos_;
        } else {
            char buf[7] = {};
            // Takes at most six characters and none past the field; the seventh byte of buf stays
            // zero as the terminator.
            std::memcpy(buf, f_ + pos_, std::min<size_t>(6, kFormulaBytes - pos_));
            float v;
            if (ScanFloat(buf, 6, v))
                number_ = v;
            // Skips the whole constant, including digits beyond the sixth. The first step is
            // unconditional, so a character that belongs to no token still moves the position on.
            do {
                ++pos_;
            } while (pos_ < kFormulaBytes && !std::strchr("()+-*/pPtT ", f_[pos_]));
        }
        // Tested after the token is read, so a constant that starts at position 28 is taken in
        // full before the end is noted.
        if (pos_ >= kFormulaWindow)
            end_ = true;
        return tok;
    }
    // Multiplies and divides up to the next sign, closing parenthesis or end, and hands the sign
    // back in `next`. `pending` holds until another * or / replaces it: PT multiplies by way of
    // the initial *, and P/2T divides by both 2 and T.
    float Factor(char& next, bool& closed) {
        float r = 1;
        char pending = '*';
        bool empty = true;
        while (!end_) {
            const char tok = Token();
            if (tok == '+' || tok == '-') {
                next = tok;
                // No operand before the sign means a leading one: returning 0 turns -P into 0 - P.
                return empty ? 0 : r;
            }
            if (tok == '*' || tok == '/') {
                pending = tok;
            } else if (tok == 'n') {
                FormulaEvaluator::Calculate(r, number_, pending);
                empty = false;
            } else if (tok == '(') {
                // The nested Proc moves the shared position past the closing parenthesis. An empty
                // pair yields 1, the untouched starting value of its Factor.
                FormulaEvaluator::Calculate(r, Proc(), pending);
                empty = false;
            } else if (tok == ')') {
                closed = true;
                return r;
            }
        }
        return r;
    }
    float Proc() {
        float acc = 0;
        char op = '+';
        bool closed = false;
        while (!end_ && !closed) {
            // `op` belongs to the factor about to be read and `next` to the one after it, so the
            // sign that Factor finds is not applied until the following round.
            char next = op;
            const float f = Factor(next, closed);
            FormulaEvaluator::Calculate(acc, f, op);
            op = next;
        }
        return acc;
    }

    const char* f_ = nullptr;
    size_t pos_ = 0;
    bool end_ = false;
    float p_ = 0, t_ = 0, number_ = 0;
};

TEST(FormulaValues, AgreeWithAPlainEvaluatorOnRandomFormulas) {
    std::mt19937 rng(1993);
    const std::string alphabet = "PpTt0123456789..()+-*/     ";
    FormulaEvaluator fast;
    // Recording the steps takes every one of them, also those the plain evaluation leaves out.
    FormulaEvaluator traced;
    std::vector<FormulaStep> steps;
    traced.SetSteps(&steps);
    // The three evaluators live through all rounds and get the same calls in the same order, so
    // whatever they carry from one formula to the next is compared too.
    ReferenceEvaluator plain;
    int packed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const size_t len = rng() % 46;
        for (size_t i = 0; i < len; ++i) text += alphabet[rng() % alphabet.size()];
        PackedFormula f{};
        if (Pack(text, f) != 0)
            continue;
        ++packed;
        for (float price : {0.0f, 1.0f, 123.45f, -7.5f}) {
            const float tax = static_cast<float>(rng() % 20);
            const float a = fast.Evaluate(f, price, tax);
            const float b = plain.Evaluate(f, price, tax);
            const float c = traced.Evaluate(f, price, tax);
            // memcmp tells 0.0 from -0.0, which == would not. Two NaNs pass whatever their bits.
            ASSERT_TRUE(std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)))
                << "[" << text << "] P=" << price << " T=" << tax << ": " << a << " vs " << b;
            ASSERT_TRUE(std::memcmp(&c, &b, sizeof c) == 0 || (std::isnan(c) && std::isnan(b)))
                << "[" << text << "] traced, P=" << price << " T=" << tax << ": " << c;
        }
    }
    // Texts that fail to pack are skipped above, so this makes sure that enough formulas were left
    // to compare.
    EXPECT_GT(packed, 1000);
}

}  // namespace
}  // namespace zemo

namespace zemo {
namespace {

// The short way of printing prices must give exactly what the general conversion gives: ties
// of the binary value, values just beside them, negative ones and those that round to zero,
// whole floats as prices are, and the edges of the short way.
TEST(FormatFixed, TheShortWayPrintsWhatTheGeneralConversionPrints) {
    std::vector<double> values = {
        0.0,       -0.0,     0.5,        1.5,    2.5,          0.125,     0.375,
        2.675,     1.005,    -0.001,     -0.004, -0.005,       0.045,     1234.5,
        99999.995, 1e15 - 1, 1e15 - 0.5, 1e15,   -1e15 + 0.25, 123456.7f, 4.35f * 1000.0f,
        9.995,     0.0049999};
    std::mt19937_64 rng(99);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, static_cast<double>(rng() % 16)) * 1.5;
        // The top 53 bits scaled by 2^-53 give a fraction from 0 up to but not including 1. With
        // magnitudes of 1.5 to 1.5e15, some values land beyond 1e15.
        const double v = std::ldexp(static_cast<double>(rng() >> 11), -53) * magnitude;
        values.push_back(i % 3 == 0 ? -v : v);
        values.push_back(static_cast<float>(v));                   // a price read as a float
        values.push_back(std::round(v * 8.0) / 8.0);               // ties at every precision
        values.push_back(std::round(v * 1000.0) / 1000.0 + 5e-4);  // near ties
    }
    for (double v : values) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            char expected[kFixedBytes];
            const auto [end, ec] = std::to_chars(expected, expected + sizeof expected, v,
                                                 std::chars_format::fixed, decimals);
            ASSERT_EQ(ec, std::errc());
            char got[kFixedBytes];
            const size_t n = FormatFixedTo(got, v, decimals);
            ASSERT_EQ(std::string(got, n), std::string(expected, end))
                << std::hexfloat << v << " with " << decimals << " decimals";
        }
    }
}

}  // namespace
}  // namespace zemo
