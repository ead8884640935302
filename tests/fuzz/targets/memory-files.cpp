// The files a game reads besides its image, from outside and of any size:
// save RAM, the NEC DSP's firmware and data RAM, the Sharp clock's time,
// and the streaming chip's data and tracks. The first byte picks the board;
// then come files, each one byte naming it, three bytes of length and its
// bytes. The game loads or is refused, and a loaded one runs a frame (now
// and then) and closes (its saves go nowhere: the host refuses writes).

#include "../console.hpp"
#include "../target.hpp"

#include <cstdlib>
#include <string>

#include <superfamicom/system/configuration.hpp>

namespace {

auto memory(const char* type, uint32_t size, const char* content, const std::string& more = "") -> std::string {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", size);
  return std::string("    memory\n      type: ") + type + "\n      size: " + text + "\n      content: " + content + "\n" + more;
}

auto manifest(const char* board, const std::string& memories) -> std::string {
  return std::string("game\n  sha256: 00\n  label:  Fuzz\n  name:   Fuzz\n  title:  FUZZ\n  region: SHVC-FUZZ-JPN\n") +
         "  board:  " + board + "\n" + memories;
}

const char* const Names[] = {"save.ram", "upd7725.program.rom", "upd7725.data.rom", "upd7725.data.ram", "time.rtc",
                             "rvx1/data.rom", "rvx1/track-1.pcm", "rvx1/track-2.pcm"};

}

TARQUIL_FUZZ_TARGET("memory-files") {
  if(size < 1) return;
  static const std::string manifests[] = {
    Fuzz::Console::manifest(),
    manifest("SHVC-1B0N-10", memory("ROM", 0x8000, "Program") +
             memory("ROM", 0x1800, "Program", "      architecture: uPD7725\n") +
             memory("ROM", 0x800, "Data", "      architecture: uPD7725\n") +
             memory("RAM", 0x200, "Data", "      architecture: uPD7725\n") + "    oscillator\n      frequency: 7600000\n"),
    manifest("EXHIROM-RAM-SHARPRTC", memory("ROM", 0x8000, "Program") + memory("RAM", 0x2000, "Save") +
             memory("RTC", 0x10, "Time", "      manufacturer: Sharp\n")),
  };
  auto& console = Fuzz::Console::instance();
  console.insert(manifests[data[0] % 3], Fuzz::Console::program());
  for(auto name : Names) console.erase(name);
  size_t at = 1;
  while(at + 4 <= size) {
    auto name = Names[data[at] % (sizeof Names / sizeof *Names)];
    size_t length = size_t(data[at + 1] | data[at + 2] << 8 | data[at + 3] << 16);
    at += 4;
    if(length > size - at) length = size - at;
    console.file(name) = Fuzz::Bytes(data + at, data + at + length);
    at += length;
  }
  if(console.boot(data[0] & 0x80)) {
    if(Fuzz::frameTurn()) console.emulator.run();
    console.emulator.unload();
  }
  for(auto name : Names) console.erase(name);
}
