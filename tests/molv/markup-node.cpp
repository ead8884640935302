/*
 * Pins down how Node handles own their nodes: a new handle has an empty node of its own, copies
 * share one node, and a handle that was moved from can still be read. Small parsed documents
 * supply the trees for the lifetime and move cases.
 */
#include <gtest/gtest.h>

#include "markup-shape.hpp"

#include <utility>

using markup_test::documentOf;
using markup_test::str;
using molv::Markup::Node;

namespace {

TEST(MarkupNode, NewHandleOwnsAFreshEmptyNode) {
  Node a, b;
  EXPECT_NE(&*a, &*b);
  EXPECT_EQ(a->name.size(), 0u);
  EXPECT_EQ(a->value.size(), 0u);
  EXPECT_EQ(a->metadata, 0u);
  EXPECT_EQ(a->children.size(), 0u);
  EXPECT_FALSE(a);
}

// A value alone does not count, but one appended child does, even an empty one.
TEST(MarkupNode, OperatorBoolWantsANameOrChildren) {
  Node named;
  named->name = "x";
  EXPECT_TRUE(named);
  Node parent;
  parent->children.append(Node{});
  EXPECT_TRUE(parent);
  Node valued;
  valued->value = "only a value";
  EXPECT_FALSE(valued);
}

TEST(MarkupNode, CopiesShareOneNode) {
  Node a;
  Node b = a;
  Node c;
  c = b;
  c->value = "shared";
  EXPECT_EQ(str(a->value), "shared");
  EXPECT_EQ(&*a, &*c);
}

TEST(MarkupNode, QueryResultsOutliveTheirDocument) {
  Node b;
  molv::vector<Node> all;
  {
    // The inner scope destroys root before the checks, so the handles in b and all must keep their
    // nodes alive themselves.
    auto root = molv::qel::unserialize("a\n  b=1 c=2\n    d=3", "");
    b = root["a/b"];
    all = root.find("a/b/*");
  }
  EXPECT_EQ(str(b.text()), "1");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(str(all[0]->name), "c");
  EXPECT_EQ(str(all[1].text()), "3");
}

TEST(MarkupNode, AnEmptiedChildSlotReadsAsAFreshNode) {
  auto root = molv::qel::unserialize("a=1\nb=2\nc=3", "");
  Node taken = std::move(root->children[1]);
  EXPECT_EQ(str(taken->value), "2");
  // Nameless and childless: the writer skips it, queries see an empty name.
  EXPECT_EQ(str(molv::qel::serialize(root, "")), "a:1\nc:3\n");
  // "*" also matches the empty name of the emptied slot, while "?" needs exactly one character.
  EXPECT_EQ(root.find("*").size(), 3u);
  EXPECT_EQ(root.find("?").size(), 2u);
  EXPECT_EQ(str(root["c"].text()), "3");
  EXPECT_EQ(documentOf(root), "a=\"1\"  c=\"3\"");
}

}
