#pragma once
// Alt+letter for every control of a window that takes one, as a desktop's accelerator manager
// gives them: the letter a text's data marks where it marks one, otherwise the first free letter
// of the text, so that no two controls of the window answer the same key.
//
//     std::vector<MnemonicItem> items = {{"Enter", 0}, {"Cancel", 0}, {"Number of systems"}};
//     AssignMnemonics(items);            // Cancel and Enter keep C and E; the label takes N
//     button->setText(WithMnemonic(items[0]));   // "&Enter"

#include <QString>
#include <vector>

namespace zemo {

struct MnemonicItem {
    QString text;         // as shown, without marks
    qsizetype mark = -1;  // the place of its letter in `text`; -1: none
};

// Gives each item without a mark the first letter or digit of `text` that no item before it
// has taken: first the beginnings of words, then any other, from the left; an item with no free
// character keeps none. Marks come first, in the order of the items; a mark on a letter that an
// earlier mark took is given up and replaced the same way. Letters match whatever their case.
void AssignMnemonics(std::vector<MnemonicItem>& items);

// The text with Qt's mnemonic mark before its letter; a literal "&" doubled so that it shows.
QString WithMnemonic(const MnemonicItem& item);

// A text of the program split at its mnemonic mark: the first "~" is removed and the character
// after it is the item's mark (none when the text has no "~" or ends with it).
MnemonicItem SplitMark(const QString& marked);

// A text with Qt's marks split the same way: "&&" is a literal "&", a single "&" marks the
// character after it.
MnemonicItem SplitQtMark(const QString& marked);

}  // namespace zemo
