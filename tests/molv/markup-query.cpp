/*
 * Checks how nodes are selected, tested, read and created once a tree exists. One shared document
 * is queried through find and operator[], whose results must agree. Separate tests cover single
 * rules through satisfies, the conversions of a value to text, truth and number, and operator(),
 * which creates the missing parts of a path where operator[] only looks.
 */
#include <gtest/gtest.h>

#include "markup-shape.hpp"

#include <string>

using markup_test::documentOf;
using markup_test::str;
using molv::Markup::Node;

namespace {

// The values of the selected nodes, separated by commas.
auto valuesOf(const molv::vector<Node>& nodes) -> std::string {
  std::string text;
  for(auto& node : nodes) {
    if(!text.empty()) text += ',';
    text += str(node->value);
  }
  return text;
}

// The gaps matter: only the second memory has content and the third has no size, which shows how
// rules treat an absent child. The padded item shows that comparisons trim the value.
const char* document =
  "memory=A type=RAM size=0x2000\n"
  "memory=B type=ROM size=32768 content=Program\n"
  "memory=C type=RAM\n"
  "item=12\n"
  "item=\"  1x \"\n"
  "item=21\n"
  "board=X\n"
  "  memory=X1 size=1\n"
  "  memory=X2 size=2\n"
  "board=Y\n"
  "  memory=Y1 size=3\n";

// The expected values are joined by commas in document order, and the first one is cut out at a
// comma, so no value in the document may contain one.
struct QueryCase {
  const char* query;
  const char* values;
};

auto operator<<(std::ostream& out, const QueryCase& c) -> std::ostream& {
  return out << "query [" << c.query << "]";
}

class MarkupFind : public testing::TestWithParam<QueryCase> {
protected:
  // Parsed once and shared by the query cases, so a case must not change it. The document pointer
  // is constant-initialised and therefore set before this runs.
  static inline Node root = molv::qel::unserialize(document, "");
};

TEST_P(MarkupFind, SelectsInDocumentOrder) {
  auto& c = GetParam();
  // Without this stop, a document that failed to parse would still pass the rows that expect no
  // match.
  ASSERT_TRUE(root);
  EXPECT_EQ(valuesOf(root.find(c.query)), c.values);
  // operator[] gives the first of them, or an empty detached node.
  auto first = root[c.query];
  std::string expected = c.values;
  // With no comma, find gives npos and substr keeps the whole string, so single and empty results
  // need no special case.
  expected = expected.substr(0, expected.find(','));
  EXPECT_EQ(str(first->value), expected);
  EXPECT_EQ(bool(first), *c.values != 0);
}

// A rule filters before the range counts: "memory(type=RAM)[1]" first keeps A and C, then takes C,
// and a range written before the rule selects nothing. An open range end reaches the first or last
// match, so "[-1]" is 0 to 1 and gives A and B. A comparison fails if the child is absent, "!="
// included, hence "size!=*" does not select C. Numeric comparisons read the leading digits of the
// trimmed value: for "item(>15)" the values are 12, 1 and 21, and only 21 passes.
INSTANTIATE_TEST_SUITE_P(Queries, MarkupFind, testing::Values(
  // Names and wildcards.
  QueryCase{"memory", "A,B,C"},
  QueryCase{"mem*", "A,B,C"},
  QueryCase{"memor?", "A,B,C"},
  QueryCase{"*ory", "A,B,C"},
  QueryCase{"Memory", ""},
  QueryCase{"memor", ""},
  QueryCase{"missing", ""},
  QueryCase{"", ""},
  QueryCase{"*", "A,B,C,12,  1x ,21,X,Y"},
  // Paths, depth first.
  QueryCase{"*/size", "0x2000,32768"},
  QueryCase{"memory/type", "RAM,ROM,RAM"},
  QueryCase{"board/memory", "X1,X2,Y1"},
  QueryCase{"board/memory/size", "1,2,3"},
  QueryCase{"board[1]/memory", "Y1"},
  QueryCase{"board/memory[1]", "X2"},
  QueryCase{"board/missing", ""},
  QueryCase{"memory/content", "Program"},  // the first memory has none
  QueryCase{"board/memory/", ""},
  QueryCase{"memory/", ""},
  // Ranges count only what passed name and rule.
  QueryCase{"memory[1]", "B"},
  QueryCase{"memory[1-]", "B,C"},
  QueryCase{"memory[-1]", "A,B"},
  QueryCase{"memory[0-2]", "A,B,C"},
  QueryCase{"memory[1-1]", "B"},
  QueryCase{"memory[]", "A"},
  QueryCase{"memory[-]", "A,B,C"},
  QueryCase{"memory[2-1]", ""},
  QueryCase{"memory[3]", ""},
  QueryCase{"memory[0x2]", "C"},
  QueryCase{"memory[%1-]", "B,C"},
  QueryCase{"memory[4294967296]", "A"},
  QueryCase{"memory(type=RAM)[1]", "C"},
  QueryCase{"memory(type=RAM)[0-1]", "A,C"},
  QueryCase{"memory[0-1](type=RAM)", ""},
  // Rules.
  QueryCase{"memory(type=RAM)", "A,C"},
  QueryCase{"memory(type=R*)", "A,B,C"},
  QueryCase{"memory(type=?OM)", "B"},
  QueryCase{"memory(type=ram)", ""},
  QueryCase{"memory(type!=ROM)", "A,C"},
  QueryCase{"memory(type=ROM,content=Program)", "B"},
  QueryCase{"memory(type=ROM,content=Data)", ""},
  QueryCase{"memory(size>=0x8000)", "B"},
  QueryCase{"memory(size>8192)", "B"},
  QueryCase{"memory(size<0x8000)", "A"},
  QueryCase{"memory(size<=8192)", "A"},
  QueryCase{"memory(size>0)", "A,B"},
  QueryCase{"memory(size!=*)", ""},
  QueryCase{"memory(content)", "B"},
  QueryCase{"memory(type,size)", "A,B"},
  QueryCase{"memory(=B)", "B"},
  QueryCase{"memory(=?)", "A,B,C"},
  QueryCase{"item(=1*)", "12,  1x "},
  QueryCase{"item(>15)", "21"},
  QueryCase{"item()", "12,  1x ,21"},
  QueryCase{"*(type=RAM)", "A,C"},
  QueryCase{"board(=Y)/memory(size=3)", "Y1"}
));

// Numbers in rules take the same notations as values: "%100" is 4 and "4'9" is 49. The node's own
// value is trimmed but the pattern is not, so "=7" holds and "= 7 " does not. Rules joined by
// commas must all hold; an entirely empty rule holds, but the empty part after the comma in
// "size=5," fails.
TEST(MarkupSatisfies, Rules) {
  auto root = molv::qel::unserialize("n=\" 7 \" size=5 op=a<b cmp=x!=y", "");
  auto node = root["n"];
  ASSERT_TRUE(node);
  struct Case { const char* rule; bool holds; };
  for(auto& c : {
    Case{"", true},
    Case{"size=5", true}, Case{"size!=5", false}, Case{"size=?", true}, Case{"size=6", false},
    Case{"size<5", false}, Case{"size<=5", true}, Case{"size>=5", true}, Case{"size>5", false},
    Case{"size<0x6", true}, Case{"size>%100", true}, Case{"size<=4'9", true},
    // "=" is tried before "<": the right side is the pattern a<b.
    Case{"op=a<b", true},
    // "!=" is tried first: left side cmp=x, which names no child.
    Case{"cmp=x!=y", false},
    Case{"cmp=x!*", true},
    Case{"size", true}, Case{"missing", false}, Case{"missing=*", false}, Case{"missing!=x", false},
    Case{"missing<1", false},
    // An empty left side compares the node's own trimmed value.
    Case{"=7", true}, Case{"= 7 ", false}, Case{"<8", true}, Case{">=8", false},
    Case{"size=5,=7", true}, Case{"size=5,op=x", false}, Case{"size=5,", false},
  }) {
    EXPECT_EQ(node.satisfies(c.rule), c.holds) << c.rule;
  }
}

// A path without a match still yields a usable handle: its accessors give an empty text, 0 and
// false, so a caller may read a setting without testing for it first.
TEST(MarkupAccessors, AbsentNodeReadsEmpty) {
  auto root = molv::qel::unserialize("a b=\nc=1", "");
  auto absent = root["x/y"];
  EXPECT_FALSE(absent);
  EXPECT_EQ(str(absent.text()), "");
  EXPECT_EQ(absent.natural(), 0u);
  EXPECT_FALSE(absent.boolean());
  // Writing into it leaves the document alone.
  absent->value = "written";
  absent->name = "x";
  EXPECT_EQ(str(molv::qel::serialize(root, "")), "a\n  b\nc:1\n");
  EXPECT_FALSE(root["x"]);
  // A found attribute with an empty value is present.
  EXPECT_TRUE(root["a/b"]);
  EXPECT_EQ(str(root["a/b"].text()), "");
}

// Spaces, tabs and both line-end characters are trimmed at the two ends only; the line break
// between x and y stays, and so does the stored value.
TEST(MarkupAccessors, TextTrimsACopy) {
  Node node;
  node->value = " \t\r\nx y\n \r\t";
  EXPECT_EQ(str(node.text()), "x y");
  EXPECT_EQ(str(node->value), " \t\r\nx y\n \r\t");
}

// Only the exact lower-case word counts after trimming; "1" and "True" are false.
TEST(MarkupAccessors, Boolean) {
  struct Case { const char* value; bool result; };
  for(auto& c : {
    Case{"true", true}, Case{"  true\n", true}, Case{"\ttrue\r\n", true},
    Case{"TRUE", false}, Case{"True", false}, Case{"1", false}, Case{"truex", false},
    Case{"t rue", false}, Case{"", false}, Case{"false", false},
  }) {
    Node node;
    node->value = c.value;
    EXPECT_EQ(node.boolean(), c.result) << c.value;
  }
}

// The notations are "0x" or "$" for hexadecimal, "%" for binary and "0o" for octal; a leading zero
// alone stays decimal, so "017" is 17. Reading stops at the first character that is no digit, and
// a text without digits gives 0.
TEST(MarkupAccessors, NaturalAndValue) {
  struct Case { const char* value; uint64_t natural; };
  for(auto& c : {
    Case{"0x10", 16}, Case{"%101", 5}, Case{"1'000", 1000}, Case{"12ab", 12}, Case{" 42\n", 42},
    Case{"$ff", 255}, Case{"0o17", 15}, Case{"017", 17}, Case{"", 0}, Case{"abc", 0},
    Case{"0x1'0000'0005", 0x100000005ull},
  }) {
    Node node;
    node->value = c.value;
    EXPECT_EQ((uint64_t)node.natural(), c.natural) << c.value;
    // No row yields 99, so a target left unwritten is noticed. The target has 32 bits, which cuts
    // 0x100000005 down to 5.
    uint32_t target = 99;
    node.value(target);
    EXPECT_EQ(target, (uint32_t)c.natural) << c.value;
  }
  Node big;
  big->value = "0xffffffffffffffffffffffffffffffff";
  EXPECT_EQ(big.natural(), ~molv::uint128_t{0});

  // A handle emptied by a move leaves the target as it was.
  Node source;
  source->value = "5";
  Node taken = std::move(source);
  uint32_t target = 99;
  source.value(target);
  EXPECT_EQ(target, 99u);
  taken.value(target);
  EXPECT_EQ(target, 5u);
}

// Calling the root with a path walks it name by name, adding a node where one is missing. The two
// Video paths must therefore share one Video node, and asking again must return the same node, not
// an equal one.
TEST(MarkupCreate, PathsAreFoundOrMade) {
  Node root;
  auto driver = root("Video/Driver");
  driver->value = "OpenGL";
  root("Video/Sync")->value = "true";
  root("Audio")->value = "on";
  EXPECT_EQ(str(molv::qel::serialize(root, " ")), "Video\n  Driver: OpenGL\n  Sync: true\nAudio: on\n");
  // The second call finds the same node.
  auto again = root("Video/Driver");
  EXPECT_EQ(&*again, &*driver);
  EXPECT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root["Video"]->children.size(), 2u);
}

// Among nodes of the same name the first is used, so b is added below a=1 and not below a=2.
TEST(MarkupCreate, NamesAreExact) {
  auto root = molv::qel::unserialize("a=1\na=2\nab=3", "");
  EXPECT_EQ(str(root("a")->value), "1");
  root("a/b");
  EXPECT_EQ(documentOf(root), "a=\"1\"{b} a=\"2\" ab=\"3\"");
  // No wildcards, rules or ranges: the path is taken as names.
  root("a*");
  root("a[1]");
  root("x(y=1)");
  EXPECT_EQ(documentOf(root), "a=\"1\"{b} a=\"2\" ab=\"3\" a* a[1] x(y=1)");
  // Empty names are names too.
  root("c/");
  EXPECT_EQ(root["c"]->children.size(), 1u);
  EXPECT_EQ(root["c"]->children[0]->name.size(), 0u);
}

// The call must give the emptied handle a new node. The old one now belongs to other, which stays
// without children.
TEST(MarkupCreate, OnAMovedFromHandle) {
  Node root;
  Node other = std::move(root);
  root("a/b")->value = "1";
  EXPECT_EQ(documentOf(root), "a{b=\"1\"}");
  EXPECT_EQ(other->children.size(), 0u);
}

}
