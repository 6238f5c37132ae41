#pragma once
// Numbered texts of the catalogue (messages, menu texts, headings, button captions), the "&"
// placeholder, and the message line that messages are looked up into.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/programtexts.h"
#include "platform/dialog.h"
#include "refdata/catalogue.h"
#include "refdata/messageline.h"

namespace zemo {

enum TextGroup : uint16_t {
    kGroupMessages = 686,
    kGroupMenus = 687,
    kGroupHeadings = 688,
    kGroupButtons = 689,
    // 690: the program's own texts (common/programtexts.h), each with a built-in default.
};

struct TextRequest {
    uint16_t Group = 0;
    uint16_t Number = 0;
    int16_t Length = 0;      // in: room in Buffer; out: characters delivered
    char* Buffer = nullptr;  // no terminator is written
};

inline constexpr int kButtonChars = 10;
inline constexpr int kMsgLineChars = 45;
inline constexpr int kMsgTextBytes = 30;
inline constexpr int kFBufBytes = 81;

class Texts : public ProgramWords {
  public:
    explicit Texts(const Catalogue& cat);

    // Indexes pool 7 once the catalogue is loaded (first match in chain order wins), and again
    // whenever the catalogue is released or fails to load (then nothing is found).
    void Index();

    // Returns 1 when found, 0 when not (the buffer then holds one space and Length is 1).
    int GetText(TextRequest& req);
    // Heading `number` with at most maxLength (<= 80) characters into fBuf, terminated; returns
    // the number of characters delivered.
    int GetHeading(int number, int maxLength);
    // Heading `number` with at most maxLength characters (one blank when the catalogue has
    // none), read without touching anything: no fBuf, no placeholder. What painting reads.
    std::string Heading(int number, int maxLength) const;
    // Message `number` into msg1 with 45 characters, space filled; always returns 1. A message
    // that is all blanks (missing from the catalogue) leaves nothing waiting.
    int ZEMOGetMessage(int number);

    // Program text `id` as the catalogue gives it (whole, with no placeholder filled in), or its
    // English default when the catalogue has none.
    std::string Program(ProgramText id) const override;
    // Whether the catalogue gives program text `id` itself.
    bool HasProgram(ProgramText id) const;

    // The placeholder: armed by a text whose first character is not a space.
    void ArmMsgText(std::string_view text);
    bool MsgTextArmed() const { return MsgText[0] != ' '; }

    const char* fBuf() const { return fBuf_.data(); }
    char* fBufData() { return fBuf_.data(); }
    // The message line: 45 characters and a terminator that is never overwritten.
    std::array<char, kMsgLineChars + 1> msg1{};
    std::array<char, kMsgTextBytes> MsgText{};
    // Whether msg1 waits to be shown, or what the information area shows instead.
    MessageLine message;

    // Clears msg1 to spaces: nothing waits any more.
    void ClearMsg1();

  private:
    struct Found {
        const uint8_t* text;
        uint16_t length;
    };
    const Found* Find(uint16_t group, uint16_t number) const;

    const Catalogue& cat_;
    std::unordered_map<uint32_t, Found> index_;
    std::array<char, kFBufBytes> fBuf_{};
};

// Heading `number` with at most maxLength characters, as a string of its own.
std::string HeadingText(Texts& texts, int number, int maxLength);

// Button text `number` as a caption: at most 10 characters, the first "~" (the mnemonic mark of
// the data file) removed.
std::string GetButton(Texts& texts, int number);

// A button caption (as GetButton gives it) and the place in it of the character that the data
// file marked with "~" (npos where it marked none).
struct ButtonCaption {
    std::string text;
    size_t mark = std::string::npos;
};
ButtonCaption GetButtonCaption(Texts& texts, int number);

// Captions button `id` of a dialog with button text `id`, the letter the data file marked being
// its mnemonic where the host shows mnemonics.
void SetButtonText(DialogHost& dlg, Texts& texts, int id);

}  // namespace zemo
