#pragma once
// The catalogue dump: a systems configuration file back to catalogue source. The source is the
// authoring form when that compiles to the same bytes, the explicit layout otherwise; either way
// compiling the dump gives back the file byte for byte.

#include <string>

#include "common/bytes.h"
#include "publisher/image.h"

namespace zemo {

// Reads a file that the loader accepts into its explicit layout: records, terminators and the
// bytes after them; text blocks cut into pieces at every place a reference designates. False
// with a reason when the loader refuses the file.
[[nodiscard]] bool ReadImage(ByteSpan file, CatalogueImage& image, std::string& error);

// Catalogue source (UTF-8 YAML) for the file. False with a reason when the loader refuses it.
[[nodiscard]] bool DumpCatalogue(ByteSpan file, std::string& source, std::string& error);

}  // namespace zemo
