/*
 * Checks the reader of the indented text format, from whole documents down to single steps. Tables
 * pair a text with the compact shape of its tree or with the message thrown for it. Whole
 * documents go through unserialize, which answers broken text with an empty document, or through
 * parseDocument, which throws the message instead. The last tests call parseNode and parseData
 * directly, to see how far they advance the line index and the read position, and try the nesting
 * limit.
 */
#include <gtest/gtest.h>

#include "markup-shape.hpp"

#include <cstring>
#include <string>

using markup_test::documentOf;
using markup_test::str;
using molv::Markup::Node;

namespace {

// One text, the spacing string that is dropped once after a ":", and the expected tree in the
// notation of documentOf.
struct ReadCase {
  const char* text;
  const char* spacing;
  const char* shape;
};

// Lets a failing case print its text and spacing readably instead of as raw bytes of the struct.
auto operator<<(std::ostream& out, const ReadCase& c) -> std::ostream& {
  return out << "text [" << c.text << "] spacing [" << c.spacing << "]";
}

class QelRead : public testing::TestWithParam<ReadCase> {};

TEST_P(QelRead, GivesTree) {
  auto& c = GetParam();
  EXPECT_EQ(documentOf(molv::qel::unserialize(c.text, c.spacing)), c.shape);
}

// An unquoted "=" value ends at a space, so "a= b" is an empty a with an attribute b, while ":"
// takes the rest of the line, quotes and "//" included. Values are joined by line breaks and lose
// one at the end: "a=\n  :y" gives "\ny" because the "=" already supplied an empty first line,
// whereas "a\n  :y" gives just "y". A tab and a space both count as one column, so two tabs and
// two spaces make siblings.
INSTANTIATE_TEST_SUITE_P(Documents, QelRead, testing::Values(
  // Nothing but blank, comment and empty lines.
  ReadCase{"", "", ""},
  ReadCase{"\n\n  \n\t\n// comment\n   // indented comment\n", "", ""},
  ReadCase{"\r\n\r\r\n\n", "", ""},
  ReadCase{"a\n\n\n  \n", "", "a"},
  // "=" values.
  ReadCase{"a=x", "", "a=\"x\""},
  ReadCase{"a=\"x y\"", "", "a=\"x y\""},
  ReadCase{"a=\"=: // x\"", "", "a=\"=: // x\""},
  ReadCase{"a=\"\"", "", "a"},
  ReadCase{"a=", "", "a"},
  ReadCase{"a=x=y", "", "a=\"x=y\""},
  ReadCase{"a=x:y", "", "a=\"x:y\""},
  ReadCase{"a= b", "", "a{b}"},
  ReadCase{"a=\"x y\" b=\"1 2\"", "", "a=\"x y\"{b=\"1 2\"}"},
  ReadCase{"a b=", "", "a{b}"},
  ReadCase{"a=\xc3\xa9t\xc3\xa9", "", "a=\"\xc3\xa9t\xc3\xa9\""},
  // ":" values and the spacing text.
  ReadCase{"a: x y", " ", "a=\"x y\""},
  ReadCase{"a:x", " ", "a=\"x\""},
  ReadCase{"a: x y", "", "a=\" x y\""},
  ReadCase{"a:  x", " ", "a=\" x\""},
  ReadCase{"a:\"q\" = // x", "", "a=\"\"q\" = // x\""},
  // Attributes and comments.
  ReadCase{"a b=1 c=2 // note", "", "a{b=\"1\" c=\"2\"}"},
  ReadCase{"a b:rest // more", "", "a{b=\"rest // more\"}"},
  ReadCase{"a   b  c=\"\"", "", "a{b c}"},
  ReadCase{"a=1 //x", "", "a=\"1\""},
  ReadCase{"a.b-1 x.Y-2=z", "", "a.b-1{x.Y-2=\"z\"}"},
  // Continuation lines.
  ReadCase{"a=x\n  :y\n  :z", "", "a=\"x\\ny\\nz\""},
  ReadCase{"a\n  :y", "", "a=\"y\""},
  ReadCase{"a: x\n  : y", " ", "a=\"x\\ny\""},
  ReadCase{"a=\n  :y", "", "a=\"\\ny\""},
  ReadCase{"a\n  :\n  :", "", "a=\"\\n\""},
  ReadCase{"a=x\n  b\n  :y", "", "a=\"x\\ny\"{b}"},
  ReadCase{"a=x\n  :y b=\"1\"", "", "a=\"x\\ny b=\"1\"\""},
  // Nesting by indentation.
  ReadCase{"a\nb", "", "a b"},
  ReadCase{"a\n  b\n    c\n  d\ne", "", "a{b{c} d} e"},
  ReadCase{"a\n    b\n  c", "", "a{b c}"},
  ReadCase{"a\n// between\n  b", "", "a{b}"},
  ReadCase{"a\n\t\tb\n  c", "", "a{b c}"},
  ReadCase{"a\n\tb\n  c", "", "a{b{c}}"},
  ReadCase{"a x=1\n  b y=2\n    :v", "", "a{x=\"1\" b=\"v\"{y=\"2\"}}"},
  // The manifest example: the ":" line is deeper than board, not than memory.
  ReadCase{"board region=NTSC version=2\n  memory type=ROM content=Program\n    //comment\n  :note", "",
           "board=\"note\"{region=\"NTSC\" version=\"2\" memory{type=\"ROM\" content=\"Program\"}}"}
));

// LF, CR LF and CR end a line alike, even when mixed within one document as in the last text.
TEST(QelRead, LineEndsGiveTheSameTree) {
  const char* expected = "a=\"1\\n2\"{b{c=\"x\"}} d";
  for(const char* text : {
    "a=1\n  :2\n  b\n    c=x\nd\n",
    "a=1\r\n  :2\r\n  b\r\n    c=x\r\nd\r\n",
    "a=1\r  :2\r  b\r    c=x\rd\r",
    "a=1\r\n  :2\n  b\r    c=x\r\n\r\nd",
  }) {
    EXPECT_EQ(documentOf(molv::qel::unserialize(text, "")), expected) << text;
  }
}

// The metadata is the number of spaces and tabs before the name, so "\t c" gives 2. Attributes
// have no indentation of their own and keep 0.
TEST(QelRead, IndentationIsKeptAsMetadata) {
  auto root = molv::qel::unserialize("a x=1\n   b y=2\n\t c", "");
  ASSERT_EQ(documentOf(root), "a{x=\"1\" b{y=\"2\"} c}");
  auto a = root->children[0];
  EXPECT_EQ(a->metadata, 0u);
  EXPECT_EQ(a->children[0]->metadata, 0u);  // an attribute
  EXPECT_EQ(a->children[1]->metadata, 3u);
  EXPECT_EQ(a->children[1]->children[0]->metadata, 0u);
  EXPECT_EQ(a->children[2]->metadata, 2u);
}

struct ErrorCase {
  const char* text;
  const char* message;
};

auto operator<<(std::ostream& out, const ErrorCase& c) -> std::ostream& {
  return out << "text [" << c.text << "]";
}

class QelError : public testing::TestWithParam<ErrorCase> {};

// The same text is read both ways: parseDocument must throw exactly this message, and unserialize
// must return a document without children even if earlier lines were good, as in "a\nb\nc ". If
// nothing is thrown, the string stays empty and the comparison fails.
TEST_P(QelError, ThrowsMessageAndGivesEmptyDocument) {
  auto& c = GetParam();
  std::string thrown;
  Node root;
  // parseDocument rewrites the text it is given, so it gets a string of its own.
  molv::string text = c.text;
  try {
    molv::qel::parseDocument(root, text, "");
  } catch(const char* message) {
    thrown = message;
  }
  EXPECT_EQ(thrown, c.message);
  auto document = molv::qel::unserialize(c.text, "");
  EXPECT_EQ(document->children.size(), 0u) << documentOf(document);
  EXPECT_FALSE(document);
}

// The message depends on where reading stops. A quoted value ends at the next quote, so in
// "a=\"x\"\"" the extra quote is leftover data after a finished value and gives "Invalid node
// name", while a quote inside an unquoted value is an illegal character. A quote left open is not
// closed by one on a later line.
INSTANTIATE_TEST_SUITE_P(Documents, QelError, testing::Values(
  ErrorCase{"  a", "Root nodes cannot be indented"},
  ErrorCase{"\ta\n  b", "Root nodes cannot be indented"},
  ErrorCase{"// comment\n\n  a\nb", "Root nodes cannot be indented"},
  // No name after the indentation, or something other than a space after data.
  ErrorCase{":x", "Invalid node name"},
  ErrorCase{"=x", "Invalid node name"},
  ErrorCase{"a\n  =x", "Invalid node name"},
  ErrorCase{"a\tb", "Invalid node name"},
  ErrorCase{"a=\"x\"y", "Invalid node name"},
  ErrorCase{"a=\"x\"\"", "Invalid node name"},
  ErrorCase{"a b=\"x\"y", "Invalid node name"},
  ErrorCase{"a\"", "Invalid node name"},
  ErrorCase{"a/", "Invalid node name"},
  ErrorCase{"\xc3\xa9", "Invalid node name"},
  ErrorCase{"a\xc3\xa9", "Invalid node name"},
  ErrorCase{"a\n  b\tc", "Invalid node name"},
  ErrorCase{"a\nb\n  c d\te", "Invalid node name"},
  // After spaces: neither "//" nor a name.
  ErrorCase{"a ", "Invalid attribute name"},
  ErrorCase{"a b=1   ", "Invalid attribute name"},
  ErrorCase{"a \"b\"", "Invalid attribute name"},
  ErrorCase{"a =x", "Invalid attribute name"},
  ErrorCase{"a /x", "Invalid attribute name"},
  ErrorCase{"a\n  b \nc", "Invalid attribute name"},
  ErrorCase{"a\nb\nc ", "Invalid attribute name"},
  // Quoted and unquoted values.
  ErrorCase{"a=\"x", "Unescaped value"},
  ErrorCase{"a=\"", "Unescaped value"},
  ErrorCase{"a b=\"x y\n  :\"", "Unescaped value"},
  ErrorCase{"a=x\"y", "Illegal character in value"},
  ErrorCase{"a b=c\"", "Illegal character in value"}
));

TEST(QelRead, ByteZeroInsideALineIsAByteLikeAnyOther) {
  // A name ends at the zero byte; a value keeps it.
  molv::string bad{"a"};
  // The zero byte is appended separately because a C string literal would end at it; the text is
  // the three bytes a, zero, b.
  bad.append('\0', "b");
  std::string thrown;
  try {
    Node root;
    molv::qel::parseDocument(root, bad, "");
  } catch(const char* message) {
    thrown = message;
  }
  EXPECT_EQ(thrown, "Invalid node name");

  molv::string good{"a:x"};
  good.append('\0', "y\nb");
  auto root = molv::qel::unserialize(good, "");
  ASSERT_EQ(root->children.size(), 2u);
  // The length 3 is needed, since building the expected string from the pointer alone would stop
  // after "x".
  EXPECT_EQ(str(root->children[0]->value), std::string("x\0y", 3));
}

// Blank lines, comments, carriage returns and the final line end are filtered out of the caller's
// string, leaving "a\n  b=1". The copy taken beforehand must keep the original bytes, and so must
// the string passed to unserialize.
TEST(QelRead, ParseDocumentFiltersTheTextInPlaceAndUnserializeCopiesIt) {
  const char* source = "a\r\n\r\n  // c\r\n  b=1\r\n\t\r\n";
  molv::string text = source;
  molv::string shared = text;
  Node root;
  molv::qel::parseDocument(root, text, "");
  EXPECT_EQ(str(text), "a\n  b=1");
  EXPECT_EQ(str(shared), source);
  EXPECT_EQ(documentOf(root), "a{b=\"1\"}");

  molv::string kept = source;
  auto document = molv::qel::unserialize(kept, "");
  EXPECT_EQ(str(kept), source);
  EXPECT_EQ(documentOf(document), "a{b=\"1\"}");
}

// The root is not cleared first; new nodes are appended after those already there.
TEST(QelRead, ParseDocumentAddsToAnExistingRoot) {
  auto root = molv::qel::unserialize("a", "");
  molv::string more = "b";
  molv::qel::parseDocument(root, more, "");
  EXPECT_EQ(documentOf(root), "a b");
}

TEST(QelRead, ParseNodeConsumesItsNestedLines) {
  molv::vector<molv::string> lines{"a=1", "  b", "    :v", "  :w", "c", "  d"};
  uint64_t index = 0;
  Node a;
  molv::qel::parseNode(a, lines, index, "");
  EXPECT_EQ(index, 4u);
  EXPECT_EQ(markup_test::shapeOf(a), "a=\"1\\nw\"{b=\"v\"}");
  Node c;
  molv::qel::parseNode(c, lines, index, "");
  EXPECT_EQ(index, 6u);
  EXPECT_EQ(markup_test::shapeOf(c), "c{d}");
  // Past the end, or a line of only indentation: no name.
  EXPECT_THROW(molv::qel::parseNode(Node{}, lines, index, ""), const char*);
  molv::vector<molv::string> blank{"a", "   "};
  index = 0;
  EXPECT_THROW(molv::qel::parseNode(Node{}, blank, index, ""), const char*);
}

// The position moves over the value only and leaves what follows to the caller: "=\"a b\" c"
// consumes 6 characters, up to the space. A value that was found ends in a line break, which tells
// an empty value ("\n") from no value at all ("").
TEST(QelRead, ParseDataStopsAfterTheValue) {
  struct Case { const char* line; const char* value; uint32_t consumed; };
  for(auto& c : {
    Case{"=x y", "x\n", 2}, Case{"=\"a b\" c", "a b\n", 6}, Case{"=", "\n", 1}, Case{"= x", "\n", 1},
    Case{":a b", "a b\n", 4}, Case{": a", "a\n", 3}, Case{" x", "", 0}, Case{"", "", 0},
  }) {
    Node node;
    const char* begin = c.line;
    const char* end = begin + std::strlen(begin);
    const char* position = begin;
    molv::qel::parseData(node, position, end, " ");
    EXPECT_EQ(str(node->value), c.value) << c.line;
    EXPECT_EQ(uint32_t(position - begin), c.consumed) << c.line;
  }
}

// Builds a chain in which each line is one space deeper than the last, so each node is the only
// child of the one above: nested(3) is "n\n n\n  n\n".
auto nested(uint32_t levels) -> std::string {
  std::string text;
  for(uint32_t n = 0; n < levels; n++) text += std::string(n, ' ') + "n\n";
  return text;
}

TEST(QelRead, NestingIsLimited) {
  auto deepest = molv::qel::unserialize(nested(molv::qel::MaximumDepth).c_str(), "");
  Node node = deepest;
  // Counts the nodes below the root, so a chain of exactly MaximumDepth lines must be accepted and
  // one line more refused.
  uint32_t depth = 0;
  while(node->children.size()) node = node->children[0], depth++;
  EXPECT_EQ(depth, molv::qel::MaximumDepth);

  molv::string deeper = nested(molv::qel::MaximumDepth + 1).c_str();
  EXPECT_THROW(molv::qel::parseDocument(Node{}, deeper, ""), const char*);
  EXPECT_FALSE(molv::qel::unserialize(nested(molv::qel::MaximumDepth + 1).c_str(), ""));
  // Far deeper than any stack would hold when read recursively.
  EXPECT_FALSE(molv::qel::unserialize(nested(3000).c_str(), ""));
}

}
