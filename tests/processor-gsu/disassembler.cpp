// Disassembled lines: the mnemonic per prefix state, operands from the bytes
// at r15, the padding, and that operands are read without the timed bus.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <molv/string.hpp>

#include "fake-host.hpp"

namespace tarquil::test {
namespace {

using GSU = Processor::GSU;

// One instruction as the disassembler meets it: the opcode already in the pipeline, the ALT and B
// bits that earlier prefixes left in the status register, and the operand bytes still in memory.
struct LineCase {
  uint8_t opcode;
  uint16_t prefix;
  std::vector<uint8_t> operands;  // the bytes at r15
  const char* text;
};

// The same opcode reads differently under each prefix: 0x64 is sbc with ALT1, an immediate sub
// with ALT2 and cmp with both. Branch offsets are signed bytes, so 0xfe is -2. Short addresses
// count words, so 0x40 prints as $0080.
const LineCase lineCases[] = {
  {0x12, 0, {}, "to r2"},
  {0x05, 0, {0xfe}, "bra -2"},
  {0x05, 0, {0x10}, "bra +16"},
  {0x06, 0, {0x04}, "bge +4"},  // taken when S = OV
  {0x07, 0, {0x80}, "blt -128"},
  {0xf3, 0, {0x34, 0x12}, "iwt r3,#$1234"},
  {0xf3, GSU::ALT1, {0x34, 0x12}, "lm r3"},
  {0xa5, GSU::ALT1, {0x40}, "lms r5,(#$0080)"},
  {0xa5, GSU::ALT2, {0x40}, "sms r5,(#$0080)"},
  {0xa5, GSU::ALT1 | GSU::ALT2, {0x40}, "lms r5"},
  {0xa5, 0, {0x9c}, "ibt r5,#$9c"},
  {0x64, GSU::ALT2, {}, "sub #4"},
  {0x64, GSU::ALT1 | GSU::ALT2, {}, "cmp r4"},
  {0x64, GSU::ALT1, {}, "sbc r4"},
  {0x93, 0, {}, "link #3"},
  {0xdf, GSU::ALT1, {}, "getc"},
  {0xdf, GSU::ALT1 | GSU::ALT2, {}, "romb"},
  {0xef, GSU::ALT2, {}, "getbl"},
  {0x4c, GSU::ALT1, {}, "rpix"},
  {0xb7, GSU::B, {}, "from r7"},
};

TEST(GSUDisassembler, LinesByPrefixState) {
  for(auto& c : lineCases) {
    auto gsu = std::make_unique<FakeGSU>();
    gsu->pbr = 0x12;
    gsu->r[15] = 0x8000;
    // The operands go to bank 0x12, offset 0x8000, matching pbr and r15 above.
    gsu->poke(0x128000, c.operands);
    gsu->pipeline = c.opcode;
    gsu->sfr = c.prefix;
    molv::string line;
    auto length = gsu->disassembleOpcode(line);
    std::string text(line.data(), line.size());
    std::string expected = c.text;
    // Pads the expected text to 20 characters with spaces and never cuts a longer one.
    expected.resize(expected.size() < 20 ? 20 : expected.size(), ' ');
    EXPECT_EQ(text, expected) << "opcode " << int(c.opcode);
    EXPECT_EQ(length, line.size());
    EXPECT_TRUE(gsu->steps.empty()) << "the disassembler spent clocks";
  }
}

TEST(GSUDisassembler, OutputIsReplacedAndShortAddressesDoubled) {
  auto gsu = std::make_unique<FakeGSU>();
  molv::string line = "left over from before";
  gsu->pipeline = 0xa0;
  gsu->sfr = GSU::ALT1;
  gsu->poke(0, {0xff});
  EXPECT_EQ(gsu->disassembleOpcode(line), 20u);
  EXPECT_EQ(std::string(line.data(), line.size()), "lms r0,(#$01fe)     ");
  // The one operand byte, 0xff, is peeked once and doubled to $01fe.
  EXPECT_EQ(gsu->peeks, 1u);
}

}
}
