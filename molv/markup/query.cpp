// The query language of markup nodes and the create-on-path operator.

#include <molv/markup/node.hpp>

#include <algorithm>
#include <cstring>

namespace molv::Markup {

namespace {
  enum class Test { Match, Differ, Less, LessEqual, Greater, GreaterEqual };

  struct Operator {
    const char* text;
    Test test;
  };

  // Tried in this order, so that "<=" is never read as "<" or "=".
  constexpr Operator operators[] = {
    {"!=", Test::Differ}, {"<=", Test::LessEqual}, {">=", Test::GreaterEqual},
    {"=", Test::Match}, {"<", Test::Less}, {">", Test::Greater},
  };

  auto holds(Test test, const string& text, const string& right) -> bool {
    switch(test) {
    case Test::Match: return text.match(right.data());
    case Test::Differ: return !text.match(right.data());
    default: break;
    }
    uint128_t lhs = toNatural(text), rhs = toNatural(right);
    switch(test) {
    case Test::Less: return lhs < rhs;
    case Test::LessEqual: return lhs <= rhs;
    case Test::Greater: return lhs > rhs;
    case Test::GreaterEqual: return lhs >= rhs;
    default: return false;
    }
  }
}

auto Node::find(const string& query) const -> vector<Node> {
  vector<Node> result;
  auto parts = query.split("/");
  if(parts.empty()) return result;
  string name = parts.takeLeft();
  bool last = parts.empty();
  string rest = parts.join("/");

  // The range comes last, so it is taken off before the rule.
  uint32_t start = 0, end = 0xffff'ffff;
  if(name.match("*[*]")) {
    name.removeSuffix("]", 1);
    auto halves = name.splitOnce("[");
    name = halves[0];
    string range = halves[1];
    if(range.find("-")) {
      auto bounds = range.splitOnce("-");
      start = (uint32_t)toNatural(bounds[0]);
      if(bounds[1].size()) end = (uint32_t)toNatural(bounds[1]);
    } else {
      start = end = (uint32_t)toNatural(range);
    }
  }

  string rule;
  if(name.match("*(*)")) {
    name.removeSuffix(")", 1);
    auto halves = name.splitOnce("(");
    name = halves[0];
    rule = halves[1];
  }

  // The range counts only the children that pass both name and rule.
  uint32_t position = 0;
  for(auto& child : (*this)->children) {
    if(!child->name.match(name.data())) continue;
    if(!child.satisfies(rule)) continue;
    bool selected = position >= start && position <= end;
    position++;
    if(!selected) continue;
    if(last) result.append(child);
    else result.append(child.find(rest));
  }
  return result;
}

namespace {
  // The first node, depth first, down the names of |path| (|end| its end):
  // what find gives first for a query of plain names, without building the
  // pieces and the lists it works with.
  auto firstPlain(const Node& node, const char* path, const char* end, Node& found) -> bool {
    const char* slash = path;
    while(slash < end && *slash != '/') slash++;
    uint32_t length = uint32_t(slash - path);
    for(auto& child : node->children) {
      const string& name = child->name;
      if(name.size() != length || std::memcmp(name.data(), path, length) != 0) continue;
      if(slash == end) {
        found = child;
        return true;
      }
      if(firstPlain(child, slash + 1, end, found)) return true;
    }
    return false;
  }
}

auto Node::operator[](const string& query) const -> Node {
  const char* text = query.data();
  const char* end = text + query.size();
  if(query.size() && std::find_if(text, end, [](char c) {
       return c == '*' || c == '?' || c == '[' || c == '(' || c == 0;
     }) == end) {
    Node found;
    if(firstPlain(*this, text, end, found)) return found;
    return {};
  }
  auto result = find(query);
  if(result.empty()) return {};
  return result.first();
}

auto Node::satisfies(const string& rule) const -> bool {
  if(!rule.size()) return true;
  for(auto& condition : rule.split(",")) {
    const Operator* found = nullptr;
    uint32_t at = 0;
    for(auto& candidate : operators) {
      if(auto position = condition.find(candidate.text)) {
        found = &candidate;
        at = *position;
        break;
      }
    }
    // A lone left side tests that the node has such a child.
    if(!found) {
      if(find(condition).empty()) return false;
      continue;
    }

    string left = slice(condition, 0, (int32_t)at);
    string right = slice(condition, (int32_t)(at + std::strlen(found->text)));
    string text;
    if(left.size()) {
      auto selected = find(left);
      if(selected.empty()) return false;
      text = selected.first().text();
    } else {
      text = (*this)->value;
      text.strip();
    }
    if(!holds(found->test, text, right)) return false;
  }
  return true;
}

auto Node::operator()(const string& path) const -> Node {
  // Materialised through this handle first, so that a handle emptied by a
  // move keeps the nodes made below it.
  operator->();
  Node node = *this;
  string rest = path;
  while(true) {
    string head;
    bool more = false;
    if(auto slash = rest.find("/")) {
      head = slice(rest, 0, (int32_t)*slash);
      rest = slice(rest, (int32_t)(*slash + 1));
      more = true;
    } else {
      head = rest;
    }

    auto& children = node->children;
    Node* child = nullptr;
    for(auto& candidate : children) {
      if(candidate->name == head) { child = &candidate; break; }
    }
    if(!child) {
      Node created;
      created->name = head;
      children.append(std::move(created));
      child = &children.last();
    }
    Node next = *child;
    node = std::move(next);
    if(!more) return node;
  }
}

}
