/*
 * Checks a pricing profile and the price files it names against the catalogue, and gathers what it
 * finds in a report whose exit status follows from the gravest finding. The profile must read
 * first, since the options in it say which files to open and which columns to look at. Options
 * that agree on files and columns are grouped, so their files are read and reported once. For each
 * group the price list is read before the addenda, both fill one record of the parts already
 * priced, and the catalogue is then searched for parts left without a price. A separate function
 * at the end loads the files of a single option only to collect start-up notices.
 */
#include "pricing/pricecheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "common/atomicfile.h"
#include "common/programtexts.h"
#include "common/trim.h"
#include "pricing/fieldcheck.h"
#include "pricing/formulacheck.h"
#include "pricing/pricetable.h"
#include "pricing/profile.h"
#include "pricing/startupwhy.h"
#include "pricing/textfile.h"
#include "refdata/records.h"
#include "refdata/vocabulary.h"

namespace zemo {

namespace {

// Part lines of each file whose columns are shown.
constexpr int kShownLines = 3;
// The pools whose records a configuration can hold and price.
constexpr int kPricedPools = 8;

using Severity = PriceFinding::Severity;

// The files and columns an option reads; options that agree share one reading.
struct Reading {
    std::string file, addenda;
    int16_t partPos, pricePos, priceLth, taxPos, taxLth;
    // The tuple holds references into this reading, so comparing copies no strings, but it must
    // not outlive the reading. A field left out of it would let options that differ there be
    // merged into one.
    auto Key() const {
        return std::tie(file, addenda, partPos, pricePos, priceLth, taxPos, taxLth);
    }
    bool operator<(const Reading& o) const { return Key() < o.Key(); }
};

Reading ReadingOf(const PriceDesc& d) {
    return {std::string(d.FilenameText()),
            std::string(d.AddendaText()),
            d.PartPos,
            d.PricePos,
            d.PriceLth,
            d.TaxPos,
            d.TaxLth};
}

// The text without its padding, as a string to build messages with.
std::string Trimmed(std::string_view s) {
    return std::string(TrimPadding(s));
}

// A form for loose comparison: "ab 12" and "AB12" both become "AB12". The cast matters because
// toupper is undefined for negative char values.
std::string Folded(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != 0)
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The comma counts, so "1,234.50" is one number; signs and exponents do not.
bool NumberChar(char c) {
    return (c >= '0' && c <= '9') || c == ',' || c == '.';
}

// Both ends are included: position 12 and length 8 give "columns 12-19".
std::string Columns(int pos, int lth) {
    return "columns " + std::to_string(pos) + "-" + std::to_string(pos + lth - 1);
}

// "option 0", "options 0 and 2", "options 0 to 3".
std::string OptionsText(const std::vector<int>& options) {
    if (options.size() == 1)
        return "option " + std::to_string(options[0]);
    // This relies on the options being in ascending order without repeats, as CheckPrices gathers
    // them: for 0, 1, 2, 3 the span 3 - 0 + 1 equals the count 4. Two neighbours are still written
    // with "and".
    const bool run = options.size() > 2 &&
                     options.back() - options.front() + 1 == static_cast<int>(options.size());
    if (run)
        return "options " + std::to_string(options.front()) + " to " +
               std::to_string(options.back());
    std::string text = "options ";
    // The last separator is "and", the others are commas: 0, 2 and 5 give "options 0, 2 and 5".
    for (size_t i = 0; i < options.size(); ++i)
        text +=
            (i == 0 ? "" : (i + 1 == options.size() ? " and " : ", ")) + std::to_string(options[i]);
    return text;
}

// Where the value of a "Formula" line starts (its index in the line), or npos for any other
// line.
size_t FormulaValueColumn(const std::string& line) {
    // Walks the line word by word. Leading blanks are skipped, and an empty or blank line gives
    // npos at once, so the loop is not entered.
    size_t at = line.find_first_not_of(' ');
    // The keyword may follow "PriceFile" or "AboutBox" on the same line.
    while (at != std::string::npos) {
        // The last word has no blank after it; find then gives npos, which the minimum turns into
        // the end of the line.
        const size_t end = std::min(line.find(' ', at), line.size());
        const int token = GetTokenValue(std::string_view(line).substr(at, end - at));
        if (token == kTokFormula) {
            // Blanks are allowed on both sides of the "=". If nothing but blanks follows it, the
            // search below gives npos and the line is treated as having no formula.
            const size_t eq = line.find_first_not_of(' ', end);
            if (eq == std::string::npos || line[eq] != '=')
                return std::string::npos;
            return line.find_first_not_of(' ', eq + 1);
        }
        // Any other first word ends the search, so a "Formula" further along such a line is not
        // taken for the keyword.
        if (token != kTokPriceFile && token != kTokAboutBox)
            return std::string::npos;
        at = line.find_first_not_of(' ', end);
    }
    return std::string::npos;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// A part number of the catalogue (7 characters) with a description for messages; `priced`
// false for the choices of button 3, whose own line shows no price.
struct CataloguePart {
    std::string descr;
    int pool;
    bool priced;
};
// The key is the part number as the catalogue holds it, blanks included, because the price lines
// are matched against it character by character. Without a loaded catalogue the map is empty.
std::map<std::string, CataloguePart> CatalogueParts(const Catalogue& cat) {
    constexpr uint16_t kThirdButtonType = Code(RecType::RT_CAT3);
    const int thirdButtonPool = PoolOfCategory(kThirdButtonType);
    std::map<std::string, CataloguePart> parts;
    if (!cat.loaded())
        return parts;
    // The smaller of the two counts, so a catalogue with fewer pools is not read past its end.
    for (int pool = 0; pool < std::min(kPricedPools, cat.poolCount()); ++pool) {
        for (CatRecord r : PoolRecords(cat, pool)) {
            const std::string_view pn = r.PartNum();
            const uint16_t type = r.RecType();
            // Records that start with one of these marks, group records and records with a blank
            // number are left out, so no price is asked for them.
            if (pn[0] == '$' || pn[0] == '*' || pn[0] == '#' || pn[0] == '-' ||
                type == Code(RecType::RT_GROUP) || type == Code(RecType::RT_SYSGROUP) ||
                Trimmed(pn).empty())
                continue;
            const bool priced = !(pool == thirdButtonPool && type == kThirdButtonType);
            // When a number occurs more than once, the description and pool of its first record
            // stay.
            auto [it, added] =
                parts.emplace(std::string(pn), CataloguePart{Trimmed(r.Descr()), pool, priced});
            // The flag only ever goes from false to true: a part that is a choice of button 3 in
            // one place and an ordinary part in another needs a price, whichever comes first.
            if (!added && priced)
                it->second.priced = true;  // a namesake elsewhere is priced
        }
    }
    return parts;
}

// Writes its findings into the caller's report as it goes. It keeps references to the report and
// to the catalogue's parts, so both must outlive it. CheckFormulas and Read do not depend on each
// other; the order of the calls only sets the order of the findings.
class Checker {
  public:
    Checker(PriceCheckReport& report, const std::map<std::string, CataloguePart>& parts,
            bool haveCatalogue)
        : report_(report), parts_(parts), haveCatalogue_(haveCatalogue) {}

    // Reads the files of one reading and compares what they price with the catalogue.
    void Read(const std::string& directory, const Reading& reading, const PriceDesc& desc,
              const std::vector<int>& options) {
        const std::string who = OptionsText(options);
        // Columns that two fields share: the tax then holds digits of the price, or the price
        // digits of the part number.
        const auto overlap = [](int pos1, int lth1, int pos2, int lth2) {
            // Two ranges meet when each starts before the other ends. A tax field at 27-30 and a
            // price field at 20-27 share column 27 (27 < 28 and 20 < 31); with the tax at 28 the
            // first test fails. A field of length 0 overlaps nothing.
            return lth1 > 0 && lth2 > 0 && pos1 < pos2 + lth2 && pos2 < pos1 + lth1;
        };
        if (overlap(desc.TaxPos, desc.TaxLth, desc.PricePos, desc.PriceLth))
            Add(Severity::Warning, PricingProfile::kProfileName,
                who + ": the tax field (" + Columns(desc.TaxPos, desc.TaxLth) +
                    ") shares columns with the price field (" +
                    Columns(desc.PricePos, desc.PriceLth) + ")");
        if (overlap(desc.PartPos, kPartNumChars, desc.PricePos, desc.PriceLth))
            Add(Severity::Warning, PricingProfile::kProfileName,
                who + ": the part number (" + Columns(desc.PartPos, kPartNumChars) +
                    ") shares columns with the price field (" +
                    Columns(desc.PricePos, desc.PriceLth) + ")");
        // Shared by both files, so a part priced in the price list keeps that price when the
        // addenda names it again.
        std::map<std::string, std::string> priced;  // part number -> where it is first priced
        // True until one named file has been handled, whether it could be read or not; it tells
        // the price list, which start-up needs, from the addenda, which it can do without.
        bool first = true;
        bool listRead = false;
        int unpricedAfterMissingList = 0;
        for (const std::string& name : {reading.file, reading.addenda}) {
            if (name.empty())
                continue;
            // The bytes are read here and not by the reader, because the test for a file that is
            // no price list needs the size of the whole file.
            const std::optional<Bytes> bytes =
                ReadWholeFile(directory + name, TextFileReader::kMaxFileBytes);
            TextFileReader reader;
            if (!bytes || reader.OpenBytes(*bytes) != 0) {
                // The same failure weighs differently: an error for the first file, which gives
                // exit status 2, and a mere note for the addenda, which leaves the status alone.
                if (first)
                    Add(Severity::Error, name,
                        "named by " + who + ", cannot be read: start-up fails");
                else
                    Add(Severity::Note, name,
                        "the addenda file of " + who + " is not there: it is skipped");
                first = false;
                continue;
            }
            if (first)
                listRead = true;
            first = false;
            const auto [lines, unreadable] = ReadFile(reader, name, desc, who, priced);
            // The English sentence starts with the file's name and two more characters (": ").
            // They are cut off because the finding already carries the name; a new wording of that
            // text has to keep this beginning.
            if (std::string why = NotAPriceList(EnglishWords(), name, reader.ControlBytes(),
                                                bytes->size(), lines, unreadable);
                !why.empty())
                Add(Severity::Warning, name, why.substr(name.size() + 2));
        }
        // Without a catalogue there are no parts to look for, and the comparison below would say
        // nothing of use.
        if (!haveCatalogue_)
            return;
        for (const auto& [pn, part] : parts_) {
            // A part counts as priced once a line names it, in either file. Parts offered only as
            // choices of button 3 are passed over, as their line shows no price.
            if (priced.count(pn) || !part.priced)
                continue;
            // With the price list missing, nearly the whole catalogue could be without a price, so
            // these parts are counted for one note instead of a warning each. Parts that the
            // addenda prices have been skipped above and are not in the count.
            if (!listRead) {
                ++unpricedAfterMissingList;
                continue;
            }
            std::string message = "no price for " + Trimmed(pn) + " (\"" + part.descr +
                                  "\", pool " + std::to_string(part.pool) +
                                  "): it is quoted as on request";
            Add(Severity::Warning, who, message);
        }
        // Without its price list an option prices nothing: one line says so for every part.
        if (unpricedAfterMissingList > 0)
            Add(Severity::Note, who,
                "without its price list, none of the " + std::to_string(unpricedAfterMissingList) +
                    " priced parts of the catalogue has a price");
    }

    // The formula lines of the profile, as the evaluator reads them.
    void CheckFormulas(const Bytes& profile) {
        TextFileReader reader;
        if (reader.OpenBytes(profile) != 0)
            return;
        // Kept across the formula lines of the whole profile: the first lower-case letter is noted
        // and later ones are dropped, while the other kinds are reported each time.
        bool lowerCaseNoted = false;
        while (reader.MakeLine() > 0) {
            // The full width of the line buffer is copied, so an index in the string is the column
            // in the file less one, and the caret can be placed from it.
            const std::string line(reader.fBuf(), TextFileReader::kColumns);
            const size_t value = FormulaValueColumn(line);
            if (value == std::string::npos)
                continue;
            // The index counts from 0 and the column from 1: a formula at index 10 is at column
            // 11, and the notes come back in columns of the line, not of the formula.
            const FormulaReading reading =
                ReadFormula(std::string_view(line).substr(value), static_cast<int>(value) + 1);
            for (const FormulaNote& n : reading.notes) {
                if (n.kind == FormulaNote::Kind::LowerCase) {
                    if (lowerCaseNoted)
                        continue;
                    lowerCaseNoted = true;
                }
                Add(n.kind == FormulaNote::Kind::LowerCase ? Severity::Note : Severity::Warning,
                    std::string(PricingProfile::kProfileName) + ":" +
                        std::to_string(reader.LineNum()) + ":" + std::to_string(n.column),
                    "Formula: " + n.message + "\n" + CaretLines(line, n.column));
            }
        }
    }

  private:
    // Returns the lines of parts read and how many of them hold a price that is not a number.
    std::pair<int, int> ReadFile(TextFileReader& reader, const std::string& name,
                                 const PriceDesc& desc, const std::string& who,
                                 std::map<std::string, std::string>& priced) {
        PriceTable table;
        int unreadable = 0;
        int shown = 0;
        struct Cut {
            int lines = 0;
            std::string firstWhere, sample;
        };
        // One tally for each field. A wrong column setting usually shows on many lines, so the
        // lines are counted here and reported once after the loop.
        Cut priceCut, taxCut, partCut;
        while (reader.MakeLine() > 0) {
            const char* line = reader.fBuf();
            const std::string where = name + ":" + std::to_string(reader.LineNum());
            // A full table ends the reading at once. The lines taken so far are still returned,
            // but the tallies of cut numbers are not reported on this path.
            if (!table.Append(line, desc)) {
                Add(Severity::Error, where,
                    "the price table is full: the lines from here on are not read");
                return {table.count(), unreadable};
            }
            // The line just appended is the last record, so the fields are checked as the price
            // table holds them.
            const PriceRecord& r = table.record(table.count() - 1);
            const std::string pn(r.PricePN.data(), kPartNumChars);
            const FieldValue price = ReadField(r.PriceText, desc.PriceLth);
            const FieldValue tax = ReadField(r.TaxText, desc.TaxLth);
            // Counted before the checks below can skip the line, so that blank and repeated part
            // numbers are included, as they are in the line count this is set against.
            if (price.kind == FieldValue::NotNumber)
                ++unreadable;
            // Taken from the line and not from the record, so messages show what the file holds.
            // The limits turn a position of 0 or less into the first column and a negative length
            // into an empty text.
            const std::string priceText(line + std::max(0, desc.PricePos - 1),
                                        static_cast<size_t>(std::max<int>(0, desc.PriceLth)));
            const std::string taxText(line + std::max(0, desc.TaxPos - 1),
                                      static_cast<size_t>(std::max<int>(0, desc.TaxLth)));
            if (shown < kShownLines) {
                ++shown;
                report_.columns.push_back(where + ": part \"" + pn + "\" price \"" + priceText +
                                          "\" " + Shown(price) + " tax \"" + taxText + "\" " +
                                          Shown(tax) + " (" + who + ")");
            }
            NoteCut(line, desc.PricePos, desc.PriceLth, where, priceCut.lines, priceCut.firstWhere,
                    priceCut.sample);
            NoteCut(line, desc.TaxPos, desc.TaxLth, where, taxCut.lines, taxCut.firstWhere,
                    taxCut.sample);
            NoteCut(line, desc.PartPos, kPartNumChars, where, partCut.lines, partCut.firstWhere,
                    partCut.sample);
            // The checks run from the part number outwards: a blank number or a repeated one ends
            // the work on this line, so its price and tax are not judged, since they are not used.
            if (Trimmed(pn).empty()) {
                Add(Severity::Warning, where,
                    "the part number (" + Columns(desc.PartPos, kPartNumChars) +
                        ") is blank: the line prices nothing");
                continue;
            }
            if (auto it = priced.find(pn); it != priced.end()) {
                Add(Severity::Note, where,
                    Trimmed(pn) + " is priced again; the price of " + it->second + " is used");
                continue;
            }
            // Entered before the price is judged: a part whose price is no number then gets the
            // warning below, but not a second one for having no price, and a later line for it is
            // still a repetition.
            priced.emplace(pn, where);
            if (price.kind == FieldValue::NotNumber || tax.kind == FieldValue::NotNumber) {
                // When neither field is a number only the price is named, since one of them is
                // enough to put the part on request.
                const bool onPrice = price.kind == FieldValue::NotNumber;
                const int pos = onPrice ? desc.PricePos : desc.TaxPos;
                Add(Severity::Warning, where + ":" + std::to_string(pos),
                    std::string(onPrice ? "the price" : "the tax") + " field (" +
                        Columns(pos, onPrice ? desc.PriceLth : desc.TaxLth) + ") holds \"" +
                        Trimmed(onPrice ? priceText : taxText) +
                        "\", not a number: " + PartText(pn) + " is quoted as on request");
            }
            NoteMisreading(line, desc.PricePos, desc.PriceLth, "price", where);
            NoteMisreading(line, desc.TaxPos, desc.TaxLth, "tax", where);
            if (!haveCatalogue_)
                continue;
            // The match is exact, blanks and letter case included; the warning then looks for a
            // near match to name the likely slip.
            if (auto it = parts_.find(pn); it == parts_.end())
                Add(Severity::Warning, where, UnknownPart(pn));
            else if (!it->second.priced)
                Add(Severity::Note, where,
                    Trimmed(pn) +
                        " is a choice of button 3, whose line shows no price: this "
                        "price is not used");
        }
        // Reached only when the file has been read to its end; a field that cut no number adds
        // nothing.
        ReportCut("the price field (" + Columns(desc.PricePos, desc.PriceLth) + ")",
                  "PricePos and PriceLth", who, priceCut.lines, priceCut.firstWhere,
                  priceCut.sample);
        ReportCut("the tax field (" + Columns(desc.TaxPos, desc.TaxLth) + ")", "TaxPos and TaxLth",
                  who, taxCut.lines, taxCut.firstWhere, taxCut.sample);
        ReportCut("the part number (" + Columns(desc.PartPos, kPartNumChars) + ")", "PartPos", who,
                  partCut.lines, partCut.firstWhere, partCut.sample);
        return {table.count(), unreadable};
    }

    // A price or tax field that reads as a number other than the one written.
    void NoteMisreading(const char* line, int pos, int lth, const char* field,
                        const std::string& where) {
        // The check gets the whole line, not just the field. An empty result means there is no
        // misreading to report.
        const std::optional<FieldMisreading> m =
            CheckNumberField(std::string_view(line, TextFileReader::kColumns), pos, lth);
        if (!m)
            return;
        Add(Severity::Warning, where + ":" + std::to_string(m->column),
            std::string("the ") + field + " field (" + Columns(pos, lth) + ") " +
                MisreadingText(EnglishWords(), *m));
    }

    // Shows the value a field is worth next to its text: a blank field counts as 0 and is marked
    // as such, so it can be told from a written zero.
    static std::string Shown(const FieldValue& v) {
        switch (v.kind) {
            case FieldValue::Blank:
                return "= 0 (blank)";
            case FieldValue::Number:
                return "= " + Number(v.value);
            default:
                return "(not a number)";
        }
    }

    // A field whose first or last column holds a number character that continues into the
    // column beside it reads only part of that number.
    static void NoteCut(const char* line, int pos, int lth, const std::string& where, int& lines,
                        std::string& firstWhere, std::string& sample) {
        // A field that is empty or reaches outside the line is passed over, which keeps the
        // indexes below within the buffer.
        if (lth <= 0 || pos < 1 || pos + lth - 1 > TextFileReader::kColumns)
            return;
        // Indexes from 0: position 12 and length 8 give 11 and 18.
        const int first = pos - 1, last = pos + lth - 2;
        // Both characters at an edge must belong to a number; a blank or a letter on either side
        // means that the field ends where the number does.
        const bool cutBefore = first > 0 && NumberChar(line[first - 1]) && NumberChar(line[first]);
        const bool cutAfter = last + 1 < TextFileReader::kColumns && NumberChar(line[last]) &&
                              NumberChar(line[last + 1]);
        if (!cutBefore && !cutAfter)
            return;
        // Only the first such line supplies the place and the sample. If a 6-column field holds
        // "1234.5" of "1234.5678", the search starts at the 5, runs left to the 1 and right to the
        // 8, and the sample is the whole number.
        if (lines++ == 0) {
            firstWhere = where;
            // The number that the field's edge cuts, whole.
            int from = cutBefore ? first : last, to = from;
            while (from > 0 && NumberChar(line[from - 1])) --from;
            while (to + 1 < TextFileReader::kColumns && NumberChar(line[to + 1])) ++to;
            sample = std::string(line + from, static_cast<size_t>(to - from + 1));
        }
    }

    void ReportCut(const std::string& field, const std::string& settings, const std::string& who,
                   int lines, const std::string& firstWhere, const std::string& sample) {
        if (lines == 0)
            return;
        // Placed at the first line concerned, with the others as a count: 2 lines give "(and on 1
        // more line)", 3 give "(and on 2 more lines)", and a single one adds nothing.
        Add(Severity::Warning, firstWhere,
            who + ": " + field + " reads part of the number \"" + sample + "\"" +
                (lines > 1 ? " (and on " + std::to_string(lines - 1) +
                                 (lines == 2 ? " more line)" : " more lines)")
                           : "") +
                ": check " + settings);
    }

    std::string UnknownPart(const std::string& pn) const {
        std::string message = "the catalogue has no " + PartText(pn);
        // Goes through the parts in key order and names the first that is equal once blanks and
        // letter case are ignored: for "ab12" it would offer "AB 12". The full pass runs only for
        // numbers that had no exact match.
        for (const auto& [known, part] : parts_)
            if (Folded(known) == Folded(pn)) {
                message += " (it has \"" + known + "\": letter case and blanks must match)";
                break;
            }
        return message;
    }

    void Add(Severity severity, std::string where, std::string message) {
        report_.findings.push_back({severity, std::move(where), std::move(message)});
    }

    // "part S2", "part \"this is\"": a part number with a blank inside in quotes.
    static std::string PartText(const std::string& pn) {
        const std::string trimmed = Trimmed(pn);
        return trimmed.find(' ') == std::string::npos ? "part " + trimmed
                                                      : "part \"" + trimmed + "\"";
    }

    PriceCheckReport& report_;
    const std::map<std::string, CataloguePart>& parts_;
    bool haveCatalogue_;
};

}  // namespace

int PriceCheckReport::errors() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const auto& f) {
        return f.severity == Severity::Error;
    }));
}

int PriceCheckReport::warnings() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const auto& f) {
        return f.severity == Severity::Warning;
    }));
}

// The gravest finding decides: 2 with any error, 1 with warnings but no error, and 0 otherwise, so
// notes alone do not change the status.
int PriceCheckReport::ExitStatus() const {
    return errors() > 0 ? 2 : (warnings() > 0 ? 1 : 0);
}

// A profile that cannot be read or understood ends the check with a single error, because without
// its options there are no files or columns to look at.
PriceCheckReport CheckPrices(const std::string& directory, const Catalogue& catalogue) {
    PriceCheckReport report;
    const std::optional<Bytes> bytes =
        ReadWholeFile(directory + PricingProfile::kProfileName, TextFileReader::kMaxFileBytes);
    PricingProfile profile;
    LoadStatus status;
    if (!bytes) {
        report.findings.push_back(
            {Severity::Error, PricingProfile::kProfileName, "cannot be read: start-up fails"});
        return report;
    }
    if (profile.ReadProfile(*bytes, status) != 0) {
        status.InitStatus = kInitProfile;
        // The reason's first line ends with the consequence; a caret line may follow it.
        std::string why = ExplainProfileFailure(EnglishWords(), *bytes, status);
        // Goes in before the first line break, so that a caret line below keeps its place; a
        // reason of one line has no break and gets the text at its end.
        why.insert(std::min(why.find('\n'), why.size()), ": start-up fails");
        report.findings.push_back({Severity::Error, "", why});
        return report;
    }
    std::map<Reading, std::vector<int>> readings;
    // Options are added in rising order, so each list is ascending and its front is the lowest
    // option. The grouping and the wording of option lists rely on this.
    for (int i = 0; i < profile.TotPriceDescs(); ++i)
        readings[ReadingOf(profile.Desc(i))].push_back(i);
    // In the order of the options that first name them.
    std::vector<std::pair<int, Reading>> order;
    // The map is sorted by file name, so the readings are sorted again by their lowest option. An
    // option belongs to one reading, so no two have the same first number.
    for (const auto& [reading, options] : readings) order.push_back({options.front(), reading});
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Declared before the checker, which refers to it, and so destroyed after it.
    const std::map<std::string, CataloguePart> parts = CatalogueParts(catalogue);
    Checker checker(report, parts, catalogue.loaded());
    checker.CheckFormulas(*bytes);
    // Only a note: the files are still read and their fields checked, and just the comparison with
    // the catalogue is left out.
    if (!catalogue.loaded())
        report.findings.push_back(
            {Severity::Note, "zemow.cfg", "cannot be read: the part numbers are not compared"});
    // The lowest option stands for its group: the file names, positions and lengths are the same
    // in all of them.
    for (const auto& [option, reading] : order)
        checker.Read(directory, reading, profile.Desc(option), readings[reading]);
    return report;
}

}  // namespace zemo

namespace zemo {

// Gives at most one notice for each of the option's two files, the price list's first. A file
// without a name or one that does not open adds none.
std::vector<std::string> StartupPriceNotices(const std::string& directory, const PriceDesc& desc) {
    std::vector<std::string> notices;
    for (std::string_view name : {desc.FilenameText(), desc.AddendaText()}) {
        if (name.empty())
            continue;
        TextFileReader reader;
        if (reader.ZEMOOpenFile(directory + std::string(name)) != 0)
            continue;  // start-up itself tells of a missing price list
        // A fresh table and fresh counters for each file, so the addenda is judged by its own
        // lines. The table is dropped afterwards; only the counters gathered during the load are
        // used.
        PriceTable table;
        PriceListReading reading;
        int16_t err = 0;
        (void)table.ProcessPrice(reader, desc, err, &reading);  // a full table: what it holds
        if (std::string notice = StartupNotice(std::string(name), reading); !notice.empty())
            notices.push_back(std::move(notice));
    }
    return notices;
}

}  // namespace zemo
