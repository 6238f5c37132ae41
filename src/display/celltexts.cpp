#include "display/celltexts.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/trim.h"
#include "pricing/numscan.h"

namespace zemo {

namespace {
// Room for any number the formats can print: an amount of 10^9 and more prints to more than the
// 12 characters of the usual field and is formatted whole, never cut.
constexpr size_t kRawBytes = 64;
constexpr size_t kGroupedBytes = 96;
}  // namespace

GroupedText GroupMoney(std::string_view src, int flag, std::span<char> dest,
                       const MoneyStyle& style) {
    bool integer = flag == 0 || style.noDecimals;
    int32_t width = style.gap;
    int count = 0;
    char* const first = dest.data();
    char* const end = dest.data() + dest.size();
    char* out = end;
    // Characters are written backwards from the buffer's last byte; a buffer that fills up ends
    // the text there rather than writing before it.
    auto put = [&](char c) {
        if (out == first)
            return false;
        *--out = c;
        return true;
    };
    for (size_t k = src.size(); k-- > 0;) {
        const char c = src[k];
        if (c == ' ')
            break;
        if (!integer) {
            // The printed source's decimal point is always "."; the country's separator takes
            // its place. (Looking for the country's separator in the source instead would
            // leave a country with a decimal comma without separators, its amounts printed as
            // "1234567.50".)
            if (!put(c == '.' ? style.decSep : c))
                break;
            if (c == '.') {
                integer = true;
                count = 0;
                width += style.decSepW;
            } else {
                width += style.digitW;
            }
        } else if (count == 3) {
            if (!put(style.thouSep))
                break;
            width += style.thouSepW;
            if (!put(c))
                break;
            width += style.digitW;
            count = 1;
        } else {
            if (!put(c))
                break;
            width += style.digitW;
            ++count;
        }
    }
    return {std::string_view(out, static_cast<size_t>(end - out)), width};
}

size_t PrintRight(std::span<char> raw, double value, int width, int decimals) {
    char digits[kFixedBytes];
    std::string_view printed = "********";
    if (const size_t n = FormatFixedTo(digits, value, decimals))
        printed = std::string_view(digits, n);
    const size_t pad = printed.size() < static_cast<size_t>(std::max(width, 0))
                           ? static_cast<size_t>(width) - printed.size()
                           : 0;
    size_t size = pad + printed.size();
    size_t skip = 0;
    if (size >= raw.size()) {
        skip = size - (raw.size() - 1);
        size = raw.size() - 1;
    }
    std::fill(raw.begin(), raw.end(), ' ');
    // Of the blanks and the digits, the first `skip` characters are dropped.
    const size_t digitsFrom = skip > pad ? skip - pad : 0;
    const size_t at = pad > skip ? pad - skip : 0;
    std::memcpy(raw.data() + at, printed.data() + digitsFrom, printed.size() - digitsFrom);
    return size;
}

ListCell AmountCell(double value, int width, const MoneyStyle& style) {
    std::array<char, kRawBytes> raw;
    const size_t n = PrintRight(raw, value, width, style.noDecimals ? 0 : 2);
    std::array<char, kGroupedBytes> grouped;
    const std::string_view printed(raw.data(), n);
    const GroupedText g = GroupMoney(printed, 1, grouped, style);
    return {std::string(g.text), g.width, std::string(StripBlanks(printed))};
}

}  // namespace zemo
