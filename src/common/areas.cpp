/*
 * Provides the six byte areas of a working configuration and their empty contents. Allocate
 * releases old memory, takes the blocks in order and finishes with Reset, which does nothing
 * unless all six are held.
 */
#include "common/areas.h"

#include <algorithm>
#include <new>

namespace zemo {

bool WorkAreas::AllocateBlock(int, std::vector<uint8_t>& area, size_t bytes) {
    try {
        area.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool WorkAreas::Allocate() {
    struct Block {
        std::vector<uint8_t>* area;
        size_t bytes;
    };
    const Block blocks[kBlocks] = {
        {&cfg_, kCfgHeaderBytes},
        {&fac_, size_t{kMaxLabels} * kLabelBytes},
        {&cus_, size_t{kCustomerFields} * kCustomerFieldBytes},
        {&res_, size_t{kMaxResources} * kResBytes},
        {&udo_, size_t{kMaxGroups} * kGroupBytes},
        {&txt_, size_t{kMaxLines} * kLineBytes},
    };
    // Zeroes the block count first, so a repeated call that fails on its first block cannot still
    // report allocated() from the earlier run.
    Free();
    for (int i = 0; i < kBlocks; ++i) {
        if (!AllocateBlock(i, *blocks[i].area, blocks[i].bytes))
            return false;
        blocksAllocated_ = i + 1;
    }
    Reset();
    return true;
}

void WorkAreas::Free() {
    for (auto* area : {&cfg_, &fac_, &cus_, &res_, &udo_, &txt_}) {
        area->clear();
        area->shrink_to_fit();
    }
    blocksAllocated_ = 0;
}

void WorkAreas::Reset() {
    if (!allocated())
        return;
    std::fill(cfg_.begin(), cfg_.end(), 0);
    // Must follow the zero fill, which would wipe these values; LastRes simply stays 0.
    setLastGroup(-1);
    setFreeSlots(-1);
    setNumSystems(1);
    setLabelCount(0);
    std::fill(fac_.begin(), fac_.end(), ' ');
    for (int f = 0; f < kCustomerFields; ++f) {
        uint8_t* field = cus_.data() + f * kCustomerFieldBytes;
        // The leading zero makes the field an empty C string, though 30 blanks follow.
        field[0] = 0;
        std::fill(field + 1, field + kCustomerFieldBytes, ' ');
    }
    std::fill(res_.begin(), res_.end(), 0);
    std::fill(udo_.begin(), udo_.end(), 0);
    for (int i = 0; i < kMaxLines; ++i) {
        char* l = line(i);
        std::fill(l, l + kLineBytes - 1, ' ');
        l[kLineBytes - 1] = 0;
    }
    lLine_.fill(LineColour{});
    curline = 0;
}

// Needs an allocated header. Pads with blanks or cuts to 7 bytes, without a terminator: "AB" is
// stored with five blanks.
void WorkAreas::setSysPartNum(std::string_view pn) {
    uint8_t* p = cfg_.data() + cfghdr::SysPartNum;
    for (size_t i = 0; i < 7; ++i) p[i] = static_cast<uint8_t>(i < pn.size() ? pn[i] : ' ');
}

}  // namespace zemo
