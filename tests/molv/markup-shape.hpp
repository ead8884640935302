#pragma once

// Compact text of a node tree for comparisons in tests:
// name="value"{child child}, with LF in values shown as \n and the children of
// a root separated by spaces. Indentation (metadata) is left out.

#include <molv/markup.hpp>

#include <string>

namespace markup_test {

inline auto shapeOf(const molv::Markup::Node& node) -> std::string;

inline auto childrenOf(const molv::Markup::Node& node) -> std::string {
  std::string text;
  for(auto& child : node->children) {
    if(!text.empty()) text += ' ';
    text += shapeOf(child);
  }
  return text;
}

inline auto shapeOf(const molv::Markup::Node& node) -> std::string {
  std::string text{node->name.data(), node->name.size()};
  if(node->value.size()) {
    text += "=\"";
    for(char c : node->value) {
      if(c == '\n') text += "\\n";
      else text += c;
    }
    text += '"';
  }
  if(node->children.size()) text += "{" + childrenOf(node) + "}";
  return text;
}

// The whole document: the shapes of the root's children.
inline auto documentOf(const molv::Markup::Node& root) -> std::string {
  return childrenOf(root);
}

inline auto str(const molv::string& text) -> std::string {
  return {text.data(), text.size()};
}

}
