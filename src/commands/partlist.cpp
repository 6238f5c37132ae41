/*
 * Turns the text of a part list into entries and descriptions. The text is first probed for a CSV
 * header, which decides between a record reader and a plain line reader. Both pass their parts
 * through the same joining step, so a part number written twice gives one entry in either form.
 * The probe and the CSV reader share one record function that advances a position its caller
 * holds. Reading stops at the first thing that cannot be accepted: `why` gets the message and the
 * caller gets no partial list.
 */
#include "commands/partlist.h"

#include <algorithm>
#include <charconv>

#include "common/charset.h"

namespace zemo {

namespace {

// The result is a view into the argument, so it lives only as long as the text or field it was cut
// from. Text of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Changes A to Z only, whatever the locale; the bytes of other UTF-8 characters pass unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// A quantity as written: a whole number from 1 to kMaxListQuantity.
bool ReadQuantity(std::string_view text, int& quantity) {
    // `from_chars` takes no leading blank or plus sign and reports overflow through `ec`. The test
    // of `end` refuses trailing characters: "2.5" stops at the point and fails. On failure
    // `quantity` keeps its old value.
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > kMaxListQuantity)
        return false;
    quantity = n;
    return true;
}

std::string QuantityError(int line, std::string_view text) {
    return "line " + std::to_string(line) + ": the quantity '" + std::string(text) +
           "' is not a whole number from 1 to " + std::to_string(kMaxListQuantity);
}

// Adds a part to the list, joining a part number written before.
bool Add(PartList& list, std::string_view utf8, int quantity, int line, std::string& why) {
    // Converted before the comparison, because the entries already hold the window character set.
    // The full text is compared, case included, without cutting it to the catalogue's length.
    const std::optional<std::string> pn = Utf8ToCp1252(utf8);
    if (!pn) {
        why = "line " + std::to_string(line) + ": the part number '" + std::string(utf8) +
              "' holds a character the window character set lacks";
        return false;
    }
    for (PartListEntry& e : list.entries) {
        if (e.partNumber == *pn) {
            // The sum stops at the limit instead of failing: 600 and 600 become 999. The entry
            // keeps the line number of its first mention.
            e.quantity = std::min(e.quantity + quantity, kMaxListQuantity);
            return true;
        }
    }
    list.entries.push_back({*pn, quantity, line});
    return true;
}

// Counts the line breaks before `pos`. Records cannot be counted instead, since a quoted field may
// span several lines.
int LineAt(std::string_view text, size_t pos) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// Expects text that IsCsv has accepted. Columns are found by name, so their order is free and
// unknown columns are ignored; the rows after the header are then read by these indexes.
std::optional<PartList> ParseCsv(std::string_view text, std::string& why) {
    PartList list;
    size_t pos = 0;
    std::vector<std::string> fields;
    // The header: the first record that is not blank.
    int partColumn = -1;
    int quantityColumn = -1;
    int descriptionColumn = -1;
    while (pos < text.size() && partColumn < 0) {
        if (!ReadCsvRecord(text, pos, fields)) {
            why = "line " + std::to_string(LineAt(text, pos)) + ": a quoted field is not closed";
            return std::nullopt;
        }
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string name = Lower(Trim(fields[i]));
            if (name == "part_number")
                partColumn = static_cast<int>(i);
            else if (name == "quantity")
                quantityColumn = static_cast<int>(i);
            else if (name == "description")
                descriptionColumn = static_cast<int>(i);
        }
    }
    while (pos < text.size()) {
        // Taken before the read moves `pos`, so that a message names the line where the record
        // starts.
        const int line = LineAt(text, pos);
        if (!ReadCsvRecord(text, pos, fields)) {
            why = "line " + std::to_string(line) + ": a quoted field is not closed";
            return std::nullopt;
        }
        // A column the header lacks, or one past the end of a short record, reads as empty instead
        // of failing.
        const auto field = [&](int column) {
            return column >= 0 && static_cast<size_t>(column) < fields.size()
                       ? Trim(fields[static_cast<size_t>(column)])
                       : std::string_view{};
        };
        const std::string_view pn = field(partColumn);
        if (pn.empty()) {
            // A description line (or the total row, or a blank line).
            const std::string_view descr = field(descriptionColumn);
            // A description that cannot be converted is passed over, whereas such a part number
            // fails the whole list.
            if (const std::optional<std::string> d = Utf8ToCp1252(descr); d && !d->empty())
                list.descriptions.push_back(*d);
            continue;
        }
        // Stands when there is no quantity column or its field is empty; a written 0 is refused.
        int quantity = 1;
        const std::string_view q = field(quantityColumn);
        if (!q.empty() && !ReadQuantity(q, quantity)) {
            why = QuantityError(line, q);
            return std::nullopt;
        }
        if (!Add(list, pn, quantity, line, why))
            return std::nullopt;
    }
    return list;
}

std::optional<PartList> ParseText(std::string_view text, std::string& why) {
    PartList list;
    int line = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        // The last line may lack a line break: `end` is then the text's size, and `pos` one past
        // it ends the loop.
        const size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view l = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        // A comment: "#" at the start of the line or after a blank.
        for (size_t i = 0; i < l.size(); ++i) {
            // A "#" inside a word belongs to it: "AB#1" is one part number, while "AB #1" is AB
            // followed by a comment.
            if (l[i] == '#' && (i == 0 || l[i - 1] == ' ' || l[i - 1] == '\t')) {
                l = l.substr(0, i);
                break;
            }
        }
        std::vector<std::string_view> words;
        size_t at = 0;
        while (at < l.size()) {
            // Counting "\r" as a blank lets lines that end in CR LF read like the others.
            at = l.find_first_not_of(" \t\r", at);
            if (at == std::string_view::npos)
                break;
            const size_t stop = std::min(l.find_first_of(" \t\r", at), l.size());
            words.push_back(l.substr(at, stop - at));
            at = stop;
        }
        if (words.empty())
            continue;
        if (words.size() > 2) {
            why = "line " + std::to_string(line) +
                  ": a line holds a part number and may hold a quantity, nothing more";
            return std::nullopt;
        }
        int quantity = 1;
        if (words.size() == 2 && !ReadQuantity(words[1], quantity)) {
            why = QuantityError(line, words[1]);
            return std::nullopt;
        }
        if (!Add(list, words[0], quantity, line, why))
            return std::nullopt;
    }
    return list;
}

// A CSV list has a header record naming the part_number column.
bool IsCsv(std::string_view text) {
    size_t pos = 0;
    std::vector<std::string> fields;
    while (pos < text.size()) {
        // An open quote means the text is not taken as CSV, so the plain text reader gets it and
        // words any error.
        if (!ReadCsvRecord(text, pos, fields))
            return false;
        // A blank line reads as one empty field. The first record that is not blank decides alone;
        // later ones are not looked at.
        if (fields.size() == 1 && Trim(fields[0]).empty())
            continue;
        return std::any_of(fields.begin(), fields.end(),
                           [](const std::string& f) { return Lower(Trim(f)) == "part_number"; });
    }
    return false;
}

}  // namespace

// Walks the text by character, with `quoted` telling whether commas and line breaks are data. The
// record `"a ""b""",2` gives the fields `a "b"` and `2`. `fields` is replaced and holds at least
// one element afterwards.
bool ReadCsvRecord(std::string_view text, size_t& pos, std::vector<std::string>& fields) {
    fields.assign(1, std::string());
    bool quoted = false;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            if (c != '"') {
                fields.back() += c;
            } else if (pos < text.size() && text[pos] == '"') {
                // A doubled quote stands for one; skipping the second keeps it from closing the
                // field.
                fields.back() += '"';
                ++pos;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            return true;
        } else if (c != '\r') {
            // A carriage return is dropped outside quotes but kept inside them.
            fields.back() += c;
        }
    }
    // The end of the text ends the last record as a line break would, unless a quote is still
    // open.
    return !quoted;
}

// The mark has to go before the probe, or it would stick to the first header name and hide
// `part_number`.
std::optional<PartList> ParsePartList(std::string_view text, std::string& why) {
    // A byte-order mark some spreadsheets write first.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return IsCsv(text) ? ParseCsv(text, why) : ParseText(text, why);
}

}  // namespace zemo
