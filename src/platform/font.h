#pragma once
// Logical font descriptions as the settings file stores them (50 bytes each), and the platform
// service that turns one into a font object for painting.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/bytes.h"

namespace zemo {

inline constexpr size_t kLogFontBytes = 50;
inline constexpr size_t kFaceNameBytes = 32;

struct LogFont {
    int16_t Height = 0;
    int16_t Width = 0;
    int16_t Escapement = 0;
    int16_t Orientation = 0;
    int16_t Weight = 0;
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharSet = 0;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily = 0;
    std::array<char, kFaceNameBytes> FaceName{};  // 0-terminated within the field when shorter

    // The face name up to its terminator (all 32 bytes when a stored record has none).
    std::string Face() const {
        size_t n = 0;
        while (n < FaceName.size() && FaceName[n] != 0) ++n;
        return std::string(FaceName.data(), n);
    }
    // Sets the face name; a longer name is cut to 31 characters so the terminator always fits.
    void SetFace(std::string_view face) {
        FaceName.fill(0);
        std::memcpy(FaceName.data(), face.data(), std::min(face.size(), kFaceNameBytes - 1));
    }

    static LogFont Decode(const uint8_t* p) {
        LogFont f;
        f.Height = LoadS16(p + 0);
        f.Width = LoadS16(p + 2);
        f.Escapement = LoadS16(p + 4);
        f.Orientation = LoadS16(p + 6);
        f.Weight = LoadS16(p + 8);
        f.Italic = p[10];
        f.Underline = p[11];
        f.StrikeOut = p[12];
        f.CharSet = p[13];
        f.OutPrecision = p[14];
        f.ClipPrecision = p[15];
        f.Quality = p[16];
        f.PitchAndFamily = p[17];
        std::memcpy(f.FaceName.data(), p + 18, kFaceNameBytes);
        return f;
    }
    void Encode(uint8_t* p) const {
        StoreS16(p + 0, Height);
        StoreS16(p + 2, Width);
        StoreS16(p + 4, Escapement);
        StoreS16(p + 6, Orientation);
        StoreS16(p + 8, Weight);
        p[10] = Italic;
        p[11] = Underline;
        p[12] = StrikeOut;
        p[13] = CharSet;
        p[14] = OutPrecision;
        p[15] = ClipPrecision;
        p[16] = Quality;
        p[17] = PitchAndFamily;
        std::memcpy(p + 18, FaceName.data(), kFaceNameBytes);
    }
    bool operator==(const LogFont&) const = default;
};
static_assert(18 + kFaceNameBytes == kLogFontBytes);

// A font object of the platform; 0 stands for none.
using FontHandle = uintptr_t;

class FontHost {
  public:
    virtual ~FontHost() = default;
    // Creates a font from a logical description; 0 when it cannot be created.
    virtual FontHandle CreateFontIndirect(const LogFont& font) = 0;
    virtual void DeleteFont(FontHandle font) = 0;
};

}  // namespace zemo
