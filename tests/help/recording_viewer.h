#pragma once
// A help window for tests: notes each page it shows as "KEY: TITLE" and can follow a link.

#include <functional>
#include <string>
#include <vector>

#include "platform/help.h"

namespace zemo {

class RecordingViewer : public HelpViewer {
  public:
    void ShowPage(const HelpPage& page,
                  const std::function<void(const std::string&)>& follow) override {
        shown.push_back(page.key + ": " + page.title);
        follow_ = follow;
    }
    void CloseHelp() override { ++closed; }
    void Follow(const std::string& key) { follow_(key); }
    std::vector<std::string> shown;
    int closed = 0;

  private:
    std::function<void(const std::string&)> follow_;
};

}  // namespace zemo
