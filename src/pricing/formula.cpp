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

}  // namespace

int PackFormula(std::string_view value, PackedFormula& formula, int16_t& initError) {
    std::memset(formula.data(), ' ', kFormulaBytes);
    formula[kFormulaBytes] = 0;
    size_t out = 0;
    int depth = 0;
    bool operandExpected = true;
    for (size_t i = 0; i < kFormulaBytes; ++i) {
        const char c = i < value.size() ? value[i] : '\0';
        const bool signAllowed = i == 0 || (i > 0 && i - 1 < value.size() && value[i - 1] == '(');
        if (c == ' ')
            continue;
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) {
                initError = 18;
                return 8;
            }
        } else if ((c == '+' || c == '-') && signAllowed) {
            operandExpected = true;
        } else if (c == '+' || c == '-' || c == '*' || c == '/') {
            if (operandExpected) {
                initError = 19;
                return 8;
            }
            operandExpected = true;
        } else if (IsFormulaOperand(c)) {
            operandExpected = false;
        } else {
            initError = 19;
            return 8;
        }
        formula[out++] = c;
    }
    if (depth > 0) {
        initError = 18;
        return 8;
    }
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
            fNumber_ = fPrice_;
            ++formptr_;
            break;
        case 'T':
        case 't':
            fNumber_ = fTax_;
            ++formptr_;
            break;
        default: {
            const Constant& k = constants_[formptr_];
            if (k.reads)
                fNumber_ = k.value;
            formptr_ = k.end;
            break;
        }
    }
    if (formptr_ >= kFormulaWindow)
        EndFormula_ = true;
    return token;
}

void FormulaEvaluator::Apply(float& accumulator, float x, char op) {
    const float left = accumulator;
    Calculate(accumulator, x, op);
    if (steps_ != nullptr)
        steps_->push_back({left, op, x, accumulator});
}

float FormulaEvaluator::GetFactor(char& nextOp, bool& closed) {
    float result = 1.0f;
    char pending = '*';
    bool empty = true;
    while (!EndFormula_) {
        const char token = GetFToken();
        switch (token) {
            case '+':
            case '-':
                nextOp = token;
                if (empty)
                    result = 0.0f;  // a leading sign: 0 + x or 0 - x
                return result;
            case '*':
            case '/':
                pending = token;
                break;
            case kOperandToken:
                Apply(result, fNumber_, pending);
                empty = false;
                break;
            case '(': {
                float v = ProcForm();
                Apply(result, v, pending);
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

float FormulaEvaluator::ProcForm() {
    float acc = 0.0f;
    char op = '+';
    bool closed = false;
    while (!EndFormula_ && !closed) {
        char nextOp = op;
        float f = GetFactor(nextOp, closed);
        Apply(acc, f, op);
        op = nextOp;
    }
    return acc;
}

void FormulaEvaluator::Prepare(const PackedFormula& formula) {
    if (preparedValid_ && prepared_ == formula)
        return;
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
}

float FormulaEvaluator::Evaluate(const PackedFormula& formula, float price, float tax) {
    fPrice_ = price;
    fTax_ = tax;
    if (formula[0] == 0)
        return price;
    Prepare(formula);
    formula_ = prepared_.data();
    formptr_ = 0;
    EndFormula_ = false;
    return ProcForm();
}

}  // namespace zemo
