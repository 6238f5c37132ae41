/*
 * Passes each pricing call of the engine unchanged to the Pricing object given at construction,
 * which must outlive the link because only a reference is held.
 */
#include "engine/enginepricing.h"

#include "pricing/pricing.h"

namespace zemo {

int PricingLink::GetPrice(std::string_view partNum, int quantity, uint16_t partType) {
    return p_.GetPrice(partNum, quantity, partType);
}

float PricingLink::LinePrice(int line) const {
    return p_.LinePrice(line);
}

float PricingLink::TotPrice() const {
    return p_.TotPrice();
}

void PricingLink::SetTotPrice(float total) {
    p_.SetTotPrice(total);
}

void PricingLink::ReCalc() {
    p_.ReCalc();
}

}  // namespace zemo
