// Writing a node tree as qel text. Every child, attribute or not, gets a line
// of its own; values of more than one line become continuation lines.

#include <molv/markup/qel.hpp>

#include <cstring>

namespace molv::qel {

using Markup::Node;

namespace {
  auto indent(string& text, uint32_t count) -> void {
    uint32_t size = text.size();
    text.resize(size + count);
    std::memset(text.writableData() + size, ' ', count);
  }

  auto write(string& text, const Node& node, const string_view& spacing, uint32_t depth) -> void {
    if(!node->name.size()) {
      for(auto& child : node->children) write(text, child, spacing, depth);
      return;
    }
    vector<string> lines;
    if(node->value.size()) lines = node->value.split("\n");
    indent(text, depth * 2);
    text.append(node->name);
    if(lines.size() == 1) text.append(':', spacing, lines.first());
    text.append('\n');
    if(lines.size() >= 2) {
      for(auto& line : lines) {
        indent(text, depth * 2 + 2);
        text.append(':', spacing, line, '\n');
      }
    }
    for(auto& child : node->children) write(text, child, spacing, depth + 1);
  }
}

auto serialize(const Node& node, const string_view& spacing, uint32_t depth) -> string {
  string text;
  write(text, node, spacing, depth);
  return text;
}

}
