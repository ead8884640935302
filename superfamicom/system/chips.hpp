#pragma once

// The cartridge's chips in one fixed order. Power goes down the table and
// appends each chip's thread to the S-CPU's coprocessors, so that order is
// the table's too; a state holds the chips' fields in the table's order, so
// a row never moves once states carry it (new chips go at the end).

#include <span>

#include <molv/serializer.hpp>
#include <superfamicom/cartridge/cartridge.hpp>

namespace SuperFamicom {

struct Thread;

struct Chip {
  const char* name;
  bool Cartridge::Has::* present;
  auto (*power)() -> void;                       // nullptr: nothing to power
  auto (*unload)() -> void;                      // nullptr: nothing of its own to free
  auto (*serialize)(molv::serializer&) -> void;
  auto (*thread)() -> Thread*;                   // nullptr: runs on the S-CPU's time
};

auto chips() -> std::span<const Chip>;

// The rows whose chip the loaded cartridge has, in table order.
template<typename F> auto forEachPresentChip(F&& f) -> void {
  for(auto& chip : chips()) {
    if(cartridge.has.*chip.present) f(chip);
  }
}

}
