/*
 * Reads and writes the engine's records at computed byte offsets in the shared areas, so nothing
 * is cached here and a change shows at the next read. A choice is built by OpenGroup, which makes
 * a group the last one, followed by RecordUse and CreateResource, which add to that last group at
 * UseIdx. Functions that can run out of room test their limits before writing and return 8 with
 * the state unchanged.
 */
#include "engine/workcfg.h"

#include <algorithm>
#include <cstring>

namespace zemo {

namespace {
// Does no range check of its own; callers test g first.
uint8_t* GroupAt(WorkAreas& a, int g) {
    return a.ptrUdo() + g * kGroupBytes;
}
}  // namespace

int16_t WorkConfig::LineCount(int g) const {
    return GroupInRange(g) ? LoadS16(GroupAt(a_, g)) : int16_t{0};
}

void WorkConfig::SetLineCount(int g, int16_t n) {
    if (GroupInRange(g))
        StoreS16(GroupAt(a_, g), n);
}

uint16_t WorkConfig::GroupType(int g) const {
    return GroupInRange(g) ? LoadU16(GroupAt(a_, g) + 2) : uint16_t{0};
}

ResUse WorkConfig::Use(int g, int u) const {
    if (!GroupInRange(g) || u < 0 || u >= kMaxUses)
        return {};
    // Uses are packed without padding after the 4 header bytes: use 2 starts at byte 4 + 2 * 3 =
    // 10, its kind there and its index in bytes 11 and 12. The index may sit at an odd address,
    // hence LoadU16.
    const uint8_t* p = GroupAt(a_, g) + kGroupUsesOffset + u * kUseBytes;
    return {p[0], LoadU16(p + 1)};
}

void WorkConfig::SetUse(int g, int u, ResUse use) {
    if (!GroupInRange(g) || u < 0 || u >= kMaxUses)
        return;
    uint8_t* p = GroupAt(a_, g) + kGroupUsesOffset + u * kUseBytes;
    p[0] = use.UseKind;
    StoreU16(p + 1, use.ResIdx);
}

int WorkConfig::FirstLine(int g) const {
    int first = 0;
    for (int i = 0; i < g && i < kMaxGroups; ++i) first += LineCount(i);
    return first;
}

int WorkConfig::GroupOfLine(int line) const {
    int first = 0;
    for (int g = 0; g <= a_.LastGroup() && g < kMaxGroups; ++g) {
        first += LineCount(g);
        if (first > line)
            return g;
    }
    return -1;
}

int WorkConfig::OpenGroup(uint16_t groupType) {
    const int g = a_.LastGroup() + 1;
    if (g < 0 || g >= kMaxGroups)
        return 8;
    a_.setLastGroup(static_cast<int16_t>(g));
    uint8_t* p = GroupAt(a_, g);
    // The record may still hold the counts and uses of a group removed earlier.
    std::memset(p, 0, kGroupBytes);
    StoreU16(p + 2, groupType);
    UseIdx = 0;
    return 0;
}

void WorkConfig::StartSystem(std::string_view sysPartNum) {
    a_.setSysPartNum(sysPartNum);
    a_.setFreeSlots(0);
    // With LastRes at -1 the next CreateResource writes record 0; old record bytes stay until
    // overwritten.
    a_.setLastRes(-1);
    TotSlots = 0;
}

int WorkConfig::RecordUse(uint8_t kind, int resIdx) {
    const int g = a_.LastGroup();
    if (!GroupInRange(g) || UseIdx < 0 || UsesFull())
        return 8;
    SetUse(g, UseIdx, {kind, static_cast<uint16_t>(resIdx)});
    ++UseIdx;
    return 0;
}

int WorkConfig::CreateResource(const std::array<uint8_t, kResImageBytes>& image,
                               std::string_view label, int& index, size_t imageBytes) {
    const int next = a_.LastRes() + 1;
    const bool labelled = !label.empty();
    if (next < 0 || next >= kMaxResources)
        return 8;
    if (labelled && (a_.LabelCount() < 0 || a_.LabelCount() >= kMaxLabels))
        return 8;
    // Tested before the first write, because a record without its use could not be released by
    // undo.
    if (!GroupInRange(a_.LastGroup()) || UseIdx < 0 || UsesFull())
        return 8;
    uint8_t* r = Res(next);
    std::memcpy(r, image.data(), std::min(imageBytes, image.size()));
    if (labelled) {
        const int k = a_.LabelCount();
        SetLabel(k, label);
        a_.setLabelCount(static_cast<int16_t>(k + 1));
        // Replaces bytes 2 and 3 copied from the image. With 3 labels in use, the new one is label
        // 3 and the occupant becomes 20003.
        StoreU16(r + 2, static_cast<uint16_t>(kLabelOccupant + k));
    } else {
        StoreU16(r + 2, kOccupantFree);
    }
    a_.setLastRes(static_cast<int16_t>(next));
    static_cast<void>(RecordUse(kUseCreated, next));  // room for the use was checked above
    index = next;
    return 0;
}

int WorkConfig::CountKind(uint16_t kind) const {
    int n = 0;
    for (int i = 0; i < ResourceCount() && i < kMaxResources; ++i) n += ResKind(i) == kind;
    return n;
}

int WorkConfig::IndexOfKind(uint16_t kind, int n) const {
    if (n < 0)
        return -1;
    for (int i = 0; i < ResourceCount() && i < kMaxResources; ++i) {
        // n drops only on a matching kind. For kinds 1, 2, 1, asking for kind 1 with n = 1 skips
        // record 0 and returns 2.
        if (ResKind(i) == kind && n-- == 0)
            return i;
    }
    return -1;
}

std::string_view WorkConfig::Label(int k) const {
    if (k < 0 || k >= kMaxLabels)
        return {};
    return {reinterpret_cast<const char*>(a_.ptrFac() + k * kLabelBytes), kLabelBytes};
}

void WorkConfig::SetLabel(int k, std::string_view text) {
    if (k < 0 || k >= kMaxLabels)
        return;
    uint8_t* p = a_.ptrFac() + k * kLabelBytes;
    // Longer text is cut and shorter text blank padded, so no terminator is stored and Label
    // returns the full width.
    for (size_t i = 0; i < kLabelBytes; ++i)
        p[i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
}

void WorkConfig::BlankLine(int i) {
    if (i < 0 || i >= kMaxLines)
        return;
    char* l = a_.line(i);
    std::fill(l, l + kLineChars, ' ');
    l[kLineChars] = 0;
    a_.lLine()[static_cast<size_t>(i)] = kUnmarked;
}

bool WorkConfig::IsMarked(int i) const {
    if (i < 0 || i >= kMaxLines)
        return false;
    const LineColour& c = a_.lLine()[static_cast<size_t>(i)];
    return c.text == kMarked.text && c.background == kMarked.background;
}

void WorkConfig::SetMarked(int i, bool marked) {
    if (i >= 0 && i < kMaxLines)
        a_.lLine()[static_cast<size_t>(i)] = marked ? kMarked : kUnmarked;
}

}  // namespace zemo
