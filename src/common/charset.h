#pragma once
// Texts inside the program are bytes of the window character set (Windows-1252). These
// conversions are for the edges only: event lines of the command line, source files of the
// catalogue tools, and the Qt host.

#include <optional>
#include <string>
#include <string_view>

namespace zemo {

// Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined map to the C1
// controls of the same value, so every byte string converts.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252; nullopt when the text holds a character the code page lacks or is not
// valid UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view text);

// The same pair for the DOS code page 437, the character set of the catalogue's text blocks.
std::string Cp437ToUtf8(std::string_view text);
std::optional<std::string> Utf8ToCp437(std::string_view text);

}  // namespace zemo
