#pragma once
// The Qt host's text boundary: the program's texts are window character set (Windows-1252)
// bytes, Qt's are Unicode. Texts become QString only here, and typed text comes back as bytes.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace zemo {

// Window character set bytes as Unicode.
QString ToQt(std::string_view text);
// Unicode as window character set bytes; nullopt when the text holds a character the code
// page lacks.
std::optional<std::string> FromQt(const QString& text);
// The first character of `text` that a text the user gives (a field, a file name) may not
// hold, as "U+XXXX": one the code page lacks, or a control character (0 to 31, 127), which
// would reach the saved file and the report; empty when there is none.
QString RefusedCharacter(const QString& text);
// A text the user gives as window character set bytes; nullopt when RefusedCharacter finds one.
std::optional<std::string> FromQtTyped(const QString& text);
// A caption or menu text with the data file's mnemonic mark: the first "~" becomes Qt's "&",
// and a literal "&" is doubled so that it shows.
QString MnemonicText(std::string_view text);
// A caption, label or button text as an assistive tool reads it: without the mnemonic mark
// and the padding around it.
QString AccessibleText(std::string_view text);

}  // namespace zemo
