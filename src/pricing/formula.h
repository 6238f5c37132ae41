#pragma once
// Price formulas: the small arithmetic over the list price P and the tax value T that each
// pricing option applies. PackFormula checks and packs the text of a profile line once; the
// evaluator computes it for every priced part, in 32-bit floating point, reading only the first
// 30 packed characters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zemo {

inline constexpr size_t kFormulaBytes = 50;
inline constexpr size_t kFormulaWindow = 30;
inline constexpr size_t kFormulaConstantChars = 6;

// The packed formula: the non-space characters of the text, space-filled to 50, and a 0.
// A descriptor without a formula holds 51 zeros.
using PackedFormula = std::array<char, kFormulaBytes + 1>;

// Checks the 50 characters of `value` (the text from the value's column to the end of the
// 80-column line; positions past its end count as the end of the line) and packs them into
// `formula`. Returns 0, or 8 with `initError` 18 (unbalanced parentheses) or 19 (a character
// outside the formula alphabet, or an operator where an operand is due); `errorAt` (when
// given) then receives the index in `value` of the character refused: the bracket without a
// partner (the outermost one left open), the operator or the character.
[[nodiscard]] int PackFormula(std::string_view value, PackedFormula& formula, int16_t& initError,
                              size_t* errorAt = nullptr);

// One operator step of an evaluation: left op right = result, in single precision.
struct FormulaStep {
    float left = 0.0f;
    char op = '+';
    float right = 0.0f;
    float result = 0.0f;
    // The first step of a term or a sum: `left` is the value it starts from (1 for a term's
    // factors, 0 for a sum's terms), so the step only takes its operand in.
    bool loads = false;
};

class alignas(64) FormulaEvaluator {
  public:
    // Every operator step of the evaluations that follow goes into `steps` (nullptr: none).
    void SetSteps(std::vector<FormulaStep>* steps) { steps_ = steps; }

    // The formula of P = price and T = tax. A formula that was never set (all zeros) gives the
    // list price; a division by zero gives 0.
    float Evaluate(const PackedFormula& formula, float price, float tax);

    // The operator steps, exposed for tests. Calculate applies "*", "+", "-" or "/" to the
    // accumulator; any other character leaves it alone.
    static void Calculate(float& accumulator, float x, char op);

  private:
    // Calculate, with the step recorded.
    void Apply(float& accumulator, float x, char op, bool loads);

    // The formula compiled once: the evaluation's steps in the order it takes them, over
    // registers. Which steps an evaluation takes depends only on the formula, never on the
    // values, so running the steps gives the evaluation's result bit for bit, and the same
    // operator steps to record.
    enum : uint8_t { kPriceReg, kTaxReg, kCarriedReg, kOneReg, kZeroReg, kFirstFreeReg };
    // One operator step: acc = left op x. Its left operand is the accumulator itself, or for
    // the first step on an accumulator the value it starts from (1 or 0).
    struct Step {
        uint8_t acc;
        uint8_t left;
        uint8_t x;
        char op;
    };
    // Within the 30-character window an evaluation reads at most 30 tokens; every factor and
    // parenthesis opens one accumulator and takes at most a few steps per token, so this is
    // room to spare.
    static constexpr size_t kMaxRegisters = 160;
    static constexpr size_t kMaxSteps = 256;

    // Compiles `formula` (Evaluate does so when it differs from the one compiled last).
    void Prepare(const PackedFormula& formula);
    uint8_t CompileProcForm();
    uint8_t CompileFactor(char& nextOp, bool& closed);
    char GetFToken();
    uint8_t NewRegister(float value);
    uint8_t NewAccumulator(uint8_t start);
    // The register that holds an accumulator's value: its start while no step changed it.
    uint8_t ValueOf(uint8_t acc) const { return start_[acc] != kNoStart ? start_[acc] : acc; }
    void Emit(uint8_t acc, uint8_t x, char op);
    void Shorten();
    float Run(float price, float tax);
    // Run with every step recorded.
    [[gnu::noinline]] float RunRecorded();

    // The constants of the formula being compiled: at each position whether a number reads
    // there, its value, and where the constant ends.
    struct Constant {
        bool reads = false;
        float value = 0.0f;
        uint8_t end = 0;
        uint8_t afterBlanks = 0;  // for a blank: the position after the run of blanks it starts
    };

    // What every evaluation reads comes first, on the object's first two cache lines (the
    // object starts on a line of its own): the formula compiled last, with the steps' count
    // and result, the carried operand and the recorder; then the registers and the steps.
    PackedFormula prepared_{};
    bool preparedValid_ = false;
    uint8_t fastResult_ = kZeroReg;
    // While compiling, the register that holds the operand value; then the one whose value the
    // next evaluation carries over: a constant that does not read as a number leaves the
    // operand value as it was, also from one evaluation to the next.
    uint8_t number_ = kCarriedReg;
    float fNumber_ = 0.0f;
    size_t fastCount_ = 0;
    std::vector<FormulaStep>* steps_ = nullptr;
    alignas(64) std::array<float, kMaxRegisters> registers_{};
    // The same steps for an evaluation that records none: a first step 1 * x, which is x bit
    // for bit, is left out and x taken where the accumulator would be.
    alignas(64) std::array<Step, kMaxSteps> fast_{};

    // The rest is for compiling and for recorded evaluations.
    std::array<Step, kMaxSteps> program_{};
    std::array<Constant, kFormulaBytes> constants_{};
    static constexpr uint8_t kNoStart = 0xFF;
    std::array<uint8_t, kMaxRegisters> start_{};  // while compiling
    size_t registerCount_ = 0;
    size_t stepCount_ = 0;
    uint8_t result_ = kZeroReg;

    const char* formula_ = nullptr;
    size_t formptr_ = 0;
    bool EndFormula_ = false;
};

inline void FormulaEvaluator::Calculate(float& accumulator, float x, char op) {
    switch (op) {
        case '*':
            accumulator *= x;
            break;
        case '+':
            accumulator += x;
            break;
        case '-':
            accumulator -= x;
            break;
        case '/':
            accumulator = x == 0.0f ? 0.0f : accumulator / x;
            break;
        default:
            break;
    }
}

}  // namespace zemo
