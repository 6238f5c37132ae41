// Feeds arbitrary bytes to the settings reader as the contents of ZEMOW.PRM: the record is
// either used or replaced by the defaults, never read past its 262 bytes, and the fonts made
// from it are always complete descriptions.

#include <cstddef>
#include <cstdint>

#include "pricing/settings.h"

namespace {

class Fonts : public zemo::FontHost {
  public:
    zemo::FontHandle CreateFontIndirect(const zemo::LogFont& font) override {
        if (font.Face().size() > zemo::kFaceNameBytes)
            __builtin_trap();
        return ++made;
    }
    void DeleteFont(zemo::FontHandle) override { ++deleted; }
    zemo::FontHandle made = 0;
    zemo::FontHandle deleted = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zemo::Catalogue cat;
    zemo::Texts texts(cat);
    Fonts fonts;
    const std::string dir = "/nonexistent/";
    const zemo::ScaleFactors scale{1.3f, 1.3f};
    {
        zemo::Settings settings(texts, fonts, dir, scale);
        settings.SetCharMetrics(size ? data[0] % 20 : 8, 16);
        const int r = settings.LoadRecord(zemo::ByteSpan(data, size));
        if (r != 0 && r != 4)
            __builtin_trap();
        if (r == 0 && (settings.record().PrmStamp() & 0xFFFF) != 0)
            __builtin_trap();
        if (settings.hLineFont() == 0 || settings.hBayFont() == 0)
            __builtin_trap();
    }
    if (fonts.made != fonts.deleted)
        __builtin_trap();
    return 0;
}
