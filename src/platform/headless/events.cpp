/*
 * Writes converted event lines and raw bytes to one stream, flushing after each write.
 */
#include "platform/headless/events.h"

#include "common/charset.h"
#include "common/trim.h"

namespace zemo {

void EventLog::Line(std::string_view prefix, std::string_view cp1252Text) {
    std::string line(prefix);
    line += Cp1252ToUtf8(cp1252Text);
    out_ << TrimBlanks(line) << '\n';
    out_.flush();
    if (after_ && !inAfter_) {
        // The flag keeps lines logged by the callback from calling it again without end.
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
