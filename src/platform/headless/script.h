#pragma once
// The script of a scripted run: one command a line, words separated by blanks, an argument in
// double quotes may hold blanks, blank lines and "#" comment lines skipped.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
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
    // Checks every line of the text; on a line that cannot be parsed returns nullopt and fills
    // `error`. The script keeps the text and makes each line's words when it is taken, so a
    // long script costs its bytes and no more.
    static std::optional<Script> Parse(std::string text, ScriptError& error);

    std::string name;  // as given on the command line, for messages

    bool AtEnd() const;
    // The next line, without taking it; valid until the next Peek or Take.
    const ScriptLine* Peek() const;
    // Takes the next line; it stays valid until TakeCommand.
    const ScriptLine* Take();
    // Takes the next line as the run's main loop does, when every line taken before it has
    // been dealt with: those are released.
    const ScriptLine* TakeCommand();

  private:
    // Where the next line to run begins (at or after `pos`, after `number` lines): its line
    // number and its bytes; false at the end of the text.
    bool Next(size_t& pos, int& number, std::string_view& line) const;
    static ScriptLine Make(int number, std::string_view line);

    std::string text_;
    size_t pos_ = 0;  // the start of the next line not yet taken
    int number_ = 0;  // the lines before pos_
    std::deque<ScriptLine> taken_;
    mutable std::optional<ScriptLine> peeked_;
};

// A number of a script line: decimal digits, "-" before them for a negative one, from `min` to
// `max`; false for anything else. A number beyond the range is refused, never wrapped.
bool ParseScriptNumber(const std::string& word, int min, int max, int& value);

// The first character of the line's words that a text may not hold: one the window character
// set lacks (as UTF-8), a control character (0 to 31, 127: NUL, ESC, BEL would reach the saved
// file, the report and the terminal) or a byte that is not UTF-8; for the script error that
// names it; nullopt when every word converts.
std::optional<std::string> UnmappableCharacter(const ScriptLine& line);

// The script error for such a character; control characters and bytes that are not UTF-8 are
// named by their code, never written as they are.
std::string CharacterError(const std::string& character);

// The most bytes of a script line (or word) that a message echoes.
inline constexpr size_t kEchoedBytes = 200;

// `text` as a message on standard error shows it: at most kEchoedBytes of it (cut at a
// character, "..." after), bytes that are not UTF-8 and control characters as "\xNN".
std::string Echoed(std::string_view text);

// Splits one line into words; nullopt (with `why`) on an unterminated quote.
std::optional<std::vector<std::string>> SplitScriptWords(const std::string& line, std::string& why);

}  // namespace zemo
