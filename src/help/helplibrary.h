#pragma once
// Our help library: an instance reads the help file named at its creation from the data
// directory and shows the panels asked for in the help window it is given. A file that is
// missing or damaged creates no instance; LastError says why.
//
//     HelpFileLibrary library(dataDirectory, viewer);
//     HelpInstance instance = 0;
//     if (library.XHCREATEHELPINSTANCE(data, instance) != 0) std::cerr << library.LastError();
//     library.XHCALLQRV(instance, kQrvShowPanel, HelpParam::Number(1), 0);  // viewer shows "1"

#include <optional>
#include <string>

#include "help/helpfile.h"
#include "platform/help.h"

namespace zemo {

// Results of XHCREATEHELPINSTANCE besides 0.
inline constexpr uint32_t kHelpFileUnreadable = 1;
inline constexpr uint32_t kHelpFileDamaged = 2;

class HelpFileLibrary : public HelpLibrary {
  public:
    // `directory` ends with "/" or is empty (the working directory).
    HelpFileLibrary(std::string directory, HelpViewer& viewer)
        : directory_(std::move(directory)), viewer_(viewer) {}

    uint32_t XHCREATEHELPINSTANCE(const HelpInstanceData& data, HelpInstance& instance) override;
    void XHASSOCIATEHELPINSTANCE(HelpInstance) override {}
    void XHCALLQRV(HelpInstance instance, uint16_t request, const HelpParam& first,
                   uint32_t second) override;
    void XHDESTROYHELPINSTANCE(HelpInstance instance) override;
    bool MenuItemHelp(HelpInstance instance, uint16_t menu, uint16_t item) override;

    // Why the last creation failed ("PRCP01.HLP: line 3: ..."); empty after a success.
    const std::string& LastError() const { return lastError_; }
    std::string WhyNotCreated() const override { return lastError_; }
    // Whether it failed because the file is there but damaged.
    bool LastFileDamaged() const { return lastDamaged_; }
    // The file of the live instance, or null.
    const HelpFile* file() const { return file_ ? &*file_ : nullptr; }

  private:
    void Show(const HelpPage& page);
    void ShowKey(const std::string& key);
    // A page that says the file has no such panel.
    void ShowMissing(const std::string& key);

    std::string directory_;
    HelpViewer& viewer_;
    HelpInstance instance_ = 0;
    HelpInstanceData data_;
    std::optional<HelpFile> file_;
    std::string lastError_;
    bool lastDamaged_ = false;
};

}  // namespace zemo
