#include "pricing/startupwhy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/atomicfile.h"
#include "common/editdistance.h"
#include "pricing/formula.h"
#include "pricing/formulacheck.h"
#include "pricing/pricetable.h"
#include "pricing/profile.h"
#include "pricing/textfile.h"

namespace zemo {

namespace {

constexpr std::array<std::string_view, 17> kKeywordNames = {
    "PriceFile", "Filename",   "Addenda",  "Heading", "Formula",  "PartPos",
    "PricePos",  "PriceLth",   "TaxPos",   "TaxLth",  "Discount", "Date",
    "TaxMode",   "NoDecimals", "CAddress", "CAuthor", "AboutBox"};

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words of one 80-column line, split at blanks.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != 0) ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
        if (i < line.size() && line[i] == 0)
            break;
    }
    return words;
}

// Line LINE of the text file as the reader delivers it (tabs expanded, 80 columns); nullopt
// when the reader delivers no such line.
std::optional<std::string> DeliveredLine(const Bytes& bytes, int line) {
    TextFileReader reader;
    if (reader.OpenBytes(bytes) != 0)
        return std::nullopt;
    while (reader.MakeLine() > 0)
        if (reader.LineNum() == line)
            return std::string(reader.fBuf(), TextFileReader::kColumns);
    return std::nullopt;
}

// The keyword that a profile line sets: the word after "PriceFile" or "AboutBox" when they
// lead the line, else the first word.
std::string SetKeyword(const std::vector<std::string>& words, size_t& at) {
    at = 0;
    while (at + 1 < words.size() &&
           (GetTokenValue(words[at]) == kTokPriceFile || GetTokenValue(words[at]) == kTokAboutBox))
        ++at;
    return at < words.size() ? words[at] : std::string();
}

std::string Where(const LoadStatus& status) {
    std::string where =
        status.fName.empty() ? std::string(PricingProfile::kProfileName) : status.fName;
    if (status.LineNum > 0)
        where += ":" + std::to_string(status.LineNum);
    return where + ": ";
}

// The columns of a descriptor that lie outside the 80-column line, in words.
std::string ColumnsWhy(const PriceDesc& d) {
    const int columns = TextFileReader::kColumns;
    if (d.PartPos < 1 || d.PartPos + kPartNumChars - 1 > columns)
        return "PartPos " + std::to_string(d.PartPos) +
               " puts the 7-character part number outside columns 1 to 80 (PartPos is 1 to " +
               std::to_string(columns - kPartNumChars + 1) + ")";
    auto field = [&](const char* pos, int p, const char* lth, int l) -> std::string {
        if (l < 0)
            return std::string(lth) + " " + std::to_string(l) + " is below 0";
        if (l > 0 && (p < 1 || p + l - 1 > columns))
            return std::string(pos) + " " + std::to_string(p) + " with " + lth + " " +
                   std::to_string(l) + " reaches outside columns 1 to 80";
        return {};
    };
    std::string why = field("PricePos", d.PricePos, "PriceLth", d.PriceLth);
    if (why.empty())
        why = field("TaxPos", d.TaxPos, "TaxLth", d.TaxLth);
    return why.empty() ? "the columns of the option reach outside the 80-column line" : why;
}

// The option of the profile in force at LINE (the last "PriceFile" at or before it), from 0.
int OptionAt(const Bytes& profile, int line) {
    TextFileReader reader;
    int option = -1;
    if (reader.OpenBytes(profile) != 0)
        return option;
    while (reader.MakeLine() > 0 && reader.LineNum() <= line) {
        const std::vector<std::string> words = Words(reader.fBuf());
        if (!words.empty() && GetTokenValue(words[0]) == kTokPriceFile)
            ++option;
    }
    return option;
}

// The directory as the user named it, without the trailing "/" of szDefPath.
std::string DirName(std::string_view directory) {
    std::string dir(directory);
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// Why the file NAME of DIR could not be read, after what names it: " is not in DIR" when it is
// missing, else what is wrong with what is there (not a plain file, the open's own reason).
std::string WhyUnread(const std::string& dir, const std::string& name) {
    const std::string path = (std::filesystem::path(dir) / name).string();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? " is not in " + dir
                               : " in " + dir + " cannot be opened (" + std::strerror(errno) + ")";
    if (!S_ISREG(st.st_mode))
        return " in " + dir + " is not a plain file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return " in " + dir + " cannot be opened (" + std::strerror(errno) + ")";
    ::close(fd);
    return " in " + dir + " cannot be read";
}

// The refused columns of the option in force at LINE, read as far as the profile goes.
std::string RefusedColumns(const Bytes& profile, int line) {
    PricingProfile partial;
    LoadStatus scratch;
    // Read only as far as it goes: the failure is what is being explained.
    static_cast<void>(partial.ReadProfile(profile, scratch));
    const int option = std::max(0, OptionAt(profile, line));
    return "option " + std::to_string(option) + ": " + ColumnsWhy(partial.Desc(option));
}

// A refused formula: the character that PackFormula refused, its column, and a caret under it.
std::string FormulaRefusal(const std::string& line, int lineNum, int16_t initError) {
    const std::string file = PricingProfile::kProfileName;
    const size_t eq = line.find('=');
    const size_t value =
        eq == std::string::npos ? std::string::npos : line.find_first_not_of(' ', eq + 1);
    if (value == std::string::npos)
        return file + ":" + std::to_string(lineNum) + ": Formula: refused";
    PackedFormula packed{};
    int16_t error = 0;
    size_t at = 0;
    static_cast<void>(PackFormula(std::string_view(line).substr(value), packed, error, &at));
    const int column = static_cast<int>(value + at) + 1;
    const char c = value + at < line.size() ? line[value + at] : '\0';
    std::string why;
    if (initError == 18)
        why = c == ')' ? "this \")\" closes no bracket" : "this \"(\" is never closed";
    else if (c == '+' || c == '-' || c == '*' || c == '/')
        why = std::string("an operator where a term should stand (\"") + c +
              "\" follows an operator; a negative number takes brackets: P * (-1))";
    else if (c == '\0')
        why = "the formula's 50 characters run past column 80: start it further left";
    else
        why = std::string("'") + c + "' is not P, T, a number, + - * / or a bracket";
    return file + ":" + std::to_string(lineNum) + ":" + std::to_string(column) +
           ": Formula: " + why + "\n" + CaretLines(line, column);
}

std::string ValueOf(const std::vector<std::string>& words, size_t at) {
    return at + 2 < words.size() ? words[at + 2] : std::string();
}

}  // namespace

std::string NearestProfileKeyword(std::string_view word) {
    std::string best;
    size_t bestDistance = 3;
    for (std::string_view k : kKeywordNames) {
        const size_t d = EditDistance(Lowered(word), Lowered(k));
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

std::string ExplainProfileFailure(const Bytes& profile, const LoadStatus& status) {
    const std::string where = Where(status);
    const std::optional<std::string> line = DeliveredLine(profile, status.LineNum);
    const std::vector<std::string> words = line ? Words(*line) : std::vector<std::string>{};
    size_t at = 0;
    const std::string keyword = SetKeyword(words, at);
    const int token = GetTokenValue(keyword);
    switch (status.InitError) {
        case 0:
            return where + "cannot be read, or is empty";
        case 16:
            return std::string(PricingProfile::kProfileName) +
                   ": no PriceFile line: the profile defines no pricing option";
        case 17:
            return where + "an eleventh PriceFile: a profile has at most 10 pricing options";
        case 18:
        case 19:
            if (line && token == kTokFormula)
                return FormulaRefusal(*line, status.LineNum, status.InitError);
            return where + (status.InitError == 18
                                ? "Formula: the brackets do not match"
                                : "Formula: a character that is not P, T, a number, + - * / "
                                  "or a bracket");
        case 21:
            return where + keyword + " " + ValueOf(words, at) + " is more than " +
                   std::to_string(kMaxFieldLth);
        case 6:
            if (token == kTokNone && keyword.find('=') != std::string::npos &&
                GetTokenValue(keyword.substr(0, keyword.find('='))) != kTokNone) {
                const std::string joined = keyword.substr(0, keyword.find('='));
                return where + joined + " needs \"=\" as a word of its own: " + joined + " = VALUE";
            }
            if (token == kTokNone) {
                std::string why = where + "'" + keyword + "' is not a keyword";
                if (const std::string near = NearestProfileKeyword(keyword); !near.empty())
                    why += " (did you mean " + near + "?)";
                return why;
            }
            return where + keyword + " has no value: write " + keyword + " = VALUE";
        case 7: {
            if (token == kTokNone || token == kTokPriceFile || words.size() <= at + 1) {
                // A "PriceFile" line, or the end of the profile: the columns of the option
                // before it were refused.
                return where + RefusedColumns(profile, status.LineNum);
            }
            if (words[at + 1] != "=")
                return where + keyword + " needs \"=\" as a word of its own: " + keyword +
                       " = VALUE";
            if (token >= kTokPartPos && token <= kTokTaxLth)
                return where + RefusedColumns(profile, status.LineNum);
            const size_t eq = line->find(" = ");
            const size_t value = line->find_first_not_of(' ', eq + 2);
            if (value != std::string::npos && value > eq + 3 + 12)
                return where + "the value of " + keyword +
                       " starts more than 12 blanks after \"=\"";
            if (token == kTokHeading)
                return where +
                       "Heading takes 20 characters, and they must lie within the 80 "
                       "columns of the line";
            if (token == kTokDate)
                return where +
                       "Date takes 11 characters, and they must lie within the 80 "
                       "columns of the line";
            return where + keyword + ": \"=\" or the value is missing";
        }
        default:
            return where + "refused (reason " + std::to_string(status.InitError) + ")";
    }
}

std::string ExplainPriceListFailure(const Bytes* profile, const LoadStatus& status,
                                    std::string_view directory) {
    if (status.InitError == 13)
        return Where(status) + "the price table is full: the price list and its addenda hold " +
               "more than " + std::to_string(kMaxPriceRecords) + " lines of parts together";
    // The file could not be opened: name the profile line that names it.
    std::string named;
    if (profile) {
        TextFileReader reader;
        if (reader.OpenBytes(*profile) == 0) {
            while (reader.MakeLine() > 0 && named.empty()) {
                const std::vector<std::string> words = Words(reader.fBuf());
                size_t at = 0;
                const int token = GetTokenValue(SetKeyword(words, at));
                if ((token == kTokFilename || token == kTokAddenda) && at + 2 < words.size() &&
                    words[at + 2].substr(0, kFileNameChars) == status.fName)
                    named = ", named by " + std::string(PricingProfile::kProfileName) + " line " +
                            std::to_string(reader.LineNum());
            }
        }
    }
    const std::string dir = DirName(directory);
    if (status.fName.empty())
        return std::string(PricingProfile::kProfileName) +
               ": the active option names no price list (Filename = FILE)";
    const std::string why = WhyUnread(dir, status.fName);
    if (why.rfind(" is not in ", 0) != 0)
        return status.fName + named + "," + why;
    return status.fName + named + "," + why + " (file names are matched with their letter case)";
}

std::string ExplainStartupFailure(const std::string& directory, const LoadStatus& status) {
    const std::optional<Bytes> profile =
        ReadWholeFile(directory + PricingProfile::kProfileName, TextFileReader::kMaxFileBytes);
    switch (status.InitStatus) {
        case kInitProfile:
            if (!profile)
                return PricingProfile::kProfileName +
                       WhyUnread(DirName(directory), PricingProfile::kProfileName);
            return ExplainProfileFailure(*profile, status);
        case kInitPriceList:
            return ExplainPriceListFailure(profile ? &*profile : nullptr, status, directory);
        case kInitMemory:
            return "the working areas could not be allocated";
        case kInitSystems:
            switch (status.InitError) {
                case 0:
                    return "zemow.cfg" + WhyUnread(DirName(directory), "zemow.cfg");
                case 2:
                    return "zemow.cfg: not a systems configuration file of version V7.02, "
                           "release 602 or later";
                case 3:
                    return "zemow.cfg: too large to be held in memory";
                default:
                    return "zemow.cfg: damaged or cut short; zemo catalogue check zemow.cfg "
                           "names its faults";
            }
        default:
            return "start-up failed";
    }
}

}  // namespace zemo
