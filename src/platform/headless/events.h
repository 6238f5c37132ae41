#pragma once
// The event lines of a scripted run on standard output: window character set texts converted to
// UTF-8, trailing blanks removed.

#include <functional>
#include <ostream>
#include <string>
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
    // Called with every line Line writes, once it is written (not for the lines the call
    // itself writes): what a run prints after certain events.
    void SetAfterLine(std::function<void(const std::string& line)> after) {
        after_ = std::move(after);
    }

  private:
    std::ostream& out_;
    std::function<void(const std::string&)> after_;
    bool inAfter_ = false;
};

}  // namespace zemo
