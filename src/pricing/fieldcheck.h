#pragma once
// Price and tax fields that read as a number other than the one written: characters after the
// number that the reading leaves out ("4g5.00" reads 4), and a decimal comma, which the
// reading takes for a thousands separator ("129,00" reads 12900). The reading itself stays as
// it is (stored price lists rely on it); this says where a line is misread and how.

#include <optional>
#include <string>
#include <string_view>

namespace zemo {

class ProgramWords;

struct FieldMisreading {
    enum class Kind { PartlyRead, DecimalComma };
    Kind kind = Kind::PartlyRead;
    int column = 0;       // of the line, from 1: the first character left out, or the comma
    std::string written;  // the field's characters, blanks around them removed
    float value = 0.0f;   // what the field reads as
    std::string ignored;  // PartlyRead: the characters after the number that are not read
};

// The field of `lth` columns from column `pos` (from 1) of the 80-column `line`, looked at as
// the price look-up reads it; nullopt when it reads as written (or does not read at all: a
// field that is no number is told apart elsewhere).
std::optional<FieldMisreading> CheckNumberField(std::string_view line, int pos, int lth);

// "holds "4g5.00": only "4" is read (4.00), "g5.00" is left out", in the words of `words`.
std::string MisreadingText(const ProgramWords& words, const FieldMisreading& m);

}  // namespace zemo
