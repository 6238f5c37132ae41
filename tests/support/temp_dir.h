#pragma once
// A fresh directory under /tmp for one test, removed with everything in it at the end, and the
// files a run of the program reads from its data directory. Most tests start the program on a
// catalogue they build and a price list of a few lines priced as they stand:
//
//     TempDir dir_{"zemo-print"};
//     ...
//     ASSERT_TRUE(dir_.WriteDataFiles(b.Build(), "D386        1000.00\r\n"));
//     options.dataDirectory = dir_.path();

#include <stdlib.h>  // mkdtemp

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/atomicfile.h"
#include "common/bytes.h"

namespace zemo {

// A pricing profile of one option, "List prices": the part number from column 1 and the price
// from column 11 over 9 columns of PRICES.DAT, the formula P (the list price as it stands).
inline constexpr std::string_view kListPricingProfile =
    "PriceFile\r\nHeading = List prices\r\nFilename = PRICES.DAT\r\nPartPos = 1\r\n"
    "PricePos = 11\r\nPriceLth = 9\r\nFormula = P\r\n";

class TempDir {
  public:
    // The directory is /tmp/PREFIX-XXXXXX; ok() tells whether it could be made.
    explicit TempDir(std::string_view prefix = "zemo-test") {
        std::string tmpl = "/tmp/" + std::string(prefix) + "-XXXXXX";
        if (::mkdtemp(tmpl.data()))
            path_ = tmpl + "/";
    }
    ~TempDir() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    // Ends in "/".
    const std::string& path() const { return path_; }

    // Writes the file `name` in the directory; false when it could not be written.
    [[nodiscard]] bool Write(const std::string& name, std::string_view bytes) const {
        return ok() && SaveFileAtomically(
                           path_ + name,
                           ByteSpan(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    [[nodiscard]] bool Write(const std::string& name, const Bytes& bytes) const {
        return ok() && !bytes.empty() && SaveFileAtomically(path_ + name, bytes);
    }
    // A data directory's files: the catalogue `catalogue` (empty when its builder failed,
    // which fails the write), kListPricingProfile and its price list of `priceLines`.
    [[nodiscard]] bool WriteDataFiles(const Bytes& catalogue, std::string_view priceLines) const {
        return Write("zemow.cfg", catalogue) && Write("pricing.pro", kListPricingProfile) &&
               Write("PRICES.DAT", priceLines);
    }

  private:
    std::string path_;
};

}  // namespace zemo
