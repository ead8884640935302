// Save states: the stream's layout, what a state from another machine does,
// and damaged streams, which are refused or brought into range without
// touching memory outside the machine.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rig.hpp"

namespace tarquil::test {
namespace {

std::string logged;
void keepLog(GB_machine*, const char* text, uint32_t) { logged += text; }

using Bytes = std::vector<uint8_t>;

Bytes save(GB_machine* gb) {
  Bytes bytes(GB_state_size(gb));
  GB_state_to_bytes(gb, bytes.data());
  return bytes;
}

uint32_t u32(const Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

void put32(Bytes& bytes, size_t at, uint32_t value) {
  for(unsigned i = 0; i < 4; i++) bytes[at + i] = uint8_t(value >> (8 * i));
}

// A game that counts in work RAM and video RAM, with battery RAM.
std::vector<uint8_t> counter(uint8_t ramCode = 0x02) {
  return cartridge(0x03, ramCode, 0x8000, {
    0x3E, 0x0A, 0xEA, 0x00, 0x00,  // ld a,$0a; ld ($0000),a: RAM on
    0x21, 0x00, 0xC0,              // ld hl,$c000
    0x34,                          // inc (hl)
    0xFA, 0x00, 0xC0,              // ld a,($c000)
    0xEA, 0x00, 0xA0,              // ld ($a000),a
    0xEA, 0x00, 0x80,              // ld ($8000),a
    0x18, 0xF4,                    // jr -12
  });
}

// Where a field of the record's saved part sits in the stream.
size_t streamOffset(size_t recordOffset) {
  size_t start = 12;  // the header and the first section's length
  size_t found = 0;
  for(auto& section : GB_state_sections) {
    if(recordOffset >= section.offset && recordOffset < section.offset + section.length) {
      found = start + recordOffset - section.offset;
    }
    start += section.length + 4;
  }
  return found;
}

struct GBState : ::testing::Test {
  void SetUp() override { logged.clear(); }
  static void run(Rig& rig, unsigned steps) {
    for(unsigned n = 0; n < steps; n++) rig.step();
  }
};

// Where the header, each section's length and the memories sit.
TEST_F(GBState, TheStreamLayout) {
  Rig rig(GB_MODEL_SGB_NO_SFC, counter());
  auto bytes = save(rig.get());
  ASSERT_EQ(bytes.size(), 33835u + 3 * 0x2000);
  EXPECT_EQ(bytes[0], 0x56);
  EXPECT_EQ(bytes[1], 0x4C);
  EXPECT_EQ(bytes[2], 0x45);
  EXPECT_EQ(bytes[3], 0x50);
  struct Field {
    size_t offset;
    uint32_t value;
  };
  const Field fields[] = {
    {4, 13},
    {8, 32804}, {32816, 19}, {32839, 70}, {32913, 255}, {33172, 26}, {33202, 108}, {33314, 25}, {33343, 488},
    {12 + 16, GB_MODEL_SGB_NO_SFC},  // the core section's model
    {12 + 32800, 0x2000},            // and its RAM size
    {32843 + 4, 0x2000},             // the MBC section's cartridge RAM size
    {33347 + 0, 0x2000},             // the video section's VRAM size
  };
  for(auto& field : fields) EXPECT_EQ(u32(bytes, field.offset), field.value) << field.offset;

  // The memories follow in order: cartridge RAM, work RAM, VRAM.
  run(rig, 2000);
  bytes = save(rig.get());
  EXPECT_NE(rig->ram[0], 0);
  EXPECT_EQ(bytes[33835], rig->cart_ram[0]);
  EXPECT_EQ(bytes[33835 + 0x2000], rig->ram[0]);
  EXPECT_EQ(bytes[33835 + 0x4000], rig->vram[0]);

  // A model whose console side the core plays carries its record after the video section.
  Rig sgb(GB_MODEL_SGB, counter());
  auto withRecord = save(sgb.get());
  EXPECT_EQ(withRecord.size(), 125805u + 3 * 0x2000);
  EXPECT_EQ(u32(withRecord, 33835), 91966u);
}

TEST_F(GBState, ARoundTripGivesTheSameMachine) {
  Rig rig(GB_MODEL_DMG_B, counter());
  run(rig, 5000);
  auto bytes = save(rig.get());
  run(rig, 5000);
  ASSERT_EQ(GB_state_from_bytes(rig.get(), bytes.data(), bytes.size()), 0);
  auto again = save(rig.get());
  for(size_t n = 0; n < bytes.size(); n++) ASSERT_EQ(again[n], bytes[n]) << n;
  run(rig, 10);
  EXPECT_NE(save(rig.get()), bytes);
}

TEST_F(GBState, StatesFromOtherMachinesAreRefusedWithTheReason) {
  struct Case {
    const char* why;
    uint32_t model;
    uint8_t ramCode;
    size_t at;
    uint32_t value;  // written at |at| unless |at| is 0
    const char* message;
  };
  const Case cases[] = {
    {"magic", GB_MODEL_DMG_B, 2, 0, 0, "The file is not a save state"},
    {"version 12", GB_MODEL_DMG_B, 2, 4, 12, "for a different version of Pelvane"},
    {"more cartridge RAM", GB_MODEL_DMG_B, 3, 0, 0, "non-matching MBC RAM size"},
    {"colour VRAM", GB_MODEL_CGB_E, 2, 0, 0, "non-matching VRAM size"},
    {"no console side", GB_MODEL_SGB2_NO_SFC, 2, 0, 0, "The save state is not for a Super Game Boy"},
    {"RAM size", GB_MODEL_DMG_B, 2, 12 + 32800, 0x4000, "non-matching RAM size"},
  };
  for(auto& c : cases) {
    SCOPED_TRACE(c.why);
    logged.clear();
    Rig from(c.model, counter(c.ramCode));
    run(from, 100);
    auto bytes = save(from.get());
    if(c.at) put32(bytes, c.at, c.value);
    if(c.message[4] == 'f') bytes[0] ^= 0xFF;  // "The file ...": the magic itself

    uint32_t model = std::string(c.why) == "no console side" ? GB_MODEL_SGB : GB_MODEL_DMG_B;
    Rig into(model, counter(2));
    GB_on_log(into.get(), keepLog);
    run(into, 50);
    auto before = save(into.get());
    EXPECT_EQ(GB_state_from_bytes(into.get(), bytes.data(), bytes.size()), -1);
    EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
    EXPECT_EQ(save(into.get()), before);
  }
}

TEST_F(GBState, LessCartridgeRamLoadsWithTheRestErased) {
  Rig from(GB_MODEL_DMG_B, counter(0x01));  // 2 KiB
  run(from, 3000);
  auto bytes = save(from.get());
  Rig into(GB_MODEL_DMG_B, counter(0x02));  // 8 KiB
  for(uint32_t n = 0; n < 0x2000; n++) into->cart_ram[n] = 0x12;
  ASSERT_EQ(GB_state_from_bytes(into.get(), bytes.data(), bytes.size()), 0);
  // The machine keeps its own battery size; what the state lacks is erased.
  EXPECT_EQ(into->cart_ram_size, 0x2000u);
  EXPECT_EQ(into->cart_ram[0], from->cart_ram[0]);
  EXPECT_EQ(into->cart_ram[0x800], 0xFF);
  EXPECT_EQ(into->cart_ram[0x1FFF], 0xFF);
}

TEST_F(GBState, TheMachineKeepsItsOwnModel) {
  Rig from(GB_MODEL_DMG_B, counter());
  auto bytes = save(from.get());
  put32(bytes, 12 + 16, GB_MODEL_SGB_NO_SFC);  // a DMG-class model with the same memory sizes
  Rig into(GB_MODEL_DMG_B, counter());
  ASSERT_EQ(GB_state_from_bytes(into.get(), bytes.data(), bytes.size()), 0);
  EXPECT_EQ(into->model, uint32_t(GB_MODEL_DMG_B));
}

TEST_F(GBState, SectionsOfOtherLengthsLoadTheirShare) {
  Rig from(GB_MODEL_DMG_B, counter());
  run(from, 3000);
  auto bytes = save(from.get());
  const size_t timing = 33172;
  // Longer: four bytes more than this core knows, which are skipped.
  Bytes longer(bytes.begin(), bytes.begin() + timing);
  Bytes length(4);
  put32(length, 0, 30);
  longer.insert(longer.end(), length.begin(), length.end());
  longer.insert(longer.end(), bytes.begin() + timing + 4, bytes.begin() + timing + 4 + 26);
  longer.insert(longer.end(), {0xDE, 0xAD, 0xBE, 0xEF});
  longer.insert(longer.end(), bytes.begin() + timing + 4 + 26, bytes.end());
  Rig into(GB_MODEL_DMG_B, counter());
  ASSERT_EQ(GB_state_from_bytes(into.get(), longer.data(), longer.size()), 0);
  EXPECT_EQ(save(into.get()), bytes);

  // Shorter: the tail of the section keeps the running machine's values.
  Bytes shorter(bytes.begin(), bytes.begin() + timing);
  put32(length, 0, 20);
  shorter.insert(shorter.end(), length.begin(), length.end());
  shorter.insert(shorter.end(), bytes.begin() + timing + 4, bytes.begin() + timing + 4 + 20);
  shorter.insert(shorter.end(), bytes.begin() + timing + 4 + 26, bytes.end());
  Rig other(GB_MODEL_DMG_B, counter());
  other->serial_phase = 0x1234;
  ASSERT_EQ(GB_state_from_bytes(other.get(), shorter.data(), shorter.size()), 0);
  EXPECT_EQ(other->div_value, from->div_value);
  EXPECT_EQ(other->serial_phase, 0x1234);
}

// Every cut of the stream is refused and changes nothing.
TEST_F(GBState, TruncatedStreamsChangeNothing) {
  Rig from(GB_MODEL_SGB, counter());
  run(from, 3000);
  auto bytes = save(from.get());
  Rig into(GB_MODEL_SGB, counter());
  run(into, 100);
  auto before = save(into.get());
  std::vector<size_t> cuts = {0, 3, 7, 8, 11, 12, 33000, 33835, 33839, 125805, bytes.size() - 1};
  for(size_t cut = 1; cut < bytes.size(); cut += 4099) cuts.push_back(cut);
  for(size_t cut : cuts) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(GB_state_from_bytes(into.get(), bytes.data(), cut), -1);
    ASSERT_EQ(save(into.get()), before);
  }
  // A section claiming more than the stream holds.
  auto lying = bytes;
  put32(lying, 33343, 0x7FFFFFFF);
  EXPECT_EQ(GB_state_from_bytes(into.get(), lying.data(), lying.size()), -1);
  EXPECT_EQ(save(into.get()), before);
}

// Indices that a damaged state carries are brought into range, and the
// machine runs on from it without touching memory outside itself.
TEST_F(GBState, BadIndicesAreBroughtIntoRange) {
  Rig from(GB_MODEL_SGB, counter());
  run(from, 3000);
  auto bytes = save(from.get());
  auto core = [](size_t field) { return 12 + field; };
  auto at = [&](size_t recordOffset) {
    // A record offset inside a section into its stream offset.
    const size_t starts[] = {12, 32820, 32843, 32917, 33176, 33206, 33318, 33347};
    for(int k = GB_STATE_SECTIONS - 1; k >= 0; k--) {
      if(recordOffset >= GB_state_sections[k].offset) return starts[k] + recordOffset - GB_state_sections[k].offset;
    }
    return size_t(0);
  };
#define AT(field) at(offsetof(GB_machine, field))
  (void)core;
  for(size_t field : {AT(wram_bank), AT(vram_bank), AT(oam_dma_bytes_left), AT(oam_dma_target), AT(oam_glitch_row),
                      AT(apu.wave.position), AT(apu.wave.volume_shift), AT(apu.square[0].duty_position),
                      AT(apu.square[1].duty_position), AT(visible_count), AT(object_index[0]), AT(object_index[9]),
                      AT(lcd_line), AT(output_line), AT(double_speed), AT(hdma_active), AT(hdma_hblank_mode),
                      AT(tima_reload_phase), AT(bg_queue_read), AT(bg_queue_write), AT(obj_queue_read),
                      AT(obj_queue_write), AT(bg_pixel_queue[3].pixel), AT(obj_pixel_queue[5].palette),
                      AT(oam_scan_position), AT(hdma_pending_start), AT(cart_ram_enabled), AT(clock_latch_bit),
                      AT(printer.image_fill), AT(printer.image_fill) + 1, AT(printer.payload_length),
                      AT(printer.payload_length) + 1, AT(printer.packet_phase), AT(printer.compression),
                      AT(display_ticks) + 3, AT(div_phase_ticks) + 2, AT(lcd_resume_point),
                      AT(object_low_height), AT(object_high_height)}) {
    bytes[field] = 0xFF;
  }
#undef AT
  // The console-side record: its packet bit count and player fields.
  const size_t record = 33835 + 4;
  bytes[record + 112] = 0xFF;
  bytes[record + 113] = 0xFF;
  bytes[record + 46198] = 0xFF;
  bytes[record + 46199] = 0xFF;

  Rig into(GB_MODEL_SGB, counter());
  ASSERT_EQ(GB_state_from_bytes(into.get(), bytes.data(), bytes.size()), 0);
  EXPECT_LT(into->wram_bank, 2);
  EXPECT_EQ(into->vram_bank, 0);
  EXPECT_LE(into->oam_dma_bytes_left, 160);
  EXPECT_LT(into->oam_dma_target, 160);
  EXPECT_EQ(into->oam_glitch_row, 0xFF);
  EXPECT_LT(into->apu.wave.position, 32);
  EXPECT_LE(into->apu.wave.volume_shift, 4);
  EXPECT_EQ(into->apu.square[0].duty_position & 0x78, 0);
  EXPECT_LE(into->visible_count, 10);
  EXPECT_LT(into->object_index[9], 40);
  EXPECT_EQ(into->object_low_height, 0);
  EXPECT_EQ(into->object_high_height, 0);
  EXPECT_LE(into->lcd_line, 153);
  EXPECT_FALSE(into->double_speed);
  EXPECT_FALSE(into->hdma_active);
  EXPECT_LE(into->tima_reload_phase, 2);
  EXPECT_LT(into->bg_queue_read, 16);
  EXPECT_LT(into->obj_queue_write, 16);
  EXPECT_LE(into->printer.image_fill, 32000);
  EXPECT_LE(into->printer.payload_length, 640);
  EXPECT_LE(into->sgb->packet_bit_count, 896);
  EXPECT_LE(into->sgb->players, 4);
  EXPECT_LT(into->sgb->active_player, 4);
  run(into, 100000);
}

// A state that resumes inside an object fetch with no object listed: the
// fetch has nothing to draw, and the list does not wrap below zero.
TEST_F(GBState, AnObjectFetchWithNoObjectLoads) {
  for(uint32_t resume : {39u, 40u, 20u}) {
    Rig from(GB_MODEL_DMG_B, counter());
    from.write(0xFF40, 0x93);
    run(from, 3000);
    auto bytes = save(from.get());
    put32(bytes, streamOffset(offsetof(GB_machine, lcd_resume_point)), resume);
    put32(bytes, streamOffset(offsetof(GB_machine, display_ticks)), 0);
    bytes[streamOffset(offsetof(GB_machine, visible_count))] = 0;
    bytes[streamOffset(offsetof(GB_machine, pixel_column))] = 40;
    Rig into(GB_MODEL_DMG_B, counter());
    ASSERT_EQ(GB_state_from_bytes(into.get(), bytes.data(), bytes.size()), 0);
    ASSERT_EQ(into->lcd_resume_point, resume);
    for(unsigned dot = 0; dot < 456 * 2; dot++) {
      GB_tick(into.get(), 1);
      ASSERT_LE(into->visible_count, 10) << "resume " << resume << ", dot " << dot;
    }
    run(into, 20000);
  }
}

// States written while the H-blank request was held two dots behind the
// STAT line (source mode 4) load with the request in IF and mode 0's source.
TEST_F(GBState, AHeldHblankRequestLoadsAsRequested) {
  Rig from(GB_MODEL_DMG_B, counter());
  run(from, 3000);
  auto bytes = save(from.get());
  bytes[streamOffset(offsetof(GB_machine, stat_source_mode))] = 4;
  bytes[streamOffset(offsetof(GB_machine, io_bytes[GB_IO_IF]))] = 0;
  Rig into(GB_MODEL_DMG_B, counter());
  ASSERT_EQ(GB_state_from_bytes(into.get(), bytes.data(), bytes.size()), 0);
  EXPECT_EQ(into->stat_source_mode, 0);
  EXPECT_EQ(into->io_bytes[GB_IO_IF] & GB_INT_STAT, GB_INT_STAT);
}

TEST_F(GBState, ThePrinterCallbackIsNeverInAState) {
  auto printed = [](GB_machine*, uint32_t*, uint8_t, uint8_t, uint8_t, uint8_t) {};
  Rig rig(GB_MODEL_DMG_B, counter());
  GB_printer_attach(rig.get(), printed);
  auto bytes = save(rig.get());
  size_t at = 12 + offsetof(GB_machine, printer) - offsetof(GB_machine, pc) +
              offsetof(GB_printer, page_printed_callback);
  for(size_t n = 0; n < sizeof(GB_print_fn); n++) EXPECT_EQ(bytes[at + n], 0) << n;
  // A state with some pointer there leaves the live one in place.
  for(size_t n = 0; n < sizeof(GB_print_fn); n++) bytes[at + n] = 0xA5;
  ASSERT_EQ(GB_state_from_bytes(rig.get(), bytes.data(), bytes.size()), 0);
  EXPECT_EQ(rig->printer.page_printed_callback, (GB_print_fn)printed);
}

TEST_F(GBState, FileForms) {
  Rig rig(GB_MODEL_DMG_B, counter());
  run(rig, 2000);
  std::string path = ::testing::TempDir() + "gb-state-file-forms.state";
  ASSERT_EQ(GB_state_to_file(rig.get(), path.c_str()), 0);
  auto bytes = save(rig.get());
  run(rig, 2000);
  ASSERT_EQ(GB_state_from_file(rig.get(), path.c_str()), 0);
  EXPECT_EQ(save(rig.get()), bytes);

  // Short data gives 5, another machine's state -1, no file an error number.
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fwrite(bytes.data(), 1, 1000, file);
  fclose(file);
  EXPECT_EQ(GB_state_from_file(rig.get(), path.c_str()), 5);
  // Cut inside the memories.
  file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fwrite(bytes.data(), 1, bytes.size() - 100, file);
  fclose(file);
  EXPECT_EQ(GB_state_from_file(rig.get(), path.c_str()), 5);
  Rig other(GB_MODEL_DMG_B, counter(0x03));
  ASSERT_EQ(GB_state_to_file(other.get(), path.c_str()), 0);
  EXPECT_EQ(GB_state_from_file(rig.get(), path.c_str()), -1);
  remove(path.c_str());
  GB_on_log(rig.get(), keepLog);
  EXPECT_NE(GB_state_from_file(rig.get(), path.c_str()), 0);
  EXPECT_NE(logged.find("Could not open save state"), std::string::npos);
}

}
}
