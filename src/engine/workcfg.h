#pragma once
// The working configuration as the engine reads and changes it: typed access to the undo groups
// (with their 3-byte packed resource uses), the resource records, the labels, the lines and
// their colours, over the byte images of WorkAreas; and the engine state shared by its units
// (UseIdx, PartsActive, TotSlots, TotBays, dSlots) and the changes the windows are to follow.
//
// Every capacity is checked here and never written past:
//     OpenGroup(type)          -> 0, or 8 when 200 groups are in use (nothing changed)
//     RecordUse(kind, index)   -> 0, or 8 when the group being built has its 50 uses
//     CreateResource(...)      -> 0, or 8 when 1,000 records, 500 labels or 50 uses are in use
// The callers (AdjustSlots, AdjustBays) turn an 8 into their own 8, which DoEntry reports with
// message 8 or 9 and undoes the choice.
//
//     WorkConfig cfg(areas);
//     cfg.OpenGroup(300);                   // LastGroup + 1, uses cleared, UseIdx = 0
//     cfg.StartSystem(record.PartNum());    // SysPartNum, FreeSlots 0, LastRes -1, TotSlots 0
//     ... write lines, StepCount: cfg.SetLineCount(g, cfg.LineCount(g) + 1) ...

#include <array>
#include <cstdint>
#include <string_view>

#include "common/areas.h"
#include "engine/changes.h"

namespace zemo {

inline constexpr int kUsableLines = 498;  // lines the engine fills; two more for the display
inline constexpr int kLineChars = 53;     // columns 0-52; column 53 is the terminator
inline constexpr int kColPartNum = 0;
inline constexpr int kColDescr = 10;
inline constexpr int kDescrChars = 30;
inline constexpr int kColQty = 42;    // DupPos
inline constexpr int kColPrice = 45;  // PrcPos
inline constexpr int kPriceChars = 8;

// Resource kinds and occupants.
inline constexpr uint16_t kResSlot = 1;
inline constexpr uint16_t kResBay = 2;
inline constexpr uint16_t kOccupantFree = 0;
inline constexpr uint16_t kLabelOccupant = 20000;  // 20000 + k: taken by the item of label k
inline constexpr int kResImageBytes = kResBytes;   // 18: kind, occupant, 14 bytes of data

// Resource uses of an undo group.
inline constexpr uint8_t kUseNone = 0;
inline constexpr uint8_t kUseCreated = 1;
inline constexpr uint8_t kUseTaken = 2;
inline constexpr int kUseBytes = 3;
inline constexpr int kGroupUsesOffset = 4;

struct ResUse {
    uint8_t UseKind = kUseNone;
    uint16_t ResIdx = 0;
};

// Line colours.
inline constexpr LineColour kUnmarked{0x000000, 0xFFFFFF};
inline constexpr LineColour kMarked{0xFFFFFF, 0x000000};

class WorkConfig {
  public:
    explicit WorkConfig(WorkAreas& areas) : a_(areas) {}

    WorkAreas& areas() { return a_; }
    const WorkAreas& areas() const { return a_; }

    // Undo groups (0 .. LastGroup in use). Indices outside 0 .. 199 read as empty and are not
    // written.
    int16_t LineCount(int g) const;
    void SetLineCount(int g, int16_t n);
    uint16_t GroupType(int g) const;
    ResUse Use(int g, int u) const;
    void SetUse(int g, int u, ResUse use);
    // The first line of group g: the lines of groups 0 .. g - 1 come before it.
    int FirstLine(int g) const;
    // The group whose lines hold `line`, or -1.
    int GroupOfLine(int line) const;

    // Opens group LastGroup + 1 for a choice from category `groupType`: LineCount 0, its 50 uses
    // cleared, UseIdx 0. Returns 0, or 8 when 200 groups are in use (nothing changed).
    [[nodiscard]] int OpenGroup(uint16_t groupType);
    // A base system starts afresh: SysPartNum, FreeSlots 0, LastRes -1, TotSlots 0.
    void StartSystem(std::string_view sysPartNum);
    // Records a use in group LastGroup at UseIdx and advances UseIdx. Returns 0, or 8 when the
    // group has no use left (nothing written).
    [[nodiscard]] int RecordUse(uint8_t kind, int resIdx);
    bool UsesFull() const { return UseIdx >= kMaxUses; }

    // Resource records (0 .. LastRes in use).
    uint8_t* Res(int i) { return a_.ptrRes() + i * kResBytes; }
    const uint8_t* Res(int i) const { return a_.ptrRes() + i * kResBytes; }
    uint16_t ResKind(int i) const { return LoadU16(Res(i)); }
    uint16_t Occupant(int i) const { return LoadU16(Res(i) + 2); }
    void SetOccupant(int i, uint16_t occupant) { StoreU16(Res(i) + 2, occupant); }
    int32_t SlotWidth(int i) const { return LoadS32(Res(i) + 4); }
    uint8_t SlotSize(int i) const { return Res(i)[8]; }
    std::string_view SlotAttrs(int i) const { return Chars(i, 9, 6); }
    std::string_view BayWidths(int i) const { return Chars(i, 4, 4); }
    std::string_view BayHeights(int i) const { return Chars(i, 8, 4); }
    std::string_view BayAttrs(int i) const { return Chars(i, 12, 6); }
    int ResourceCount() const { return a_.LastRes() + 1; }

    // Creates resource record LastRes + 1 from the first `imageBytes` bytes of an 18-byte
    // image (kind, count, data): a slot takes the 15 bytes of its descriptor and keeps the
    // record's last 3 bytes as a record freed there left them. Its occupant becomes free, or
    // 20000 + LabelCount with `label` (30 characters, blank padded) stored as a new label when
    // `label` is not empty. Records the creation (kind 1) in the group being built. Returns 0
    // with the new index, or 8 when the 1,000 records, the 500 labels (only when a label is
    // wanted) or the group's 50 uses are exhausted; then nothing has changed.
    [[nodiscard]] int CreateResource(const std::array<uint8_t, kResImageBytes>& image,
                                     std::string_view label, int& index,
                                     size_t imageBytes = kResImageBytes);
    // Number of resource records of a kind, and the record index of the n-th one (from 0), or
    // -1.
    int CountKind(uint16_t kind) const;
    int IndexOfKind(uint16_t kind, int n) const;

    // Labels (0 .. LabelCount - 1 in use): 30 characters each.
    std::string_view Label(int k) const;
    void SetLabel(int k, std::string_view text);

    // Lines.
    char* Line(int i) { return a_.line(i); }
    const char* Line(int i) const { return a_.line(i); }
    std::string_view ColPartNum(int i) const { return {a_.line(i) + kColPartNum, kPartNumChars}; }
    std::string_view ColDescr(int i) const { return {a_.line(i) + kColDescr, kDescrChars}; }
    // Columns 0 to 52 blank, the terminator kept, the colours unmarked.
    void BlankLine(int i);
    bool IsMarked(int i) const;
    void SetMarked(int i, bool marked);

    // Engine state outside the areas, shared by the engine's units.
    int16_t UseIdx = 0;       // next free use of the group being built
    int16_t PartsActive = 0;  // open selection lists (0 or 1)
    int TotSlots = 0;         // slot records (the slot window recounts it when created)
    int TotBays = 0;          // bay records (recounted by the bay window)
    // What the windows are to follow once the event is done (engine/changes.h).
    Changes changes;
    // Display text of FreeSlots: room for any count a 16-bit field holds, and the terminator.
    std::array<char, 6> dSlots{' ', ' ', 0};

  private:
    std::string_view Chars(int i, int at, int n) const {
        return {reinterpret_cast<const char*>(Res(i) + at), static_cast<size_t>(n)};
    }
    static bool GroupInRange(int g) { return g >= 0 && g < kMaxGroups; }

    WorkAreas& a_;
};

}  // namespace zemo
