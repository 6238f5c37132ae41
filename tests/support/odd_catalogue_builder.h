#pragma once
// The tests' own catalogue builder: what CatalogueBuilder holds, laid out by the same layout,
// then bent into the odd file a loader test needs. Everything the production builder offers is
// there; on top of it:
//
//     OddCatalogueBuilder b;
//     auto a = b.Record(0, 300, "A", "a");
//     b.SetDescrRef(a, 65536);         // the description reference stored as given
//     b.EndWithLink(5, a);             // pool 5 ends with a link to A instead of an end record
//     Bytes file = b.Build();
//     StoreU16(&file[b.FileOffset(a)], 16);   // and patched where the record landed
//
// SetQty, EntryExtra and SetDescrRef change the draft before it is laid out (so that the texts
// and pools fall where the builder would put them), Limits makes the layout link pools and fill
// text blocks sooner, and the rest changes the laid-out image before it is written.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/bytes.h"
#include "publisher/builder.h"
#include "publisher/image.h"

namespace zemo {

class OddCatalogueBuilder : public CatalogueBuilder {
  public:
    void SetQty(Ent entry, uint16_t qty);
    void EntryExtra(Ent entry, ByteSpan bytes);     // bytes after the entry's payload
    void SetDescrRef(Rec record, uint32_t stored);  // Descr stored as given
    void RawPool(int pool, ByteSpan bytes);         // the pool is exactly these bytes
    void PoolTail(int pool, ByteSpan bytes);        // bytes after the pool's end record
    void EndWithLink(int pool, Rec target);         // the pool ends with a link, not an end
    void ExtraTextBlock(ByteSpan bytes);            // one more text block after the others
    void Trailing(ByteSpan bytes);                  // bytes after the last text block
    // Largest pool and text block the layout fills (default 65,535 each).
    void Limits(size_t poolBytes, size_t textBlockBytes);

    // The odd file, or empty when it cannot be built (error() says why). These stand in for the
    // production builder's own: call them on this class.
    Bytes Build();
    const std::string& error() const { return error_.empty() ? CatalogueBuilder::error() : error_; }

    // Where the last Build put a record: pool and offset, or its first byte in the file; and the
    // first byte of an entry.
    ImagePlace Place(Rec record) const;
    size_t FileOffset(Rec record) const;
    size_t FileOffset(Ent entry) const;

  private:
    bool Bend(CatalogueDraft& draft) const;
    bool BendImage(CatalogueImage& image);
    bool Fail(std::string why);

    struct QtyEdit {
        Ent entry;
        uint16_t qty;
    };
    struct ExtraEdit {
        Ent entry;
        Bytes bytes;
    };
    std::vector<QtyEdit> qty_;
    std::vector<ExtraEdit> entryExtra_;
    std::vector<std::pair<Rec, uint32_t>> descrRefs_;
    std::vector<std::pair<int, Bytes>> rawPools_;
    std::vector<std::pair<int, Bytes>> poolTails_;
    std::vector<std::pair<int, Rec>> links_;
    std::vector<Bytes> extraBlocks_;
    Bytes trailing_;
    LayoutLimits limits_;
    std::string error_;

    // From the last Build.
    CatalogueImage image_;
    ImageLayout layout_;
    size_t records_ = 0;  // the builder's own records (the image's first ones)
};

}  // namespace zemo
