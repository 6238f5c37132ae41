// Feeds arbitrary bytes to the systems configuration file loader, then walks everything a
// loaded catalogue offers (every pool chain, every entry, every reference, every text), so that
// a file the loader accepts can never make a reader leave its blocks.

#include <cstddef>
#include <cstdint>

#include "engine/catrecords.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zemo::Catalogue cat;
    int16_t initError = -1;
    if (cat.Load(zemo::ByteSpan(data, size), initError) != 0) {
        if (initError < 1 || initError > 2)
            __builtin_trap();
        return 0;
    }
    unsigned sum = 0;
    for (int p = 0; p < cat.poolCount(); ++p) {
        for (zemo::CatRecord r : zemo::PoolRecords(cat, p)) {
            for (char c : r.Descr()) sum += static_cast<unsigned char>(c);
            for (zemo::CatEntry e : r.entries()) {
                if (zemo::CatRecord t = e.Target())
                    sum += t.RecType();
                for (char c : e.Text()) sum += static_cast<unsigned char>(c);
                sum += zemo::ReadSlotDescriptor(e).ResCount + zemo::ReadBayDescriptor(e).ResCount;
                sum += static_cast<unsigned>(zemo::EntryName7(e).size());
            }
        }
    }
    zemo::Texts texts(cat);
    texts.Index();
    for (int n = 0; n < 64; ++n) sum += static_cast<unsigned>(texts.GetHeading(n, 80));
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
