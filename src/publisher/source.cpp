/*
 * Compiles catalogue source in one pass through Compile, which both public functions call. It
 * first refuses bytes that are not UTF-8, then runs reader, assembler and loader test in that
 * order, each only when the one before succeeded. The catalogue check runs last, and only when the
 * caller passes a list for warnings. All stages add to the same error list, which is sorted by
 * line at the end.
 */
#include "publisher/source.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "publisher/sourceassembler.h"
#include "publisher/sourcereader.h"

namespace zemo {

namespace {

// The first line (from 1) that holds a byte sequence that is not UTF-8, or 0.
int FirstLineNotUtf8(std::string_view text) {
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        size_t n = 4;  // continuation bytes; 4: no sequence starts with this byte
        if (b < 0x80)
            n = 0;
        else if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            n = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            n = 3;
        // The last continuation byte would stand at i + n, so a sequence cut off by the end of the
        // text is refused before the loop reads it.
        if (n == 4 || (n > 0 && i + n >= text.size()))
            return line;
        for (size_t k = 1; k <= n; ++k) {
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80)
                return line;
        }
        if (b == '\n')
            ++line;
        i += n + 1;
    }
    return 0;
}

bool Compile(std::string_view source, Bytes& out, std::vector<SourceDiagnostic>& errors,
             std::vector<SourceDiagnostic>* warnings, std::string_view language = {}) {
    errors.clear();
    out.clear();
    if (warnings)
        warnings->clear();
    if (int line = FirstLineNotUtf8(source)) {
        errors.push_back({line, "the line is not valid UTF-8 (the source must be UTF-8)"});
        return false;
    }
    if (int line = FirstLineNotUtf8(language)) {
        errors.push_back(
            {line, "the line is not valid UTF-8 (a language file must be UTF-8)", true});
        return false;
    }
    bool ok = false;
    try {
        CatalogueSource read;
        SourceAssembler assembler(read, errors);
        // The order matters: Assemble relies on a source read without faults, and Loads on the
        // bytes that Assemble wrote.
        ok = SourceReader(errors).Read(source, language, read) && assembler.Assemble(out) &&
             assembler.Loads(out);
        if (ok && warnings)
            assembler.Check(out, *warnings);
    } catch (const YAML::Exception& e) {
        errors.push_back({LineOf(e.mark), e.msg});
        ok = false;
    }
    const auto byLine = [](const SourceDiagnostic& a, const SourceDiagnostic& b) {
        return a.line < b.line;
    };
    std::stable_sort(errors.begin(), errors.end(), byLine);
    if (warnings)
        std::stable_sort(warnings->begin(), warnings->end(), byLine);
    if (!ok)
        out.clear();
    // Check can add errors while ok stays true, so the list decides as well.
    return ok && errors.empty();
}

}  // namespace

bool CompileCatalogue(std::string_view source, Bytes& out, std::vector<SourceDiagnostic>& errors,
                      std::string_view language) {
    return Compile(source, out, errors, nullptr, language);
}

bool CompileCheckedCatalogue(std::string_view source, Bytes& out,
                             std::vector<SourceDiagnostic>& errors,
                             std::vector<SourceDiagnostic>& warnings, std::string_view language) {
    return Compile(source, out, errors, &warnings, language);
}

}  // namespace zemo
