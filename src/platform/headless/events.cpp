/*
 * Writes event text to the run's stream, converting the text but not the prefix, and flushes after
 * each write.
 */
#include "platform/headless/events.h"

#include "common/charset.h"

namespace zemo {

std::string_view TrimTrailing(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

void EventLog::Line(std::string_view prefix, std::string_view cp1252Text) {
    std::string line(prefix);
    line += Cp1252ToUtf8(cp1252Text);
    out_ << TrimTrailing(line) << '\n';
    out_.flush();
    // after_ gets the line untrimmed; a Line call made from inside it finds inAfter_ set and does
    // not call it again.
    if (after_ && !inAfter_) {
        inAfter_ = true;
        after_(line);
        inAfter_ = false;
    }
}

void EventLog::Raw(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out_.flush();
}

}  // namespace zemo
