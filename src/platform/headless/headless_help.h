#pragma once
// The help window of a run without windows: each panel shown is printed as the event
// "help: PANEL: TITLE" (PANEL its number, its name, or "index"); links are not followed.

#include "platform/headless/events.h"
#include "platform/help.h"

namespace zemo {

class HeadlessHelpViewer : public HelpViewer {
  public:
    explicit HeadlessHelpViewer(EventLog& events) : events_(events) {}
    void ShowPage(const HelpPage& page,
                  const std::function<void(const std::string&)>& follow) override;
    void CloseHelp() override {}

  private:
    EventLog& events_;
};

}  // namespace zemo
