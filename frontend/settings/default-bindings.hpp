#pragma once

// The keyboard layout a new settings file starts with: controller port 1's
// gamepad and the hotkeys a player reaches for first. Without it a first
// start reaches the game with no key at all.

#include <molv/markup.hpp>

namespace DefaultBindings {

struct Binding {
  const char* path;        // the mapping's settings node
  const char* key;         // the key's name, as the keyboard reports it
  const char* assignment;  // the stored binding of that key
};

// Every default, gamepad first.
auto list() -> const Binding*;
auto count() -> uint32_t;
// Writes every default into the document, over whatever it holds there.
auto apply(molv::Markup::Node& document) -> void;

}
