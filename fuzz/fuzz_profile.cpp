// Feeds arbitrary bytes to the pricing profile reader as the contents of pricing.pro. A profile
// either fails with one of its error codes or loads with descriptors whose columns all lie
// within the 80-column line; every loaded formula is then evaluated.

#include <cstddef>
#include <cstdint>

#include "pricing/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zemo::PricingProfile profile;
    zemo::LoadStatus status;
    const int r = profile.ReadProfile(zemo::Bytes(data, data + size), status);
    if (r != 0) {
        switch (status.InitError) {
            case 0:
            case 6:
            case 7:
            case 16:
            case 17:
            case 18:
            case 19:
            case 21:
                break;
            default:
                __builtin_trap();
        }
        if (r != 8)
            __builtin_trap();
        return 0;
    }
    const int n = profile.TotPriceDescs();
    if (n < 1 || n > zemo::kMaxPriceDescs)
        __builtin_trap();
    zemo::FormulaEvaluator eval;
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const zemo::PriceDesc& d = profile.Desc(i);
        if (d.PartPos < 1 || d.PartPos + 6 > 80)
            __builtin_trap();
        if (d.PriceLth < 0 || d.PriceLth > 9 || d.TaxLth < 0 || d.TaxLth > 9)
            __builtin_trap();
        if (d.PriceLth > 0 && (d.PricePos < 1 || d.PricePos + d.PriceLth - 1 > 80))
            __builtin_trap();
        if (d.TaxLth > 0 && (d.TaxPos < 1 || d.TaxPos + d.TaxLth - 1 > 80))
            __builtin_trap();
        if (d.Heading[20] != 0 || d.Date[11] != 0 || d.Formula[50] != 0)
            __builtin_trap();
        sum += eval.Evaluate(d.Formula, 1234.5f, 17.5f);
        sum += eval.Evaluate(d.Formula, 0.0f, 0.0f);
    }
    return sum == 12345.678f ? 1 : 0;
}
