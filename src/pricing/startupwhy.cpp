/*
 * Turns the LoadStatus of a failed start-up into text for the user. ExplainStartupFailure reads
 * the profile from disk again and picks the explanation by InitStatus, handing profile and price
 * list failures to their own functions. Those get the details by running the program's own reader,
 * keyword lookup, profile parser and formula packer over the same bytes, so line numbers and
 * columns agree with the load. No state is kept between calls, so the text describes the file as
 * it is now. Wording comes from the given ProgramWords, except for failures of memory or the
 * systems file, which use fixed English.
 */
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

using P = ProgramText;

std::string Num(int n) {
    return std::to_string(n);
}

// Spelled as the user is to see them. The order matters only for ties in NearestProfileKeyword,
// where the earlier name wins.
constexpr std::array<std::string_view, 17> kKeywordNames = {
    "PriceFile", "Filename",   "Addenda",  "Heading", "Formula",  "PartPos",
    "PricePos",  "PriceLth",   "TaxPos",   "TaxLth",  "Discount", "Date",
    "TaxMode",   "NoDecimals", "CAddress", "CAuthor", "AboutBox"};

std::string Lowered(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char above 127 can have; hence
    // the cast through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The words of one 80-column line, split at blanks.
std::vector<std::string> Words(std::string_view line) {
    // Only blanks separate, so "PartPos = 5" gives three words but "PartPos=5" gives one. The
    // explanations below depend on this to recognise an equals sign without blanks around it.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != 0) ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
        // A zero byte ends the line. Neither inner loop steps over it, so without this break the
        // outer loop would never end.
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
    // Lines are counted by the reader itself, from the start, so that the number means the same
    // line as in the LoadStatus. The result is a copy of all 80 columns, because the buffer
    // belongs to the local reader; an index into it plus one is the column.
    while (reader.MakeLine() > 0)
        if (reader.LineNum() == line)
            return std::string(reader.fBuf(), TextFileReader::kColumns);
    return std::nullopt;
}

// The keyword that a profile line sets: the word after "PriceFile" or "AboutBox" when they
// lead the line, else the first word.
std::string SetKeyword(const std::vector<std::string>& words, size_t& at) {
    at = 0;
    // The bound at + 1 keeps a lone "PriceFile" as the keyword itself. For "PriceFile Filename =
    // A.LST" `at` ends at 1, and callers then find the equals sign at at + 1 and the value at at +
    // 2.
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
std::string ColumnsWhy(const ProgramWords& words, const PriceDesc& d) {
    const int columns = TextFileReader::kColumns;
    // Positions count from 1, so a part number starting at PartPos ends at PartPos + kPartNumChars
    // - 1. The second number in the message is the last column where it can still start.
    if (d.PartPos < 1 || d.PartPos + kPartNumChars - 1 > columns)
        return words.Say(P::StartupPartPos, {Num(d.PartPos), Num(columns - kPartNumChars + 1)});
    auto field = [&](const char* pos, int p, const char* lth, int l) -> std::string {
        // A negative length is reported first, since the next test only looks at lengths above
        // zero. A length of 0 passes whatever its position.
        if (l < 0)
            return words.Say(P::StartupBelowZero, {lth, Num(l)});
        // With 80 columns, position 78 and length 3 end at 80 and fit; position 79 would end at 81
        // and is reported.
        if (l > 0 && (p < 1 || p + l - 1 > columns))
            return words.Say(P::StartupOutside, {pos, Num(p), lth, Num(l)});
        return {};
    };
    std::string why = field("PricePos", d.PricePos, "PriceLth", d.PriceLth);
    if (why.empty())
        why = field("TaxPos", d.TaxPos, "TaxLth", d.TaxLth);
    return why.empty() ? words.Say(P::StartupColumns) : why;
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
    // The size test leaves the root directory "/" as it is.
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// Why the file NAME of DIR could not be read, said of `subject` (what names it): "SUBJECT is
// not in DIR" when it is missing, else what is wrong with what is there (not a plain file, the
// open's own reason). `missing` tells which.
std::string WhyUnread(const ProgramWords& words, const std::string& dir, const std::string& name,
                      const std::string& subject, bool* missing = nullptr) {
    const std::string path = (std::filesystem::path(dir) / name).string();
    // Set before the first return, so the caller's flag is defined on each path.
    if (missing)
        *missing = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT counts as missing. Other errors, such as a directory that may not be
        // searched, are told with the system's own reason.
        if (errno != ENOENT)
            return words.Say(P::StartupCannotOpen, {subject, dir, std::strerror(errno)});
        if (missing)
            *missing = true;
        return words.Say(P::StartupNotIn, {subject, dir});
    }
    if (!S_ISREG(st.st_mode))
        return words.Say(P::StartupNotPlain, {subject, dir});
    // The file is opened only to learn the reason from errno. O_NONBLOCK keeps the open from
    // waiting should a pipe have taken the file's place since the stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return words.Say(P::StartupCannotOpen, {subject, dir, std::strerror(errno)});
    ::close(fd);
    // The open works now, so no closer reason is at hand than that reading failed.
    return words.Say(P::StartupCannotRead, {subject, dir});
}

// The refused columns of the option in force at LINE, read as far as the profile goes.
std::string RefusedColumns(const ProgramWords& words, const Bytes& profile, int line) {
    PricingProfile partial;
    LoadStatus scratch;
    // Read only as far as it goes: the failure is what is being explained.
    static_cast<void>(partial.ReadProfile(profile, scratch));
    // Desc does not check its index, so the -1 of OptionAt must not reach it.
    const int option = std::max(0, OptionAt(profile, line));
    return words.Say(P::StartupOptionColumns,
                     {Num(option), ColumnsWhy(words, partial.Desc(option))});
}

// A refused formula: the character that PackFormula refused, its column, and a caret under it.
std::string FormulaRefusal(const ProgramWords& words, const std::string& line, int lineNum,
                           int16_t initError) {
    const std::string file = PricingProfile::kProfileName;
    const size_t eq = line.find('=');
    // The formula starts at the first character after the equals sign that is not a blank; without
    // one there is no column to point at, and the general sentence is used.
    const size_t value =
        eq == std::string::npos ? std::string::npos : line.find_first_not_of(' ', eq + 1);
    if (value == std::string::npos)
        return words.Say(P::StartupFormulaRefused, {file, Num(lineNum)});
    PackedFormula packed{};
    int16_t error = 0;
    size_t at = 0;
    // Packs the formula a second time just for `at`, the offset within the value. The verdict
    // itself stays the one passed in as initError.
    static_cast<void>(PackFormula(std::string_view(line).substr(value), packed, error, &at));
    // In "Formula = ..." the value starts at index 10, so an `at` of 2 gives column 13.
    const int column = static_cast<int>(value + at) + 1;
    // `at` may point past the end of the line; a zero character then stands for "nothing there".
    const char c = value + at < line.size() ? line[value + at] : '\0';
    std::string why;
    if (initError == 18)
        why = words.Say(c == ')' ? P::StartupClosesNone : P::StartupNeverClosed);
    else if (c == '+' || c == '-' || c == '*' || c == '/')
        why = words.Say(P::StartupOperator, {std::string(1, c)});
    else if (c == '\0')
        why = words.Say(P::StartupPastColumn);
    else
        why = words.Say(P::StartupNotTerm, {std::string(1, c)});
    return words.Say(P::StartupFormulaAt, {file, Num(lineNum), Num(column), why}) + "\n" +
           CaretLines(line, column);
}

std::string ValueOf(const std::vector<std::string>& words, size_t at) {
    return at + 2 < words.size() ? words[at + 2] : std::string();
}

}  // namespace

std::string NearestProfileKeyword(std::string_view word) {
    std::string best;
    // Starting at 3 accepts at most two edits, so "Filenme" finds "Filename" while a word unlike
    // them all gives an empty string. Both sides are lowered because keywords match in either
    // letter case.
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

std::string ExplainProfileFailure(const ProgramWords& words, const Bytes& profile,
                                  const LoadStatus& status) {
    const std::string where = Where(status);
    const std::optional<std::string> line = DeliveredLine(profile, status.LineNum);
    // Without a delivered line the word list is empty and so is the keyword; the cases below must
    // therefore check before they index words or use the line.
    const std::vector<std::string> lineWords = line ? Words(*line) : std::vector<std::string>{};
    size_t at = 0;
    const std::string keyword = SetKeyword(lineWords, at);
    const int token = GetTokenValue(keyword);
    switch (status.InitError) {
        case 0:
            return where + words.Say(P::StartupProfileUnread);
        case 16:
            return words.Say(P::StartupNoOption, {PricingProfile::kProfileName});
        case 17:
            return where + words.Say(P::StartupTooManyOptions);
        case 18:
        case 19:
            if (line && token == kTokFormula)
                return FormulaRefusal(words, *line, status.LineNum, status.InitError);
            return where +
                   words.Say(status.InitError == 18 ? P::StartupBrackets : P::StartupFormulaChar);
        case 21:
            return where + words.Say(P::StartupTooLong,
                                     {keyword, ValueOf(lineWords, at), Num(kMaxFieldLth)});
        case 6:
            // "PartPos=5" arrives as one word, so the part before the equals sign is looked up.
            // This has to come before the search for a near keyword: two edits away from
            // "PartPos", it would be reported as a misspelling.
            if (token == kTokNone && keyword.find('=') != std::string::npos &&
                GetTokenValue(keyword.substr(0, keyword.find('='))) != kTokNone) {
                const std::string joined = keyword.substr(0, keyword.find('='));
                return where + words.Say(P::StartupJoinedEquals, {joined});
            }
            if (token == kTokNone) {
                if (const std::string near = NearestProfileKeyword(keyword); !near.empty())
                    return where + words.Say(P::StartupNotKeywordNear, {keyword, near});
                return where + words.Say(P::StartupNotKeyword, {keyword});
            }
            return where + words.Say(P::StartupNoValue, {keyword});
        case 7: {
            if (token == kTokNone || token == kTokPriceFile || lineWords.size() <= at + 1) {
                // A "PriceFile" line, or the end of the profile: the columns of the option
                // before it were refused.
                return where + RefusedColumns(words, profile, status.LineNum);
            }
            // Catches "PartPos =5", whose second word is "=5".
            if (lineWords[at + 1] != "=")
                return where + words.Say(P::StartupJoinedEquals, {keyword});
            // Relies on the column tokens being consecutive, from kTokPartPos (335) to kTokTaxLth
            // (339).
            if (token >= kTokPartPos && token <= kTokTaxLth)
                return where + RefusedColumns(words, profile, status.LineNum);
            const size_t eq = line->find(" = ");
            const size_t value = line->find_first_not_of(' ', eq + 2);
            // `eq` is the blank before the equals sign, so eq + 3 is the nearest place for a
            // value. In "Date = ..." that is index 7; a value starting at 19 still passes and one
            // at 20 is too far.
            if (value != std::string::npos && value > eq + 3 + 12)
                return where + words.Say(P::StartupValueFar, {keyword});
            if (token == kTokHeading)
                return where + words.Say(P::StartupHeadingColumns);
            if (token == kTokDate)
                return where + words.Say(P::StartupDateColumns);
            return where + words.Say(P::StartupValueMissing, {keyword});
        }
        default:
            return where + words.Say(P::StartupRefused, {Num(status.InitError)});
    }
}

std::string ExplainPriceListFailure(const ProgramWords& words, const Bytes* profile,
                                    const LoadStatus& status, std::string_view directory) {
    // A full table is no fault of opening a file, so it is answered before the search for the
    // naming line.
    if (status.InitError == 13)
        return Where(status) + words.Say(P::StartupTableFull, {Num(kMaxPriceRecords)});
    // The file could not be opened: name the profile line that names it.
    int namedBy = 0;  // the profile's line that names the file
    if (profile) {
        TextFileReader reader;
        if (reader.OpenBytes(*profile) == 0) {
            while (reader.MakeLine() > 0 && namedBy == 0) {
                const std::vector<std::string> lineWords = Words(reader.fBuf());
                size_t at = 0;
                const int token = GetTokenValue(SetKeyword(lineWords, at));
                // The word is cut to 12 characters because a descriptor holds no more of a name:
                // "PRICELIST2024.TXT" is compared as "PRICELIST202". The first line that matches
                // is the one reported.
                if ((token == kTokFilename || token == kTokAddenda) && at + 2 < lineWords.size() &&
                    lineWords[at + 2].substr(0, kFileNameChars) == status.fName)
                    namedBy = reader.LineNum();
            }
        }
    }
    const std::string dir = DirName(directory);
    // Must precede WhyUnread: joined with an empty name, the path would be the directory itself.
    if (status.fName.empty())
        return words.Say(P::StartupNoPriceList, {PricingProfile::kProfileName});
    const std::string subject =
        namedBy > 0 ? words.Say(P::StartupNamedBy,
                                {status.fName, PricingProfile::kProfileName, Num(namedBy)})
                    : words.Say(P::StartupListName, {status.fName});
    bool missing = false;
    const std::string why = WhyUnread(words, dir, status.fName, subject, &missing);
    // The remark on letter case is added only when the file is missing, where a name differing
    // just in case could be the cause.
    return missing ? words.Say(P::StartupLetterCase, {why}) : why;
}

std::string ExplainStartupFailure(const ProgramWords& words, const std::string& directory,
                                  const LoadStatus& status) {
    // The name is appended directly, so `directory` has to end in "/"; DirName removes it again
    // for display. An unreadable profile leaves `profile` empty, which is itself the explanation
    // under kInitProfile and only drops the naming line under kInitPriceList.
    const std::optional<Bytes> profile =
        ReadWholeFile(directory + PricingProfile::kProfileName, TextFileReader::kMaxFileBytes);
    switch (status.InitStatus) {
        case kInitProfile:
            if (!profile)
                return WhyUnread(words, DirName(directory), PricingProfile::kProfileName,
                                 PricingProfile::kProfileName);
            return ExplainProfileFailure(words, *profile, status);
        case kInitPriceList:
            return ExplainPriceListFailure(words, profile ? &*profile : nullptr, status, directory);
        // The catalogue was not read (or the areas not allocated before it): no text of it
        // can be shown.
        case kInitMemory:
            return "the working areas could not be allocated";
        case kInitSystems:
            switch (status.InitError) {
                case 0:
                    return WhyUnread(EnglishWords(), DirName(directory), "zemow.cfg", "zemow.cfg");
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
            return words.Say(P::StartupFailed);
    }
}

}  // namespace zemo
