#pragma once
// The text of zemow's start-up failure box. A program started from the desktop menu has no
// terminal to say more, so below the short text of the failure the box names the file that
// is missing or wrong and the directory it was looked for in, and then, when the user's data
// directory could not be seeded, why.

#include <string>
#include <string_view>
#include <vector>

#include "common/loadstatus.h"
#include "pricing/profile.h"
#include "refdata/texts.h"

namespace zemo {

// `directory` is the data directory start-up read (szDefPath); `note` is empty or one more
// paragraph. The text is UTF-8 (the catalogue's texts converted), as the file names are.
std::string StartupFailureBoxText(const Texts& texts, const LoadStatus& status,
                                  const std::string& directory, std::string_view note);

// The text of the one box a start shows when the price lists it loaded read as other prices
// than written, or are no price lists (`notices`, as the load gathered them: each file named
// with its count of lines); empty when they read as written. The prices stay as read.
std::string PriceListNoticeBoxText(const std::vector<std::string>& notices);

}  // namespace zemo
