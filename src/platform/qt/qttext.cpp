/*
 * Converts text between the program's Windows-1252 bytes and QString, passing through UTF-8 in
 * both directions. The stricter path for typed text checks each character before converting, and
 * two further helpers treat the "~" mnemonic mark.
 */
#include "platform/qt/qttext.h"

#include <QList>

#include "common/charset.h"

namespace zemo {

QString ToQt(std::string_view text) {
    const std::string utf8 = Cp1252ToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> FromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString RefusedCharacter(const QString& text) {
    // Whole code points, so a character outside the basic plane is tested and reported once, not
    // as two surrogates. A tab gives "U+0009".
    const QList<uint> characters = text.toUcs4();
    for (const uint code : characters) {
        const auto c = static_cast<char32_t>(code);
        const bool control = c < 0x20 || c == 0x7F;
        if (control || !FromQt(QString::fromUcs4(&c, 1)))
            return QStringLiteral("U+%1")
                .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                .toUpper();
    }
    return {};
}

std::optional<std::string> FromQtTyped(const QString& text) {
    if (!RefusedCharacter(text).isEmpty())
        return std::nullopt;
    return FromQt(text);
}

QString MnemonicText(std::string_view text) {
    QString shown = ToQt(text);
    // Doubling comes before the mark is replaced, or the new "&" would be doubled too: "~Save &
    // Close" becomes "&Save && Close".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const qsizetype mark = shown.indexOf(QLatin1Char('~'));
    if (mark >= 0)
        shown[mark] = QLatin1Char('&');
    return shown;
}

QString AccessibleText(std::string_view text) {
    QString name = ToQt(text);
    const qsizetype mark = name.indexOf(QLatin1Char('~'));
    if (mark >= 0)
        name.remove(mark, 1);
    return name.trimmed();
}

}  // namespace zemo
