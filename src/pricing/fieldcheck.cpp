#include "pricing/fieldcheck.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/programtexts.h"
#include "common/trim.h"
#include "pricing/numscan.h"
#include "pricing/profile.h"

namespace zemo {

namespace {

// Of each field the look-up reads at most this many characters after the leading blanks.
constexpr int kFieldReadChars = 8;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Money(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// A comma that does not group thousands: not followed by exactly three digits, or standing
// after the decimal point. Returns its index in `field`, or npos.
size_t DecimalComma(std::string_view field) {
    const size_t point = field.find('.');
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != ',')
            continue;
        size_t digits = 0;
        while (i + 1 + digits < field.size() && IsDigit(field[i + 1 + digits])) ++digits;
        const bool afterPoint = point != std::string_view::npos && point < i;
        if (digits != 3 || afterPoint)
            return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<FieldMisreading> CheckNumberField(std::string_view line, int pos, int lth) {
    lth = std::clamp(lth, 0, kMaxFieldLth);
    if (pos < 1 || static_cast<size_t>(pos - 1) >= line.size() || lth == 0)
        return std::nullopt;
    const std::string_view raw =
        line.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(lth));
    // The look-up's reading: commas left out, then a number of at most 8 characters.
    std::string packed;
    std::vector<size_t> rawIndex;  // of each packed character, its place in `raw`
    for (size_t i = 0; i < raw.size() && raw[i] != 0; ++i) {
        if (raw[i] == ',')
            continue;
        packed += raw[i];
        rawIndex.push_back(i);
    }
    float value = 0.0f;
    const size_t taken = ScanFloatLength(packed, kFieldReadChars, value);
    if (taken == 0)
        return std::nullopt;
    FieldMisreading m;
    m.written = std::string(TrimPadding(raw.substr(raw.find_first_not_of(' '))));
    m.value = value;
    if (const size_t comma = DecimalComma(raw); comma != std::string_view::npos) {
        m.kind = FieldMisreading::Kind::DecimalComma;
        m.column = pos + static_cast<int>(comma);
        return m;
    }
    const std::string_view rest = TrimPadding(std::string_view(packed).substr(taken));
    if (rest.empty())
        return std::nullopt;
    m.kind = FieldMisreading::Kind::PartlyRead;
    m.column = pos + static_cast<int>(rawIndex[taken]);
    m.ignored = std::string(rest);
    return m;
}

std::string MisreadingText(const ProgramWords& words, const FieldMisreading& m) {
    if (m.kind == FieldMisreading::Kind::DecimalComma)
        return words.Say(ProgramText::NoticeDecimalComma, {m.written, Money(m.value)});
    const size_t read = m.written.size() - m.ignored.size();
    return words.Say(ProgramText::NoticePartlyRead,
                     {m.written, m.written.substr(0, read), Money(m.value), m.ignored});
}

}  // namespace zemo
