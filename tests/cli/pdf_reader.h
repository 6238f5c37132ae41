#pragma once
// Reading a PDF back as a reader sees it: its pages' text as pdftotext -layout lays it out, its
// words with their boxes (pdftotext -bbox), what pdfinfo says, and where a page has ink.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zemo {

// The output of a command.
inline std::string Output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    if (pipe) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
        ::pclose(pipe);
    }
    return text;
}

// One word of `pdftotext -bbox`: its page (from 1), text and box in points.
struct Word {
    int page = 0;
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
inline std::vector<Word> Words(const std::string& pdf) {
    std::vector<Word> words;
    std::istringstream in(Output("pdftotext -bbox '" + pdf + "' - 2>/dev/null"));
    std::string line;
    int page = 0;
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos)
            ++page;
        Word w;
        w.page = page;
        char text[256] = {};
        if (std::sscanf(line.c_str(),
                        " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]",
                        &w.xMin, &w.yMin, &w.xMax, &w.yMax, text) == 5) {
            w.text = text;
            words.push_back(w);
        }
    }
    return words;
}

// What pdfinfo says after "KEY:".
inline std::string PdfInfo(const std::string& pdf, const std::string& key) {
    const std::string info = Output("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find(key + ":");
    if (at == std::string::npos)
        return "";
    const size_t from = info.find_first_not_of(' ', at + key.size() + 1);
    return info.substr(from, info.find('\n', from) - from);
}

// The pages of a PDF file as pdftotext -layout lays them out.
inline std::vector<std::string> PdfPages(const std::string& path) {
    const std::string text = Output("pdftotext -layout '" + path + "' - 2>/dev/null");
    std::vector<std::string> pages;
    std::istringstream in(text);
    std::string page;
    while (std::getline(in, page, '\f'))
        if (page.find_first_not_of(" \n") != std::string::npos)
            pages.push_back(page);
    return pages;
}

// The line of `page` holding `text` (counting lines from 0), or -1.
inline int LineOf(const std::string& page, const std::string& text) {
    std::istringstream in(page);
    std::string line;
    for (int i = 0; std::getline(in, line); ++i)
        if (line.find(text) != std::string::npos)
            return i;
    return -1;
}

// Whether one line of `page` holds `words` in this order.
inline bool InOneLine(const std::string& page, const std::vector<std::string>& words) {
    std::istringstream in(page);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = 0;
        bool all = true;
        for (const std::string& w : words) {
            at = line.find(w, at);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            at += w.size();
        }
        if (all)
            return true;
    }
    return false;
}

// The box around the ink of page `page` of a PDF rendered in grey at `dpi` (pdftoppm), in
// pixels; all -1 when the page has none or cannot be rendered.
struct InkBox {
    int left = -1, top = -1, right = -1, bottom = -1;
};
inline InkBox PageInk(const std::string& pdf, int page, int dpi, const std::string& scratch) {
    const std::string p = std::to_string(page);
    Output("pdftoppm -r " + std::to_string(dpi) + " -gray -f " + p + " -l " + p + " -singlefile '" +
           pdf + "' '" + scratch + "' 2>/dev/null");
    std::ifstream in(scratch + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    InkBox box;
    if (magic != "P5" || maxval != 255 || width <= 0 || height <= 0)
        return box;
    const std::string pixels((std::istreambuf_iterator<char>(in)), {});
    if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]) >= 128)
                continue;
            if (box.left < 0) {
                box = {x, y, x, y};
                continue;
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

}  // namespace zemo
