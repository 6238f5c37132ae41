// The starter of `zemo catalogue init` is the first example of the catalogue guide.

#include "publisher/starter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zemo {
namespace {

TEST(Starter, IsTheFirstExampleOfTheGuide) {
    std::ifstream page(std::string(ZEMO_SOURCE_DIR) + "/docs/catalogue.md");
    std::stringstream buf;
    buf << page.rdbuf();
    const std::string text = buf.str();
    const size_t open = text.find("```yaml\n");
    ASSERT_NE(open, std::string::npos);
    const size_t from = open + 8;
    const size_t close = text.find("\n```\n", from);
    ASSERT_NE(close, std::string::npos);
    ASSERT_FALSE(StarterFiles().empty());
    EXPECT_EQ(StarterFiles()[0].name, "catalogue.yaml");
    EXPECT_EQ(text.substr(from, close + 1 - from), StarterFiles()[0].text);
}

}  // namespace
}  // namespace zemo
