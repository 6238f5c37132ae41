#pragma once
// The paper a page is printed on: its name and its size in points (1/72 inch), as libpaper
// names them ("a4", "letter", ...), and the size a print device takes when nothing chooses one:
// the one libpaper finds (PAPERSIZE, the file PAPERCONF names, /etc/papersize), else the
// locale's LC_PAPER, else A4.
//
//     PaperSize paper = SystemPaper();                  // {"a4", 595.276, 841.89}
//     std::optional<PaperSize> letter = FindPaper("Letter");

#include <optional>
#include <string>
#include <string_view>

namespace zemo {

struct PaperSize {
    std::string name;
    double widthPt = 0;
    double heightPt = 0;
    // The edges a printer cannot print on (a file has none).
    double leftPt = 0, topPt = 0, rightPt = 0, bottomPt = 0;
};

PaperSize A4Paper();

// The paper libpaper knows by `name` (in any case); nullopt for a name it does not know.
std::optional<PaperSize> FindPaper(std::string_view name);

// The paper whose size in millimetres is `widthMm` by `heightMm`, rounded as the locale data
// gives them: a known one's name, else "custom".
PaperSize PaperOfSize(int widthMm, int heightMm);

// The machine's paper: libpaper's choice, else LC_PAPER from the environment, else A4.
PaperSize SystemPaper();

}  // namespace zemo
