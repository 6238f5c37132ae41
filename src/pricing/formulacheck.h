#pragma once
// A profile formula read the way the evaluator reads it, for the author: the characters that
// are worked out (the first 30 without blanks, the token that reaches the 30th read whole),
// the tail that is not, each number as read (at most 6 characters of it), and what is likely
// a slip: a trailing operator, an operator where a term should stand, a number cut short, a
// lower-case p or t. The evaluator itself is not changed by any of this.

#include <string>
#include <string_view>
#include <vector>

#include "common/programtexts.h"

namespace zemo {

struct FormulaNote {
    enum class Kind { Window, CutNumber, NotNumber, MissingTerm, LowerCase };
    Kind kind = Kind::Window;
    int column = 0;  // of the profile line, from 1
    std::string message;
};

struct FormulaReading {
    std::string used;     // the packed characters worked out
    std::string ignored;  // the packed characters after them, not worked out
    // Each number of `used` as written and as read ("1.2345678" as "1.2345").
    struct Constant {
        std::string written;
        std::string read;  // empty when it does not read as a number
        bool cut = false;  // only its first 6 characters are read
    };
    std::vector<Constant> constants;
    std::vector<FormulaNote> notes;
};

// Reads `value`, the formula's text as the profile line holds it from column `valueColumn`
// (from 1) to the end of the line. The formula must be one the profile accepts.
FormulaReading ReadFormula(std::string_view value, int valueColumn);

// The formula as the trace shows it: "P*1.10+" or "P*1.1+P*1.1+P*1.1+P*1.1+P*1.1 [not worked
// out: +200]", from the packed formula (its characters without blanks).
std::string WorkedOutText(const ProgramWords& words, std::string_view packed);

// A line and a caret under column `column` (from 1) of `line`, as a compiler points at a
// character: "    Formula = P * -1\n                  ^".
std::string CaretLines(std::string_view line, int column);

}  // namespace zemo
