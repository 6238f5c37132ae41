#pragma once
// The script of a scripted run: one command a line, words separated by blanks, an argument in
// double quotes may hold blanks, blank lines and "#" comment lines skipped.

#include <optional>
#include <string>
#include <vector>

namespace zemo {

struct ScriptLine {
    int number = 0;                  // line number in the script, from 1
    std::vector<std::string> words;  // words[0] is the keyword, lower-cased
    std::string text;                // the line as written
};

struct ScriptError {
    int line = 0;
    std::string why;
};

class Script {
  public:
    // Parses the whole text; on a line that cannot be parsed returns nullopt and fills `error`.
    static std::optional<Script> Parse(const std::string& text, ScriptError& error);

    std::string name;  // as given on the command line, for messages

    bool AtEnd() const { return next_ >= lines_.size(); }
    const ScriptLine* Peek() const { return AtEnd() ? nullptr : &lines_[next_]; }
    const ScriptLine* Take() { return AtEnd() ? nullptr : &lines_[next_++]; }

  private:
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
};

// A number of a script line: decimal digits, "-" before them for a negative one, from `min` to
// `max`; false for anything else. A number beyond the range is refused, never wrapped.
bool ParseScriptNumber(const std::string& word, int min, int max, int& value);

// The first character of the line's words that the window character set lacks (as UTF-8, or
// the bytes that are not UTF-8), for the script error that names it; nullopt when every word
// converts.
std::optional<std::string> UnmappableCharacter(const ScriptLine& line);

// The script error for such a character.
std::string CharacterError(const std::string& character);

// Splits one line into words; nullopt (with `why`) on an unterminated quote.
std::optional<std::vector<std::string>> SplitScriptWords(const std::string& line, std::string& why);

}  // namespace zemo
