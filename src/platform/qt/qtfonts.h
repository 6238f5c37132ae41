#pragma once
// The fonts of the Qt host: the 50-byte logical font descriptions of the settings turned into
// QFonts (and back, for the font dialog), kept under the handles the program holds.
//
// Heights are pixels of the program's coordinates, which are Qt's device-independent pixels:
// the screen scale factors are already in the heights the settings hold, and Qt's device pixel
// ratio maps them to the screen, so nothing is scaled twice. A positive height is the font's
// cell height (ascent + descent), a negative one its character height, as the settings store
// them. The face "Arial" resolves through fontconfig (fonts-liberation's metric twin).

#include <QFont>
#include <QFontMetrics>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/font.h"

namespace zemo {

class QtFonts : public FontHost {
  public:
    QtFonts();

    FontHandle CreateFontIndirect(const LogFont& font) override;
    void DeleteFont(FontHandle font) override;

    // The font of a handle; the default font for 0 or a handle that is not (or no longer) ours.
    const QFont& Font(FontHandle font) const;
    const QFontMetrics& Metrics(FontHandle font) const;

    // The QFont a logical font describes.
    static QFont ToQFont(const LogFont& font);
    // The logical font of a QFont: its pixel height as a character height (negative), weight,
    // italic, underline, strike-out, pitch and face.
    static LogFont ToLogFont(const QFont& font);

  private:
    struct Entry {
        QFont font;
        QFontMetrics metrics;
    };
    const Entry& Find(FontHandle font) const;
    // The QFont of a logical font, worked out once: finding a cell height's character height
    // measures the face, and the settings create the same fonts again after every change.
    const QFont& Resolved(const LogFont& font);

    std::map<FontHandle, std::unique_ptr<Entry>> fonts_;
    std::map<std::array<uint8_t, kLogFontBytes>, QFont> resolved_;
    FontHandle next_ = 1;
    Entry default_;
};

}  // namespace zemo
