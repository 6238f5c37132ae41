#pragma once
// What stopped start-up, in words that say what to fix: the file, its line and the keyword or
// column concerned ("pricing.pro:7: PriceLth 12 is more than 9"). The start-up box tells only
// which file could not be read; this looks again at that file to tell why.

#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/loadstatus.h"
#include "common/programtexts.h"

namespace zemo {

// The reason of a failed profile read (status as GetProfile left it), over the profile's
// bytes: one line "pricing.pro:LINE: why" or "pricing.pro: why".
std::string ExplainProfileFailure(const ProgramWords& words, const Bytes& profile,
                                  const LoadStatus& status);

// The reason of a failed price list read (status as ReadPrices left it): the file that is
// missing and the profile line that names it, or the line where the table filled.
std::string ExplainPriceListFailure(const ProgramWords& words, const Bytes* profile,
                                    const LoadStatus& status, std::string_view directory);

// The one line for any failed start-up: looks at the files of `directory` (szDefPath). The
// words are the catalogue's program texts (English by default, and always when the catalogue
// itself could not be read); keywords and file names stay as written.
std::string ExplainStartupFailure(const ProgramWords& words, const std::string& directory,
                                  const LoadStatus& status);

// The keyword of the profile nearest to WORD when it looks misspelt (letter case ignored, at
// most two edits away); empty otherwise.
std::string NearestProfileKeyword(std::string_view word);

}  // namespace zemo
