#pragma once
// The settings file "ZEMOW.PRM": an exact image of the 262-byte record Prm with the places of
// the windows, the widths of the price list columns and four font records. Read at the end of
// start-up, written only by the Save Settings command.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/filewriter.h"
#include "platform/font.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr size_t kPrmBytes = 262;
inline constexpr uint16_t kPrmSize = 262;
inline constexpr char kPrmVersion[] = "V7.02";

// Field offsets of Prm.
namespace prm {
inline constexpr size_t PrmSize = 0;
inline constexpr size_t PrmVersion = 2;
inline constexpr size_t PrmStamp = 8;
inline constexpr size_t MainWin = 12;
inline constexpr size_t PriceWin = 20;
inline constexpr size_t SlotsPos = 28;
inline constexpr size_t BaysPos = 32;
inline constexpr size_t ColWidth = 36;
inline constexpr size_t PriceListFont = 54;
inline constexpr size_t SlotBayFont = 104;
inline constexpr size_t ExtraFont1 = 154;
inline constexpr size_t ExtraFont2 = 204;
}  // namespace prm

// The settings record as the bytes of the file, with typed access to its fields.
class Prm {
  public:
    std::array<uint8_t, kPrmBytes> bytes{};

    uint16_t PrmSize() const { return LoadU16(&bytes[prm::PrmSize]); }
    uint32_t PrmStamp() const { return LoadU32(&bytes[prm::PrmStamp]); }
    // MainWin and PriceWin: left, top, width, height (i = 0..3).
    int16_t MainWin(int i) const { return Get(prm::MainWin, i); }
    int16_t PriceWin(int i) const { return Get(prm::PriceWin, i); }
    // SlotsPos and BaysPos: left, top (i = 0..1).
    int16_t SlotsPos(int i) const { return Get(prm::SlotsPos, i); }
    int16_t BaysPos(int i) const { return Get(prm::BaysPos, i); }
    int16_t ColWidth(int i) const { return Get(prm::ColWidth, i); }
    void SetMainWin(int i, int16_t v) { Set(prm::MainWin, i, v); }
    void SetPriceWin(int i, int16_t v) { Set(prm::PriceWin, i, v); }
    void SetSlotsPos(int i, int16_t v) { Set(prm::SlotsPos, i, v); }
    void SetBaysPos(int i, int16_t v) { Set(prm::BaysPos, i, v); }
    void SetColWidth(int i, int16_t v) { Set(prm::ColWidth, i, v); }

    LogFont Font(size_t offset) const { return LogFont::Decode(&bytes[offset]); }
    void SetFont(size_t offset, const LogFont& f) { f.Encode(&bytes[offset]); }
    LogFont PriceListFont() const { return Font(prm::PriceListFont); }
    LogFont SlotBayFont() const { return Font(prm::SlotBayFont); }

  private:
    int16_t Get(size_t field, int i) const {
        return LoadS16(&bytes[field + 2 * static_cast<size_t>(i)]);
    }
    void Set(size_t field, int i, int16_t v) {
        StoreS16(&bytes[field + 2 * static_cast<size_t>(i)], v);
    }
};

// The window places that Save Settings takes into the record.
struct WindowGeometry {
    std::array<int16_t, 4> mainWin{};   // screen rectangle: left, top, width, height
    std::array<int16_t, 4> priceWin{};  // left and top in the main window's client area; size
    std::optional<std::array<int16_t, 2>> slotsPos;  // when the slot window is open
    std::optional<std::array<int16_t, 2>> baysPos;   // when the bay window is open
};

class Settings {
  public:
    static constexpr char kFileName[] = "ZEMOW.PRM";

    Settings(Texts& texts, FontHost& fonts, const std::string& szParmDirectory,
             const ScaleFactors& scale)
        : texts_(texts), fonts_(fonts), dir_(szParmDirectory), scale_(scale) {}
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The average character width and the character height of the bay font, which the default
    // geometry is measured in; 0 until the start-up window has measured them.
    void SetCharMetrics(int cx, int cy) {
        cx_ = cx;
        cy_ = cy;
    }

    // Returns 0 when the file was used or is missing (defaults then), 4 when it was unusable
    // (defaults then; message 41 when nothing could be read from it).
    [[nodiscard]] int LoadSettings();
    // The same for the bytes a settings file holds (only its first 262 count).
    [[nodiscard]] int LoadRecord(ByteSpan content);
    // The default places, widths and fonts; creates the two fonts.
    void SetDefaults();
    // Takes `geometry` into the record and writes the file as SaveSettings() does.
    [[nodiscard]] int SaveSettings(const WindowGeometry& geometry);
    // Writes the record as it stands: 0 (message 40), or 4 with message 37 (not created), 38
    // (not written completely) or 39 (the close failed).
    [[nodiscard]] int SaveSettings();
    // The file calls the saves go through (tests make them fail).
    void SetFileWriter(FileWriter& writer) { writer_ = &writer; }

    Prm& record() { return Prm_; }
    const Prm& record() const { return Prm_; }
    FontHandle hLineFont() const { return hLineFont_; }
    FontHandle hBayFont() const { return hBayFont_; }
    // Creates the price list and slot/bay fonts from the record, replacing the old ones.
    void CreateFonts();

  private:
    std::string Path() const { return dir_ + kFileName; }
    int Unusable(bool nothingRead);
    int16_t Scaled(double v, float factor) const;

    Texts& texts_;
    FontHost& fonts_;
    const std::string& dir_;
    const ScaleFactors& scale_;
    int cx_ = 0;
    int cy_ = 0;
    Prm Prm_;
    FontHandle hLineFont_ = 0;
    FontHandle hBayFont_ = 0;
    FileWriter disk_;
    FileWriter* writer_ = &disk_;
};

}  // namespace zemo
