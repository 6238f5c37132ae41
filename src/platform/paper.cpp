#include "platform/paper.h"

#include <langinfo.h>
#include <locale.h>
#include <paper.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace zemo {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// libpaper's table is read once per call; paperinit and paperdone pair up around each use.
class PaperLibrary {
  public:
    PaperLibrary() { paperinit(); }
    ~PaperLibrary() { paperdone(); }
    PaperLibrary(const PaperLibrary&) = delete;
    PaperLibrary& operator=(const PaperLibrary&) = delete;

    std::optional<PaperSize> Find(std::string_view name) const {
        const std::string wanted = Lower(name);
        if (wanted.empty())
            return std::nullopt;
        const struct paper* p = paperinfo(wanted.c_str());
        if (!p)
            return std::nullopt;
        return PaperSize{Lower(papername(p)), paperpswidth(p), paperpsheight(p)};
    }
    // libpaper's own choice, without its compiled-in default.
    std::optional<PaperSize> Configured() const {
        const std::unique_ptr<char, decltype(&std::free)> name(systempapername(), &std::free);
        return name ? Find(name.get()) : std::nullopt;
    }
};

// The paper of the locale that LC_PAPER (or LC_ALL, LANG) names; nullopt when it names none
// that the machine has.
std::optional<PaperSize> LocalePaper() {
    const locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return std::nullopt;
    // glibc answers these two items with the number itself in the pointer's place.
    const auto height =
        static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
    const auto width =
        static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
    freelocale(loc);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return PaperOfSize(width, height);
}

}  // namespace

PaperSize A4Paper() {
    return {"a4", 210 * kPointsPerMm, 297 * kPointsPerMm};
}

std::optional<PaperSize> FindPaper(std::string_view name) {
    return PaperLibrary().Find(name);
}

PaperSize PaperOfSize(int widthMm, int heightMm) {
    const PaperLibrary library;
    for (const char* name : {"a4", "letter", "legal", "a5", "a3"})
        if (const std::optional<PaperSize> p = library.Find(name);
            p && std::lround(p->widthPt / kPointsPerMm) == widthMm &&
            std::lround(p->heightPt / kPointsPerMm) == heightMm)
            return *p;
    return {"custom", widthMm * kPointsPerMm, heightMm * kPointsPerMm};
}

PaperSize SystemPaper() {
    if (std::optional<PaperSize> p = PaperLibrary().Configured())
        return *p;
    if (std::optional<PaperSize> p = LocalePaper())
        return *p;
    return A4Paper();
}

}  // namespace zemo
