// The modelling guide of docs/catalogue.md, run: its source blocks put together (with the
// starter's numbered texts) compile and check clean, its price list checks clean against them,
// and its quotation script prints what the guide shows. A change of the tool that the guide
// does not follow fails here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "common/atomicfile.h"
#include "pricing/pricecheck.h"
#include "publisher/check.h"
#include "publisher/source.h"
#include "refdata/catalogue.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

std::string ReadText(const std::string& path) {
    const std::optional<Bytes> bytes = ReadWholeFile(path);
    EXPECT_TRUE(bytes) << path;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The fenced blocks that follow the marker "<!-- guide: NAME -->", in order.
std::vector<std::string> GuideBlocks(const std::string& page, const std::string& name) {
    const std::string marker = "<!-- guide: " + name + " -->\n```";
    std::vector<std::string> blocks;
    for (size_t at = page.find(marker); at != std::string::npos; at = page.find(marker, at + 1)) {
        const size_t from = page.find('\n', at + marker.size()) + 1;
        const size_t to = page.find("\n```", from - 1);
        blocks.push_back(page.substr(from, to + 1 - from));
    }
    return blocks;
}

// Each line ended by CR LF, as the price files of the program are written.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

TEST(CatalogueGuide, TheWorkedShopCompilesChecksAndQuotesAsShown) {
    const std::string root = ZEMO_SOURCE_DIR;
    const std::string page = ReadText(root + "/docs/catalogue.md");
    const std::vector<std::string> sources = GuideBlocks(page, "source");
    ASSERT_GE(sources.size(), 4u);
    const std::string starter = ReadText(root + "/data/starter/catalogue.yaml");
    const size_t texts = starter.find("\ntexts:\n");
    ASSERT_NE(texts, std::string::npos);
    std::string source;
    for (const std::string& block : sources) source += block;
    source += starter.substr(texts + 1);

    Bytes file;
    std::vector<SourceDiagnostic> diagnostics;
    ASSERT_TRUE(CompileCatalogue(source, file, diagnostics))
        << (diagnostics.empty() ? "" : diagnostics[0].message);
    const CheckReport check = CheckCatalogue(file);
    EXPECT_EQ(check.ExitStatus(), 0) << (check.findings.empty() ? "" : check.findings[0].message);

    TempDir data{"zemo-guide"};
    const std::vector<std::string> profile = GuideBlocks(page, "pricing.pro");
    const std::vector<std::string> prices = GuideBlocks(page, "PRICES.DAT");
    const std::vector<std::string> script = GuideBlocks(page, "script");
    const std::vector<std::string> output = GuideBlocks(page, "output");
    ASSERT_EQ(profile.size(), 1u);
    ASSERT_EQ(prices.size(), 1u);
    ASSERT_EQ(script.size(), 1u);
    ASSERT_EQ(output.size(), 1u);
    ASSERT_TRUE(data.Write("zemow.cfg", file));
    ASSERT_TRUE(data.Write("pricing.pro", WithCrLf(profile[0])));
    ASSERT_TRUE(data.Write("PRICES.DAT", WithCrLf(prices[0])));

    Catalogue catalogue;
    int16_t initError = 0;
    ASSERT_EQ(catalogue.Load(file, initError), 0);
    const PriceCheckReport priceCheck = CheckPrices(data.path(), catalogue);
    EXPECT_EQ(priceCheck.ExitStatus(), 0)
        << (priceCheck.findings.empty() ? "" : priceCheck.findings[0].message);

    ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    RunOptions options;
    options.dataDirectory = data.path();
    options.settingsDirectory = data.path();
    options.scriptPath = "-";
    std::istringstream in(script[0]);
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(options, in, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), output[0]);
}

}  // namespace
}  // namespace zemo
