#pragma once
// The quotation as data for a spreadsheet or an order system: CSV (RFC 4180: CR LF, fields
// quoted where they hold a comma, a quote or a line break, quotes doubled; UTF-8 without a
// byte-order mark) and one JSON object. Both read the cells the price list shows, so every
// number is the one the quotation shows: the amounts as printed before grouping (with "." and
// the decimals of the pricing option's format, no thousands separators), the quantities as
// the whole numbers of their cells (already times the number of systems).
//
//     QuotationSource q{cfg, texts, list, pricing};
//     std::string csv = QuotationCsv(q);     // header row, a row per line, the total row
//     std::string json = QuotationJson(q);   // version, pricing, customer, lines, slots, totals
//     std::string name = ExportFileName("offer", ExportFormat::Csv);   // "offer.csv"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/pricelist.h"
#include "engine/workcfg.h"
#include "pricing/pricing.h"
#include "refdata/texts.h"

namespace zemo {

enum class ExportFormat { Csv, Json };

// What a line of the configuration is.
enum class QuoteLineKind {
    System,       // the base system's own line
    Part,         // the line of a part chosen from a list
    Included,     // a part that came with a choice: included, an option taken, a member taken
    Description,  // a line without a part number (a text, a heading, a description)
};

// One configuration line as the quotation shows it, texts in UTF-8.
struct QuoteLine {
    std::string partNumber;   // trailing blanks removed; empty for a description line
    std::string description;  // trailing blanks removed
    std::string unitPrice;    // the cell as a number, its text where it is none, "" when empty
    std::string quantity;
    std::string lineTotal;
    QuoteLineKind kind = QuoteLineKind::Description;
};

// What the exports read: the configuration, its texts, the price list's cells, the pricing.
struct QuotationSource {
    WorkConfig& cfg;
    Texts& texts;
    const PriceList& list;
    const Pricing& pricing;
};

// Every configuration line in order, with the cells the price list shows for it.
std::vector<QuoteLine> QuotationLines(const QuotationSource& q);
// The total (all systems) and the total of one system, as numbers in the cells' format.
std::string QuotationTotal(const QuotationSource& q);
std::string QuotationSystemTotal(const QuotationSource& q);

// The CSV text: header row, one row per line, the total row.
std::string QuotationCsv(const QuotationSource& q);
// The JSON object, indented by two blanks, ending with a line feed.
std::string QuotationJson(const QuotationSource& q);
std::string QuotationText(const QuotationSource& q, ExportFormat format);

// A cell's number text as a JSON value: an integer, a number with decimals, or null where the
// text is no number.
nlohmann::ordered_json QuotationNumber(std::string_view text);

// One CSV field as RFC 4180 writes it.
std::string CsvField(std::string_view text);

// The file name an export is written under: FILE as given, the format's extension (".csv",
// ".json") added when its last path component has none.
std::string ExportFileName(std::string_view name, ExportFormat format);
// The format a file name asks for: ".json" (in any case) JSON, anything else CSV.
ExportFormat ExportFormatOf(std::string_view name);

}  // namespace zemo
