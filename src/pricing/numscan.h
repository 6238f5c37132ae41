#pragma once
// Reading and writing numbers the way the data files and the price column hold them: the
// classic "%Nf" and "%d" conversions and fixed-point printing, independent of the locale (the
// files always use "." as decimal point, whatever the country settings say).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zemo {

// Reads a decimal floating-point number as "%Nf" does: leading white space skipped (not
// counted), then at most `width` characters of [sign] digits [. digits] [e [sign] digits]
// (width 0: no limit). Returns false, leaving `out` alone, when no number can be read. A value
// beyond the range of float becomes an infinity, a value below it 0.
[[nodiscard]] bool ScanFloat(std::string_view text, int width, float& out);
// The same, telling how far the number reached: the characters of `text` taken (the leading
// white space included), or 0 when no number can be read.
[[nodiscard]] size_t ScanFloatLength(std::string_view text, int width, float& out);

// Reads a decimal integer as "%d" does: white space, an optional sign, digits. Values beyond
// the range of int are held at its limits. Returns false when no digit follows.
[[nodiscard]] bool ScanInt(std::string_view text, int& out);

// A number as a user types it into a dialog field: blanks around it, digits, and (unless
// `wholeOnly`) one "." with digits after it; no sign, no exponent, nothing else. nullopt for
// any other text, the empty one included.
std::optional<double> ReadTypedNumber(std::string_view text, bool wholeOnly);

// The value printed as "%.Nf" (no width), with "." as decimal point.
std::string FormatFixed(double value, int decimals);

// The same into `buf` (at least kFixedBytes), without a string: the length written, or 0 when
// the value cannot be printed there. Prices (up to 10^15, at most 3 decimals) take a short way
// that gives exactly what the general conversion gives.
inline constexpr size_t kFixedBytes = 400;
size_t FormatFixedTo(char* buf, double value, int decimals);

// The value printed as "%W.Nf": right-aligned in at least `width` characters.
std::string FormatFixed(double value, int width, int decimals);

// A price as it fits a column of `width` characters: printed with `decimals` decimals, or with
// as many as fit (123456.78 in 8 columns becomes "123456.8"), or `width` asterisks when not even
// the whole number fits.
std::string FormatPriceColumn(double value, int width, int decimals);

}  // namespace zemo
