#pragma once
// What the engine asks of pricing: a line's price written with its total (GetPrice), the unit
// price a line added (for Undo), the total itself, and repricing every line. PricingLink
// forwards to the Pricing object of a run; tests give a small fake.

#include <cstdint>
#include <string_view>

namespace zemo {

class Pricing;

class EnginePricing {
  public:
    virtual ~EnginePricing() = default;
    // Prices line curline for the part `partNum` (7 characters) with `quantity` units of
    // category `partType`, adding to TotPrice. Returns 0.
    virtual int GetPrice(std::string_view partNum, int quantity, uint16_t partType) = 0;
    // The unit price line `line` added (0 when its price column holds no number).
    virtual float LinePrice(int line) const = 0;
    virtual float TotPrice() const = 0;
    virtual void SetTotPrice(float total) = 0;
    // Prices every line again and rebuilds the total (after Delete Mark).
    virtual void ReCalc() = 0;
};

class PricingLink : public EnginePricing {
  public:
    explicit PricingLink(Pricing& pricing) : p_(pricing) {}
    int GetPrice(std::string_view partNum, int quantity, uint16_t partType) override;
    float LinePrice(int line) const override;
    float TotPrice() const override;
    void SetTotPrice(float total) override;
    void ReCalc() override;

  private:
    Pricing& p_;
};

}  // namespace zemo
