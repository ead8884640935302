/*
 * Checks parseJson from both sides: one document mixing the value kinds is read back through
 * chained lookups, and a list of broken texts must each give no value and a non-empty reason.
 */
#include <gtest/gtest.h>

#include "support/json.hpp"

using tarquil::test::parseJson;

TEST(TestJson, ReadsTheSuiteShapes) {
  auto doc = parseJson(R"([{"name":"a9 1","initial":{"pc":4660,"ram":[[1,2],[3,4]]},"cycles":[[1,null,"r"]],"ok":true,"f":-1.5e1}])");
  ASSERT_TRUE(doc);
  auto& test = (*doc)[0];
  EXPECT_EQ(test["name"].text, "a9 1");
  EXPECT_EQ(test["initial"]["pc"].integer(), 4660);
  EXPECT_EQ(test["initial"]["ram"][1][0].integer(), 3);
  EXPECT_TRUE(test["cycles"][0][1].isNull());
  EXPECT_TRUE(test["ok"].boolean);
  // -1.5 times 10 is exactly -15 in a double.
  EXPECT_EQ(test["f"].number, -15.0);
  EXPECT_TRUE(test["missing"].isNull());
}

TEST(TestJson, RefusesMalformedText) {
  for(const char* bad : {"", "[", "[1,]", "{\"a\" 1}", "\"open", "[1] x", "tru"}) {
    std::string error;
    EXPECT_FALSE(parseJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}
