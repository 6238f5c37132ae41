// Feeds arbitrary bytes to the help file reader as the contents of PRCP01.HLP. A file is
// either refused with a reason, or read into panels whose keys all find them again, whose
// links all lead to a panel (or the index), and whose pages and index can be made.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "help/helpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zemo::HelpFileError error;
    const std::optional<zemo::HelpFile> file = zemo::HelpFile::Parse(text, error);
    if (!file) {
        if (error.why.empty() || error.line < 0)
            __builtin_trap();
        return 0;
    }
    size_t spans = 0;
    for (const zemo::HelpPanel& p : file->panels()) {
        if (p.title.empty() || file->FindKey(p.key) != &p)
            __builtin_trap();
        for (const zemo::HelpSpan& s : p.body)
            if (!s.link.empty() && s.link != zemo::kHelpIndexKey && !file->FindKey(s.link))
                __builtin_trap();
        spans += file->Page(p).body.size();
    }
    spans += file->IndexPage().body.size();
    return spans == 123456789 ? 1 : 0;
}
