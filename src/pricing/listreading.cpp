#include "pricing/listreading.h"

namespace zemo {

void PriceListReading::NoteMisreading(int lineNum, const FieldMisreading& m,
                                      std::string_view field) {
    if (misread++ == 0)
        firstMisread = "line " + std::to_string(lineNum) + ", column " + std::to_string(m.column) +
                       ": the " + std::string(field) + " field " + MisreadingText(m);
}

std::string NotAPriceList(const std::string& name, size_t controlBytes, size_t bytes, int lines,
                          int unreadable) {
    if (controlBytes * 10 > bytes)
        return name + ": " + std::to_string(controlBytes) + " of " + std::to_string(bytes) +
               " bytes are control characters: it is no text file (" + std::to_string(lines) +
               (lines == 1 ? " line" : " lines") + " of parts read, " +
               std::to_string(lines - unreadable) + " with a price)";
    if (lines > 0 && unreadable * 2 > lines)
        return name + ": " + std::to_string(unreadable) + " of " + std::to_string(lines) +
               " lines hold no price that reads as a number: is it a price list?";
    return {};
}

std::string StartupNotice(const std::string& name, const PriceListReading& r) {
    if (std::string why = NotAPriceList(name, r.controlBytes, r.bytes, r.lines, r.unreadable);
        !why.empty())
        return why + "; parts without a price are quoted as on request";
    if (r.misread > 0)
        return name + ": " + std::to_string(r.misread) +
               (r.misread == 1 ? " line reads" : " lines read") +
               " as another price than written; the first, " + r.firstMisread +
               " (zemo prices check lists them)";
    return {};
}

}  // namespace zemo
