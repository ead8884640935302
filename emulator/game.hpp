#pragma once

// Emulator::Game: a cartridge's or slot medium's manifest, kept as its parsed
// document for the loaders' own queries, with the values every loader needs
// read out: the identity texts, the board's memories and oscillators.

#include <cstdint>

#include <molv/markup.hpp>
#include <molv/maybe.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace Emulator {

struct Game {
  struct Memory {
    Memory() = default;
    // From one "memory" node; attributes on the node's line count as children.
    explicit Memory(molv::Markup::Node node);

    // The file name of the contents: [architecture.]content.type, lowered
    // (A-Z only), e.g. "program.rom", "upd7725.data.ram".
    auto name() const -> molv::string;

    molv::string type;          // "ROM", "RAM", "RTC", "Flash", ...
    uint64_t size = 0;
    molv::string content;       // "Program", "Save", "Data", "Time", ...
    molv::string manufacturer;
    molv::string architecture;  // "uPD7725", "SM83", ...
    molv::string identifier;
    bool nonVolatile = true;    // false once the node has a "volatile" child
  };

  struct Oscillator {
    explicit Oscillator(molv::Markup::Node node);
    Oscillator() = default;
    uint64_t frequency = 0;  // Hz
  };

  // Reads a manifest into the record. The lists are appended to, so load
  // into a fresh record. A text that does not parse leaves an empty document.
  auto load(molv::string_view text) -> void;

  // A copy of the first game memory that a board database memory node
  // describes; empty criteria of the node match anything. Nothing for an
  // empty node or when no memory matches.
  auto memory(molv::Markup::Node node) const -> molv::maybe<Memory>;

  molv::Markup::Node document;
  molv::string sha256;
  molv::string label;
  molv::string name;
  molv::string title;
  molv::string region;
  molv::string revision;
  molv::string board;
  molv::vector<Memory> memoryList;
  molv::vector<Oscillator> oscillatorList;
};

}
