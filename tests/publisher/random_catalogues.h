/*
 * Makes catalogue files from a seed by driving an OddCatalogueBuilder. Make creates the records
 * first, then gives each its entries through AddEntry, adds numbered texts and, when odd is set,
 * framing extras, and returns the bytes of Build. The draws share one generator, so a file depends
 * on the seed and on the draws made before it, earlier Make calls included. Adding, removing or
 * reordering a draw changes what a seed produces, and so can another standard library, since the
 * distribution's algorithm is not fixed by the standard.
 */
#pragma once
// Random catalogues for the property tests of the catalogue tools: every kind of record and
// entry the builder makes, and, when asked, the odd framing that the loader still accepts.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "publisher/builder.h"
#include "support/odd_catalogue_builder.h"

namespace zemo {

// ZEMO_ROUNDTRIP_SCALE=N runs N times as many cases (by hand; CTest keeps the default).
inline uint32_t Scale() {
    // atoi yields 0 for text that is no number, so unset, "abc", "0" and "-3" give 1, while "4"
    // gives 4.
    const char* s = std::getenv("ZEMO_ROUNDTRIP_SCALE");
    return s && std::atoi(s) > 0 ? static_cast<uint32_t>(std::atoi(s)) : 1;
}

// Random catalogues that use every part of the builder, odd files included.
class RandomCatalogues {
  public:
    explicit RandomCatalogues(uint32_t seed) : rng_(seed) {}

    Bytes Make(bool odd) {
        OddCatalogueBuilder b;
        if (Chance(3))
            b.Limits(Pick(300, 900), Pick(60, 400));
        if (Chance(4))
            b.Release(static_cast<uint16_t>(Pick(602, 65535)));
        int count = Pick(1, 25);
        // The handles are gathered before any entry is made, so an entry can refer to a later
        // record or to its own.
        std::vector<CatalogueBuilder::Rec> recs;
        for (int i = 0; i < count; ++i) {
            // A quarter of the records draw from pools 0..12 and the rest from 0..7, so about one
            // in ten lands above pool 7.
            int pool = Chance(4) ? Pick(0, 12) : Pick(0, 7);
            recs.push_back(b.Record(pool, Type(), Field(7), Text(30)));
        }
        for (auto r : recs) {
            int entries = Pick(0, 8);
            for (int k = 0; k < entries; ++k)
                AddEntry(b, r, recs[static_cast<size_t>(Pick(0, count - 1))], odd);
            if (odd && Chance(6))
                b.RecordExtra(r, Raw(Pick(1, 5)));
        }
        // Pick runs once, as the loop's start value. The same group and number can come up twice,
        // since nothing here filters repeats.
        for (int t = Pick(0, 30); t > 0; --t)
            b.NumberedText(static_cast<uint16_t>(Pick(686, 689)),
                           static_cast<uint16_t>(Pick(0, 500)), Text(Pick(0, 45)));
        if (odd) {
            if (Chance(3))
                b.PoolTail(Pick(0, 7), Raw(Pick(1, 20)));
            if (Chance(4))
                b.ExtraTextBlock(Raw(Pick(1, 40)));
            if (Chance(3))
                b.Trailing(Raw(Pick(1, 10)));
            if (Chance(4))
                b.PoolCount(Pick(8, 14));
            // recs[0] exists because count is at least 1.
            if (Chance(5))
                b.SetDescrRef(recs[0], static_cast<uint32_t>(Pick(0, 10)));
        }
        Bytes file = b.Build();
        // An ASSERT would not compile in a function that returns a value, so after a failed build
        // the caller still receives the empty file.
        EXPECT_FALSE(file.empty()) << b.error();
        return file;
    }

    // Both ends can be drawn; lo must not exceed hi.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }
    Bytes Raw(int n) {
        Bytes b;
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(Pick(0, 255)));
        return b;
    }

  private:
    uint16_t Type() {
        static const uint16_t types[] = {300, 301, 302, 303, 311, 314, 320, 325, 686, 999};
        return types[Pick(0, 9)];
    }
    // Mostly plain text, sometimes any byte, sometimes short.
    std::string Text(int max) {
        std::string s;
        int n = Pick(0, max);
        // Drawn once per string, so about one string in five takes its characters from the full
        // byte range, zero bytes included, and the others stay printable ASCII.
        bool wild = Chance(5);
        for (int i = 0; i < n; ++i) s += static_cast<char>(wild ? Pick(0, 255) : Pick(0x20, 0x7e));
        return s;
    }
    std::string Field(int max) { return Text(max); }

    // Values 0 to 16 pick one kind each and 17 falls to default. Each branch sets e, which the odd
    // changes at the end then work on.
    void AddEntry(OddCatalogueBuilder& b, CatalogueBuilder::Rec r, CatalogueBuilder::Rec other,
                  bool odd) {
        CatalogueBuilder::Ent e;
        switch (Pick(0, 17)) {
            case 0:
                e = b.Exclusive(r, Pick(0, 4), other, static_cast<uint16_t>(Pick(1, 9)));
                break;
            case 1:
                e = b.ExclusiveRequired(r, Pick(0, 4));
                break;
            case 2:
                e = b.Text(r, Text(30));
                break;
            case 3:
                e = b.Option(r, other);
                break;
            case 4:
                e = b.Include(r, other, static_cast<uint16_t>(Pick(1, 9)));
                break;
            case 5:
                e = b.ValidSys(r, Field(7));
                break;
            case 6:
                e = b.InvalidSys(r, Field(7));
                break;
            case 7:
                e = b.Excludes(r, Field(7));
                break;
            case 8:
                e = b.MaxCount(r, static_cast<uint8_t>(Pick(0, 255)));
                break;
            case 9:
                e = b.Bays(r, static_cast<uint16_t>(Pick(0, 5)), Field(4), Field(4), Field(6),
                           Chance(2) ? Text(30) : "");
                break;
            case 10:
                e = b.NeedBay(r, 1, Field(4), Field(4), Field(6));
                break;
            case 11:
                e = b.Category(r);
                break;
            case 12:
                e = b.CatOnly(r);
                break;
            case 13:
                e = b.Help(r, Field(7));
                break;
            case 14:
                e = b.Slots(r, static_cast<uint16_t>(Pick(0, 5)), Pick(-5, 64),
                            static_cast<char>(Pick(0x20, 0x7e)), Field(6),
                            Chance(2) ? Text(30) : "");
                break;
            case 15:
                e = b.NeedSlot(r, 1, Pick(8, 32), 'S', Field(6));
                break;
            case 16: {
                // Random bytes go only into these types. A type such as 328 is left out: the
                // source test shows its data being refused when it points outside the entry.
                static const uint16_t unrelocated[] = {5, 311, 316, 319, 323, 324, 327, 999};
                e = b.RawEntry(r, unrelocated[Pick(0, 7)], 1, Raw(Pick(0, 8)));
                break;
            }
            default:
                e = b.TextEntry(r, static_cast<uint16_t>(Pick(0, 99)), Text(20));
                break;
        }
        // odd is tested first, so without it no number is drawn and the same seed runs differently
        // in the two modes. The upper bound works out to 4464.
        if (odd && Chance(8))
            b.SetQty(e, static_cast<uint16_t>(Pick(0, 70000 % 65536)));
        if (odd && Chance(8))
            b.EntryExtra(e, Raw(Pick(1, 4)));
    }

    std::mt19937 rng_;
};

}  // namespace zemo
