/*
 * Gives the process environment the primary screen's size once, at construction, and reads the
 * number separators from the system locale anew at each Country call.
 */
#include "platform/qt/qtenvironment.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/qttext.h"

namespace zemo {

namespace {
ScreenSize PrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->size();
    return {size.width(), size.height()};
}

char WindowChar(const QString& text, char fallback) {
    const std::optional<std::string> c = FromQt(text);
    // The result must be a single byte, so a separator of several characters or one outside the
    // code page, such as the narrow no-break space U+202F, gives the fallback.
    return c && c->size() == 1 ? (*c)[0] : fallback;
}
}  // namespace

QtEnvironment::QtEnvironment() : ProcessEnvironment(PrimaryScreen()) {}

CountrySeparators QtEnvironment::SeparatorsOf(const QLocale& locale) {
    CountrySeparators sep;
    // The C locale keeps the defaults of CountrySeparators.
    if (locale.language() == QLocale::C)
        return sep;
    sep.decimal = WindowChar(locale.decimalPoint(), '.');
    sep.thousands = WindowChar(locale.groupSeparator(), ' ');
    return sep;
}

CountrySeparators QtEnvironment::Country() const {
    return SeparatorsOf(QLocale::system());
}

}  // namespace zemo
