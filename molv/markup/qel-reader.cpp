// Reading qel text into a node tree.

#include <molv/markup/qel.hpp>

#include <cstring>

namespace molv::qel {

using Markup::Node;

namespace {
  auto isNameCharacter(char c) -> bool {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }

  auto isIndentation(char c) -> bool {
    return c == ' ' || c == '\t';
  }

  auto appendRange(string& target, const char* begin, const char* end) -> void {
    uint32_t size = target.size();
    uint32_t count = uint32_t(end - begin);
    target.resize(size + count);
    if(count) std::memcpy(target.writableData() + size, begin, count);
  }

  // One copy of the spacing text is removed after ":".
  auto skipSpacing(const char* position, const char* end, const string_view& spacing) -> const char* {
    auto length = (uint32_t)spacing.size();
    if(length && uint64_t(end - position) >= length && !std::memcmp(position, spacing.data(), length)) {
      position += length;
    }
    return position;
  }

  auto nameRun(const char*& position, const char* end) -> string {
    const char* begin = position;
    while(position < end && isNameCharacter(*position)) position++;
    string name;
    appendRange(name, begin, position);
    return name;
  }

  auto removeFinalLineFeed(string& value) -> void {
    if(value.size() && value[value.size() - 1] == '\n') value.resize(value.size() - 1);
  }

  // Keeps every line that holds more than spaces and tabs and is no "//"
  // comment, moved down over the dropped ones; CR and CR LF become LF.
  auto filterLines(string& text) -> void {
    uint32_t size = text.size();
    if(!size) return;
    char* p = text.writableData();
    uint32_t in = 0, out = 0;
    while(in < size) {
      uint32_t start = in;
      while(in < size && isIndentation(p[in])) in++;
      if(in == size) break;
      bool dropped = p[in] == '\r' || p[in] == '\n' || (p[in] == '/' && in + 1 < size && p[in + 1] == '/');
      while(in < size && p[in] != '\r' && p[in] != '\n') in++;
      // A CR LF pair leaves its LF behind as a blank line, dropped next round.
      if(in < size) p[in++] = '\n';
      if(!dropped) {
        std::memmove(p + out, p + start, in - start);
        out += in - start;
      }
    }
    while(out && p[out - 1] == '\n') out--;
    text.resize(out);
  }
}

auto parseData(const Node& node, const char*& position, const char* end, const string_view& spacing) -> void {
  if(position >= end) return;
  const char* begin;
  const char* stop;
  if(*position == '=') {
    position++;
    if(position == end) {
      begin = stop = position;
    } else if(*position == '"') {
      begin = ++position;
      while(position < end && *position != '"') position++;
      if(position == end) throw "Unescaped value";
      stop = position++;
    } else {
      begin = position;
      while(position < end && *position != ' ') {
        if(*position == '"') throw "Illegal character in value";
        position++;
      }
      stop = position;
    }
  } else if(*position == ':') {
    begin = skipSpacing(position + 1, end, spacing);
    stop = position = end;
  } else {
    return;
  }
  // The final LF goes again once the continuation lines are added.
  string value;
  appendRange(value, begin, stop);
  value.append('\n');
  node->value = std::move(value);
}

auto parseNode(const Node& node, const vector<string>& lines, uint64_t& index,
               const string_view& spacing, uint32_t depth) -> void {
  if(index >= lines.size()) throw "Invalid node name";
  if(depth >= MaximumDepth) throw "Nodes nested too deeply";
  const string& line = lines[index++];
  const char* position = line.begin();
  const char* end = line.end();

  while(position < end && isIndentation(*position)) position++;
  node->metadata = uint64_t(position - line.begin());
  node->name = nameRun(position, end);
  if(!node->name.size()) throw "Invalid node name";
  parseData(node, position, end, spacing);

  while(position < end && *position != '\n') {
    if(*position != ' ') throw "Invalid node name";
    while(position < end && *position == ' ') position++;
    if(end - position >= 2 && position[0] == '/' && position[1] == '/') break;
    Node attribute;
    attribute->name = nameRun(position, end);
    if(!attribute->name.size()) throw "Invalid attribute name";
    parseData(attribute, position, end, spacing);
    removeFinalLineFeed(attribute->value);
    node->children.append(std::move(attribute));
  }

  // Deeper lines belong to this node until one is as shallow as its own.
  while(index < lines.size()) {
    const string& next = lines[index];
    uint32_t depthOfLine = 0;
    while(depthOfLine < next.size() && isIndentation(next[depthOfLine])) depthOfLine++;
    if(!depthOfLine || node->metadata >= depthOfLine) break;
    if(depthOfLine < next.size() && next[depthOfLine] == ':') {
      index++;
      auto& value = node->value;
      appendRange(value, skipSpacing(next.begin() + depthOfLine + 1, next.end(), spacing), next.end());
      value.append('\n');
    } else {
      Node child;
      parseNode(child, lines, index, spacing, depth + 1);
      node->children.append(std::move(child));
    }
  }
  removeFinalLineFeed(node->value);
}

auto parseDocument(const Node& root, string& text, const string_view& spacing) -> void {
  filterLines(text);
  if(!text.size()) return;
  auto lines = text.split("\n");
  uint64_t index = 0;
  while(index < lines.size()) {
    Node node;
    parseNode(node, lines, index, spacing);
    if(node->metadata) throw "Root nodes cannot be indented";
    root->children.append(std::move(node));
  }
}

auto unserialize(const string& text, const string_view& spacing) -> Node {
  Node root;
  string copy = text;
  try {
    parseDocument(root, copy, spacing);
  } catch(const char*) {
    return {};
  }
  return root;
}

}
