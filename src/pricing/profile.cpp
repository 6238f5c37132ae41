/*
 * Turns the keyword lines of the pricing profile into a table of pricing options. The two entry
 * points, one for a file and one for bytes in memory, open a reader and share one parse loop,
 * which hands each line to a dispatcher that picks a setter by keyword. Setters write into the
 * option opened by the latest PriceFile line, so the order of lines matters. Columns are checked
 * once an option is finished, because position and length arrive on separate lines. A refusal
 * travels up as return value 8, with a code and line number in the load status.
 */
#include "pricing/profile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pricing/numscan.h"

namespace zemo {

namespace {

constexpr size_t kColumns = TextFileReader::kColumns;
// A text value may start at most this many spaces after the one that ends the "=".
constexpr size_t kMaxExtraSpaces = 12;

struct Keyword {
    const char* word;
    int token;
};
// startupwhy.cpp repeats these spellings in kKeywordNames for its suggestions. A keyword added
// here also needs a case in ProcessLine, or its lines are refused with error 6.
constexpr Keyword kKeywords[] = {
    {"PriceFile", kTokPriceFile}, {"Filename", kTokFilename},     {"Addenda", kTokAddenda},
    {"Heading", kTokHeading},     {"Formula", kTokFormula},       {"PartPos", kTokPartPos},
    {"PricePos", kTokPricePos},   {"PriceLth", kTokPriceLth},     {"TaxPos", kTokTaxPos},
    {"TaxLth", kTokTaxLth},       {"Discount", kTokDiscount},     {"Date", kTokDate},
    {"TaxMode", kTokTaxMode},     {"NoDecimals", kTokNoDecimals}, {"CAddress", kTokCAddress},
    {"CAuthor", kTokCAuthor},     {"AboutBox", kTokAboutBox},
};

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The next space-separated word of the 80-column line from `pos` on; false at the line's end.
bool NextWord(const char* line, size_t& pos, std::string_view& word) {
    while (pos < kColumns && line[pos] == ' ') ++pos;
    if (pos >= kColumns)
        return false;
    const size_t start = pos;
    while (pos < kColumns && line[pos] != ' ') ++pos;
    // The view points into the caller's line buffer, so it must be used before the next line is
    // read. `pos` is left on the blank that ended the word, or at 80; SetText counts blanks from
    // there.
    word = std::string_view(line + start, pos - start);
    return true;
}

// Clamps instead of wrapping: 40000 becomes 32767, which the later checks refuse as too large,
// where a plain cast would give -25536.
int16_t ToInt16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

int Fail(int16_t& initError, int16_t code) {
    initError = code;
    return 8;
}

}  // namespace

int GetTokenValue(std::string_view word) {
    for (const Keyword& k : kKeywords)
        if (SameWord(word, k.word))
            return k.token;
    return kTokNone;
}

int PricingProfile::GetProfile(const std::string& directory, LoadStatus& status) {
    status.fName = kProfileName;
    status.LineNum = 0;
    TextFileReader reader;
    // Code 0 means the profile could not be opened, so callers must tell success by the return
    // value and not by InitError. The name is appended directly, so `directory` has to end in its
    // separator.
    if (reader.ZEMOOpenFile(directory + kProfileName) != 0)
        return Fail(status.InitError, 0);
    return Parse(reader, status);
}

int PricingProfile::ReadProfile(Bytes bytes, LoadStatus& status) {
    status.fName = kProfileName;
    status.LineNum = 0;
    TextFileReader reader;
    if (reader.OpenBytes(std::move(bytes)) != 0)
        return Fail(status.InitError, 0);
    return Parse(reader, status);
}

// Clears the table first, so one object can be read into again. After a refusal the options read
// so far stay in place; RefusedColumns in startupwhy.cpp relies on that to quote the bad numbers.
int PricingProfile::Parse(TextFileReader& reader, LoadStatus& status) {
    PriceDesc_.fill(PriceDesc{});
    lines_.fill(FieldLines{});
    pdesc_ = 0;
    TotPriceDescs_ = 0;
    while (reader.MakeLine() > 0) {
        status.LineNum = reader.LineNum();
        if (ProcessLine(reader.fBuf(), reader.LineNum(), status) != 0)
            return 8;
    }
    status.LineNum = reader.LineNum();
    if (TotPriceDescs_ == 0)
        return Fail(status.InitError, 16);
    // The other options were checked when the next PriceFile line arrived; the last one has no
    // successor and is checked here.
    if (CheckColumns(TotPriceDescs_ - 1, status.LineNum) != 0)
        return Fail(status.InitError, 7);
    status.LineNum = 0;
    status.fName.clear();
    pdesc_ = 0;
    return 0;
}

// Blank lines are accepted. PriceFile and AboutBox may be followed by another keyword on the same
// line, hence the loop: "PriceFile Filename = A.TXT" opens an option in the first pass and sets
// its file name in the second.
int PricingProfile::ProcessLine(const char* line, int lineNum, LoadStatus& status) {
    size_t pos = 0;
    std::string_view word;
    if (!NextWord(line, pos, word))
        return 0;
    int token = GetTokenValue(word);
    for (;;) {
        // Taken anew in each pass, because a PriceFile keyword moves pdesc_. Before the first
        // PriceFile line pdesc_ is 0, so early settings land in option 0.
        PriceDesc& d = PriceDesc_[static_cast<size_t>(pdesc_)];
        switch (token) {
            case kTokPriceFile: {
                if (TotPriceDescs_ == kMaxPriceDescs)
                    return Fail(status.InitError, 17);
                ++TotPriceDescs_;
                // The count already includes the new option, so the finished one is at count - 2.
                // On refusal LineNum is moved back from this line to the setting at fault.
                if (TotPriceDescs_ >= 2 && CheckColumns(TotPriceDescs_ - 2, status.LineNum) != 0)
                    return Fail(status.InitError, 7);
                pdesc_ = TotPriceDescs_ - 1;
                PriceDesc& n = PriceDesc_[static_cast<size_t>(pdesc_)];
                // Date and heading start as blanks because DateText() and HeadingText() return the
                // full width even when no such line follows. File names, columns and formula are
                // not touched here; Parse cleared them before the first line.
                std::memset(n.Date.data(), ' ', kDateChars);
                n.Date[kDateChars] = 0;
                std::memset(n.Heading.data(), ' ', kHeadingChars);
                n.Heading[kHeadingChars] = 0;
                n.TaxMode = 0;
                n.Discount = 0;
                n.HwDiscount = 0.0f;
                n.SwDiscount = 0.0f;
                // Six bytes are the five characters and the final 0. Decimals() looks at index 3,
                // the digit after the point.
                std::memcpy(n.MoneyFormat.data(), "%8.2f", 6);
                lines_[static_cast<size_t>(pdesc_)].start = lineNum;
                if (!NextWord(line, pos, word))
                    return 0;
                token = GetTokenValue(word);
                continue;
            }
            case kTokAboutBox:
                if (!NextWord(line, pos, word))
                    return 0;
                token = GetTokenValue(word);
                continue;
            // Discount and TaxMode are bare switches: they need no "=", and the rest of the line
            // is ignored.
            case kTokDiscount:
                d.Discount = 1;
                return 0;
            case kTokTaxMode:
                d.TaxMode = 1;
                return 0;
            case kTokPartPos:
            case kTokPricePos:
            case kTokPriceLth:
            case kTokTaxPos:
            case kTokTaxLth:
                return SetNumber(token, line, pos, lineNum, status.InitError);
            case kTokFilename:
            case kTokAddenda:
            case kTokHeading:
            case kTokFormula:
            case kTokDate:
            case kTokNoDecimals:
            case kTokCAddress:
            case kTokCAuthor:
                return SetText(token, line, pos, status.InitError);
            default:
                return Fail(status.InitError, 6);
        }
    }
}

// Expects "=" as a separate word and then the number. The line number is stored beside the value
// so that CheckColumns can later point at the setting.
int PricingProfile::SetNumber(int token, const char* line, size_t& pos, int lineNum,
                              int16_t& initError) {
    std::string_view word;
    if (!NextWord(line, pos, word))
        return Fail(initError, 6);
    if (word != "=")
        return Fail(initError, 7);
    if (!NextWord(line, pos, word))
        return Fail(initError, 6);
    int value = 0;
    // A word that ScanInt does not accept leaves the field and its recorded line unchanged, and
    // the line still counts as accepted.
    if (!ScanInt(word, value))
        return 0;
    const int16_t v = ToInt16(value);
    PriceDesc& d = PriceDesc_[static_cast<size_t>(pdesc_)];
    FieldLines& l = lines_[static_cast<size_t>(pdesc_)];
    switch (token) {
        case kTokPartPos:
            d.PartPos = v;
            l.part = lineNum;
            break;
        case kTokPricePos:
            d.PricePos = v;
            l.pricePos = lineNum;
            break;
        case kTokPriceLth:
            if (v > kMaxFieldLth)
                return Fail(initError, 21);
            d.PriceLth = v;
            l.priceLth = lineNum;
            break;
        case kTokTaxPos:
            d.TaxPos = v;
            l.taxPos = lineNum;
            break;
        default:
            if (v > kMaxFieldLth)
                return Fail(initError, 21);
            d.TaxLth = v;
            l.taxLth = lineNum;
            break;
    }
    return 0;
}

// Handles the settings whose value is text, and NoDecimals, which must also be followed by "="
// although its value is not used.
int PricingProfile::SetText(int token, const char* line, size_t& pos, int16_t& initError) {
    std::string_view word;
    if (!NextWord(line, pos, word))
        return Fail(initError, 6);
    if (word != "=")
        return Fail(initError, 7);
    size_t value = pos;
    while (value < kColumns && line[value] == ' ') ++value;
    // With `pos` at index 10, the blank after "=", a value may start as late as index 23; 24 is
    // refused. A missing value leaves `value` at 80 and usually fails here too.
    if (value > pos + 1 + kMaxExtraSpaces)
        return Fail(initError, 7);
    const size_t left = kColumns - value;  // characters of the line from the value on
    PriceDesc& d = PriceDesc_[static_cast<size_t>(pdesc_)];
    auto fixedWidth = [&](char* field, size_t width) {
        // A fixed-width field must be taken wholly from within the line.
        if (width > left)
            return Fail(initError, 7);
        // Copies blanks inside and after the text as they stand. The 0 behind the field was set by
        // the PriceFile line and is not overwritten.
        std::memcpy(field, line + value, width);
        return 0;
    };
    auto fileName = [&](std::array<char, kFileNameChars + 1>& field) {
        size_t n = 0;
        while (n < kFileNameChars && n < left && line[value + n] != ' ') ++n;
        // Clearing all 13 bytes first ends a name of up to 12 characters with a 0 and removes the
        // tail of a longer earlier name. Further characters are dropped without an error.
        field.fill(0);
        std::memcpy(field.data(), line + value, n);
    };
    switch (token) {
        case kTokFilename:
            fileName(d.Filename);
            return 0;
        case kTokAddenda:
            fileName(d.Addenda);
            return 0;
        case kTokHeading:
            return fixedWidth(d.Heading.data(), kHeadingChars);
        case kTokFormula:
            return PackFormula(std::string_view(line + value, left), d.Formula, initError);
        case kTokDate:
            return fixedWidth(d.Date.data(), kDateChars);
        case kTokNoDecimals:
            std::memcpy(d.MoneyFormat.data(), "%8.0f", 6);
            return 0;
        default:
            return 0;  // CAuthor, CAddress: accepted, not used
    }
}

// Overwrites `lineNum` only on refusal. The sums are made in int, so a clamped 32767 cannot
// overflow them.
int PricingProfile::CheckColumns(int index, int& lineNum) const {
    const PriceDesc& d = PriceDesc_[static_cast<size_t>(index)];
    const FieldLines& l = lines_[static_cast<size_t>(index)];
    const int columns = static_cast<int>(kColumns);
    // A 7-character part number fits from PartPos 74 (74 + 7 - 1 = 80) but not from 75. If PartPos
    // was not set, the option's PriceFile line is reported.
    if (d.PartPos < 1 || d.PartPos + kPartNumChars - 1 > columns) {
        lineNum = l.part != 0 ? l.part : l.start;
        return 8;
    }
    auto field = [&](int fieldPos, int lth, int posLine, int lthLine) {
        if (lth < 0) {
            lineNum = lthLine;
            return 8;
        }
        // Length 0 means the field is absent, so its position is not looked at. Length 9 fits from
        // position 72 and is refused from 73.
        if (lth > 0 && (fieldPos < 1 || fieldPos + lth - 1 > columns)) {
            // The later of the two lines is the one that completed the bad pair.
            lineNum = std::max(posLine, lthLine);
            return 8;
        }
        return 0;
    };
    if (field(d.PricePos, d.PriceLth, l.pricePos, l.priceLth) != 0)
        return 8;
    return field(d.TaxPos, d.TaxLth, l.taxPos, l.taxLth);
}

}  // namespace zemo
