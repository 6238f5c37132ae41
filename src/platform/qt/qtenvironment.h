#pragma once
// The machine as the Qt host sees it: the screen in device-independent pixels (the program's
// scale factors then size for the desktop, and Qt's device pixel ratio maps to the screen's
// pixels, so a high-resolution screen is not scaled twice), and the country's separators from
// the desktop's locale.

#include <QLocale>

#include "platform/environment.h"

namespace zemo {

class QtEnvironment : public ProcessEnvironment {
  public:
    // The primary screen's size; 640 x 480 without a screen.
    QtEnvironment();
    explicit QtEnvironment(ScreenSize screen) : ProcessEnvironment(screen) {}
    CountrySeparators Country() const override;

    // The separators of `locale` in the window character set; ones it lacks become the
    // program's defaults (decimal) or a blank (thousands).
    static CountrySeparators SeparatorsOf(const QLocale& locale);
};

}  // namespace zemo
