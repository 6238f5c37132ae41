#pragma once
// The event lines of a scripted run on standard output: window character set texts converted to
// UTF-8, trailing blanks removed.

#include <ostream>
#include <string_view>

namespace zemo {

class EventLog {
  public:
    explicit EventLog(std::ostream& out) : out_(out) {}
    // Writes one line ("prefix" followed by the text), converted and trimmed.
    void Line(std::string_view prefix, std::string_view cp1252Text);
    // Writes bytes as they are (the text report).
    void Raw(std::string_view bytes);
    std::ostream& stream() { return out_; }

  private:
    std::ostream& out_;
};

// The text with trailing blanks removed.
std::string_view TrimTrailing(std::string_view text);

}  // namespace zemo
