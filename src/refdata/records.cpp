/*
 * Reads entries and records in place from a catalogue's loaded blocks, copying only the
 * 30-character texts, which are converted on the way. The entry type decides which reference an
 * entry holds, and the catalogue resolves it. Pool walks start in FirstRecord and go on through
 * Next, both by way of ChainFrom, so callers never see link or end records.
 */
#include "refdata/records.h"

#include "refdata/codepage.h"
#include "refdata/vocabulary.h"

namespace zemo {

std::string_view CatEntry::bytes(size_t at, size_t n) const {
    size_t len = EntLen();
    if (at >= len)
        return {};
    // Comparing with len - at cannot wrap, as at + n could. With EntLen 12, at 8 and n 7 this
    // gives 4 bytes.
    if (n > len - at)
        n = len - at;
    return {reinterpret_cast<const char*>(p_ + at), n};
}

CatText::CatText(const uint8_t* stored) : size_(kDescrBytes) {
    ExtToAnsiCopy(stored, kDescrBytes, chars_.data());
}

CatRecord CatEntry::Target() const {
    const EntryRefSite site = EntryReference(EntType());
    if (!site || site.kind != BlockKind::Pool)
        return {};
    const uint8_t* r = cat_->Resolve(p_ + site.offset, BlockKind::Pool);
    return r ? CatRecord(cat_, r) : CatRecord();
}

CatText CatEntry::Text() const {
    const EntryRefSite site = EntryReference(EntType());
    if (!site || site.kind != BlockKind::Text)
        return {};
    if (site.zeroMeansNone && LoadU32(p_ + site.offset) == 0)
        return {};
    const uint8_t* t = cat_->Resolve(p_ + site.offset, BlockKind::Text);
    return t ? CatText(t) : CatText();
}

CatText CatRecord::Descr() const {
    const uint8_t* t = cat_->Resolve(p_ + rec::Descr, BlockKind::Text);
    return t ? CatText(t) : CatText();
}

CatRecord ChainFrom(const Catalogue& cat, const uint8_t* p) {
    // The loader has checked that links lead to record starts and do not loop.
    while (p) {
        uint16_t type = LoadU16(p + rec::RecType);
        if (type >= kRecEnd)
            return {};
        if (type != kRecLink)
            return {&cat, p};
        // A link keeps its target at rec::Descr, where other records refer to their text block, so
        // it is resolved as a pool reference.
        p = cat.Resolve(p + rec::Descr, BlockKind::Pool);
    }
    return {};
}

CatRecord CatRecord::Next() const {
    return ChainFrom(*cat_, p_ + RecLen());
}

CatRecord FirstRecord(const Catalogue& cat, int pool) {
    std::span<const uint8_t> p = cat.pool(pool);
    if (p.empty())
        return {};
    return ChainFrom(cat, p.data());
}

}  // namespace zemo
