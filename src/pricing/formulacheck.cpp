/*
 * Explains how a formula's text is worked out, without computing a price. ReadFormula drops the
 * blanks, remembering the column of each character kept, cuts the packed text into tokens with
 * WorkedOutTokens and walks them once, noting ignored characters, cut numbers and missing terms.
 * WorkedOutText uses the same tokens to tell which part counts, and CaretLines draws a line with a
 * mark under one column. The token rules follow those of FormulaEvaluator and must change together
 * with them, or the notes describe a different calculation.
 */
#include "pricing/formulacheck.h"

#include <cstring>

#include "pricing/formula.h"
#include "pricing/numscan.h"
#include "pricing/pricetrace.h"

namespace zemo {

namespace {

// The characters that end a number, as the evaluator takes them.
bool EndsNumber(char c) {
    return c == 0 || std::strchr("()+-*/pPtT ", c) != nullptr;
}

bool IsOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/';
}

// One token of the packed formula, where the evaluator would take it.
struct Token {
    size_t from = 0, to = 0;  // [from, to) of the packed characters
    char kind = 0;            // the character, or 'n' for a number
};

// The tokens the evaluator works out, in order: it stops after the token that reaches the 30th
// character, or at the first blank (the packed formula's padding).
std::vector<Token> WorkedOutTokens(std::string_view packed) {
    std::vector<Token> tokens;
    size_t at = 0;
    // Only a token's start is held to the 30 characters: a number that starts at index 28 and has
    // four characters is taken whole, up to index 32.
    while (at < packed.size() && at < kFormulaWindow && packed[at] != ' ' && packed[at] != 0) {
        Token t{at, at + 1, packed[at]};
        if (std::strchr("()+-*/pPtT", packed[at]) == nullptr) {
            t.kind = 'n';
            while (t.to < packed.size() && !EndsNumber(packed[t.to])) ++t.to;
        }
        tokens.push_back(t);
        at = t.to;
    }
    return tokens;
}

// Cuts off the padding, so that the blanks filling a packed formula do not count as ignored
// characters. Without a blank or 0 the whole text stays, since substr takes npos as "to the end".
std::string_view Packed(std::string_view packed) {
    const size_t end = packed.find_first_of(std::string_view(" \0", 2));
    return packed.substr(0, end);
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

FormulaReading ReadFormula(std::string_view value, int valueColumn) {
    // The packed characters, and the column of each.
    std::string packed;
    std::vector<int> columns;
    for (size_t i = 0; i < value.size() && i < kFormulaBytes; ++i) {
        if (value[i] == ' ' || value[i] == 0)
            continue;
        packed += value[i];
        // With the value at column 20, "P * 2" packs to "P*2" with columns 20, 22 and 24, so a
        // note points into the line as it was written.
        columns.push_back(valueColumn + static_cast<int>(i));
    }
    FormulaReading r;
    const std::vector<Token> tokens = WorkedOutTokens(packed);
    const size_t usedEnd = tokens.empty() ? 0 : tokens.back().to;
    r.used = packed.substr(0, usedEnd);
    r.ignored = packed.substr(usedEnd);
    auto note = [&](FormulaNote::Kind kind, size_t at, std::string message) {
        const int column = at < columns.size() ? columns[at] : valueColumn;
        r.notes.push_back({kind, column, std::move(message)});
    };
    if (!r.ignored.empty())
        note(FormulaNote::Kind::Window, usedEnd,
             "the formula is longer than the 30 characters (blanks not counted) that are worked "
             "out: " +
                 Quoted(r.used) + " is used, " + Quoted(r.ignored) + " is ignored");
    bool lowerNoted = false;
    bool expectTerm = true;  // at the start, after an operator, after "("
    char lastOperator = 0;
    size_t lastOperatorAt = 0;
    char previous = 0;
    for (const Token& t : tokens) {
        const std::string_view text = std::string_view(packed).substr(t.from, t.to - t.from);
        switch (t.kind) {
            case 'n': {
                float v = 0.0f;
                // "125.375" has seven characters, so only "125.37" is read and the constant counts
                // as cut. When nothing reads, taken is 0 and it does not.
                const size_t taken = ScanFloatLength(text, kFormulaConstantChars, v);
                const std::string read = taken == 0 ? std::string() : FloatText(v);
                r.constants.push_back({std::string(text), read, taken > 0 && taken < text.size()});
                if (taken == 0)
                    note(FormulaNote::Kind::NotNumber, t.from,
                         Quoted(text) +
                             " is not a number: the number or letter before it is used again");
                else if (taken < text.size())
                    note(FormulaNote::Kind::CutNumber, t.from,
                         "the number " + Quoted(text) + " is read as " + read +
                             " (of a number at most 6 characters are read)");
                // Even a constant that does not read fills the place of a term, since the
                // evaluator then reuses the operand it had.
                expectTerm = false;
                break;
            }
            case 'p':
            case 't':
                if (!lowerNoted)
                    note(FormulaNote::Kind::LowerCase, t.from,
                         std::string("lower-case '") + t.kind + "' is read as '" +
                             static_cast<char>(t.kind - 'a' + 'A') + "' (noted once)");
                lowerNoted = true;
                expectTerm = false;
                break;
            case 'P':
            case 'T':
                expectTerm = false;
                break;
            case '(':
                expectTerm = true;
                break;
            case ')':
                // Each factor starts from 1, so "()" gives 1 and "(P+)" gives P + 1, while in
                // "(P*)" the factor already holds P and the waiting "*" is dropped.
                if (expectTerm && previous != 0)
                    note(FormulaNote::Kind::MissingTerm, t.from,
                         previous == '('
                             ? std::string("empty brackets \"()\": they count as 1")
                             : "\")\" where a term should stand after " + Quoted({&previous, 1}) +
                                   (previous == '+' || previous == '-'
                                        ? ": the missing term counts as 1"
                                        : ": the operator does nothing"));
                expectTerm = false;
                break;
            default:  // an operator
                // A sign may open the formula or a bracket.
                const bool sign =
                    (t.kind == '+' || t.kind == '-') && (previous == 0 || previous == '(');
                // "(-P" passes, worked out as 0 - P, while "(*P" is noted.
                if (expectTerm && !sign)
                    note(FormulaNote::Kind::MissingTerm, t.from,
                         "an operator where a term should stand: " + Quoted({&t.kind, 1}) +
                             " after " + Quoted({&previous, 1}));
                // A sign leaves a term due as well, so "(-)" is noted at its closing bracket.
                expectTerm = true;
                lastOperator = t.kind;
                lastOperatorAt = t.from;
                break;
        }
        // A number is kept as '0', which is neither an operator nor a bracket and differs from the
        // value 0 that means no token came before.
        previous = t.kind == 'n' ? '0' : t.kind;
    }
    // An operator that the window leaves last waits for a term that never comes and does
    // nothing; only at the formula's own end does the evaluator take a missing term for 1.
    if (!tokens.empty() && expectTerm && IsOperator(previous) && r.ignored.empty())
        note(FormulaNote::Kind::MissingTerm, lastOperatorAt,
             "the formula ends with the operator " + Quoted({&lastOperator, 1}) +
                 (lastOperator == '+' || lastOperator == '-'
                      ? ": the missing term counts as 1, so " + std::string(1, lastOperator) +
                            " 1 is worked out"
                      : ": it does nothing"));
    return r;
}

std::string WorkedOutText(const ProgramWords& words, std::string_view packed) {
    const std::string_view all = Packed(packed);
    const std::vector<Token> tokens = WorkedOutTokens(all);
    const size_t usedEnd = tokens.empty() ? 0 : tokens.back().to;
    const std::string_view text = all.substr(0, usedEnd);
    if (usedEnd < all.size())
        return words.Say(ProgramText::TraceNotWorkedOut, {text, all.substr(usedEnd)});
    return std::string(text);
}

std::string CaretLines(std::string_view line, int column) {
    // Trailing blanks and zeros are dropped, and a line of nothing else becomes empty; the mark
    // may then stand beyond the text.
    const size_t end = line.find_last_not_of(std::string_view(" \0", 2));
    const std::string shown(line.substr(0, end == std::string_view::npos ? 0 : end + 1));
    // Both lines get the same indent of four blanks, so column 1 needs no further blank and column
    // 5 needs four. A column below 1 is drawn as 1.
    return "    " + shown + "\n    " +
           std::string(static_cast<size_t>(std::max(column, 1) - 1), ' ') + "^";
}

}  // namespace zemo
