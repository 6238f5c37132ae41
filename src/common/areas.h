#pragma once
// The working configuration areas: fixed-size byte images whose layouts are also the records of
// a saved configuration. Allocated once at start-up; their capacities are never exceeded.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace zemo {

inline constexpr int kPartNumChars = 7;  // a part number, in a line as in the catalogue
inline constexpr int kMaxLines = 500;
inline constexpr int kLineBytes = 54;
inline constexpr int kMaxGroups = 200;
inline constexpr int kGroupBytes = 154;
inline constexpr int kMaxUses = 50;
inline constexpr int kMaxResources = 1000;
inline constexpr int kResBytes = 18;
inline constexpr int kMaxLabels = 500;
inline constexpr int kLabelBytes = 30;
inline constexpr int kCustomerFields = 8;
inline constexpr int kCustomerFieldBytes = 31;
inline constexpr int kCfgHeaderBytes = 28;

// CfgHeader field offsets.
namespace cfghdr {
inline constexpr int SaveLen = 0;
inline constexpr int SaveLines = 2;
inline constexpr int FileVersion = 4;
inline constexpr int FileRelease = 6;
inline constexpr int LastGroup = 8;
inline constexpr int FreeSlots = 10;
inline constexpr int LastRes = 12;
inline constexpr int LineCap = 14;
inline constexpr int NumSystems = 16;
inline constexpr int LabelCount = 18;
inline constexpr int SysPartNum = 20;
}  // namespace cfghdr

struct LineColour {
    uint32_t text = 0x000000;
    uint32_t background = 0xFFFFFF;
    bool operator==(const LineColour&) const = default;
};

class WorkAreas {
  public:
    WorkAreas() = default;
    WorkAreas(const WorkAreas&) = default;
    WorkAreas& operator=(const WorkAreas&) = default;
    WorkAreas(WorkAreas&&) = default;
    WorkAreas& operator=(WorkAreas&&) = default;
    virtual ~WorkAreas() = default;

    // Allocates every area, block by block; false when a block cannot be had (the blocks before
    // it stay allocated until Free).
    [[nodiscard]] bool Allocate();
    void Free();
    bool allocated() const { return blocksAllocated_ == kBlocks; }
    int blocksAllocated() const { return blocksAllocated_; }

    // The start-up contents of every area.
    void Reset();

    uint8_t* ptrCfg() { return cfg_.data(); }
    uint8_t* ptrFac() { return fac_.data(); }
    uint8_t* ptrCus() { return cus_.data(); }
    uint8_t* ptrRes() { return res_.data(); }
    uint8_t* ptrUdo() { return udo_.data(); }
    uint8_t* ptrTxt() { return txt_.data(); }
    const uint8_t* ptrCfg() const { return cfg_.data(); }
    const uint8_t* ptrFac() const { return fac_.data(); }
    const uint8_t* ptrCus() const { return cus_.data(); }
    const uint8_t* ptrRes() const { return res_.data(); }
    const uint8_t* ptrUdo() const { return udo_.data(); }
    const uint8_t* ptrTxt() const { return txt_.data(); }

    char* line(int i) { return reinterpret_cast<char*>(txt_.data() + i * kLineBytes); }
    const char* line(int i) const {
        return reinterpret_cast<const char*>(txt_.data() + i * kLineBytes);
    }
    std::array<LineColour, kMaxLines>& lLine() { return lLine_; }
    const std::array<LineColour, kMaxLines>& lLine() const { return lLine_; }

    // Header fields.
    int16_t LastGroup() const { return LoadS16(cfg_.data() + cfghdr::LastGroup); }
    int16_t FreeSlots() const { return LoadS16(cfg_.data() + cfghdr::FreeSlots); }
    int16_t LastRes() const { return LoadS16(cfg_.data() + cfghdr::LastRes); }
    int16_t NumSystems() const { return LoadS16(cfg_.data() + cfghdr::NumSystems); }
    int16_t LabelCount() const { return LoadS16(cfg_.data() + cfghdr::LabelCount); }
    std::string_view SysPartNum() const {
        return {reinterpret_cast<const char*>(cfg_.data() + cfghdr::SysPartNum), 7};
    }
    void setLastGroup(int16_t v) { StoreS16(cfg_.data() + cfghdr::LastGroup, v); }
    void setFreeSlots(int16_t v) { StoreS16(cfg_.data() + cfghdr::FreeSlots, v); }
    void setLastRes(int16_t v) { StoreS16(cfg_.data() + cfghdr::LastRes, v); }
    void setNumSystems(int16_t v) { StoreS16(cfg_.data() + cfghdr::NumSystems, v); }
    void setLabelCount(int16_t v) { StoreS16(cfg_.data() + cfghdr::LabelCount, v); }
    void setSysPartNum(std::string_view pn);

    // Number of configuration lines in use.
    int curline = 0;

  protected:
    // Gives block `block` (0 .. 5, in order) its `bytes` zero bytes: false when memory runs out.
    // Tests make one fail here.
    virtual bool AllocateBlock(int block, std::vector<uint8_t>& area, size_t bytes);

  private:
    static constexpr int kBlocks = 6;
    std::vector<uint8_t> cfg_, fac_, cus_, res_, udo_, txt_;
    std::array<LineColour, kMaxLines> lLine_{};
    int blocksAllocated_ = 0;
};

}  // namespace zemo
