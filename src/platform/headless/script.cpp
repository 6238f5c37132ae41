/*
 * Turns the text of a script into numbered lines of words and words the messages about its
 * mistakes. Parse walks the whole text once and refuses it at the first line that does not split,
 * so later calls can take the split for granted. They share one cursor, a position and a line
 * number that Next moves on: Take moves the script's own, Peek and AtEnd move copies. Lines handed
 * out own their strings, so a pointer lasts as long as the container behind it keeps the line.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "common/charset.h"

namespace zemo {

// from_chars takes no leading blank or plus sign, and the test against end refuses "12x" although
// 12 was read. With a long long, 3000000000 still reaches the range test; a number too long even
// for that shows in ec. On failure value stays as it was.
bool ParseScriptNumber(const std::string& word, int min, int max, int& value) {
    long long v = 0;
    const char* end = word.data() + word.size();
    const auto [at, ec] = std::from_chars(word.data(), end, v);
    if (word.empty() || ec != std::errc() || at != end || v < min || v > max)
        return false;
    value = static_cast<int>(v);
    return true;
}

// A double quote opens an argument only at the start of a word: say "a b" gives say and a b, but
// x"a b" gives x"a and b". Two quotes with nothing between them make an empty word.
std::optional<std::vector<std::string>> SplitScriptWords(const std::string& line,
                                                         std::string& why) {
    std::vector<std::string> words;
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                why = "unterminated quoted argument";
                return std::nullopt;
            }
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < line.size() && !blank(line[i])) {
                why = "a quoted argument must be followed by a blank";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && !blank(line[i])) word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// The length of the UTF-8 character at the start of `text`, 0 when its bytes are not one.
size_t Utf8CharLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte without a check, so callers must pass at least one.
    const unsigned char lead = byte(0);
    const size_t n = lead < 0x80                   ? 1
                     : lead >= 0xC2 && lead < 0xE0 ? 2
                     : lead >= 0xE0 && lead < 0xF0 ? 3
                     : lead >= 0xF0 && lead < 0xF5 ? 4
                                                   : 0;
    // A character cut off by the end of the text counts as broken, which also keeps the loop below
    // within bounds.
    if (n == 0 || n > text.size())
        return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms, surrogates and code points beyond U+10FFFF are no characters either.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
        return 0;
    return n;
}

std::string Hex(unsigned char c) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{'\\', 'x', kDigits[c >> 4], kDigits[c & 15]};
}

}  // namespace

std::optional<std::string> UnmappableCharacter(const ScriptLine& line) {
    for (const std::string& word : line.words) {
        const bool control = std::any_of(word.begin(), word.end(), [](char c) {
            return IsControl(static_cast<unsigned char>(c));
        });
        if (!control && Utf8ToCp1252(word))
            continue;
        // One character at a time: a lead byte and its continuation bytes.
        for (size_t i = 0; i < word.size();) {
            // A length of 0 becomes 1, so a broken byte is tested by itself and the loop still
            // moves on.
            const size_t n = std::max<size_t>(Utf8CharLength(std::string_view(word).substr(i)), 1);
            const std::string ch = word.substr(i, n);
            if (IsControl(static_cast<unsigned char>(ch[0])) || !Utf8ToCp1252(ch))
                return ch;
            i += n;
        }
        // The word failed as a whole although each character passed alone, so all of it is
        // returned.
        return word;
    }
    return std::nullopt;
}

std::string CharacterError(const std::string& character) {
    const auto first = static_cast<unsigned char>(character.empty() ? 0 : character[0]);
    // An empty string counts as NUL and returns here, so Utf8CharLength below gets at least one
    // byte. For ESC, Hex gives \x1B, which becomes 0x1B.
    if (character.size() <= 1 && IsControl(first))
        return "the control character 0" + Hex(first).substr(1) + " may not stand in a text";
    if (Utf8CharLength(character) != character.size())
        return "the byte 0" + Hex(first).substr(1) + " is not UTF-8";
    return "the character '" + character + "' is not in the window character set";
}

std::string Echoed(std::string_view text) {
    std::string shown;
    size_t i = 0;
    while (i < text.size() && i < kEchoedBytes) {
        const size_t n = Utf8CharLength(text.substr(i));
        if (n == 0 || IsControl(static_cast<unsigned char>(text[i]))) {
            shown += Hex(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        // The limit counts bytes of the input; an escaped one takes four in the result. A two-byte
        // character at 199 would end at 201, so it is left out whole.
        if (i + n > kEchoedBytes)
            break;
        shown.append(text.substr(i, n));
        i += n;
    }
    if (i < text.size())
        shown += "...";
    return shown;
}

namespace {

// Whether a script line holds nothing to run: blank, or a "#" comment.
bool Skipped(std::string_view line) {
    // The same blanks as in SplitScriptWords, so a line that passes here and splits has at least
    // one word.
    const size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

bool Script::Next(size_t& pos, int& number, std::string_view& line) const {
    // Lines as getline gives them: up to each LF, and a last one without it.
    while (pos < text_.size()) {
        const size_t lf = text_.find('\n', pos);
        const size_t end = lf == std::string::npos ? text_.size() : lf;
        line = std::string_view(text_).substr(pos, end - pos);
        pos = lf == std::string::npos ? text_.size() : lf + 1;
        // Skipped lines are counted too, so messages give the line's place in the script: in
        // "a\n\n#x\nb" the second line taken has number 4.
        ++number;
        if (!Skipped(line))
            return true;
    }
    return false;
}

ScriptLine Script::Make(int number, std::string_view text) {
    std::string line(text);
    std::string why;
    std::vector<std::string> words =
        SplitScriptWords(line, why).value_or(std::vector<std::string>{});
    if (!words.empty()) {
        std::string& kw = words[0];
        std::transform(kw.begin(), kw.end(), kw.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return {number, std::move(words), std::move(line)};
}

std::optional<Script> Script::Parse(std::string text, ScriptError& error) {
    Script script;
    script.text_ = std::move(text);
    size_t pos = 0;
    int number = 0;
    std::string_view line;
    // Splits each line only to check it and drops the words; the cursor is local, so the script
    // still starts at its beginning.
    while (script.Next(pos, number, line)) {
        std::string why;
        if (!SplitScriptWords(std::string(line), why)) {
            error = {number, why};
            return std::nullopt;
        }
    }
    return script;
}

bool Script::AtEnd() const {
    size_t pos = pos_;
    int number = number_;
    std::string_view line;
    return !Next(pos, number, line);
}

const ScriptLine* Script::Peek() const {
    size_t pos = pos_;
    int number = number_;
    std::string_view line;
    if (!Next(pos, number, line))
        return nullptr;
    peeked_ = Make(number, line);
    return &*peeked_;
}

const ScriptLine* Script::Take() {
    std::string_view line;
    if (!Next(pos_, number_, line))
        return nullptr;
    // A deque leaves its elements in place when it grows at the end, so pointers from earlier
    // calls of Take hold; a vector could move them.
    taken_.push_back(Make(number_, line));
    return &taken_.back();
}

const ScriptLine* Script::TakeCommand() {
    // Ends every pointer that Take or TakeCommand gave out before, even when no line follows.
    taken_.clear();
    return Take();
}

}  // namespace zemo
