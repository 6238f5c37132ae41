#pragma once
// `zemo prices check`: the pricing profile and every price list it names, read the way start-up
// reads them, and what an author should see before a quotation goes wrong: lines whose fields
// do not read as numbers, prices for part numbers the catalogue lacks, catalogue parts without a
// price, fields that cut a number, and the columns read from the first lines.

#include <string>
#include <vector>

#include "pricing/profile.h"
#include "refdata/catalogue.h"

namespace zemo {

struct PriceFinding {
    enum class Severity { Error, Warning, Note };
    Severity severity = Severity::Warning;
    std::string where;  // "FILE:LINE", "FILE" or an option
    std::string message;
};

struct PriceCheckReport {
    std::vector<std::string> columns;  // what was read from the first part lines of each file
    std::vector<PriceFinding> findings;
    int errors() const;
    int warnings() const;
    // 0 nothing to report, 1 warnings only, 2 errors.
    int ExitStatus() const;
};

// Reads DIRECTORY's pricing.pro and its price lists; `catalogue` (loaded, or empty when
// zemow.cfg could not be read) gives the part numbers to compare with.
PriceCheckReport CheckPrices(const std::string& directory, const Catalogue& catalogue);

}  // namespace zemo

namespace zemo {

// What start-up says once about the price lists that `desc` reads from DIRECTORY, without
// changing a price: the lines whose price or tax reads as another number than the one written
// (their count and the first of them), and a file in most of whose lines no price reads at all.
// One line per such file; none when the files read as written.
std::vector<std::string> StartupPriceNotices(const std::string& directory, const PriceDesc& desc);

}  // namespace zemo
