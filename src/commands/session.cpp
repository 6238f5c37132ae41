#include "commands/session.h"

namespace zemo {

Session::Session(Ui& ui, const Environment& env) : ui_(ui), env_(env) {}

Session::~Session() {
    startup_.FreeResources();
}

int Session::Start(const SessionOptions& options) {
    startup_.SetDirectories(options.dataDirectory.empty() ? env_.CurrentDirectory()
                                                          : options.dataDirectory);
    if (!options.settingsDirectory.empty())
        startup_.szParmDirectory = WithTrailingSlash(options.settingsDirectory);
    startup_.AltOutput = options.altOutput ? 1 : 0;
    startup_.scale = ComputeScaleFactors(env_.Screen());
    return startup_.InitAll(noPricing_, env_);
}

void Session::ShowStartupFailure() {
    ui_.MessageBox(kStartupBoxCaption, StartupFailureText(status_.InitStatus), BoxButtons::Ok,
                   BoxIcon::Stop);
}

}  // namespace zemo
