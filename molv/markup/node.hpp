#pragma once

// A markup document is a tree of nodes, each with a name, a text value and an
// ordered list of children. Attributes written on a node's line are ordinary
// children that come before the nested nodes. A document is its root: a node
// with an empty name and an empty value whose children are the top-level nodes.

#include <cstdint>

#include <molv/shared-pointer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv::Markup {

struct ManagedNode;

// The shared handle to a node: copies share one node, which is released with
// its last handle. A new handle owns a fresh empty node. A handle emptied by a
// move gets a fresh empty node of its own on first access, so reading a child
// slot never meets a missing node.
class Node {
public:
  Node();
  Node(const Node& source);
  Node(Node&& source) noexcept;
  ~Node();
  auto operator=(const Node& source) -> Node&;
  auto operator=(Node&& source) noexcept -> Node&;

  auto operator->() const -> ManagedNode*;
  auto operator*() const -> ManagedNode& { return *operator->(); }

  // Queries: "/"-separated parts, each a wildcard name pattern, an optional
  // rule in parentheses and an optional range in brackets, in that order,
  // e.g. "memory(type=ROM,content=Program)" or "board/memory[1-]".
  // Every selected node, depth first in document order.
  auto find(const string& query) const -> vector<Node>;
  // The first selected node, or a fresh empty node outside every document.
  auto operator[](const string& query) const -> Node;
  // The node at a path of exact names, made with every missing node on the way.
  auto operator()(const string& path) const -> Node;
  // Whether every ","-separated condition of a rule holds for this node.
  auto satisfies(const string& rule) const -> bool;

  // The value trimmed of spaces, tabs, CR and LF at both ends.
  auto text() const -> string;
  // True only for the text "true".
  auto boolean() const -> bool;
  auto natural() const -> uint128_t;
  // Stores the low 32 bits of natural() when the handle holds a node.
  auto value(uint32_t& target) const -> void;
  // False for a node without name and children, such as an absent query result.
  explicit operator bool() const;

private:
  mutable shared_pointer<ManagedNode> _node;
};

struct ManagedNode {
  string name;
  string value;     // lines joined by LF
  uint64_t metadata = 0;  // indentation of the node's line as read
  vector<Node> children;
};

inline Node::Node() : _node(new ManagedNode) {}
inline Node::Node(const Node& source) : _node(source._node) {}
inline Node::Node(Node&& source) noexcept : _node(std::move(source._node)) {}
inline Node::~Node() = default;
inline auto Node::operator=(const Node& source) -> Node& { _node = source._node; return *this; }
inline auto Node::operator=(Node&& source) noexcept -> Node& { _node = std::move(source._node); return *this; }

inline auto Node::operator->() const -> ManagedNode* {
  if(!_node) _node = shared_pointer<ManagedNode>(new ManagedNode);
  return _node.data();
}

}
