#pragma once
// The pricing profile "pricing.pro": up to ten pricing options (price descriptors), each naming
// its price list and addenda files, the columns of part number, price and tax in their lines,
// the formula, heading, date and switches. Read once at start-up.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/areas.h"
#include "common/loadstatus.h"
#include "pricing/formula.h"
#include "pricing/textfile.h"

namespace zemo {

inline constexpr int kMaxPriceDescs = 10;
inline constexpr int kHeadingChars = 20;
inline constexpr int kDateChars = 11;
inline constexpr int kFileNameChars = 12;
inline constexpr int kMaxFieldLth = 9;

struct PriceDesc {
    std::array<char, kFileNameChars + 1> Filename{};  // 0-terminated; empty = none
    std::array<char, kFileNameChars + 1> Addenda{};
    std::array<char, kHeadingChars + 1> Heading{};  // 20 characters as read, then 0
    PackedFormula Formula{};                        // all zero until a "Formula" line
    std::array<char, kDateChars + 1> Date{};
    std::array<char, 6> MoneyFormat{};  // "%8.2f", or "%8.0f" after "NoDecimals"
    int16_t PartPos = 0;
    int16_t PricePos = 0;
    int16_t PriceLth = 0;
    int16_t TaxPos = 0;
    int16_t TaxLth = 0;
    int16_t TaxMode = 0;
    int16_t Discount = 0;
    float HwDiscount = 0.0f;
    float SwDiscount = 0.0f;

    std::string_view FilenameText() const { return Filename.data(); }
    std::string_view AddendaText() const { return Addenda.data(); }
    std::string_view HeadingText() const { return {Heading.data(), kHeadingChars}; }
    std::string_view DateText() const { return {Date.data(), kDateChars}; }
    // Decimals of a shown unit price: 2, or 0 after "NoDecimals".
    int Decimals() const { return MoneyFormat[3] == '0' ? 0 : 2; }
};

// Keyword tokens.
enum ProfileToken : int {
    kTokNone = 0,
    kTokPriceFile = 330,
    kTokFilename = 331,
    kTokAddenda = 332,
    kTokHeading = 333,
    kTokFormula = 334,
    kTokPartPos = 335,
    kTokPricePos = 336,
    kTokPriceLth = 337,
    kTokTaxPos = 338,
    kTokTaxLth = 339,
    kTokDiscount = 340,
    kTokDate = 341,
    kTokTaxMode = 342,
    kTokNoDecimals = 343,
    kTokCAddress = 344,
    kTokCAuthor = 345,
    kTokAboutBox = 346,
};

// The token of a keyword, matched without regard to letter case; 0 for any other word.
int GetTokenValue(std::string_view word);

class PricingProfile {
  public:
    static constexpr char kProfileName[] = "pricing.pro";

    // Reads `directory` + "pricing.pro". Returns 0, or 8 with status.InitError set and
    // status.fName / status.LineNum naming the offending file and line.
    [[nodiscard]] int GetProfile(const std::string& directory, LoadStatus& status);
    // The same over the bytes of a profile (status.fName is set to "pricing.pro").
    [[nodiscard]] int ReadProfile(Bytes bytes, LoadStatus& status);

    int TotPriceDescs() const { return TotPriceDescs_; }
    const PriceDesc& Desc(int i) const { return PriceDesc_[static_cast<size_t>(i)]; }
    PriceDesc& Desc(int i) { return PriceDesc_[static_cast<size_t>(i)]; }

  private:
    // Lines that last set the column fields of a descriptor, for the refusal of columns that
    // would reach outside the 80-column line.
    struct FieldLines {
        int start = 0;  // its "PriceFile" line
        int part = 0;
        int pricePos = 0, priceLth = 0;
        int taxPos = 0, taxLth = 0;
    };

    [[nodiscard]] int Parse(TextFileReader& reader, LoadStatus& status);
    [[nodiscard]] int ProcessLine(const char* line, int lineNum, LoadStatus& status);
    [[nodiscard]] int SetNumber(int token, const char* line, size_t& pos, int lineNum,
                                int16_t& initError);
    [[nodiscard]] int SetText(int token, const char* line, size_t& pos, int16_t& initError);
    // 0 when the descriptor's columns lie within the line; else 8 with error 7 and the line of
    // the offending setting in `lineNum`.
    [[nodiscard]] int CheckColumns(int index, int& lineNum) const;

    std::array<PriceDesc, kMaxPriceDescs> PriceDesc_{};
    std::array<FieldLines, kMaxPriceDescs> lines_{};
    int TotPriceDescs_ = 0;
    int pdesc_ = 0;  // the descriptor being filled
};

}  // namespace zemo
