#pragma once
// Pricing: the pricing profile with its options, the price table of the active option, the
// price look-up with discount, tax mark and formula, the pricing of configuration lines and the
// total, the switch between pricing options with the discount dialog, and the settings record.
// Start-up reads the profile, the price lists of option 0 and the settings through it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/areas.h"
#include "common/errorreport.h"
#include "common/loadstatus.h"
#include "platform/font.h"
#include "platform/ui.h"
#include "pricing/formula.h"
#include "pricing/pricetable.h"
#include "pricing/profile.h"
#include "pricing/settings.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr int kCmdPricing = 420;  // commands 420 to 429: pricing options 0 to 9
inline constexpr int kTitleChars = 50;
inline constexpr int kQtyColumn = 42;    // DupPos
inline constexpr int kPriceColumn = 45;  // PrcPos
inline constexpr int kPriceColumnChars = 8;
inline constexpr char kUnpriced[] = "????????";

// How the active option priced one part, every value as pricing computed it.
struct PriceTrace {
    std::string option;  // the option's heading, trailing blanks removed
    bool found = false;  // a price list line gives the part
    std::string file;    // the price list or addenda file of that line
    int line = 0;        // its line number, from 1
    FieldValue price;    // the price and tax fields as read
    FieldValue tax;
    bool discount = false;  // the option takes a discount
    bool software = false;  // the software discount (category 314), else the hardware one
    float discountPct = 0.0f;
    float listPrice = 0.0f;  // P: the list price less the discount
    int taxMode = 0;
    float taxValue = 0.0f;  // T: the tax, or 1 for any tax above 0 in mode 1
    std::string formula;    // the packed formula, trailing blanks removed; empty: none
    std::vector<FormulaStep> steps;
    bool priced = false;
    float unit = 0.0f;
    std::string column;  // the price column as GetPrice writes it
    int decimals = 2;    // of the amounts the option shows: 2, or 0 with NoDecimals
};

class Pricing : public PricingStartup {
  public:
    Pricing(Texts& texts, WorkAreas& areas, Ui& ui, FontHost& fonts, ErrorReporter& errors,
            const Startup& startup, LoadStatus& status);

    // Start-up, in this order (each load returns 0 or 8 with the reason in InitError).
    [[nodiscard]] int GetProfile() override;
    void CopyTypeHeading() override;
    [[nodiscard]] int ReadPrices() override;
    void LoadSettings() override;
    // What the last LoadSettings returned: 0, or 4 when the file was unusable.
    int LoadSettingsResult() const { return loadSettingsResult_; }

    // The pricing options.
    int TotPriceDescs() const { return profile_.TotPriceDescs(); }
    const PriceDesc& Desc(int i) const { return profile_.Desc(i); }
    PriceDesc& Desc(int i) { return profile_.Desc(i); }
    int16_t PriceType() const { return PriceType_; }
    const PriceDesc& ActiveDesc() const { return profile_.Desc(PriceType_); }
    const PriceTable& table() const { return table_; }
    // What start-up says once about the price lists the last ReadPrices loaded (see
    // StartupNotice): one line per file that reads as other prices than written, or that does
    // not look like a price list; none when they read as written. Gathered by the load itself,
    // in the catalogue's words, in UTF-8.
    const std::vector<std::string>& ListNotices() const { return listNotices_; }

    // The price shown for a part under the active option (or `desc`): 1 and the price in `out`,
    // or 0 when the part is not priced. `partType` 314 takes the software discount.
    [[nodiscard]] int QueryPartPrice(std::string_view partNum, uint16_t partType, float& out);
    [[nodiscard]] int QueryPartPrice(std::string_view partNum, uint16_t partType,
                                     const PriceDesc& desc, float& out);
    // The list price and tax of the part last found.
    float fPrice() const { return fPrice_; }
    float fTax() const { return fTax_; }

    // How the active option prices `partNum` of category `partType`, as QueryPartPrice and
    // GetPrice do (neither the evaluator nor fPrice and fTax change).
    PriceTrace TracePart(std::string_view partNum, uint16_t partType) const;

    // A unit price as the active option prints it ("%8.2f" or "%8.0f"), for selection lists.
    std::string FormatMoney(float unit) const;
    // A unit price as it fits the 8-character price column: with as many decimals as fit, or 8
    // asterisks when not even the whole number does.
    std::string PriceColumnText(float unit) const;

    // Prices configuration line `curline` for the part `partNum` (7 characters) of category
    // `partType`: the unit price (or "????????") into the price column, quantity x unit price
    // added to the total. Pseudo part numbers ("$", "*", "#", "-") are left alone. Returns 0.
    int GetPrice(std::string_view partNum, int quantity, uint16_t partType);
    // Prices every line again and rebuilds the total and the title.
    void ReCalc();
    // The Pricing menu commands 420 to 429. Returns 0, or 2 when the option does not exist or
    // its discount dialog was cancelled (nothing changed then). The caller sets the title of the
    // price list window to type() afterwards and repaints.
    [[nodiscard]] int PriceMethod(int command);
    // Whether command 420 + k opens the discount dialog.
    bool AsksForDiscount(int command) const;
    // Runs the discount dialog for the active option; true when it was confirmed.
    bool GetDiscount();

    // The unit price a line added per unit: the exact value when its price column still holds
    // what GetPrice wrote there, else the column read as a number (0 when it is not one).
    float LinePrice(int line) const;

    float TotPrice() const { return TotPrice_; }
    void SetTotPrice(float total) { TotPrice_ = total; }
    // The title of the active option: 50 characters.
    std::string_view type() const { return {type_.data(), kTitleChars}; }
    std::string_view DiscountHeading() const { return {DiscountHeading_.data(), kTitleChars}; }
    // The price list date of the loaded table: 11 characters.
    std::string_view dDate() const { return {dDate_.data(), kDateChars}; }
    const std::string& hwsDiscount() const { return hwsDiscount_; }
    const std::string& swsDiscount() const { return swsDiscount_; }

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

  private:
    void PriceLine(int line, std::string_view partNum, int quantity, uint16_t partType);
    [[nodiscard]] int LoadPriceFile(const std::string& name, const PriceDesc& desc);

    Texts& texts_;
    WorkAreas& areas_;
    Ui& ui_;
    ErrorReporter& errors_;
    const Startup& startup_;
    LoadStatus& status_;

    PricingProfile profile_;
    PriceTable table_;
    FormulaEvaluator eval_;
    Settings settings_;
    int loadSettingsResult_ = 0;
    int mainRecords_ = 0;  // the records of the price list file; the addenda's follow
    std::vector<std::string> listNotices_;
    // The notices' words: the catalogue's, in UTF-8 as the file names in them are.
    Utf8Words noticeWords_{texts_};

    int16_t PriceType_ = 0;
    float TotPrice_ = 0.0f;
    float fPrice_ = 0.0f;
    float fTax_ = 0.0f;
    std::array<char, kTitleChars + 1> type_{};
    std::array<char, kTitleChars + 1> DiscountHeading_{};
    std::array<char, kDateChars + 1> dDate_{};
    std::string hwsDiscount_ = "0.0%";
    std::string swsDiscount_ = "0.0%";
    // What GetPrice last wrote into each line's price column, and the exact value behind it.
    struct Written {
        std::array<char, kPriceColumnChars> text{};
        float unit = 0.0f;
        bool valid = false;
    };
    std::array<Written, kMaxLines> written_{};
};

}  // namespace zemo
