#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <headless/rom-builder.hpp>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

// Code for bank 0 of a LoROM image, with named places for branches, jumps
// and table addresses.
class Assembler {
public:
  explicit Assembler(Headless::LoROMBuilder& rom, uint16_t origin) : rom(rom), pc(origin) {}

  auto operator()(std::initializer_list<uint8_t> bytes) -> Assembler& {
    rom.put(pc, bytes);
    pc = uint16_t(pc + bytes.size());
    return *this;
  }
  auto label(const std::string& name) -> Assembler& {
    labels[name] = pc;
    return *this;
  }
  // A relative branch (8-bit displacement) to a label.
  auto branch(uint8_t opcode, const std::string& name) -> Assembler& {
    (*this)({opcode, 0});
    relative.push_back({uint16_t(pc - 1), name});
    return *this;
  }
  // An instruction whose operand is a label's absolute address.
  auto absolute(uint8_t opcode, const std::string& name, int32_t offset = 0) -> Assembler& {
    (*this)({opcode, 0, 0});
    fixups.push_back({uint16_t(pc - 2), name, offset});
    return *this;
  }
  auto address(const std::string& name) const -> uint16_t { return labels.at(name); }
  auto here() const -> uint16_t { return pc; }

  auto resolve() -> void {
    for(auto& [at, name] : relative) {
      int32_t displacement = int32_t(labels.at(name)) - int32_t(at + 1);
      if(displacement < -128 || displacement > 127) ADD_FAILURE() << "branch to " << name << " out of range";
      rom.put(at, {uint8_t(displacement)});
    }
    for(auto& fixup : fixups) rom.word(fixup.at, uint16_t(labels.at(fixup.name) + fixup.offset));
  }

private:
  struct Fixup {
    uint16_t at;
    std::string name;
    int32_t offset;
  };
  Headless::LoROMBuilder& rom;
  uint16_t pc;
  std::map<std::string, uint16_t> labels;
  std::vector<std::pair<uint16_t, std::string>> relative;
  std::vector<Fixup> fixups;
};

// Where the program keeps its record: $7F:0000 onwards; its length is the
// word at $7E:0102, and $7E:0100 reads $A5 once the program has finished.
constexpr uint32_t RecordStart = 0x7f0000;
constexpr uint32_t RecordLength = 0x7e0102;
constexpr uint32_t Finished = 0x7e0100;

// A timer or NMI case: HTIME, VTIME, the NMITIMEN value and the SETINI value
// written before it is armed at the start of a frame.
struct InterruptCase {
  uint16_t h, v;
  uint8_t enable, setini;
};

const std::vector<InterruptCase> interruptCases = {
  {0, 0, 0x30, 0},     {0, 10, 0x30, 0},    {100, 50, 0x30, 0},  {200, 100, 0x30, 0}, {339, 150, 0x30, 0},
  {338, 224, 0x30, 0}, {20, 225, 0x30, 0},  {100, 240, 0x30, 0}, {300, 261, 0x30, 0}, {340, 20, 0x30, 0},
  {0, 0, 0x20, 0},     {0, 100, 0x20, 0},   {0, 261, 0x20, 0},   {150, 0, 0x10, 0},   {2, 2, 0x30, 0},
  {0, 0, 0x80, 0},     {0, 0, 0x80, 0x04},  {100, 230, 0x30, 0x04},
  {0, 0, 0xb0, 0},     {10, 224, 0xb0, 0},  {0, 262, 0x20, 0x01}, {300, 261, 0x30, 0x01},
  {0, 10, 0x30, 0x01}, {0, 262, 0x20, 0x01}, {300, 200, 0x30, 0},   {300, 311, 0x30, 0x01}, {0, 311, 0x20, 0x01},
  {339, 311, 0x30, 0},
};

// The recording program. Every step stores what the CPU can see of the
// beam and the interrupt logic: the counters latched through $2137 and
// through WRIO, both halves of each, $213F before and after the latch flag
// is reported, RDNMI, TIMEUP and HVBJOY. The interrupt cases then store the
// number of wait-loop turns until the interrupt came (a measure of time in
// instructions); the HDMA part has four channels latch and read the
// counters on every line into work RAM while the CPU latches them in a
// loop and turns HDMA off and on again in mid-frame; the vertical-blank
// part adds the object flags and the open-bus bytes of $213E, $2104 and
// $213B.
auto recordingProgram(bool pal) -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  rom.region = pal ? 0x02 : 0x01;
  Assembler a(rom, 0x8000);

  a.label("reset");
  a({0x78, 0x18, 0xfb});                      // sei; clc; xce: native mode
  a({0xc2, 0x18, 0xe2, 0x20});                // rep #$18; sep #$20: 8-bit A, 16-bit X and Y
  a({0xa2, 0xff, 0x1f, 0x9a});                // ldx #$1fff; txs
  a({0xa2, 0x00, 0x00});                      // ldx #0: record index
  a({0xa9, 0x0f, 0x8d, 0x00, 0x21});          // lda #$0f; sta $2100: display on
  a({0xa9, 0x11, 0x8d, 0x2c, 0x21});          // lda #$11; sta $212c: BG1 and objects
  a({0x64, 0x20, 0x64, 0x21});                // stz $20; stz $21: case offset

  // Timer and NMI cases, one per frame.
  a.label("case");
  a.absolute(0x20, "waitFrame");              // jsr waitFrame
  a({0xa4, 0x20});                            // ldy $20
  a.absolute(0xb9, "cases", 5);               // lda cases+5,y
  a({0x8d, 0x33, 0x21});                      // sta $2133
  a({0xc2, 0x20});                            // rep #$20
  a.absolute(0xb9, "cases");                  // lda cases,y
  a({0x8d, 0x07, 0x42});                      // sta $4207 (and $4208)
  a.absolute(0xb9, "cases", 2);               // lda cases+2,y
  a({0x8d, 0x09, 0x42});                      // sta $4209 (and $420a)
  a({0xe2, 0x20});                            // sep #$20
  a.absolute(0xb9, "cases", 4);               // lda cases+4,y
  a.branch(0xf0, "casesDone");                // beq casesDone
  a({0x64, 0x22});                            // stz $22: not yet taken
  a({0x8d, 0x00, 0x42});                      // sta $4200
  a({0x58});                                  // cli
  a({0xa0, 0x00, 0xc0});                      // ldy #$c000: 16384 turns, about three frames
  a.label("wait");
  a({0xc8});                                  // iny
  a.branch(0xf0, "timeout");                  // beq timeout
  a({0xa5, 0x22});                            // lda $22
  a.branch(0xf0, "wait");                     // beq wait
  a.label("timeout");
  a({0x78, 0x9c, 0x00, 0x42});                // sei; stz $4200
  a({0xa9, 0xee});                            // lda #$ee: end of the case
  a.absolute(0x20, "put");
  a({0xc2, 0x20, 0xa5, 0x20, 0x18, 0x69, 0x06, 0x00, 0x85, 0x20, 0xe2, 0x20});  // $20 += 6
  a.absolute(0x4c, "case");                   // jmp case
  a.label("casesDone");
  a({0x9c, 0x33, 0x21});                      // stz $2133

  // HDMA: channel 0 reads $2137 (a latch), 1 and 2 read $213C and $213D
  // twice, 3 reads $213F, each into its own table in work RAM.
  for(uint32_t n = 0; n < 4; n++) {
    static const uint8_t port[4] = {0x37, 0x3c, 0x3d, 0x3f};
    static const uint8_t mode[4] = {0x80, 0x82, 0x82, 0x80};  // B-bus to A-bus; mode 0 or 2
    uint8_t base = uint8_t(0x40 + n * 4);   // tables at $7E:4000, 4400, 4800, 4C00
    uint8_t unit = mode[n] & 2 ? 2 : 1;
    uint16_t table = uint16_t(base << 8);
    uint16_t second = uint16_t(table + 1 + 127 * unit);
    uint16_t end = uint16_t(second + 1 + 127 * unit);
    a({0xa9, 0xff, 0x8f, uint8_t(table), uint8_t(table >> 8), 0x7e});    // line counts $FF: 127 lines each
    a({0x8f, uint8_t(second), uint8_t(second >> 8), 0x7e});
    a({0xa9, 0x00, 0x8f, uint8_t(end), uint8_t(end >> 8), 0x7e});        // then the end
    uint8_t r = uint8_t(n << 4);
    a({0xa9, mode[n], 0x8d, r, 0x43});                                   // DMAPn
    a({0xa9, port[n], 0x8d, uint8_t(r | 1), 0x43});                      // BBADn
    a({0xa9, 0x00, 0x8d, uint8_t(r | 2), 0x43});                         // A1TnL
    a({0xa9, base, 0x8d, uint8_t(r | 3), 0x43});                         // A1TnH
    a({0xa9, 0x7e, 0x8d, uint8_t(r | 4), 0x43});                         // A1Bn
  }
  a.absolute(0x20, "waitVblank");
  a({0xa9, 0x0f, 0x8d, 0x0c, 0x42});          // lda #$0f; sta $420c
  a.absolute(0x20, "waitFrame");
  a({0xa0, 0x00, 0x01});                      // ldy #256: snapshots in a row
  a.label("hdmaLoop");
  a.absolute(0x20, "snap");
  a({0xc0, 0x80, 0x00});                      // cpy #128: halfway, HDMA off in mid-frame
  a.branch(0xd0, "hdmaOn");
  a({0x9c, 0x0c, 0x42});                      // stz $420c
  a.label("hdmaOn");
  a({0xc0, 0x60, 0x00});                      // cpy #96: and on again
  a.branch(0xd0, "hdmaNext");
  a({0xa9, 0x0f, 0x8d, 0x0c, 0x42});          // lda #$0f; sta $420c
  a.label("hdmaNext");
  a({0x88});                                  // dey
  a.branch(0xd0, "hdmaLoop");                 // bne hdmaLoop
  a.absolute(0x20, "waitVblank");
  a({0x9c, 0x0c, 0x42});                      // stz $420c

  // A block DMA to VRAM across a line end during active display (the
  // writes are dropped), then a snapshot.
  a.absolute(0x20, "waitFrame");
  a({0xa9, 0x01, 0x8d, 0x00, 0x43});          // DMAP0: mode 1, A-bus to B-bus
  a({0xa9, 0x18, 0x8d, 0x01, 0x43});          // BBAD0: $2118
  a({0x9c, 0x02, 0x43, 0xa9, 0x80, 0x8d, 0x03, 0x43, 0x9c, 0x04, 0x43});  // A1T0 = $00:8000
  a({0x9c, 0x05, 0x43, 0xa9, 0x02, 0x8d, 0x06, 0x43});                    // DAS0 = $0200
  a({0xa9, 0x01, 0x8d, 0x0b, 0x42});          // lda #$01; sta $420b
  a.absolute(0x20, "snap");

  // Vertical blank: the object flags and the open-bus bits of PPU1.
  a.absolute(0x20, "waitVblank");
  a.absolute(0x20, "snap");
  a({0xad, 0x3e, 0x21});                      // lda $213e
  a.absolute(0x20, "put");
  a({0xad, 0x04, 0x21});                      // lda $2104
  a.absolute(0x20, "put");
  a({0xad, 0x3b, 0x21, 0xad, 0x3b, 0x21});    // lda $213b twice: the second has PPU2's open bus
  a.absolute(0x20, "put");

  a({0xc2, 0x20, 0x8a, 0x8f, 0x02, 0x01, 0x7e, 0xe2, 0x20});  // rep #$20; txa; sta $7e0102; sep #$20
  a({0xa9, 0xa5, 0x8f, 0x00, 0x01, 0x7e});    // lda #$a5; sta $7e0100
  a.label("halt");
  a.branch(0x80, "halt");

  // The snapshot.
  a.label("snap");
  a({0xad, 0x37, 0x21});                      // lda $2137: latch
  for(uint16_t reg : {0x213c, 0x213c, 0x213d, 0x213d, 0x213f, 0x213f}) {
    a({0xad, uint8_t(reg), uint8_t(reg >> 8)});
    a.absolute(0x20, "put");
  }
  a({0xa9, 0x7f, 0x8d, 0x01, 0x42});          // lda #$7f; sta $4201: latch through WRIO
  for(uint16_t reg : {0x213c, 0x213c, 0x213d, 0x213d, 0x213f}) {
    a({0xad, uint8_t(reg), uint8_t(reg >> 8)});
    a.absolute(0x20, "put");
  }
  a({0xa9, 0xff, 0x8d, 0x01, 0x42});          // lda #$ff; sta $4201
  for(uint16_t reg : {0x213f, 0x4210, 0x4211, 0x4212}) {
    a({0xad, uint8_t(reg), uint8_t(reg >> 8)});
    a.absolute(0x20, "put");
  }
  a({0x60});                                  // rts

  a.label("put");
  a({0x9f, 0x00, 0x00, 0x7f, 0xe8, 0x60});    // sta $7f0000,x; inx; rts

  // Interrupts (NMI and IRQ alike): a snapshot, the wait-loop count, done.
  a.label("interrupt");
  a.absolute(0x20, "snap");
  a({0xc2, 0x20, 0x98, 0x9f, 0x00, 0x00, 0x7f, 0xe8, 0xe8, 0xe2, 0x20});  // store Y as a word
  a({0xa9, 0x01, 0x85, 0x22});                // lda #1; sta $22
  a({0x40});                                  // rti

  // Returns in the first line of a frame, or in the first of the vertical blank.
  a.label("waitFrame");
  a.absolute(0x20, "waitVblank");
  a.label("waitDisplay");
  a({0xad, 0x12, 0x42});                      // lda $4212
  a.branch(0x30, "waitDisplay");              // bmi
  a({0x60});
  a.label("waitVblank");
  a({0xad, 0x12, 0x42});
  a.branch(0x10, "waitVblank");               // bpl
  a({0x60});

  a.label("cases");
  for(auto& c : interruptCases) {
    a({uint8_t(c.h), uint8_t(c.h >> 8), uint8_t(c.v), uint8_t(c.v >> 8), c.enable, c.setini});
  }
  a({0, 0, 0, 0, 0, 0});

  a.resolve();
  rom.word(0xffee, a.address("interrupt"));
  return rom.build(a.address("reset"), a.address("interrupt"));
}

struct Recording {
  std::vector<uint8_t> record;
  std::vector<uint8_t> hdmaTables;
};

auto record(bool pal, bool fast) -> Recording {
  Headless::Host host;
  Recording result;
  if(!host.insert(recordingProgram(pal), "timing.sfc") || !host.configure("Hacks/PPU/Fast", fast ? "true" : "false") ||
     !host.configure("Hacks/Entropy", "None") || !host.boot()) {
    ADD_FAILURE() << "the recording program does not boot";
    return result;
  }
  if(!host.runUntil(interruptCases.size() * 20 + 100, [&] { return host.read(Finished) == 0xa5; })) {
    ADD_FAILURE() << "the recording program does not finish";
    return result;
  }
  uint32_t length = host.readWord(RecordLength);
  for(uint32_t n = 0; n < length; n++) result.record.push_back(host.read(RecordStart + n));
  for(uint32_t n = 0; n < 0x1000; n++) result.hdmaTables.push_back(host.read(0x7e4000 + n));
  return result;
}

auto firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) -> std::string {
  size_t n = 0;
  while(n < a.size() && n < b.size() && a[n] == b[n]) n++;
  if(n == a.size() && n == b.size()) return "none";
  char text[160];
  size_t from = n < 8 ? 0 : n - 8;
  std::string dump = "offset " + std::to_string(n) + " of " + std::to_string(a.size()) + "/" +
                     std::to_string(b.size()) + "\n  fast:";
  for(size_t k = from; k < n + 8 && k < a.size(); k++) snprintf(text, sizeof text, " %02X", a[k]), dump += text;
  dump += "\n  dot: ";
  for(size_t k = from; k < n + 8 && k < b.size(); k++) snprintf(text, sizeof text, " %02X", b[k]), dump += text;
  return dump;
}

// What the CPU sees of the beam and of its interrupts must not depend on
// the renderer: the fast one draws whole lines later, but its registers,
// latches and synchronisation answer as the dot-based one does. Not
// recorded, as they follow the drawing itself: the object flags of $213E
// and the OAM and colour-memory addresses that $2104, $2138, $2122 and
// $213B use while a line is being drawn.
class RendererTiming : public testing::TestWithParam<bool> {};

TEST_P(RendererTiming, TheCPUSeesTheSameWithEitherRenderer) {
  auto fast = record(GetParam(), true);
  auto dot = record(GetParam(), false);
  ASSERT_FALSE(dot.record.empty());
  EXPECT_TRUE(fast.record == dot.record) << "first difference: " << firstDifference(fast.record, dot.record);
  EXPECT_TRUE(fast.hdmaTables == dot.hdmaTables)
    << "first difference: " << firstDifference(fast.hdmaTables, dot.hdmaTables);
}

INSTANTIATE_TEST_SUITE_P(Regions, RendererTiming, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "PAL" : "NTSC"; });

}
