// Reading a node's value as text, truth value or number.

#include <molv/markup/node.hpp>

namespace molv::Markup {

auto Node::text() const -> string {
  if(!_node) return {};
  string text = _node->value;
  text.strip();
  return text;
}

auto Node::boolean() const -> bool {
  return text() == "true";
}

auto Node::natural() const -> uint128_t {
  return toNatural(text());
}

auto Node::value(uint32_t& target) const -> void {
  if(_node) target = (uint32_t)natural();
}

Node::operator bool() const {
  return _node && (_node->name.size() || _node->children.size());
}

}
