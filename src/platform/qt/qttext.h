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
// A caption or menu text with the data file's mnemonic mark: the first "~" becomes Qt's "&",
// and a literal "&" is doubled so that it shows.
QString MnemonicText(std::string_view text);
// A caption, label or button text as an assistive tool reads it: without the mnemonic mark
// and the padding around it.
QString AccessibleText(std::string_view text);

}  // namespace zemo
