#pragma once

// qel, the text form of markup documents: one node per line, nesting by
// indentation, attributes on the node's line, "=" and ":" values, "//"
// comments and ":" continuation lines.
//
// The spacing text goes between ":" and a value when written and is removed
// once after ":" when read; a document must be read with the spacing it was
// written with.

#include <cstdint>

#include <molv/markup/node.hpp>

namespace molv::qel {

// Nesting deeper than this fails like any other broken rule, so that hostile
// text cannot exhaust the stack of the reader, the writer or the release.
inline constexpr uint32_t MaximumDepth = 256;

// The document root, or a fresh empty root when the text breaks a rule.
auto unserialize(const string& text, const string_view& spacing) -> Markup::Node;

// The workers of unserialize. They throw the error message as a C text on the
// first error; parseDocument filters the text in place first.
auto parseDocument(const Markup::Node& root, string& text, const string_view& spacing) -> void;
// Reads the node starting at lines[index] with every line nested in it and
// moves index past them.
auto parseNode(const Markup::Node& node, const vector<string>& lines, uint64_t& index,
               const string_view& spacing, uint32_t depth = 0) -> void;
// Reads the data ("=" or ":" value) at position, which stops before end, and
// moves position past it.
auto parseData(const Markup::Node& node, const char*& position, const char* end,
               const string_view& spacing) -> void;

// The text of a node and its subtree; for a root, the text of its children.
auto serialize(const Markup::Node& node, const string_view& spacing, uint32_t depth = 0) -> string;

}
