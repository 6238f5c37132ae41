#pragma once
// Stand-ins for the platform in the pricing tests: a Ui that records boxes and answers dialogs
// through a test's function, a font host that counts fonts, a temporary data directory, and a
// catalogue with the texts pricing looks up.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/areas.h"
#include "common/atomicfile.h"
#include "common/loadstatus.h"
#include "display/errorbox.h"
#include "platform/font.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_ui.h"
#include "platform/ui.h"
#include "pricing/pricing.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/startup.h"
#include "refdata/texts.h"
#include "support/temp_dir.h"

namespace zemo::test {

class FakeUi : public Ui {
  public:
    struct Box {
        std::string caption;
        std::string text;
        BoxButtons buttons;
        BoxIcon icon;
    };
    // Answers a dialog: gets the procedure and the open dialog, presses what the test wants.
    using Answer = std::function<void(DialogProc&, HeadlessDialog&)>;

    int MessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                   BoxIcon icon) override {
        boxes.push_back({std::string(caption), std::string(text), buttons, icon});
        return kIdOk;
    }
    void Beep() override { ++beeps; }
    void SetHourglass(bool) override {}
    int RunDialog(int templateId, DialogProc& proc) override {
        HeadlessDialog dlg(templateId);
        proc.OnInit(dlg);
        dialogs.push_back(templateId);
        lastTitle = dlg.Title();
        if (answer)
            answer(proc, dlg);
        EXPECT_TRUE(dlg.StrayControls().empty()) << templateId;
        return dlg.ended() ? dlg.result() : -1;
    }
    MenuHost& Menu() override { return menu; }

    std::vector<Box> boxes;
    std::vector<int> dialogs;
    std::string lastTitle;
    int beeps = 0;
    Answer answer;
    HeadlessMenu menu;
};

// Presses OK after typing the two discount texts.
inline FakeUi::Answer TypeDiscounts(std::string hw, std::string sw) {
    return [hw, sw](DialogProc& proc, HeadlessDialog& dlg) {
        dlg.SetText(271, hw);
        dlg.SetText(272, sw);
        proc.OnCommand(dlg, 402, Notify::Clicked);
    };
}
inline FakeUi::Answer PressCancel() {
    return [](DialogProc& proc, HeadlessDialog& dlg) { proc.OnCommand(dlg, 235, Notify::Clicked); };
}

class FakeFonts : public FontHost {
  public:
    FontHandle CreateFontIndirect(const LogFont& font) override {
        created.push_back(font);
        ++live;
        return created.size();
    }
    void DeleteFont(FontHandle) override { --live; }
    std::vector<LogFont> created;
    int live = 0;
};

using zemo::TempDir;

// Text lines joined with CR LF, the last one ended too.
inline std::string DosLines(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (std::string_view l : lines) {
        s += l;
        s += "\r\n";
    }
    return s;
}

inline Bytes ToBytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// The texts that pricing and the error box look up.
inline void AddPricingTexts(CatalogueBuilder& b) {
    b.Heading(80, "Discount");
    b.Heading(81, "Please enter % discount");
    b.Heading(82, "Hardware");
    b.Heading(83, "Software");
    b.Heading(84, "Discount");
    b.Heading(85, "HW");
    b.Heading(86, "SW");
    b.Button(402, "~OK");
    b.Button(235, "~Cancel");
    b.Message(0, "Price file cannot be opened");
    b.Message(13, "Price table is full");
    b.Message(15, "Nesting too deep");
    b.Message(37, "Settings file cannot be created");
    b.Message(38, "Settings file not written");
    b.Message(39, "Settings file not closed");
    b.Message(40, "Settings saved");
    b.Message(41, "Settings file cannot be read");
}

// A catalogue holding only numbered texts, loaded, with its texts indexed.
struct TextCatalogue {
    TextCatalogue() {
        CatalogueBuilder b;
        b.Record(0, 300, "SYS", "A system");
        AddPricingTexts(b);
        file = b.Build();
        int16_t err = 0;
        EXPECT_EQ(cat.Load(file, err), 0) << "the test catalogue does not load";
        texts.Index();
    }
    Bytes file;
    Catalogue cat;
    Texts texts{cat};
};

// Pricing with everything it is made of; the test sets the data directory.
struct PricingRig {
    // The price of part `pn` (blank-padded to 7 characters), or -1 when it is not priced.
    float Price(std::string_view pn, uint16_t type = 301) {
        std::string key(pn);
        key.resize(7, ' ');
        float out = -1;
        return pricing.QueryPartPrice(key, type, out) ? out : -1;
    }

    TextCatalogue tc;
    WorkAreas areas;
    LoadStatus status;
    Startup startup{tc.cat, tc.texts, areas, status};
    FakeUi ui;
    FakeFonts fonts;
    ErrorBox errors{tc.texts, ui, status};
    Pricing pricing{tc.texts, areas, ui, fonts, errors, startup, status};
};

}  // namespace zemo::test
