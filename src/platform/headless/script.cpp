#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "common/charset.h"

namespace zemo {

bool ParseScriptNumber(const std::string& word, int min, int max, int& value) {
    long long v = 0;
    const char* end = word.data() + word.size();
    const auto [at, ec] = std::from_chars(word.data(), end, v);
    if (word.empty() || ec != std::errc() || at != end || v < min || v > max)
        return false;
    value = static_cast<int>(v);
    return true;
}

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

std::optional<std::string> UnmappableCharacter(const ScriptLine& line) {
    for (const std::string& word : line.words) {
        if (Utf8ToCp1252(word))
            continue;
        // One character at a time: a lead byte and its continuation bytes.
        for (size_t i = 0; i < word.size();) {
            size_t n = 1;
            while (i + n < word.size() && (static_cast<unsigned char>(word[i + n]) & 0xC0) == 0x80)
                ++n;
            const std::string ch = word.substr(i, n);
            if (!Utf8ToCp1252(ch))
                return ch;
            i += n;
        }
        return word;
    }
    return std::nullopt;
}

std::string CharacterError(const std::string& character) {
    return "the character '" + character + "' is not in the window character set";
}

std::optional<Script> Script::Parse(const std::string& text, ScriptError& error) {
    Script script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::string why;
        auto words = SplitScriptWords(line, why);
        if (!words) {
            error = {number, why};
            return std::nullopt;
        }
        std::string& kw = (*words)[0];
        std::transform(kw.begin(), kw.end(), kw.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        script.lines_.push_back({number, std::move(*words), line});
    }
    return script;
}

}  // namespace zemo
