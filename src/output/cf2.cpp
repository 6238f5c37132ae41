/*
 * Writes the configuration lines as fixed-column text records to a second file next to the saved
 * one. WriteCF2 needs the name left by the first save: it changes the extension in place, lets
 * BuildCF2 make the records in memory and saves them in one go. It answers 0 when done or when
 * there is nothing to do, and 4 when the save fails.
 */
#include "output/cf2.h"

#include <algorithm>
#include <cstdio>

#include "engine/workcfg.h"

namespace zemo {

namespace {

bool AllBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// The quantity column read as a number: its digit, 0 for anything else.
int QuantityDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

Bytes BuildCF2(const WorkAreas& areas) {
    Bytes out;
    out.reserve(size_t(areas.curline) * kCf2RecordBytes);
    ByteWriter w(out);
    const int lines = std::min(areas.curline, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        const char* line = areas.line(i);
        const std::string_view partNum(line + kColPartNum, kPartNumChars);
        // A line needs both a part number and a quantity to count as an item. A quantity that is
        // not a digit still gives a record, with 0.
        if (AllBlank(partNum) || line[kColQty] == ' ')
            continue;
        w.chars(partNum, kPartNumChars);
        // A field of 8 characters that gets no text; it keeps the description in its column.
        w.chars("", 8);
        w.chars(std::string_view(line + kColDescr, kDescrChars), kDescrChars);
        const float quantity = static_cast<float>(QuantityDigit(line[kColQty])) *
                               static_cast<float>(areas.NumSystems());
        char text[32];
        // Right-aligned in at least 5 columns without decimals: digit 3 times 12 systems gives "
        // 36".
        const int n = std::snprintf(text, sizeof text, "%5.0f", static_cast<double>(quantity));
        w.chars(std::string_view(text, static_cast<size_t>(n)), static_cast<size_t>(n));
        w.u8('\r');
        w.u8('\n');
    }
    return out;
}

std::string CF2Name(std::string_view name) {
    const size_t dot = ExtensionPos(name);
    std::string out(name.substr(0, dot));
    out += ".CF2";
    return out;
}

int SecondExport::WriteCF2() {
    if (startup_.AltOutput == 0)
        return 0;
    // A cancelled first save or a failed creation leaves no name to derive one from.
    if (AllBlank(names_.szFileName))
        return 0;
    // The shared name is replaced, not a copy, and keeps the new extension after a successful
    // save.
    names_.szFileName = CF2Name(names_.szFileName);
    const Bytes records = BuildCF2(areas_);
    int error = 0;
    const SaveStatus saved =
        SaveFileVia(*writer_, FileSystemPath(names_.szFileName), records, &error);
    // Must come before the switch, which may blank the name that the message shows.
    if (saved != SaveStatus::Saved)
        ReportSaveFailure(ui_, names_.szFileName, error);
    switch (saved) {
        case SaveStatus::NotCreated:
            // With the name blank, a further call stops at the AllBlank test above. The other
            // failures keep the name.
            names_.szFileName = BlankFileName();
            return 4;
        case SaveStatus::NotReplaced:
        case SaveStatus::NotWritten:
            return 4;
        case SaveStatus::Saved:
            break;
    }
    return 0;
}

}  // namespace zemo
