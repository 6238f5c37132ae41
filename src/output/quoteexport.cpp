/*
 * Renders a quotation as CSV or JSON text from the configuration, texts, price list cells and
 * pricing bundled in a QuotationSource. QuotationLines collects the lines, converts them from the
 * Windows code page to UTF-8 and classifies them; both writers start from that list, so they agree
 * on line order and cell contents. CSV puts out the cell strings as they are, while JSON parses
 * them back into numbers through QuotationNumber and adds customer fields, slots and bays.
 * QuotationText picks the writer, and the last two functions map between file names and formats.
 * No file is opened here.
 */
#include "output/quoteexport.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "common/charset.h"
#include "common/trim.h"
#include "engine/enginewindows.h"
#include "output/cff.h"
#include "output/report.h"
#include "pricing/numscan.h"

namespace zemo {

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr int kFirstCustomerHeading = 31;
constexpr int kCustomerHeadingChars = 15;
constexpr int kCustomerTextChars = kCustomerFieldBytes - 1;
constexpr int kTotalHeadingChars = 15;
constexpr int kPricingHeadingChars = 50;

std::string Utf8(std::string_view windowText) {
    return Cp1252ToUtf8(TrimPadding(windowText));
}

std::string_view UpToTerminator(std::string_view s) {
    // Without a terminator find gives npos, the largest size_t, so min falls back to the full
    // length and a completely filled field comes back whole.
    return s.substr(0, std::min(s.size(), s.find('\0')));
}

QuoteLineKind KindOf(const WorkConfig& cfg, int line) {
    // This test comes first, so a line without a part number is a Description even where it opens
    // a group.
    if (TrimPadding(cfg.ColPartNum(line)).empty())
        return QuoteLineKind::Description;
    // A choice writes its own part line first in its group; what follows came with it.
    const int group = cfg.GroupOfLine(line);
    // The sign is tested first so that FirstLine and GroupType are asked only about a real group;
    // a part line outside any group counts as Included.
    if (group < 0 || cfg.FirstLine(group) != line)
        return QuoteLineKind::Included;
    return cfg.GroupType(group) == 300 ? QuoteLineKind::System : QuoteLineKind::Part;
}

std::string_view KindName(QuoteLineKind kind) {
    switch (kind) {
        case QuoteLineKind::System:
            return "system";
        case QuoteLineKind::Part:
            return "part";
        case QuoteLineKind::Included:
            return "included";
        case QuoteLineKind::Description:
            break;
    }
    return "description";
}

}  // namespace

nlohmann::ordered_json QuotationNumber(std::string_view text) {
    if (text.empty())
        return nullptr;
    // Text without a point is tried as an integer, so "3" becomes 3 and not 3.0, while "1234.50"
    // goes straight to the double below.
    const bool whole = text.find('.') == std::string_view::npos;
    if (whole) {
        long long n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars reports success even when it stops early, as after the 12 in "12 pcs", so the
        // end must be compared too. An integer too large for long long fails here and is tried as
        // a double.
        if (ec == std::errc() && end == text.data() + text.size())
            return n;
    }
    double d = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size())
        return nullptr;
    return d;
}

namespace {

nlohmann::ordered_json Number(std::string_view text) {
    return QuotationNumber(text);
}

// "10.0%" as the number 10.
nlohmann::ordered_json Percentage(const std::string& text) {
    // Only the view is shortened, the caller's string stays as it is. "10.0" still has its point
    // and so becomes a double.
    std::string_view t = text;
    if (!t.empty() && t.back() == '%')
        t.remove_suffix(1);
    return Number(t);
}

nlohmann::ordered_json Customer(const QuotationSource& q) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // The customer area is read as fields of equal size back to back: field i starts at i *
    // kCustomerFieldBytes, and its last byte is never taken as text.
    const auto* area = reinterpret_cast<const char*>(q.cfg.areas().ptrCus());
    for (int i = 0; i < kCustomerFields; ++i) {
        const char* field = area + i * kCustomerFieldBytes;
        // The heading becomes the JSON key, so it must be unique. If fields 2 and 5 share one,
        // field 2 keeps it and the other is stored as "field 5".
        std::string heading =
            Utf8(HeadingText(q.texts, kFirstCustomerHeading + i, kCustomerHeadingChars));
        // Two fields whose headings read the same (or none) keep their own keys.
        if (heading.empty() || fields.contains(heading))
            heading = "field " + std::to_string(i + 1);
        fields[heading] =
            Utf8(UpToTerminator(std::string_view(field, static_cast<size_t>(kCustomerTextChars))));
    }
    return fields;
}

nlohmann::ordered_json Resources(const QuotationSource& q, uint16_t kind) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    const std::vector<std::string> shown = ResourceOccupantTexts(q.cfg, q.texts, kind);
    for (size_t k = 0; k < shown.size(); ++k) {
        // k counts within this kind only; IndexOfKind turns it into the record's index. A negative
        // result is treated as a free place.
        const int record = q.cfg.IndexOfKind(kind, static_cast<int>(k));
        const uint16_t occupant = record < 0 ? kOccupantFree : q.cfg.Occupant(record);
        nlohmann::ordered_json r;
        r["number"] = k + 1;
        r["free"] = occupant == kOccupantFree;
        r["occupant"] = occupant == kOccupantFree ? nlohmann::ordered_json(nullptr)
                                                  : nlohmann::ordered_json(Utf8(shown[k]));
        if (occupant != kOccupantFree && occupant < kMaxLines)
            r["line"] = occupant + 1;
        else
            r["line"] = nullptr;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

std::vector<QuoteLine> QuotationLines(const QuotationSource& q) {
    std::vector<QuoteLine> out;
    // The clamp keeps the cast for reserve from seeing a negative count and the loop from passing
    // kMaxLines.
    const int lines = std::clamp<int>(q.cfg.areas().curline, 0, kMaxLines);
    out.reserve(static_cast<size_t>(lines));
    const PriceList& list = q.list;
    for (int line = 0; line < lines; ++line) {
        QuoteLine l;
        l.partNumber = Utf8(q.cfg.ColPartNum(line));
        l.description = Utf8(q.cfg.ColDescr(line));
        // The exports take the cell's number, whereas the text report prints the text of the same
        // three cells.
        l.unitPrice = Cp1252ToUtf8(list.Cell(line, 2).number);
        l.quantity = Cp1252ToUtf8(list.Cell(line, 3).number);
        l.lineTotal = Cp1252ToUtf8(list.Cell(line, 4).number);
        l.kind = KindOf(q.cfg, line);
        out.push_back(std::move(l));
    }
    return out;
}

std::string QuotationTotal(const QuotationSource& q) {
    return q.list.TotalCell().number;
}

std::string QuotationSystemTotal(const QuotationSource& q) {
    return FormatFixed(static_cast<double>(q.pricing.TotPrice()),
                       q.pricing.ActiveDesc().Decimals());
}

std::string CsvField(std::string_view text) {
    // Plain fields stay bare. A description such as 19" rack is written as "19"" rack", the inner
    // quote doubled and the whole enclosed.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string QuotationCsv(const QuotationSource& q) {
    std::string out = "line,part_number,description,unit_price,quantity,line_total";
    out += kCrLf;
    int n = 0;
    // Description lines are counted too, so the numbers agree with those in the JSON.
    for (const QuoteLine& l : QuotationLines(q)) {
        out += std::to_string(++n);
        for (const std::string* field :
             {&l.partNumber, &l.description, &l.unitPrice, &l.quantity, &l.lineTotal}) {
            out += ',';
            out += CsvField(*field);
        }
        out += kCrLf;
    }
    // The total row must fill the same six columns as the header: two empty fields, the heading
    // under description, two empty fields, then the total under line_total.
    out += ",,";
    out += CsvField(Utf8(HeadingText(q.texts, kTotalHeading, kTotalHeadingChars)));
    out += ",,,";
    out += CsvField(QuotationTotal(q));
    out += kCrLf;
    return out;
}

std::string QuotationJson(const QuotationSource& q) {
    using Json = nlohmann::ordered_json;
    const Pricing& pricing = q.pricing;
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // output.
    Json doc;
    doc["program_version"] = kProgramVersion;
    doc["pricing_option"] = {
        {"number", pricing.PriceType()},
        {"heading",
         Utf8(UpToTerminator(
             pricing.Desc(pricing.PriceType()).HeadingText().substr(0, kPricingHeadingChars)))},
        {"title", Utf8(UpToTerminator(pricing.type()))}};
    doc["discounts"] = {{"hardware", Percentage(pricing.hwsDiscount())},
                        {"software", Percentage(pricing.swsDiscount())}};
    doc["systems"] = q.cfg.areas().NumSystems();
    doc["customer"] = Customer(q);
    doc["price_list_date"] = Utf8(UpToTerminator(pricing.dDate()));
    Json lines = Json::array();
    int n = 0;
    for (const QuoteLine& l : QuotationLines(q)) {
        Json j;
        j["line"] = ++n;
        j["kind"] = KindName(l.kind);
        j["part_number"] = l.partNumber.empty() ? Json(nullptr) : Json(l.partNumber);
        j["description"] = l.description;
        j["unit_price"] = Number(l.unitPrice);
        j["quantity"] = Number(l.quantity);
        j["line_total"] = Number(l.lineTotal);
        // A cell that shows a text instead of a number (a part the price list lacks).
        if (!l.unitPrice.empty() && Number(l.unitPrice).is_null())
            j["price_text"] = l.unitPrice;
        lines.push_back(std::move(j));
    }
    doc["lines"] = std::move(lines);
    doc["slots"] = Resources(q, kResSlot);
    doc["bays"] = Resources(q, kResBay);
    doc["totals"] = {{"heading", Utf8(HeadingText(q.texts, kTotalHeading, kTotalHeadingChars))},
                     {"per_system", Number(QuotationSystemTotal(q))},
                     {"all_systems", Number(QuotationTotal(q))}};
    // dump throws on invalid UTF-8, which is why texts held in the code page are converted before
    // they are stored in the document.
    return doc.dump(2) + "\n";
}

std::string QuotationText(const QuotationSource& q, ExportFormat format) {
    return format == ExportFormat::Json ? QuotationJson(q) : QuotationCsv(q);
}

std::string ExportFileName(std::string_view name, ExportFormat format) {
    std::string out(name);
    // An extension already present wins over the format: "offer.txt" stays as it is for JSON too.
    if (ExtensionPos(out) == std::string::npos)
        out += format == ExportFormat::Json ? ".json" : ".csv";
    return out;
}

ExportFormat ExportFormatOf(std::string_view name) {
    const size_t dot = ExtensionPos(name);
    if (dot == std::string_view::npos)
        return ExportFormat::Csv;
    std::string ext(name.substr(dot));
    // Only A to Z are folded, independent of the locale, so ".JSON" compares equal to ".json".
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".json" ? ExportFormat::Json : ExportFormat::Csv;
}

}  // namespace zemo
