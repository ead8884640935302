#pragma once

// Ordered set of unique values (T supplies == and <) in a red-black tree of
// heap nodes, with recursive insertion and removal. An equal value inserted
// again replaces the stored one.

#include <cstdint>

namespace molv {

template<typename T>
struct set {
  struct node {
    explicit node(const T& value) : value(value) {}
    T value;
    bool red = true;
    node* link[2] = {nullptr, nullptr};
  };

  set() = default;
  set(const set&) = delete;
  auto operator=(const set&) -> set& = delete;
  set(set&& source) noexcept : _root(source._root), _nodes(source._nodes) { source._root = nullptr; source._nodes = 0; }
  auto operator=(set&& source) noexcept -> set& {
    if(this == &source) return *this;
    reset();
    _root = source._root;
    _nodes = source._nodes;
    source._root = nullptr;
    source._nodes = 0;
    return *this;
  }
  ~set() { reset(); }

  auto nodes() const -> uint32_t { return _nodes; }
  auto root() const -> const node* { return _root; }

  // The stored value equal to the given one, or null.
  auto find(const T& value) const -> const T* {
    for(node* t = _root; t;) {
      if(t->value == value) return &t->value;
      t = t->link[t->value < value];
    }
    return nullptr;
  }

  auto insert(const T& value) -> void {
    insert(_root, value);
    _root->red = false;
  }

  auto remove(const T& value) -> void {
    bool done = false;
    remove(_root, value, done);
    if(_root) _root->red = false;
  }

  auto reset() -> void {
    destroy(_root);
    _root = nullptr;
    _nodes = 0;
  }

private:
  static auto red(const node* t) -> bool { return t && t->red; }

  // The child at link[!dir] rises into the slot; the old root sinks toward dir.
  static auto rotate(node* t, bool dir) -> node* {
    node* child = t->link[!dir];
    t->link[!dir] = child->link[dir];
    child->link[dir] = t;
    t->red = true;
    child->red = false;
    return child;
  }

  static auto rotateTwice(node* t, bool dir) -> node* {
    t->link[!dir] = rotate(t->link[!dir], !dir);
    return rotate(t, dir);
  }

  auto insert(node*& t, const T& value) -> void {
    if(!t) {
      t = new node(value);
      _nodes++;
      return;
    }
    if(t->value == value) {
      t->value = value;
      return;
    }
    bool dir = t->value < value;
    insert(t->link[dir], value);
    if(!red(t->link[dir])) return;
    if(red(t->link[!dir])) {
      t->red = true;
      t->link[0]->red = false;
      t->link[1]->red = false;
    } else if(red(t->link[dir]->link[dir])) {
      t = rotate(t, !dir);
    } else if(red(t->link[dir]->link[!dir])) {
      t = rotateTwice(t, !dir);
    }
  }

  auto remove(node*& t, const T& value, bool& done) -> void {
    if(!t) {
      done = true;
      return;
    }
    const T* target = &value;
    if(t->value == value) {
      if(!t->link[0] || !t->link[1]) {
        node* save = t->link[0] ? t->link[0] : t->link[1];
        if(t->red) done = true;
        else if(red(save)) save->red = false, done = true;
        delete t;
        _nodes--;
        t = save;
        return;
      }
      // Two children: the in-order predecessor's value moves up, and its node
      // is the one removed below.
      node* heir = t->link[0];
      while(heir->link[1]) heir = heir->link[1];
      t->value = heir->value;
      target = &t->value;
    }
    bool dir = t->value < *target;
    remove(t->link[dir], *target, done);
    if(!done) rebalance(t, dir, done);
  }

  // The subtree at link[dir] of t lost one black node.
  static auto rebalance(node*& slot, bool dir, bool& done) -> void {
    node* p = slot;
    node* s = p->link[!dir];
    if(!s) return;
    if(s->red) {
      slot = rotate(p, dir);
      s = p->link[!dir];
      if(!s) return;
    }
    if(!red(s->link[0]) && !red(s->link[1])) {
      if(p->red) done = true;
      p->red = false;
      s->red = true;
      return;
    }
    bool colour = p->red;
    bool atSlot = slot == p;
    node* top = red(s->link[!dir]) ? rotate(p, dir) : rotateTwice(p, dir);
    top->red = colour;
    top->link[0]->red = false;
    top->link[1]->red = false;
    if(atSlot) slot = top;
    else slot->link[dir] = top;
    done = true;
  }

  static auto destroy(node* t) -> void {
    if(!t) return;
    destroy(t->link[0]);
    destroy(t->link[1]);
    t->link[0] = t->link[1] = nullptr;
    delete t;
  }

  node* _root = nullptr;
  uint32_t _nodes = 0;
};

}
