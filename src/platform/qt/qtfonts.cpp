/*
 * Turns the program's logical font descriptions into QFonts and hands them out under integer
 * handles. CreateFontIndirect resolves a description through a cache keyed by its encoded bytes,
 * then stores the QFont with its metrics under a new handle. Font and Metrics look a handle up and
 * fall back to one default entry, so drawing code needs no check for unknown handles. ToLogFont
 * goes the other way, from a QFont to a description.
 */
#include "platform/qt/qtfonts.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>

#include "platform/qt/qttext.h"

namespace zemo {

namespace {
// The height a font of no stated height gets.
constexpr int kDefaultPixelHeight = 16;
constexpr int kDefaultFontHeight = -13;

// The families of a logical font's pitch-and-family byte (its high nibble).
QFont::StyleHint FamilyHint(uint8_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
        case 0x10:
            return QFont::Serif;  // roman
        case 0x20:
            return QFont::SansSerif;  // swiss
        case 0x30:
            return QFont::Monospace;  // modern
        case 0x40:
            return QFont::Cursive;  // script
        case 0x50:
            return QFont::Decorative;  // decorative
        default:
            return QFont::AnyStyle;
    }
}

LogFont DefaultLogFont() {
    LogFont f;
    f.Height = kDefaultFontHeight;
    f.Weight = 400;
    f.SetFace("Arial");
    return f;
}
}  // namespace

// Resolved fills resolved_ while default_ is being initialised, so default_ must stay declared
// after resolved_ in the class.
QtFonts::QtFonts()
    : default_{Resolved(DefaultLogFont()), QFontMetrics(Resolved(DefaultLogFont()))} {}

// The returned reference stays valid for the object's lifetime: map nodes do not move and no entry
// is erased.
const QFont& QtFonts::Resolved(const LogFont& font) {
    std::array<uint8_t, kLogFontBytes> key{};
    font.Encode(key.data());
    auto it = resolved_.find(key);
    if (it == resolved_.end())
        it = resolved_.emplace(key, ToQFont(font)).first;
    return it->second;
}

QFont QtFonts::ToQFont(const LogFont& lf) {
    QFont font;
    const std::string face = lf.Face();
    if (!face.empty())
        font.setFamily(ToQt(face));
    font.setStyleHint(FamilyHint(lf.PitchAndFamily));
    font.setFixedPitch((lf.PitchAndFamily & 0x03) == 1);
    // A weight of 0 or less counts as unstated and becomes 400; the clamp keeps the rest in Qt's 1
    // to 1000 range.
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp<int>(lf.Weight <= 0 ? 400 : lf.Weight, 1, 1000)));
    font.setItalic(lf.Italic != 0);
    font.setUnderline(lf.Underline != 0);
    font.setStrikeOut(lf.StrikeOut != 0);

    if (lf.Height < 0) {
        font.setPixelSize(std::max(1, -static_cast<int>(lf.Height)));
    } else {
        // A cell height: the character height that gives that cell in this face.
        const int cell = lf.Height == 0 ? kDefaultPixelHeight : lf.Height;
        // The cell height is tried as the pixel size first, then scaled down by the overshoot.
        // With a cell of 16 that measures 18, 16 * 16 / 18 rounds to 14, and the loop below
        // shrinks further while rounding still leaves the cell too tall.
        font.setPixelSize(cell);
        const int got = QFontMetrics(font).height();
        if (got > cell) {
            int px = std::max(1, static_cast<int>(std::lround(double(cell) * cell / got)));
            font.setPixelSize(px);
            while (px > 1 && QFontMetrics(font).height() > cell) font.setPixelSize(--px);
        }
    }
    // Must follow the height, since the natural width is measured at the final pixel size: 6
    // wanted over 8 natural gives a stretch of 75 percent.
    if (lf.Width > 0) {
        // An average character width: stretch the face to it.
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(100 * lf.Width / natural, 1, 4000));
    }
    return font;
}

LogFont QtFonts::ToLogFont(const QFont& font) {
    LogFont lf;
    int px = font.pixelSize();
    // pixelSize() is -1 for a font set in points, so the size then comes from the font actually
    // matched.
    if (px <= 0)
        px = std::max(1, static_cast<int>(std::lround(QFontInfo(font).pixelSize())));
    lf.Height = static_cast<int16_t>(-std::min(px, 32767));
    lf.Weight = static_cast<int16_t>(font.weight());
    lf.Italic = font.italic() ? 1 : 0;
    lf.Underline = font.underline() ? 1 : 0;
    lf.StrikeOut = font.strikeOut() ? 1 : 0;
    lf.PitchAndFamily = font.fixedPitch() ? 0x31 : 0x22;
    // A face the window character set cannot hold keeps the default face.
    lf.SetFace(FromQt(font.family()).value_or("Arial"));
    return lf;
}

FontHandle QtFonts::CreateFontIndirect(const LogFont& font) {
    const QFont& q = Resolved(font);
    // Handles start at 1 and are not reused, so 0 stays free to mean the default font.
    const FontHandle handle = next_++;
    fonts_.emplace(handle, std::make_unique<Entry>(Entry{q, QFontMetrics(q)}));
    return handle;
}

void QtFonts::DeleteFont(FontHandle font) {
    fonts_.erase(font);
}

const QtFonts::Entry& QtFonts::Find(FontHandle font) const {
    auto it = fonts_.find(font);
    return it == fonts_.end() ? default_ : *it->second;
}

const QFont& QtFonts::Font(FontHandle font) const {
    return Find(font).font;
}

const QFontMetrics& QtFonts::Metrics(FontHandle font) const {
    return Find(font).metrics;
}

}  // namespace zemo
