#pragma once
// A small world for the display and report tests: a catalogue holding the headings they use,
// the working areas with lines written in code, a pricing stand-in, default settings, the
// recording surface and the price list over them.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "display/fields.h"
#include "display/pricelist.h"
#include "engine/workcfg.h"
#include "platform/headless/headless_surface.h"
#include "pricing/settings.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"

namespace zemo::test {

class FakeDisplayPricing : public DisplayPricing {
  public:
    std::string_view MoneyFormat() const override { return moneyFormat; }
    float TotPrice() const override { return total; }
    std::string_view type() const override { return typeText; }
    std::string_view dDate() const override { return date; }

    std::string moneyFormat = "%8.2f";
    float total = 0.0f;
    std::string typeText = "List price";
    std::string date = "Jun 01 1993";
};

// Hands out font numbers and forgets them.
class CountingFonts : public FontHost {
  public:
    FontHandle CreateFontIndirect(const LogFont&) override { return ++fonts; }
    void DeleteFont(FontHandle) override {}
    FontHandle fonts = 0;
};

struct DisplayWorld {
    // Headings in `b` beyond those every test uses.
    explicit DisplayWorld(void (*more)(CatalogueBuilder&) = nullptr,
                          CountrySeparators country = {'.', ','}) {
        CatalogueBuilder b;
        b.Record(0, 300, "SYS", "A system");
        b.Heading(7, "Part");
        b.Heading(8, "Description");
        b.Heading(9, "Unit Price");
        b.Heading(10, "Qty");
        b.Heading(11, "Total Price");
        b.Heading(12, "Total");
        b.Heading(28, "No price");
        if (more)
            more(b);
        file = b.Build();
        int16_t err = 0;
        // The world is shared with a benchmark, so no GoogleTest here: a fixture that cannot be
        // set up stops the run.
        if (cat.Load(file, err) != 0 || !areas.Allocate())
            std::abort();
        texts.Index();
        areas.Reset();
        settings.SetDefaults();
        list.emplace(cfg, texts, pricing, settings, country, metrics);
        list->LoadColumnHeadings();
    }

    // Writes line `i` (and curline = i + 1 when that is more): part number, description,
    // quantity digit and price field as they stand, blank padded.
    void Line(int i, std::string_view pn, std::string_view descr, char qty = ' ',
              std::string_view price = "") {
        char* l = cfg.Line(i);
        std::memset(l, ' ', kLineChars);
        std::memcpy(l + kColPartNum, pn.data(), std::min<size_t>(pn.size(), 7));
        std::memcpy(l + kColDescr, descr.data(), std::min<size_t>(descr.size(), kDescrChars));
        l[kColQty] = qty;
        std::memcpy(l + kColPrice, price.data(), std::min<size_t>(price.size(), kPriceChars));
        areas.curline = std::max(areas.curline, i + 1);
    }

    // What follows a change of the list with a client area of `height` pixels: its refresh,
    // with what `due` and the changes noted ask for, and its paint.
    void Paint(int32_t width = 640, int32_t height = 400,
               ChangeBits due = kChangeListContent | kChangeListLayout) {
        PriceListGeometry g{Rect{0, 0, width, height}, HeadlessSurface::kScrollBarSize,
                            HeadlessSurface::kScrollBarSize};
        // As the settling does: the list font's metrics, then the list.
        metrics.SetFont(surface, settings.hLineFont());
        list->Refresh(surface, g, due | cfg.changes.Take());
        list->Paint(surface);
    }

    Bytes file;
    Catalogue cat;
    Texts texts{cat};
    WorkAreas areas;
    WorkConfig cfg{areas};
    FakeDisplayPricing pricing;
    CountingFonts fonts;
    std::string settingsDir = "/nonexistent/";
    ScaleFactors scale;
    Settings settings{texts, fonts, settingsDir, scale};
    FontMetrics metrics;
    HeadlessSurface surface;
    std::optional<PriceList> list;
};

}  // namespace zemo::test
