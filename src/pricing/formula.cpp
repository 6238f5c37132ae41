#include "pricing/formula.h"

#include <cstdint>
#include <cstring>

#include "pricing/numscan.h"

namespace zemo {

namespace {

constexpr char kOperandToken = 'n';

bool IsFormulaOperand(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'P' || c == 'p' || c == 'T' || c == 't';
}

// The characters that end a constant.
bool IsDelimiter(char c) {
    return std::strchr("()+-*/pPtT ", c) != nullptr && c != 0;
}

// Whether two packed formulas are the same, compared a word at a time: every evaluation
// checks that its formula is still the compiled one.
bool SameFormula(const PackedFormula& a, const PackedFormula& b) {
    uint64_t diff = 0;
    for (size_t at = 0; at + 8 <= a.size(); at += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + at, 8);
        std::memcpy(&y, b.data() + at, 8);
        diff |= x ^ y;
    }
    for (size_t at = a.size() / 8 * 8; at < a.size(); ++at)
        diff |= static_cast<uint8_t>(a[at] ^ b[at]);
    return diff == 0;
}

}  // namespace

int PackFormula(std::string_view value, PackedFormula& formula, int16_t& initError,
                size_t* errorAt) {
    std::memset(formula.data(), ' ', kFormulaBytes);
    formula[kFormulaBytes] = 0;
    size_t out = 0;
    int depth = 0;
    size_t outermostOpen = 0;  // where the outermost bracket still open was opened
    bool operandExpected = true;
    auto fail = [&](int16_t error, size_t at) {
        initError = error;
        if (errorAt != nullptr)
            *errorAt = at;
        return 8;
    };
    for (size_t i = 0; i < kFormulaBytes; ++i) {
        const char c = i < value.size() ? value[i] : '\0';
        const bool signAllowed = i == 0 || (i > 0 && i - 1 < value.size() && value[i - 1] == '(');
        if (c == ' ')
            continue;
        if (c == '(') {
            if (depth++ == 0)
                outermostOpen = i;
        } else if (c == ')') {
            if (--depth < 0)
                return fail(18, i);
        } else if ((c == '+' || c == '-') && signAllowed) {
            operandExpected = true;
        } else if (c == '+' || c == '-' || c == '*' || c == '/') {
            if (operandExpected)
                return fail(19, i);
            operandExpected = true;
        } else if (IsFormulaOperand(c)) {
            operandExpected = false;
        } else {
            return fail(19, i);
        }
        formula[out++] = c;
    }
    if (depth > 0)
        return fail(18, outermostOpen);
    return 0;
}

inline char FormulaEvaluator::GetFToken() {
    const char c = formula_[formptr_];
    char token = kOperandToken;
    switch (c) {
        case ' ':
            // A run of blanks is skipped at once; blanks are no tokens of their own.
            formptr_ = constants_[formptr_].afterBlanks;
            token = c;
            break;
        case '(':
        case ')':
        case '*':
        case '+':
        case '-':
        case '/':
            token = c;
            ++formptr_;
            break;
        case 'P':
        case 'p':
            number_ = kPriceReg;
            ++formptr_;
            break;
        case 'T':
        case 't':
            number_ = kTaxReg;
            ++formptr_;
            break;
        default: {
            const Constant& k = constants_[formptr_];
            if (k.reads)
                number_ = NewRegister(k.value);
            formptr_ = k.end;
            break;
        }
    }
    if (formptr_ >= kFormulaWindow)
        EndFormula_ = true;
    return token;
}

uint8_t FormulaEvaluator::NewRegister(float value) {
    // The bound of kMaxRegisters is never reached; the last register would be shared.
    if (registerCount_ < kMaxRegisters)
        ++registerCount_;
    const auto r = static_cast<uint8_t>(registerCount_ - 1);
    registers_[r] = value;
    start_[r] = kNoStart;
    return r;
}

uint8_t FormulaEvaluator::NewAccumulator(uint8_t start) {
    const uint8_t r = NewRegister(0.0f);
    start_[r] = start;
    return r;
}

void FormulaEvaluator::Emit(uint8_t acc, uint8_t x, char op) {
    // The bound of kMaxSteps is never reached either.
    if (stepCount_ < kMaxSteps)
        program_[stepCount_++] = {acc, ValueOf(acc), ValueOf(x), op};
    start_[acc] = kNoStart;
}

void FormulaEvaluator::Apply(float& accumulator, float x, char op, bool loads) {
    const float left = accumulator;
    Calculate(accumulator, x, op);
    if (steps_ != nullptr)
        steps_->push_back({left, op, x, accumulator, loads});
}

uint8_t FormulaEvaluator::CompileFactor(char& nextOp, bool& closed) {
    const uint8_t result = NewAccumulator(kOneReg);
    char pending = '*';
    bool empty = true;
    while (!EndFormula_) {
        const char token = GetFToken();
        switch (token) {
            case '+':
            case '-':
                nextOp = token;
                if (empty)
                    start_[result] = kZeroReg;  // a leading sign: 0 + x or 0 - x
                return result;
            case '*':
            case '/':
                pending = token;
                break;
            case kOperandToken:
                Emit(result, number_, pending);
                empty = false;
                break;
            case '(': {
                const uint8_t v = CompileProcForm();
                Emit(result, v, pending);
                empty = false;
                break;
            }
            case ')':
                closed = true;
                return result;
            default:
                break;  // a space
        }
    }
    return result;
}

uint8_t FormulaEvaluator::CompileProcForm() {
    const uint8_t acc = NewAccumulator(kZeroReg);
    char op = '+';
    bool closed = false;
    while (!EndFormula_ && !closed) {
        char nextOp = op;
        const uint8_t f = CompileFactor(nextOp, closed);
        Emit(acc, f, op);
        op = nextOp;
    }
    return acc;
}

[[gnu::noinline]] void FormulaEvaluator::Prepare(const PackedFormula& formula) {
    prepared_ = formula;
    preparedValid_ = true;
    for (size_t pos = 0; pos < kFormulaBytes; ++pos) {
        Constant& k = constants_[pos];
        std::string_view rest(formula.data() + pos, kFormulaBytes - pos);
        k.reads = ScanFloat(rest, static_cast<int>(kFormulaConstantChars), k.value);
        // The constant runs to the next delimiter, at least one character.
        size_t end = pos;
        do {
            ++end;
        } while (end < kFormulaBytes && !IsDelimiter(formula[end]));
        k.end = static_cast<uint8_t>(end);
    }
    // After a blank, the next character that is not one.
    uint8_t after = kFormulaBytes;
    for (size_t pos = kFormulaBytes; pos-- > 0;) {
        constants_[pos].afterBlanks = after;
        if (formula[pos] != ' ')
            after = static_cast<uint8_t>(pos);
    }
    // The steps, from the formula alone.
    registers_[kOneReg] = 1.0f;
    registers_[kZeroReg] = 0.0f;
    start_.fill(kNoStart);
    registerCount_ = kFirstFreeReg;
    stepCount_ = 0;
    formula_ = prepared_.data();
    formptr_ = 0;
    EndFormula_ = false;
    number_ = kCarriedReg;
    result_ = ValueOf(CompileProcForm());
    Shorten();
}

void FormulaEvaluator::Shorten() {
    // holds[r]: the register whose value register r holds at this point of the steps.
    std::array<uint8_t, kMaxRegisters> holds{};
    for (size_t r = 0; r < kMaxRegisters; ++r) holds[r] = static_cast<uint8_t>(r);
    fastCount_ = 0;
    for (size_t k = 0; k < stepCount_; ++k) {
        const Step s = program_[k];
        const uint8_t left = holds[s.left], x = holds[s.x];
        // An accumulator stands for another register only until its next step; and once an
        // accumulator is taken as an operand (a factor's or a parenthesis' result), no step
        // changes it again, so what stands for it stays right.
        if (left == kOneReg && s.op == '*') {
            holds[s.acc] = x;
            continue;
        }
        fast_[fastCount_++] = {s.acc, left, x, s.op};
        holds[s.acc] = s.acc;
    }
    fastResult_ = holds[result_];
}

float FormulaEvaluator::RunRecorded() {
    for (size_t k = 0; k < stepCount_; ++k) {
        const Step s = program_[k];
        float acc = registers_[s.left];
        Apply(acc, registers_[s.x], s.op, s.left == kOneReg || s.left == kZeroReg);
        registers_[s.acc] = acc;
    }
    fNumber_ = registers_[number_];
    return registers_[result_];
}

inline float FormulaEvaluator::Run(float price, float tax) {
    registers_[kPriceReg] = price;
    registers_[kTaxReg] = tax;
    registers_[kCarriedReg] = fNumber_;
    if (steps_ != nullptr)
        return RunRecorded();
    // The value of a register without waiting for it to come back from memory where that can
    // be helped: the price, the tax and the accumulator of the step before are at hand. The
    // branches go the same way at every evaluation of a formula.
    uint8_t lastAcc = kMaxRegisters;
    float last = 0.0f;
    auto value = [&](uint8_t r) {
        return r == lastAcc ? last : r == kPriceReg ? price : r == kTaxReg ? tax : registers_[r];
    };
    for (size_t k = 0; k < fastCount_; ++k) {
        const Step s = fast_[k];
        float acc = value(s.left);
        Calculate(acc, value(s.x), s.op);
        registers_[s.acc] = acc;
        lastAcc = s.acc;
        last = acc;
    }
    fNumber_ = registers_[number_];
    return value(fastResult_);
}

float FormulaEvaluator::Evaluate(const PackedFormula& formula, float price, float tax) {
    if (formula[0] == 0)
        return price;
    if (!preparedValid_ || !SameFormula(prepared_, formula))
        Prepare(formula);
    return Run(price, tax);
}

}  // namespace zemo
