#include "platform/headless/headless_help.h"

#include "common/trim.h"

namespace zemo {

void HeadlessHelpViewer::ShowPage(const HelpPage& page,
                                  const std::function<void(const std::string&)>&) {
    // The help file's texts are UTF-8 already: written as they are.
    const std::string line = "help: " + page.key + ": " + page.title;
    events_.stream() << TrimBlanks(line) << "\n";
}

}  // namespace zemo
