/*
 * Reads numbers out of fixed columns and typed text, and prints them back with a fixed number of
 * decimals. The scanners walk the characters by hand to find how far a number reaches, and the
 * float scanner leaves the conversion of that stretch to from_chars. Printing goes through one
 * routine that writes into a caller's buffer; the string, padded and price column forms are built
 * on top of it. No state is kept between calls.
 */
#include "pricing/numscan.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace zemo {

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

size_t ScanFloatLength(std::string_view text, int width, float& out) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t limit = text.size();
    // The width counts from the first character that is not white space and includes the sign:
    // with width 6, "  -1.2345678" is read as "-1.234".
    if (width > 0)
        limit = std::min(limit, i + static_cast<size_t>(width));

    bool negative = false;
    if (i < limit && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t mantissa = i;
    size_t digits = 0;
    while (i < limit && IsDigit(text[i])) ++i, ++digits;
    if (i < limit && text[i] == '.') {
        ++i;
        while (i < limit && IsDigit(text[i])) ++i, ++digits;
    }
    // At least one digit is needed on either side of the point, so "5." and ".5" are numbers while
    // "-" and "." are not.
    if (digits == 0)
        return 0;
    size_t end = i;
    bool negativeExponent = false;
    // The exponent is taken only when a digit follows within the limit. "1e+" gives 1 and ends
    // before the "e", and "1.5e12" with width 5 stops inside the exponent and gives 15.
    if (i < limit && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < limit && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        size_t expDigits = 0;
        while (j < limit && IsDigit(text[j])) ++j, ++expDigits;
        if (expDigits > 0)
            end = j;
    }

    // from_chars takes no leading "+"; the sign is applied afterwards.
    float value = 0.0f;
    const char* first = text.data() + mantissa;
    const char* last = text.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a float: tell the two apart in double precision.
        double wide = 0.0;
        auto [wptr, wec] = std::from_chars(first, last, wide, std::chars_format::general);
        // 1e39 fits a double and is above 1, so it becomes infinity, while 1e-50 becomes 0. A
        // number such as 1e400 or 1e-400 is beyond a double too, and there the sign of the
        // exponent decides.
        bool huge = wec == std::errc() ? std::fabs(wide) > 1.0 : !negativeExponent;
        (void)wptr;
        value = huge ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (ec != std::errc() || ptr != last) {
        return 0;
    }
    out = negative ? -value : value;
    return end;
}

bool ScanFloat(std::string_view text, int width, float& out) {
    return ScanFloatLength(text, width, out) != 0;
}

bool ScanInt(std::string_view text, int& out) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !IsDigit(text[i]))
        return false;
    long long value = 0;
    // One above the largest int, so that -2147483648 keeps its exact value. Holding the value here
    // at each digit also keeps the multiplication by 10 within a long long, however many digits
    // follow.
    constexpr long long kCap = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kCap)
            value = kCap;
    }
    if (negative)
        value = -value;
    // Only the positive side can still be one too large; the lowest value possible here,
    // -2147483648, is an int.
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    out = static_cast<int>(value);
    return true;
}

size_t FormatFixedTo(char* buf, double value, int decimals) {
    constexpr double kShortWayBelow = 1e15;
    if (decimals >= 0 && decimals <= 3 && std::isfinite(value) &&
        std::fabs(value) < kShortWayBelow) {
        // value = mantissa x 2^e exactly; mantissa x 10^decimals fits 64 bits (53 + 10), and
        // shifting it right with the remainder rounded half to even, as the general conversion
        // rounds, gives the digits.
        static constexpr uint64_t kScale[] = {1, 10, 100, 1000};
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        uint64_t digits = 0;
        if (biased != 0) {  // zero and the subnormals print as 0
            // The 52 stored bits with the leading 1 that the format implies. For 0.125 at 2
            // decimals the product is 100 x 2^52 and the shift 55, which leaves 12 and a remainder
            // of exactly one half; 12 is even and stays, giving "0.12". In the same way 0.375 goes
            // from 37 and a half to "0.38".
            const uint64_t product =
                ((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52)) * kScale[decimals];
            const int shift = 1075 - biased;  // above 2 below 10^15
            // The product is below 2^63, so a shift of 64 or more means less than half a unit of
            // the last decimal: the digits stay 0. Shifting a 64-bit value that far would also be
            // undefined.
            if (shift < 64) {
                digits = product >> shift;
                const uint64_t rest = product & ((uint64_t{1} << shift) - 1);
                const uint64_t half = uint64_t{1} << (shift - 1);
                if (rest > half || (rest == half && (digits & 1) != 0))
                    ++digits;
            }
        }
        // The digits from the last one back, two at a time (half the divisions in a row,
        // each waiting for the one before), into the end of a scratch buffer; at least one
        // digit before the point.
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        char tmp[24];
        char* p = tmp + sizeof tmp;
        while (digits >= 100) {
            const size_t pair = static_cast<size_t>(digits % 100) * 2;
            digits /= 100;
            p -= 2;
            std::memcpy(p, kPairs + pair, 2);
        }
        if (digits >= 10) {
            p -= 2;
            std::memcpy(p, kPairs + static_cast<size_t>(digits) * 2, 2);
        } else {
            *--p = static_cast<char>('0' + digits);
        }
        while (tmp + sizeof tmp - p <= decimals) *--p = '0';
        // The zeros put in front leave at least one digit before the point: 0.05 at 2 decimals has
        // the single digit 5, is filled up to "005" and comes out as "0.05".
        const size_t n = static_cast<size_t>(tmp + sizeof tmp - p);
        const size_t whole = n - static_cast<size_t>(decimals);
        size_t len = 0;
        // The sign comes from the sign bit and not from the digits, so -0.001 at 2 decimals prints
        // as "-0.00", as printf does.
        if (std::signbit(value))
            buf[len++] = '-';
        std::memcpy(buf + len, p, whole);
        len += whole;
        if (decimals > 0) {
            buf[len++] = '.';
            std::memcpy(buf + len, p + whole, static_cast<size_t>(decimals));
            len += static_cast<size_t>(decimals);
        }
        return len;
    }
    // A double can have 309 digits before the point, so the buffer holds any finite value with its
    // sign, point and up to 89 decimals; beyond that the conversion fails and 0 is returned.
    auto [ptr, ec] =
        std::to_chars(buf, buf + kFixedBytes, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? static_cast<size_t>(ptr - buf) : 0;
}

std::string FormatFixed(double value, int decimals) {
    char buf[kFixedBytes];
    const size_t n = FormatFixedTo(buf, value, decimals);
    if (n == 0)
        return "********";
    return std::string(buf, n);
}

std::string FormatFixed(double value, int width, int decimals) {
    std::string s = FormatFixed(value, decimals);
    if (s.size() < static_cast<size_t>(width))
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

std::string FormatPriceColumn(double value, int width, int decimals) {
    // Each attempt rounds the value itself again, not the text of the attempt before, so dropping
    // decimals never rounds twice.
    for (int d = decimals; d >= 0; --d) {
        std::string s = FormatFixed(value, width, d);
        if (s.size() <= static_cast<size_t>(width))
            return s;
    }
    return std::string(static_cast<size_t>(width), '*');
}

std::optional<double> ReadTypedNumber(std::string_view text, bool wholeOnly) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // Only the outer blanks go; one between digits, as in "1 2", still makes the text invalid.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    double value = 0;
    double scale = 0;  // 0 before the ".", then the weight of the next digit
    bool digits = false;
    for (char c : text) {
        // A second point finds the scale already set and falls through to the rejection. "12.34"
        // builds 12 first and then adds 3 x 0.1 and 4 x 0.01.
        if (c == '.' && !wholeOnly && scale == 0) {
            scale = 0.1;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return value;
}

}  // namespace zemo
