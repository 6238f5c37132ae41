#pragma once
// Re-pricing a saved configuration: what changed between the configuration as its file holds
// it (the unit prices that were shown when it was saved) and the same configuration once Get
// Configuration has loaded it against the current catalogue and price lists, and that report
// as lines of text. `zemo reprice` runs it over many files.
//
//     WorkAreas saved;  DecodeConfig(file, saved);       // the file as it was saved
//     files.LoadConfigImage(file);                        // loaded and priced again
//     PriceComparison prices = ComparePrices(saved, session.areas(), pricing.TotPrice(), 2);
//     for (auto& l : RepriceText("Q1.CFF", prices, findings)) out << l << "\n";
//
// Prices are compared as they are shown: the old and the new price column read as numbers, so
// "  100.00" and "     100" (an option without decimals) are the same price, while a part
// that now has no price ("????????") has changed.

#include <string>
#include <string_view>
#include <vector>

#include "common/areas.h"

namespace zemo {

// A price column as shown.
struct ShownPrice {
    enum class Kind {
        Blank,       // no price was written (a pseudo part number)
        Unpriced,    // "????????": the price list gives no price
        Amount,      // a number
        Unreadable,  // anything else (asterisks: too large for the column)
    };
    Kind kind = Kind::Blank;
    float value = 0.0f;  // for Amount
    std::string text;    // the column without its blanks
};
ShownPrice ReadShownPrice(std::string_view column);

// Whether two shown prices differ: a different kind, a different amount, or (for columns that
// do not read as numbers) a different text.
bool PriceDiffers(const ShownPrice& before, const ShownPrice& after);

// One configuration line whose shown unit price changed.
struct PriceChange {
    int line = 0;      // from 0
    std::string part;  // as explanations name parts: number and quoted description (UTF-8)
    int quantity = 0;  // the quantity column, as pricing reads it
    ShownPrice before, after;
};

struct PriceComparison {
    std::vector<PriceChange> changes;
    int systems = 1;     // NumSystems
    int decimals = 2;    // of the amounts, as the active option shows them
    double total = 0.0;  // the total now: NumSystems x TotPrice, as the price list shows it
    // The total the quotation showed when it was saved, made as pricing makes a total: the
    // sum of quantity x unit price (a line without a price counting 0) in single precision,
    // times NumSystems. The file keeps only the shown (rounded) unit prices, not the total: a
    // line whose shown price is unchanged takes the exact unit price it has now (the same
    // price, so the quotation's own), a changed line its saved column. Not known when a saved
    // price does not read as a number.
    double totalBefore = 0.0;
    bool totalBeforeKnown = true;
};

// Compares the lines of `saved` (the file's configuration) with those of `now` (the same file
// loaded and priced again; the same lines); `totPrice` is pricing's TotPrice after the load and
// `decimals` those of the active option. `exactUnits` (when given) holds, per line of `now`,
// the unit price pricing added to the total (Pricing::LinePrice); without it the shown
// columns stand for them.
PriceComparison ComparePrices(const WorkAreas& saved, const WorkAreas& now, float totPrice,
                              int decimals, const std::vector<float>* exactUnits = nullptr);

// A catalogue finding as the report lists it: its kind in words ("removed", "not allowed",
// "broken"), the line it concerns (from 0, or -1) and what it says.
struct ReportFinding {
    std::string kind;
    int line = -1;
    std::string text;
    std::vector<std::string> details;  // further lines, indented below it
};

// The report of one file (UTF-8 lines; `file` is written as it stands): "FILE: unchanged", or
// "FILE: changed" followed by one indented line per price change, the total, then one per finding
// (with its details indented further).
std::vector<std::string> RepriceText(std::string_view file, const PriceComparison& prices,
                                     const std::vector<ReportFinding>& findings);

// An amount as the report writes it: "." as decimal point, no thousands separator.
std::string ReportAmount(double value, int decimals);
// A change: "+50.00", "-7.50", "0.00".
std::string ReportChange(double value, int decimals);

}  // namespace zemo
