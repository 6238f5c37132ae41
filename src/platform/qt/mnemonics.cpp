/*
 * Converts texts between marked spellings and a plain text with a mark position, and settles which
 * letter each text gets. AssignMnemonics works in two passes over one set of upper-cased keys, so
 * the marks asked for are reserved before free letters are handed out.
 */
#include "platform/qt/mnemonics.h"

#include <set>

namespace zemo {
namespace {

bool Takes(QChar ch) {
    return ch.isLetterOrNumber();
}

QChar KeyOf(QChar ch) {
    return ch.toUpper();
}

// The places in `text` that can carry a mnemonic, the beginnings of words first.
std::vector<qsizetype> Candidates(const QString& text) {
    std::vector<qsizetype> starts, rest;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!Takes(text[i]))
            continue;
        const bool wordStart = i == 0 || !Takes(text[i - 1]);
        (wordStart ? starts : rest).push_back(i);
    }
    starts.insert(starts.end(), rest.begin(), rest.end());
    return starts;
}

}  // namespace

void AssignMnemonics(std::vector<MnemonicItem>& items) {
    std::set<QChar> taken;
    for (MnemonicItem& item : items) {
        if (item.mark < 0 || item.mark >= item.text.size() || !Takes(item.text[item.mark])) {
            item.mark = -1;
            continue;
        }
        // A key already in the set makes insert report false; the item then waits for the second
        // pass.
        if (!taken.insert(KeyOf(item.text[item.mark])).second)
            item.mark = -1;
    }
    for (MnemonicItem& item : items) {
        if (item.mark >= 0)
            continue;
        // With S taken, "Sort all" tries S at 0, then the word start "a" at 5, and gets mark 5.
        for (qsizetype at : Candidates(item.text))
            if (taken.insert(KeyOf(item.text[at])).second) {
                item.mark = at;
                break;
            }
    }
}

QString WithMnemonic(const MnemonicItem& item) {
    QString shown;
    for (qsizetype i = 0; i < item.text.size(); ++i) {
        if (i == item.mark)
            shown += QLatin1Char('&');
        if (item.text[i] == QLatin1Char('&'))
            shown += QLatin1Char('&');
        shown += item.text[i];
    }
    return shown;
}

MnemonicItem SplitMark(const QString& marked) {
    MnemonicItem item{marked, -1};
    const qsizetype tilde = marked.indexOf(QLatin1Char('~'));
    if (tilde >= 0) {
        item.text.remove(tilde, 1);
        // With the tilde gone, its index is that of the character after it: "E~xit" gives "Exit"
        // with mark 1.
        if (tilde < item.text.size())
            item.mark = tilde;
    }
    return item;
}

MnemonicItem SplitQtMark(const QString& marked) {
    MnemonicItem item;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == QLatin1Char('&') && i + 1 < marked.size()) {
            ++i;
            // Taken before the character is appended, so it counts in the unmarked text: "A && &B"
            // gives "A & B" with mark 4.
            if (marked[i] != QLatin1Char('&') && item.mark < 0)
                item.mark = item.text.size();
        }
        item.text += marked[i];
    }
    return item;
}

}  // namespace zemo
