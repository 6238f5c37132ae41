// The demo catalogue: it compiles, the check finds nothing, and its dump gives back its bytes in
// the authoring form.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/atomicfile.h"
#include "publisher/check.h"
#include "publisher/dump.h"
#include "publisher/source.h"

namespace zemo {
namespace {

TEST(DemoCatalogue, CompilesChecksCleanAndRoundTrips) {
    const char* root = std::getenv("ZEMO_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "ZEMO_SOURCE_DIR is not set";
    std::optional<Bytes> text = ReadWholeFile(std::string(root) + "/data/demo/zemow.yaml");
    // An unset variable fails the test above, while a catalogue that cannot be read only skips it,
    // so the two cases look different in the results.
    if (!text)
        GTEST_SKIP() << "no demo catalogue source";
    Bytes file;
    std::vector<SourceDiagnostic> errors;
    ASSERT_TRUE(CompileCatalogue(std::string(text->begin(), text->end()), file, errors))
        << (errors.empty() ? "" : std::to_string(errors[0].line) + ": " + errors[0].message);

    CheckReport report = CheckCatalogue(file);
    // Each finding becomes a failure of its own, so one run lists them all.
    for (const CheckFinding& f : report.findings) ADD_FAILURE() << f.where << ": " << f.message;
    EXPECT_EQ(report.ExitStatus(), 0);

    std::string source, why;
    ASSERT_TRUE(DumpCatalogue(file, source, why)) << why;
    // The dump names its layout when it has to fall back to the explicit one; without that key the
    // authoring form was enough to reproduce the file.
    EXPECT_EQ(source.find("layout: explicit"), std::string::npos);
    Bytes back;
    ASSERT_TRUE(CompileCatalogue(source, back, errors));
    EXPECT_EQ(back, file);
}

}  // namespace
}  // namespace zemo
