#pragma once

// The cheat finder's search of console memory: a first scan over the bus
// keeps the addresses whose value compares true with the search value, and
// each further scan narrows those down. A scan runs in steps of a bounded
// number of addresses, so that the window stays responsive while the first
// scan of all memory (13.6 M addresses) goes on.

#include <cstdint>

#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

struct CheatScan {
  struct Match {
    uint32_t address;  // 24-bit bus address
    uint32_t data;     // the value the keeping scan read
    uint32_t size;     // 0 byte, 1 word, 2 long
    uint32_t mode;     // 0 =, 1 !=, 2 >=, 3 <=, 4 >, 5 <
    uint32_t region;   // 0 work RAM, 1 all
  };
  static constexpr uint32_t Limit = 4096;
  // Addresses a step of the panel examines: well under a frame's time.
  static constexpr uint32_t StepSize = 1 << 16;

  // The side-effect-free bus read of one byte.
  molv::function<uint8_t(uint32_t)> read;

  // The value field's text: "0x", "$", "%", "#" decimal, a sign; cut to the size.
  static auto parseValue(const molv::string& text, uint32_t size) -> uint32_t;
  // Skips the register areas and their low mirrors; region 0 is work RAM only.
  static auto examined(uint32_t address, uint32_t region) -> bool;
  static auto compare(uint32_t mode, uint32_t value, uint32_t search) -> bool;
  // Little-endian, the address wrapping at 24 bits.
  auto readValue(uint32_t size, uint32_t address) -> uint32_t;

  // Begins a scan: a narrowing one when there are matches, else a first one.
  auto start(uint32_t search, uint32_t size, uint32_t mode, uint32_t region) -> void;
  // Goes on for up to count addresses; true once the scan has ended and
  // matches() holds its results.
  auto step(uint32_t count = StepSize) -> bool;
  auto scanning() const -> bool { return _scanning; }
  // How far the running scan is, 0 to 100.
  auto progress() const -> uint32_t;
  // A whole scan at once.
  auto scan(uint32_t search, uint32_t size, uint32_t mode, uint32_t region) -> void;
  // Drops the results and any running scan.
  auto clear() -> void;
  auto matches() const -> const molv::vector<Match>& { return _matches; }

  // The result table's cells: "0x7e0010" and "0x0105 (261)".
  static auto addressText(const Match& match) -> molv::string;
  static auto valueText(const Match& match) -> molv::string;
  // The plain codes of a row, lowest byte first, one per line; empty for a
  // value that is not 2, 4 or 6 digits.
  static auto codes(const molv::string& addressCell, const molv::string& valueCell) -> molv::string;

private:
  molv::vector<Match> _matches;
  molv::vector<Match> _found;
  uint32_t _search = 0, _size = 0, _mode = 0, _region = 0;
  uint32_t _first = 0, _next = 0, _end = 0;
  bool _narrowing = false;
  bool _scanning = false;
};
