/*
 * Turns the counters gathered while a price list was read into at most one sentence for the user.
 * Misread lines are noted one at a time during the load, and the notice is built afterwards from
 * the finished counters. A file that does not look like a price list is reported for that alone,
 * and its misread lines then go unmentioned.
 */
#include "pricing/listreading.h"

namespace zemo {

void PriceListReading::NoteMisreading(int lineNum, const FieldMisreading& m,
                                      std::string_view field) {
    // Later misreadings raise the count but leave the text of the first one as it is.
    if (misread++ == 0)
        firstMisread = words->Say(ProgramText::NoticeFirstMisread,
                                  {std::to_string(lineNum), std::to_string(m.column),
                                   words->Program(field == "tax" ? ProgramText::NoticeFieldTax
                                                                 : ProgramText::NoticeFieldPrice),
                                   MisreadingText(*words, m)});
}

std::string NotAPriceList(const ProgramWords& words, const std::string& name, size_t controlBytes,
                          size_t bytes, int lines, int unreadable) {
    // More than one byte in ten: 11 control bytes of 100 are enough, 10 are not, and an empty file
    // (0 > 0) passes on.
    if (controlBytes * 10 > bytes)
        return words.Say(
            ProgramText::NoticeControlBytes,
            {name, std::to_string(controlBytes), std::to_string(bytes),
             words.Say(lines == 1 ? ProgramText::NoticeLinesOne : ProgramText::NoticeLinesMany,
                       {std::to_string(lines)}),
             std::to_string(lines - unreadable)});
    // More than half: 2 unreadable lines of 3 are enough, 1 of 2 is not.
    if (lines > 0 && unreadable * 2 > lines)
        return words.Say(ProgramText::NoticeNoPrices,
                         {name, std::to_string(unreadable), std::to_string(lines)});
    return {};
}

std::string StartupNotice(const std::string& name, const PriceListReading& r) {
    const ProgramWords& words = *r.words;
    if (std::string why =
            NotAPriceList(words, name, r.controlBytes, r.bytes, r.lines, r.unreadable);
        !why.empty())
        return words.Say(ProgramText::NoticeOnRequest, {why});
    if (r.misread > 0)
        return words.Say(
            r.misread == 1 ? ProgramText::NoticeMisreadOne : ProgramText::NoticeMisreadMany,
            {name, std::to_string(r.misread), r.firstMisread});
    return {};
}

}  // namespace zemo
