#include "desktop/startupfailure.h"

#include "pricing/startupwhy.h"
#include "refdata/startup.h"

namespace zemo {

std::string StartupFailureBoxText(const Texts& texts, const LoadStatus& status,
                                  const std::string& directory, std::string_view note) {
    std::string text = texts.Program(StartupFailureText(status.InitStatus));
    text += "\n\n";
    text += ExplainStartupFailure(directory, status);
    if (!note.empty()) {
        text += "\n\n";
        text += note;
    }
    return text;
}

std::string PriceListNoticeBoxText(const std::vector<std::string>& notices) {
    std::string text;
    for (const std::string& notice : notices) text += (text.empty() ? "" : "\n\n") + notice;
    return text;
}

}  // namespace zemo
