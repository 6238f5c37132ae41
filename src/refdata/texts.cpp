/*
 * Finds the catalogue's numbered texts through an index keyed by group and number, whose entries
 * point into the catalogue's own blocks. Index must therefore run again whenever the catalogue is
 * loaded or released. GetText copies into a caller's buffer and fills the placeholder; headings
 * into fBuf, messages and button captions go through it. Program and Heading read the index
 * directly and change no state.
 */
#include "refdata/texts.h"

#include <algorithm>
#include <cstring>

#include "refdata/records.h"

namespace zemo {

namespace {
// The group takes the upper 16 bits and the number the lower 16, so no two pairs share a key: 688
// and 470 give 45089238.
constexpr uint32_t Key(uint16_t group, uint16_t number) {
    return (static_cast<uint32_t>(group) << 16) | number;
}
constexpr size_t kTextNumber = 6;
constexpr size_t kTextStart = 8;
}  // namespace

Texts::Texts(const Catalogue& cat) : cat_(cat) {
    ClearMsg1();
    MsgText.fill(' ');
}

void Texts::Index() {
    // Built once per catalogue: the look-up gives the first text of a group and number in
    // chain order, as a walk of pool 7 would.
    index_.clear();
    if (!cat_.loaded())
        return;  // a load that failed half-way leaves blocks that were never checked
    for (CatRecord r : PoolRecords(cat_, 7)) {
        uint16_t group = r.RecType();
        // Pool 7 also lists record types that are not text groups, such as 320 and 325; their
        // entries must not be read as numbered texts.
        if (group < kGroupMessages || group > kGroupProgram)
            continue;
        for (CatEntry e : r.entries()) {
            if (e.EntLen() < kTextStart)
                continue;  // too short to hold a number
            uint16_t number = LoadU16(e.data() + kTextNumber);
            // try_emplace leaves an existing key alone, which is what makes the first text in the
            // chain win. An entry with EntLen 20 holds 12 characters.
            index_.try_emplace(
                Key(group, number),
                Found{e.data() + kTextStart, static_cast<uint16_t>(e.EntLen() - kTextStart)});
        }
    }
}

// The pointer returned is good only until the next Index, which empties the map.
const Texts::Found* Texts::Find(uint16_t group, uint16_t number) const {
    auto it = index_.find(Key(group, number));
    return it == index_.end() ? nullptr : &it->second;
}

std::string Texts::Program(ProgramText id) const {
    if (const Found* f = Find(kGroupProgram, static_cast<uint16_t>(id)))
        return std::string(reinterpret_cast<const char*>(f->text), f->length);
    return std::string(EnglishText(id));
}

bool Texts::HasProgram(ProgramText id) const {
    return Find(kGroupProgram, static_cast<uint16_t>(id)) != nullptr;
}

int Texts::GetText(TextRequest& req) {
    const int room = std::max<int>(req.Length, 0);
    // The whole room is blanked first, so a text of 12 characters in a room of 45 is followed by
    // 33 blanks.
    std::fill(req.Buffer, req.Buffer + room, ' ');
    const Found* f = Find(req.Group, req.Number);
    if (!f) {
        // One space stands for a missing text (none when the caller gave no room at all).
        req.Length = room > 0 ? 1 : 0;
        return 0;
    }
    const int n = std::min<int>(room, f->length);
    std::memcpy(req.Buffer, f->text, static_cast<size_t>(n));
    req.Length = static_cast<int16_t>(n);
    // Only the first unbroken run of "&" is filled, one character of MsgText for each: with
    // "ABCDE" armed, "Add &&& now" becomes "Add ABC now". The text is disarmed even if no "&" was
    // found, so it serves one look-up; a missing text returns earlier and leaves it armed.
    if (MsgTextArmed()) {
        char* first = std::find(req.Buffer, req.Buffer + n, '&');
        for (size_t k = 0; first + k < req.Buffer + n && first[k] == '&' && k < MsgText.size(); ++k)
            first[k] = MsgText[k];
        MsgText[0] = ' ';
    }
    return 1;
}

std::string Texts::Heading(int number, int maxLength) const {
    const Found* f = Find(kGroupHeadings, static_cast<uint16_t>(number));
    const int room = std::clamp(maxLength, 0, kFBufBytes - 1);
    if (!f)
        return std::string(room > 0 ? 1 : 0, ' ');
    return std::string(reinterpret_cast<const char*>(f->text),
                       static_cast<size_t>(std::min<int>(room, f->length)));
}

int Texts::GetHeading(int number, int maxLength) {
    // The limit of kFBufBytes - 1 leaves room for the terminator written below, which GetText does
    // not add.
    TextRequest req{kGroupHeadings, static_cast<uint16_t>(number),
                    static_cast<int16_t>(std::clamp(maxLength, 0, kFBufBytes - 1)), fBuf_.data()};
    GetText(req);
    fBuf_[static_cast<size_t>(req.Length)] = 0;
    return req.Length;
}

int Texts::ZEMOGetMessage(int number) {
    TextRequest req{kGroupMessages, static_cast<uint16_t>(number), kMsgLineChars, msg1.data()};
    GetText(req);
    // All 45 characters can be tested whatever length was delivered, because GetText has blanked
    // the rest. The test sees the text with its placeholder already filled.
    const std::string_view text(msg1.data(), kMsgLineChars);
    if (text.find_first_not_of(' ') == std::string_view::npos)
        message.DropWaiting();
    else
        message.Put(number);
    return 1;
}

// Text beyond 30 characters is cut. An empty text, or one that starts with a space, leaves the
// placeholder unarmed.
void Texts::ArmMsgText(std::string_view text) {
    MsgText.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), MsgText.size()), MsgText.begin());
}

void Texts::ClearMsg1() {
    std::fill(msg1.begin(), msg1.end() - 1, ' ');
    msg1.back() = 0;
    message.DropWaiting();
}

// Returns a copy because the next GetHeading overwrites fBuf.
std::string HeadingText(Texts& texts, int number, int maxLength) {
    const int n = texts.GetHeading(number, maxLength);
    return std::string(texts.fBuf(), static_cast<size_t>(std::max(n, 0)));
}

// The "~" counts towards the 10 characters fetched, so a marked caption keeps at most 9. "Pr~int"
// becomes "Print" with mark 2, the place of the "i" once the "~" is gone. A second "~" stays in
// the text.
ButtonCaption GetButtonCaption(Texts& texts, int number) {
    char buf[kButtonChars];
    TextRequest req{kGroupButtons, static_cast<uint16_t>(number), kButtonChars, buf};
    texts.GetText(req);
    ButtonCaption caption;
    caption.text.assign(buf, static_cast<size_t>(std::clamp<int>(req.Length, 0, kButtonChars)));
    if (size_t tilde = caption.text.find('~'); tilde != std::string::npos) {
        caption.text.erase(tilde, 1);
        // A "~" at the very end marks nothing.
        if (tilde < caption.text.size())
            caption.mark = tilde;
    }
    return caption;
}

std::string GetButton(Texts& texts, int number) {
    return GetButtonCaption(texts, number).text;
}

void SetButtonText(DialogHost& dlg, Texts& texts, int id) {
    const ButtonCaption caption = GetButtonCaption(texts, id);
    dlg.SetMarkedText(id, caption.text, caption.mark);
}

}  // namespace zemo
