#pragma once
// A headless Game Boy for the tests: one machine with our boot program, a
// cartridge from the shared test data, the serial port read as text and the
// wall clock and power-on noise held still.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gb/Core/gb.h>

namespace tarquil::test {

struct GameBoy {
  explicit GameBoy(uint32_t model);
  ~GameBoy();
  GameBoy(const GameBoy&) = delete;
  GameBoy& operator=(const GameBoy&) = delete;

  GB_machine* operator->() { return gb.get(); }
  GB_machine* machine() { return gb.get(); }

  // Loads a cartridge image from the shared test data; false when unreadable.
  bool load(const std::string& relative);
  void load(const std::vector<uint8_t>& image);

  // Runs until the test ROM reports, or for at most seconds of emulated time.
  enum class Result { Passed, Failed, Timeout };
  Result runTestRom(double seconds);
  // Runs until the processor has executed LD B,B (the mooneye tests' end),
  // for at most seconds of emulated time; false when it never came.
  bool runToBreakpoint(double seconds);
  // Runs whole frames.
  void runFrames(unsigned frames);

  // The status block some test ROMs keep at $A000: 0x80 while running, then
  // the result; -1 while there is none.
  int memoryStatus() const;
  std::string memoryText() const;
  // The background map as text: the test ROMs' font puts each character's
  // tile at its ASCII code.
  std::string screenText() const;
  // How many pixels of the screen differ from a 160x144 picture in the
  // shared test data; first is the first one's index. -1 when the picture
  // is unreadable or of another size.
  long pixelsDiffering(const std::string& relative, unsigned* first = nullptr) const;

  std::unique_ptr<GB_machine> gb;
  std::string serial;  // every byte sent over the serial port
  uint8_t shifter = 0;
  unsigned bits = 0;
  std::vector<uint32_t> screen;
};

const char* resultName(GameBoy::Result result);

}  // namespace tarquil::test
