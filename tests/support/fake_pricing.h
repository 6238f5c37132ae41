#pragma once
// Pricing as the engine's tests need it: prices by part number (trailing blanks removed), each
// line priced as "%8.2f" into its price column ("????????" when the part has none), the total
// kept, and the category of the last priced line remembered; and the prices that selection
// lists show, from the same table.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "common/areas.h"
#include "engine/enginepricing.h"
#include "engine/listitems.h"
#include "engine/workcfg.h"

namespace zemo {

using Prices = std::map<std::string, float>;

class FakePricing : public EnginePricing {
  public:
    FakePricing(WorkAreas& areas, const Prices& prices) : areas_(areas), prices_(prices) {}
    int GetPrice(std::string_view partNum, int quantity, uint16_t partType) override {
        lastType = partType;
        std::string pn(partNum.substr(0, 7));
        pn.erase(pn.find_last_not_of(' ') + 1);
        auto it = prices_.find(pn);
        char* col = areas_.line(areas_.curline) + kColPrice;
        if (it == prices_.end()) {
            std::memcpy(col, "????????", 8);
            return 0;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%8.2f", static_cast<double>(it->second));
        std::memcpy(col, text, 8);
        total_ += static_cast<float>(quantity) * it->second;
        return 0;
    }
    float LinePrice(int line) const override {
        return std::strtof(std::string(areas_.line(line) + kColPrice, 8).c_str(), nullptr);
    }
    float TotPrice() const override { return total_; }
    void SetTotPrice(float total) override { total_ = total; }
    void ReCalc() override { ++recalcs; }

    uint16_t lastType = 0;
    int recalcs = 0;

  private:
    WorkAreas& areas_;
    const Prices& prices_;
    float total_ = 0.0f;
};

// The prices of selection lists, "%8.2f", under the descriptor name "List prices".
class FakeListPrices : public ListPrices {
  public:
    explicit FakeListPrices(const Prices& prices) : prices_(prices) {}
    int QueryPartPrice(std::string_view partNum, uint16_t, float& unit) override {
        std::string pn(partNum);
        pn.erase(pn.find_last_not_of(' ') + 1);
        auto it = prices_.find(pn);
        if (it == prices_.end())
            return 0;
        unit = it->second;
        return 1;
    }
    std::string FormatMoney(float unit) const override {
        char text[32];
        std::snprintf(text, sizeof text, "%8.2f", static_cast<double>(unit));
        return text;
    }
    std::string DescriptorName() const override { return "List prices"; }

  private:
    const Prices& prices_;
};

}  // namespace zemo
