/*
 * Runs a Game Boy core without a window so that a test can load a cartridge, let it run and judge
 * the outcome. The constructor hooks up callbacks that gather serial bits into text and pixels
 * into screen; load then inserts a cartridge and power-cycles, so a run starts from the boot
 * program. The timed runs count in half clocks, hence the factor 2 in their limits, and stop at a
 * report or at the limit. Text, status block and picture are read from the machine's memory or
 * from screen without advancing it.
 */
#include "harness.hpp"

#include <cstring>

#include <gb/Core/boot_rom.h>

#include "molv/image/image.hpp"
#include "support/json.hpp"

namespace tarquil::test {
namespace {

// A fixed wall clock: the cartridge clock and reset noise never depend on
// when a test runs.
uint64_t fixedSeconds() { return 1'700'000'000; }
uint64_t fixedNanoseconds() { return 0; }

GameBoy* owner(GB_machine* gb) { return static_cast<GameBoy*>(GB_host_context_get(gb)); }

// Bits leave most significant first: one call at the start of each bit.
void serialBit(GB_machine* gb, bool bit) {
  GameBoy* host = owner(gb);
  // The newest bit enters at the bottom, so after eight calls the first one sits in bit 7:
  // 0,1,0,0,0,0,0,1 gives 0x41, an "A". The cast pushes the previous byte out, so shifter needs no
  // reset.
  host->shifter = uint8_t(host->shifter << 1 | bit);
  if(++host->bits == 8) {
    host->serial += char(host->shifter);
    host->bits = 0;
  }
}

// No keys are held: the lines a Super Game Boy bridge would report.
void joypadWrite(GB_machine* gb, uint8_t) { GB_joypad_from_icd(gb, 0x0F); }

uint32_t encode(GB_machine*, uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

}  // namespace

GameBoy::GameBoy(uint32_t model) : gb(new GB_machine()), screen(160 * 144) {
  GB_wall_clock_override(fixedSeconds, fixedNanoseconds);
  GB_noise_enable(false);
  GB_machine_setup(gb.get(), model);
  // The callbacks find their way back through this pointer, and the machine draws into screen's
  // buffer, so neither may move while the machine lives.
  GB_host_context_set(gb.get(), this);
  GB_boot_rom_from_bytes(gb.get(), GB_boot_program_for(model), 256);
  GB_on_serial_bit_out(gb.get(), serialBit);
  if(model & GB_MODEL_NO_SFC_BIT) GB_on_joypad_write(gb.get(), joypadWrite);
  GB_on_rgb_encode(gb.get(), encode);
  GB_attach_screen(gb.get(), screen.data());
  GB_turbo_configure(gb.get(), true, true);
}

GameBoy::~GameBoy() { GB_release_machine(gb.get()); }

bool GameBoy::load(const std::string& relative) {
  auto bytes = readMaybeGzipFile(testdataPath(relative));
  if(!bytes) return false;
  load(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  return true;
}

void GameBoy::load(const std::vector<uint8_t>& image) {
  GB_cartridge_from_bytes(gb.get(), image.data(), image.size());
  GB_power_cycle(gb.get());
}

int GameBoy::memoryStatus() const {
  const GB_machine* m = gb.get();
  if(!m->cart_ram || m->cart_ram_size < 4) return -1;
  // Without these three bytes the cartridge RAM holds no status block, and its first byte must not
  // be taken for a result.
  if(m->cart_ram[1] != 0xDE || m->cart_ram[2] != 0xB0 || m->cart_ram[3] != 0x61) return -1;
  return m->cart_ram[0];
}

std::string GameBoy::memoryText() const {
  const GB_machine* m = gb.get();
  std::string text;
  for(uint32_t i = 4; i < m->cart_ram_size && m->cart_ram[i]; i++) text += char(m->cart_ram[i]);
  return text;
}

std::string GameBoy::screenText() const {
  const GB_machine* m = gb.get();
  // Offsets count from $8000, so 0x1C00 is the map at $9C00 and 0x1800 the one at $9800. Scrolling
  // and the window are ignored: the text is the map's top left 20 by 18 tiles.
  unsigned map = (m->io_bytes[GB_IO_LCDC] & 0x08) ? 0x1C00 : 0x1800;
  std::string text;
  for(unsigned row = 0; row < 18; row++) {
    for(unsigned column = 0; column < 20; column++) {
      uint8_t tile = m->vram[map + row * 32 + column];
      text += tile >= 0x20 && tile < 0x7F ? char(tile) : ' ';
    }
    text += '\n';
  }
  return text;
}

long GameBoy::pixelsDiffering(const std::string& relative, unsigned* first) const {
  auto png = readMaybeGzipFile(testdataPath(relative));
  if(!png) return -1;
  molv::image reference(reinterpret_cast<const uint8_t*>(png->data()), uint32_t(png->size()));
  if(reference.width() != 160 || reference.height() != 144) return -1;
  // This brings the picture to the layout encode produces, alpha on top and blue at the bottom, so
  // that pixels compare as whole words.
  reference.transform(false, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  long wrong = 0;
  for(unsigned i = 0; i < 160 * 144; i++) {
    uint32_t want = uint32_t(reference.read(reference.data() + i * 4)) | 0xFF000000u;
    if(screen[i] != want) {
      if(!wrong && first) *first = i;
      wrong++;
    }
  }
  return wrong;
}

GameBoy::Result GameBoy::runTestRom(double seconds) {
  uint64_t limit = uint64_t(seconds * 2 * GB_clock_rate_of(gb.get()));
  uint64_t ticks = 0;
  while(ticks < limit) {
    // A frame at a time: the reports are read between frames.
    for(unsigned i = 0; i < 16 && ticks < limit; i++) {
      GB_run_until_vblank(gb.get());
      // A frame is 70224 clocks, or 140448 half clocks. The count is nominal: each call adds a
      // full frame, however long it really ran.
      ticks += 140448;
    }
    if(serial.find("Passed") != std::string::npos) return Result::Passed;
    if(serial.find("Failed") != std::string::npos) return Result::Failed;
    std::string screen = screenText();
    if(screen.find("Passed") != std::string::npos) return Result::Passed;
    if(screen.find("Failed") != std::string::npos) return Result::Failed;
    int status = memoryStatus();
    // 0x80 (still running) and -1 (no block) both go on to the next 16 frames; any other value
    // than 0 is a failure code.
    if(status >= 0 && status != 0x80) return status == 0 ? Result::Passed : Result::Failed;
  }
  return Result::Timeout;
}

bool GameBoy::runToBreakpoint(double seconds) {
  uint64_t limit = uint64_t(seconds * 2 * GB_clock_rate_of(gb.get()));
  for(uint64_t ticks = 0; ticks < limit;) {
    // Cleared before each step, so that a 0x40 left from an earlier run cannot end this one at
    // once.
    gb->last_opcode = 0;
    ticks += GB_step_machine(gb.get());
    if(gb->last_opcode == 0x40) return true;
  }
  return false;
}

void GameBoy::runFrames(unsigned frames) {
  for(unsigned i = 0; i < frames; i++) GB_run_until_vblank(gb.get());
}

const char* resultName(GameBoy::Result result) {
  switch(result) {
  case GameBoy::Result::Passed: return "passed";
  case GameBoy::Result::Failed: return "failed";
  default: return "no result in time";
  }
}

}  // namespace tarquil::test
