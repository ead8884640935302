// The third-party whole-console processor test ROM, run through the S-CPU:
// every 65C816 opcode in every addressing mode, its result printed as text
// into the picture's tile map. The picture processor is reduced to its VRAM
// port here; nothing else of it is needed.

#include <fstream>
#include <iterator>
#include <string>

#include "console.hpp"
#include "support/json.hpp"

namespace tarquil::test {
namespace {

// Where the ROM and the 65816 core's rules differ on purpose, by test
// number. The core keeps its rules; every other test must pass.
struct Exception {
  uint32_t test;
  const char* reason;
};

constexpr const char* IndexedIndirectWrap =
  "emulation mode, low byte of D not 0: the core reads the high pointer byte of (dp,X) at D+dp+X+1 "
  "without wrapping; the ROM expects a wrap within the page";
constexpr const char* PullBankPage =
  "emulation mode, S=$1FF: the core's PLB pulls within page 1 (from $100); the ROM expects $200";

const Exception exceptions[] = {
  {0x027, IndexedIndirectWrap}, {0x074, IndexedIndirectWrap}, {0x15f, IndexedIndirectWrap},
  {0x194, IndexedIndirectWrap}, {0x216, IndexedIndirectWrap}, {0x2cc, IndexedIndirectWrap},
  {0x397, IndexedIndirectWrap}, {0x46f, IndexedIndirectWrap}, {0x4e0, IndexedIndirectWrap},
  {0x518, IndexedIndirectWrap}, {0x5d2, IndexedIndirectWrap}, {0x621, IndexedIndirectWrap},
  {0x3d9, PullBankPage},
};

auto excepted(uint32_t test) -> const Exception* {
  for(auto& exception : exceptions) if(exception.test == test) return &exception;
  return nullptr;
}

struct Suite : Console {
  // VMAIN, VMADDL/H and VMDATAL/H; no address remapping.
  auto writeVideo(uint32_t address, uint8_t data) -> void {
    static constexpr uint16_t steps[4] = {1, 32, 128, 128};
    switch(address & 0xff) {
    case 0x15: vmain = data; break;
    case 0x16: vramAddress = uint16_t((vramAddress & 0xff00) | data); break;
    case 0x17: vramAddress = uint16_t((vramAddress & 0x00ff) | data << 8); break;
    case 0x18:
      vram[vramAddress & 0x7fff] = uint16_t((vram[vramAddress & 0x7fff] & 0xff00) | data);
      if(!(vmain & 0x80)) vramAddress += steps[vmain & 3];
      break;
    case 0x19:
      vram[vramAddress & 0x7fff] = uint16_t((vram[vramAddress & 0x7fff] & 0x00ff) | data << 8);
      if(vmain & 0x80) vramAddress += steps[vmain & 3];
      break;
    }
  }
  // The tile map's text: each entry's character number as a letter.
  auto screenText() const -> std::string {
    std::string text;
    for(auto entry : vram) {
      char letter = char(entry & 0xff);
      text += letter >= 0x20 && letter < 0x7f ? letter : ' ';
    }
    return text;
  }

  uint16_t vram[0x8000] = {};
  uint16_t vramAddress = 0;
  uint8_t vmain = 0;
  std::string image;
};

TEST_F(Suite, ProcessorTestRomRunsToItsEnd) {
  std::ifstream file(testdataPath("snes/cpu-spc-suite/cputest.sfc"), std::ios::binary);
  if(!file) GTEST_SKIP() << "cputest.sfc is not there";
  image.assign(std::istreambuf_iterator<char>(file), {});
  ASSERT_EQ(image.size(), 262144u);

  // LoROM: 32 KiB per bank at $8000-$FFFF, mirrored over every bank.
  bus.map([this](uint32_t address, uint8_t) -> uint8_t {
            uint32_t offset = ((address >> 16 & 0x7f) << 15 | (address & 0x7fff)) % image.size();
            return uint8_t(image[offset]);
          },
          [](uint32_t, uint8_t) {}, "00-7d,80-ff:8000-ffff", 0, 0, 0);
  bus.map([this](uint32_t, uint8_t data) -> uint8_t { return data; },
          [this](uint32_t address, uint8_t data) { writeVideo(address, data); }, "00-3f,80-bf:2100-213f", 0, 0, 0);

  // A failing test shows its number and waits for button A; the run goes
  // on through every test, gathering the numbers that fail.
  std::vector<uint32_t> failed;
  bool done = false;
  for(int frame = 0; frame < 20000 && !done; frame++) {
    ASSERT_EQ(runFrame(), SuperFamicom::Scheduler::Event::Frame);
    if(frame % 10) continue;
    auto text = screenText();
    if(text.find("Success") != std::string::npos) done = true;
    if(text.find("Failed") == std::string::npos) continue;
    auto number = text.find("Test number: ");
    ASSERT_NE(number, std::string::npos);
    failed.push_back(uint32_t(std::stoul(text.substr(number + 13, 4), nullptr, 16)));
    // Press A for a few frames, clear the failure text, release.
    for(auto& entry : vram) entry = 0;
    peers.pads[0].line1 = 0x0080;
    for(int n = 0; n < 10; n++) runFrame();
    peers.pads[0].line1 = 0;
    for(int n = 0; n < 10; n++) runFrame();
    if(failed.size() > 200) break;
  }
  EXPECT_TRUE(done);
  for(auto number : failed) EXPECT_NE(excepted(number), nullptr) << "test $" << std::hex << number << " failed";
}

}
}
