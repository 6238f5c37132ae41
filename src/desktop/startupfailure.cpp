/*
 * Joins the paragraphs of two start-up boxes into single strings, with a blank line between
 * paragraphs and none after the last.
 */
#include "desktop/startupfailure.h"

#include "common/charset.h"
#include "pricing/startupwhy.h"
#include "refdata/startup.h"

namespace zemo {

std::string StartupFailureBoxText(const Texts& texts, const LoadStatus& status,
                                  const std::string& directory, std::string_view note) {
    // In UTF-8, as the file names and the note are.
    std::string text = Cp1252ToUtf8(texts.Program(StartupFailureText(status.InitStatus)));
    text += "\n\n";
    text += ExplainStartupFailure(Utf8Words(texts), directory, status);
    if (!note.empty()) {
        text += "\n\n";
        text += note;
    }
    return text;
}

std::string PriceListNoticeBoxText(const std::vector<std::string>& notices) {
    std::string text;
    // The separator is chosen before the notice is appended, so "a" and "b" give "a", a blank
    // line, "b"; no notices give an empty text.
    for (const std::string& notice : notices) text += (text.empty() ? "" : "\n\n") + notice;
    return text;
}

}  // namespace zemo
