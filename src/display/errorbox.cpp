/*
 * Assembles the text of an error and shows it in a modal box. The load status decides what goes
 * in: InitCfg picks the source of the message, fName and LineNum what is appended.
 */
#include "display/errorbox.h"

#include <array>

namespace zemo {

namespace {

constexpr int kMessageChars = 30;
constexpr int kFileNameChars = 12;

// The texts for the numbers 0 to 3 while the catalogue's texts are not loaded.
constexpr std::array<const char*, 4> kErrorMsg = {
    "Input File cannot be opened   ",
    "Error while reading file      ",
    "Incorrect SYSTEMS.CFG Version ",
    "Initialization memory shortage",
};

}  // namespace

std::string ErrorBox::ErrorText(int number) {
    // Must already be 30 characters long, because GetText is handed this string's own buffer. A
    // number neither source accepts leaves it blank.
    std::string text(kMessageChars, ' ');
    if (status_.InitCfg == 0) {
        if (number >= 0 && number < static_cast<int>(kErrorMsg.size()))
            text = kErrorMsg[static_cast<size_t>(number)];
    } else if (number >= 0 && number <= 0xFFFF) {
        TextRequest req{kGroupMessages, static_cast<uint16_t>(number), kMessageChars, text.data()};
        texts_.GetText(req);
    }
    const std::string& fName = status_.fName;
    // A name that starts with a blank counts as no file; dfName_ and dLineNum_ then keep their
    // earlier values.
    if (!fName.empty() && fName[0] != ' ') {
        dfName_ = fName.substr(0, kFileNameChars);
        text += "\n File = ";
        text += dfName_;
        dLineNum_ = "     ";
        if (status_.LineNum > 0) {
            dLineNum_ = std::to_string(status_.LineNum);
            text += "\n Line Number = ";
            text += dLineNum_;
        }
    }
    return text;
}

void ErrorBox::DoError(int number) {
    ui_.MessageBox("", ErrorText(number), BoxButtons::Ok, BoxIcon::Stop);
}

}  // namespace zemo
