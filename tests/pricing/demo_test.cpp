// The demo pricing: data/demo/pricing.pro with its price lists loads, and prices every part of
// the compiled demo catalogue except the two left unpriced on purpose.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "display/errorbox.h"
#include "fakes.h"
#include "pricing/pricetrace.h"
#include "pricing/pricing.h"
#include "refdata/records.h"

namespace zemo {
namespace {

class DemoPricing : public ::testing::Test, protected test::PricingRig {
  protected:
    void SetUp() override {
        const std::string data = std::string(ZEMO_TEST_SOURCE_DIR) + "/data/demo/";
        ASSERT_TRUE(areas.Allocate());
        startup.SetDirectories(data);
        status.InitCfg = 1;
        ASSERT_EQ(pricing.GetProfile(), 0) << status.InitError << " at line " << status.LineNum;
        pricing.CopyTypeHeading();
        ASSERT_EQ(pricing.ReadPrices(), 0) << status.InitError << " in " << status.fName;
    }

    // The compiled demo catalogue into `cat`; skips the test when it has not been built.
    void LoadCatalogue() {
        const std::string built = ZEMO_DEMO_BUILD_DIR;
        if (!std::filesystem::exists(built + "zemow.cfg"))
            GTEST_SKIP() << "the demo catalogue has not been built";
        int16_t err = 0;
        ASSERT_EQ(cat.GetSystems(built, err), 0) << err;
    }

    Catalogue cat;
};

TEST_F(DemoPricing, OffersFourOptions) {
    ASSERT_EQ(pricing.TotPriceDescs(), 4);
    EXPECT_EQ(pricing.Desc(0).HeadingText(), "List price (US$)    ");
    EXPECT_EQ(pricing.Desc(1).Discount, 1);
    EXPECT_EQ(pricing.Desc(2).Decimals(), 0);
    EXPECT_EQ(std::string(pricing.dDate()), "01 Apr 1993");
    EXPECT_EQ(pricing.type().substr(0, 16), "List price (US$)");

    EXPECT_EQ(Price("D320SX"), 1495);
    EXPECT_EQ(Price("TAPE250"), 695);  // in both files: the price list wins
    EXPECT_EQ(Price("CDROM"), 449);    // from the addenda
    ASSERT_EQ(pricing.PriceMethod(422), 0);
    EXPECT_EQ(pricing.FormatMoney(Price("D320SX")), "    1618");  // 1495 + 8.25 %
    EXPECT_EQ(Price("SVCINST"), 95);                              // no tax on services
    ASSERT_EQ(pricing.PriceMethod(423), 0);
    EXPECT_FLOAT_EQ(Price("D320SX"), 1495 * 1.62f);
    ui.answer = test::TypeDiscounts("10", "20");
    ASSERT_EQ(pricing.PriceMethod(421), 0);
    EXPECT_FLOAT_EQ(Price("D320SX", 300), 1345.5f);
    EXPECT_FLOAT_EQ(Price("HDOS50", 314), 63.2f);
}

TEST_F(DemoPricing, PricesEveryPartOfTheDemoCatalogue) {
    LoadCatalogue();
    if (IsSkipped() || HasFatalFailure())
        return;

    const std::set<std::string> unpriced = {"HD1GB  ", "SVCEXT "};
    int priced = 0;
    for (int p = 0; p < cat.poolCount(); ++p) {
        for (CatRecord r : PoolRecords(cat, p)) {
            const std::string pn(r.PartNum());
            // Pseudo and empty part numbers, language variants and groups carry no price.
            if (pn[0] == 0 || std::string("$*#-").find(pn[0]) != std::string::npos ||
                r.RecType() == 302 || r.RecType() == 320 || r.RecType() == 325 ||
                (r.RecType() >= 686 && r.RecType() <= 689))
                continue;
            float out = 0;
            const bool has = pricing.QueryPartPrice(pn, r.RecType(), out) == 1;
            EXPECT_EQ(has, unpriced.count(pn) == 0) << pn;
            priced += has;
        }
    }
    EXPECT_GT(priced, 70);
}

// The trace of every part of the demo catalogue, under every pricing option, comes to the price
// that pricing shows for it, and names the price list line that gave it.
TEST_F(DemoPricing, TracesComeToTheShownPriceOfEveryPartUnderEveryOption) {
    LoadCatalogue();
    if (IsSkipped() || HasFatalFailure())
        return;
    for (int k = 0; k < pricing.TotPriceDescs(); ++k) {
        ui.answer = test::TypeDiscounts("12.5", "7");
        ASSERT_EQ(pricing.PriceMethod(kCmdPricing + k), 0) << k;
        int traced = 0;
        for (int p = 0; p < cat.poolCount(); ++p) {
            for (CatRecord r : PoolRecords(cat, p)) {
                const std::string pn(r.PartNum());
                if (pn[0] == 0 || std::string("$*#-").find(pn[0]) != std::string::npos)
                    continue;
                for (uint16_t type : {r.RecType(), kSoftwareType}) {
                    float shown = 0;
                    const bool priced = pricing.QueryPartPrice(pn, type, shown) == 1;
                    const PriceTrace t = pricing.TracePart(pn, type);
                    ASSERT_EQ(t.priced, priced) << pn << " option " << k;
                    if (!priced)
                        continue;
                    ++traced;
                    EXPECT_EQ(t.unit, shown) << pn << " option " << k;
                    EXPECT_EQ(t.column, pricing.PriceColumnText(shown)) << pn;
                    EXPECT_TRUE(t.file == "PRICES.DAT" || t.file == "ADDENDA.DAT") << t.file;
                    EXPECT_GT(t.line, 0);
                    if (!t.formula.empty()) {
                        ASSERT_FALSE(t.steps.empty()) << pn;
                        EXPECT_EQ(t.steps.back().result, shown) << pn << " option " << k;
                    }
                    const std::vector<std::string> text =
                        LineTexts(TraceText(EnglishWords(), t, 2, 3));
                    EXPECT_EQ(text[text.size() - 3], "unit price: " + FloatText(shown) +
                                                         ", shown as \"" + t.column + "\"");
                }
            }
        }
        EXPECT_GT(traced, 140) << k;
    }
    // TAPE250 stands in both files: the price list's line is the one that counts.
    ASSERT_EQ(pricing.PriceMethod(kCmdPricing), 0);
    const PriceTrace tape = pricing.TracePart("TAPE250", 303);
    EXPECT_EQ(tape.file, "PRICES.DAT");
    const PriceTrace cdrom = pricing.TracePart("CDROM", 303);
    EXPECT_EQ(cdrom.file, "ADDENDA.DAT");
    EXPECT_FALSE(pricing.TracePart("NOSUCH", 303).found);
}

}  // namespace
}  // namespace zemo
