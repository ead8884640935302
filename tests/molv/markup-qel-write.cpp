/*
 * Checks the writer of the indented text format, first against exact text for small hand-built
 * trees, then by reading its output back. Round trips compare tree shapes rather than texts,
 * because the writer uses one fixed layout whatever form the source had. The last test does this
 * for a long series of generated documents.
 */
#include <gtest/gtest.h>

#include "markup-shape.hpp"

#include <cstdint>
#include <string>

using markup_test::documentOf;
using markup_test::shapeOf;
using markup_test::str;
using molv::Markup::Node;

namespace {

// Appends a new node and returns a handle to that same node, so further children added through the
// result end up in the tree.
auto child(const Node& parent, const char* name, const molv::string& value = {}) -> Node {
  Node node;
  node->name = name;
  node->value = value;
  parent->children.append(node);
  return node;
}

TEST(QelWrite, ContinuationLinesAndSpacing) {
  Node root;
  auto a = child(root, "a", "1");
  child(a, "b", "x\ny");
  EXPECT_EQ(str(molv::qel::serialize(root, " ")), "a: 1\n  b\n    : x\n    : y\n");
  EXPECT_EQ(str(molv::qel::serialize(root, "")), "a:1\n  b\n    :x\n    :y\n");
}

// A line break anywhere in the value moves the whole value to ":" lines one level deeper, one for
// each piece: "x\n" has two pieces, the second empty. An empty value writes the name alone, and a
// carriage return does not split the line.
TEST(QelWrite, Forms) {
  struct Case { const char* value; const char* spacing; const char* text; };
  for(auto& c : {
    Case{"", " ", "a\n"},
    Case{"x", "", "a:x\n"},
    Case{"x\n", " ", "a\n  : x\n  : \n"},
    Case{"\n", "", "a\n  :\n  :\n"},
    Case{"x\ry", "", "a:x\ry\n"},
    Case{"\"q\" = // c", "", "a:\"q\" = // c\n"},
  }) {
    Node root;
    child(root, "a", c.value);
    EXPECT_EQ(str(molv::qel::serialize(root, c.spacing)), c.text) << c.value;
  }
}

// A nameless node adds no level of its own: c and d, children of group, are written directly below
// a.
TEST(QelWrite, RootsAndNamelessNodesWriteOnlyTheirChildren) {
  Node root;
  root->value = "not written";
  auto a = child(root, "a");
  auto group = child(a, "");
  group->value = "not written either";
  child(group, "c", "1");
  child(child(group, "d"), "e");
  child(root, "f");
  EXPECT_EQ(str(molv::qel::serialize(root, "")), "a\n  c:1\n  d\n    e\nf\n");
  // A named node at a depth starts indented by two spaces per level.
  EXPECT_EQ(str(molv::qel::serialize(a, "", 1)), "  a\n    c:1\n    d\n      e\n");
}

TEST(QelWrite, AttributesComeBackAsLinesOfTheirOwn) {
  auto root = molv::qel::unserialize("board region=NTSC empty= note=\"a b\"\n  memory type=ROM", "");
  EXPECT_EQ(str(molv::qel::serialize(root, "")),
            "board\n  region:NTSC\n  empty\n  note:a b\n  memory\n    type:ROM\n");
}

// The writer leaves the carriage return inside the line, but the reader ends a line there, so y
// comes back as a node. This is why the round-trip values below contain none.
TEST(QelWrite, CarriageReturnInAValueReadsBackAsALineBreak) {
  Node root;
  child(root, "a", "x\ry");
  auto back = molv::qel::unserialize(molv::qel::serialize(root, ""), "");
  EXPECT_EQ(documentOf(back), "a=\"x\" y");
}

TEST(QelWrite, RoundTripRestoresEveryValue) {
  const char* values[] = {
    "", "x", " x", "x ", "  x  ", "x\ny", "x\n", "\nx", "\n", "\n\n", "x\n\ny", "  \n  ",
    "\"quoted\"", "a=b c:d", "// not a comment", ":", "::x", "\t", "\xc3\xa9\xe2\x82\xac",
  };
  for(const char* spacing : {"", " "}) {
    Node root;
    auto top = child(root, "top", "v");
    // Puts the value on a node that has a child and on a leaf, so it is read back both with and
    // without nested lines after it.
    for(auto value : values) child(child(top, "n", value), "m", value);
    child(root, "last.name-2", "\n");
    auto text = molv::qel::serialize(root, spacing);
    auto back = molv::qel::unserialize(text, spacing);
    EXPECT_EQ(documentOf(back), documentOf(root)) << "spacing [" << spacing << "]\n" << str(text);
  }
}

// Documents made of the bytes that matter to the reader, most of them broken:
// every one must be read without a fault, and every one that is read must
// come back unchanged through the writer.
TEST(QelWrite, ArbitraryTextsReadSafelyAndRoundTrip) {
  // The "z" also ends the hex escape; a "1" right after \x80 would be taken as a further digit of
  // it.
  const char alphabet[] = "ab.-=:\"/ \t\n\r\x80z1";
  // A fixed seed makes each run produce the same documents. The upper bits are returned because
  // the low bits of such a generator repeat after short periods.
  uint32_t state = 12345;
  auto next = [&] { state = state * 1103515245 + 12345; return state >> 16; };
  uint32_t read = 0;
  for(uint32_t document = 0; document < 20000; document++) {
    std::string text;
    uint32_t length = next() % 48;
    for(uint32_t n = 0; n < length; n++) {
      // The size less one keeps the terminating zero out of the choice.
      text += alphabet[next() % (sizeof(alphabet) - 1)];
    }
    for(const char* spacing : {"", " "}) {
      auto root = molv::qel::unserialize(text.c_str(), spacing);
      // Rejected texts and texts without nodes both come back childless and have nothing to
      // compare.
      if(!root->children.size()) continue;
      read++;
      auto written = molv::qel::serialize(root, spacing);
      auto back = molv::qel::unserialize(written, spacing);
      ASSERT_EQ(documentOf(back), documentOf(root)) << "text [" << text << "]\nwritten [" << str(written) << "]";
    }
  }
  // The generator must reach the successful paths, not only the errors.
  EXPECT_GT(read, 1000u);
}

}
