#pragma once
// What start-up says once about a price list it has loaded, without changing a price: the
// lines whose price or tax reads as another number than the one written (their count and the
// first of them), and a file in most of whose lines no price reads at all. The load gathers
// it as it reads the lines, so the file is read once.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/programtexts.h"
#include "pricing/fieldcheck.h"

namespace zemo {

struct PriceListReading {
    int lines = 0;       // records read
    int unreadable = 0;  // of them, those whose price is no number
    int misread = 0;     // those whose price or tax reads as another number than written
    // The first of those: "line 2, column 12: the price field holds ...".
    std::string firstMisread;
    size_t bytes = 0;         // of the file
    size_t controlBytes = 0;  // bytes below 32 other than tab, LF and CR
    // The words firstMisread is written in (the catalogue's, for the user's own language).
    const ProgramWords* words = &EnglishWords();

    // Counts a misread line, the misreading `m` of its field `field` ("price", "tax") at line
    // `lineNum` of the file.
    void NoteMisreading(int lineNum, const FieldMisreading& m, std::string_view field);
};

// What a file is when it is not a price list: mostly control characters, or lines most of
// which hold no price that reads as a number ("NAME: ..."). Empty when it looks like one.
std::string NotAPriceList(const ProgramWords& words, const std::string& name, size_t controlBytes,
                          size_t bytes, int lines, int unreadable);

// The notice start-up gives for the price list `name` read this way, or empty for none, in the
// words `reading` was read with.
std::string StartupNotice(const std::string& name, const PriceListReading& reading);

}  // namespace zemo
