// Cartridge mappers: the header decides the mapper, RAM and extras; mapper
// register writes pick the ROM and RAM banks; battery data keeps the RAM and
// the MBC3 clock.

#include "gb.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

// Describes each cartridge type in a table and uses the header's type byte to pick a row, create
// cartridge RAM and set the mapper up. Writes to the ROM area change raw mapper registers, from
// which one refresh works out the bank numbers that the cartridge RAM handlers then use. Battery
// data is the RAM followed by an optional clock block. It has to be loaded after the cartridge is
// identified, because identification sets the RAM size and fills the RAM with 0xFF.
#define KIND(mapper, subtype, ram, battery, clock, rumble) {mapper, subtype, ram, battery, clock, rumble}

// Types not listed fall to the same empty row as type 0, so the lookup needs no range check beyond
// its byte index.
static constexpr GB_cartridge_kind cartridge_kind_for(unsigned type) {
  switch(type) {
  case 0x01: return KIND(GB_MAPPER_MBC1, 0, false, false, false, false);
  case 0x02: return KIND(GB_MAPPER_MBC1, 0, true, false, false, false);
  case 0x03: return KIND(GB_MAPPER_MBC1, 0, true, true, false, false);
  case 0x05: return KIND(GB_MAPPER_MBC2, 0, true, false, false, false);
  case 0x06: return KIND(GB_MAPPER_MBC2, 0, true, true, false, false);
  case 0x08: return KIND(GB_MAPPER_NONE, 0, true, false, false, false);
  case 0x09: return KIND(GB_MAPPER_NONE, 0, true, true, false, false);
  case 0x0F: return KIND(GB_MAPPER_MBC3, 0, false, true, true, false);
  case 0x10: return KIND(GB_MAPPER_MBC3, 0, true, true, true, false);
  case 0x11: return KIND(GB_MAPPER_MBC3, 0, false, false, false, false);
  case 0x12: return KIND(GB_MAPPER_MBC3, 0, true, false, false, false);
  case 0x13: return KIND(GB_MAPPER_MBC3, 0, true, true, false, false);
  case 0x19: return KIND(GB_MAPPER_MBC5, 0, false, false, false, false);
  case 0x1A: return KIND(GB_MAPPER_MBC5, 0, true, false, false, false);
  case 0x1B: return KIND(GB_MAPPER_MBC5, 0, true, true, false, false);
  case 0x1C: return KIND(GB_MAPPER_MBC5, 0, false, false, false, true);
  case 0x1D: return KIND(GB_MAPPER_MBC5, 0, true, false, false, true);
  case 0x1E: return KIND(GB_MAPPER_MBC5, 0, true, true, false, true);
  case 0xFC: return KIND(GB_MAPPER_MBC5, 1, true, true, false, false);
  case 0xFE: return KIND(GB_MAPPER_HUC3, 0, true, true, false, false);
  case 0xFF: return KIND(GB_MAPPER_HUC1, 0, true, true, false, false);
  default: return KIND(GB_MAPPER_NONE, 0, false, false, false, false);
  }
}

// The three macros expand to 4, 16 and 64 consecutive types, so four blocks fill the table and row
// n describes type n.
#define KIND_ROW(n) cartridge_kind_for(n), cartridge_kind_for(n + 1), cartridge_kind_for(n + 2), cartridge_kind_for(n + 3)
#define KIND_ROWS(n) KIND_ROW(n), KIND_ROW(n + 4), KIND_ROW(n + 8), KIND_ROW(n + 12)
#define KIND_BLOCK(n) KIND_ROWS(n), KIND_ROWS(n + 16), KIND_ROWS(n + 32), KIND_ROWS(n + 48)

const GB_cartridge_kind GB_cartridge_kinds[256] = {KIND_BLOCK(0), KIND_BLOCK(64), KIND_BLOCK(128), KIND_BLOCK(192)};

// Indexed by the header's RAM size code and not in rising order: code 4 is 128 KiB, code 5 is 64
// KiB. The nonzero sizes must stay powers of two, since cart_ram_index masks with the size less
// one.
static const uint32_t ram_sizes[6] = {0, 0x800, 0x2000, 0x8000, 0x20000, 0x10000};

static bool row_is_empty(const GB_cartridge_kind* kind) {
  return !kind->mapper && !kind->subtype && !kind->has_ram && !kind->has_battery && !kind->has_clock && !kind->has_rumble;
}

void GB_cartridge_identify(GB_machine* gb) {
  uint8_t type = gb->rom_size > 0x147 ? gb->rom[0x147] : 0;
  gb->cart_kind = &GB_cartridge_kinds[type];
  gb->mbc1_layout = 0;
  if(type && row_is_empty(gb->cart_kind)) GB_emit_log(gb, "Cartridge type %02x is not yet supported.\n", type);
  if(type == 0 && gb->rom_size > 0x8000) {
    GB_emit_log(gb, "ROM header reports no MBC, but file size is over 32Kb. Assuming cartridge uses MBC3.\n");
    gb->cart_kind = &GB_cartridge_kinds[0x11];
    return;
  }
  if(gb->cart_kind->has_ram) {
    uint8_t code = gb->rom[0x149];
    // MBC2 has its 512 cells built in, so the header code is ignored for it. For other mappers a
    // code of 6 or more gives no RAM.
    gb->cart_ram_size = gb->cart_kind->mapper == GB_MAPPER_MBC2 ? 512u : code < 6 ? ram_sizes[code] : 0u;
    delete[] gb->cart_ram;
    gb->cart_ram = nullptr;
    if(gb->cart_ram_size) {
      gb->cart_ram = new uint8_t[gb->cart_ram_size];
      memset(gb->cart_ram, 0xFF, gb->cart_ram_size);
    }
  }
  // A second copy of the 48-byte header logo at the start of bank 16 (0x40104 = 16 * 0x4000 +
  // 0x104) marks a multi-game cartridge. The size test comes first and keeps the comparison inside
  // the image.
  if(gb->cart_kind->mapper == GB_MAPPER_MBC1 && gb->rom_size >= 0x44000 &&
     memcmp(gb->rom + 0x104, gb->rom + 0x40104, 48) == 0) {
    gb->mbc1_layout = 1;
  }
  // MBC5 does not turn bank 0 into 1 as other mappers do, so its register has to start at 1.
  if(gb->cart_kind->mapper == GB_MAPPER_MBC5) gb->mapper_regs[0] = 1;
  GB_mapper_refresh_banks(gb);
}

// Derives the banks from the two raw registers alone, so it can be called again at any time after
// they change.
void GB_mapper_refresh_banks(GB_machine* gb) {
  uint8_t r0 = gb->mapper_regs[0], r1 = gb->mapper_regs[1];
  switch(gb->cart_kind ? gb->cart_kind->mapper : (uint32_t)GB_MAPPER_NONE) {
  case GB_MAPPER_NONE:
    break;
  case GB_MAPPER_MBC1: {
    // One byte packs the MBC1 state: bits 0-4 the low bank, bits 5-6 the high bank, bit 7 the
    // mode.
    unsigned low = r0 & 0x1F, high = (r0 >> 5) & 3;
    bool mode = r0 & 0x80;
    if(gb->mbc1_layout == 1) {
      // The multi-game layout joins the high bits one place lower. With low 0x12 and high 1 it
      // gives bank 0x12, where the normal layout gives 0x32.
      gb->rom_bank = (uint16_t)((low & 0x0F) | (high << 4));
      gb->rom0_bank = mode ? (uint16_t)(high << 4) : 0;
      gb->cart_ram_bank = 0;
    } else {
      gb->rom_bank = (uint16_t)(low | (high << 5));
      gb->rom0_bank = mode ? (uint16_t)(high << 5) : 0;
      gb->cart_ram_bank = mode ? (uint8_t)high : 0;
    }
    // Tests the full five bits before any masking. Low 0 with high 1 gives 0x21 instead of 0x20 in
    // the normal layout, but low 0x10 in the multi-game layout is not raised.
    if(!low) gb->rom_bank++;
    break;
  }
  case GB_MAPPER_MBC2:
    gb->rom_bank = r0 & 0x0F;
    if(!gb->rom_bank) gb->rom_bank = 1;
    break;
  case GB_MAPPER_MBC3:
    gb->rom_bank = r0 & 0x7F;
    if(!gb->rom_bank) gb->rom_bank = 1;
    gb->cart_ram_bank = r1 & 0x0F;
    break;
  case GB_MAPPER_MBC5:
    // Register 1 holds ROM bank bit 8 in its lowest bit and the RAM bank above it. Values 0x03 and
    // 0x05 in r1 and r0 give ROM bank 0x105 and RAM bank 1.
    gb->rom_bank = (uint16_t)(((r1 & 1) << 8) | r0);
    gb->cart_ram_bank = (r1 >> 1) & 0x0F;
    break;
  case GB_MAPPER_HUC1:
    if(r1 & 8) {
      gb->rom_bank = r0 & 0x3F;
      gb->cart_ram_bank = r1 & 7;
    } else {
      gb->rom_bank = (uint16_t)((r0 & 0x3F) | ((r0 & 0x60) << 1));
      gb->cart_ram_bank = 0;
    }
    break;
  case GB_MAPPER_HUC3:
    gb->rom_bank = r0;
    gb->cart_ram_bank = r1;
    break;
  }
}

// Expects an address below 0x8000, because the last branch of several mappers takes whatever is
// not in areas 0 to 2. Register fields are replaced under masks so that a write to one leaves its
// neighbours alone.
void page_write_mapper(GB_machine* gb, uint16_t address, uint8_t value) {
  const GB_cartridge_kind* kind = gb->cart_kind;
  if(!kind || kind->mapper == GB_MAPPER_NONE) return;
  uint8_t* r = gb->mapper_regs;
  bool enable = (value & 0x0F) == 0x0A;
  unsigned area = address >> 13;  // 0-3: 0x0000, 0x2000, 0x4000, 0x6000
  switch(kind->mapper) {
  case GB_MAPPER_MBC1:
    if(area == 0) gb->cart_ram_enabled = enable;
    else if(area == 1) r[0] = (uint8_t)((r[0] & 0xE0) | (value & 0x1F));
    else if(area == 2) r[0] = (uint8_t)((r[0] & 0x9F) | ((value & 3) << 5));
    else r[0] = (uint8_t)((r[0] & 0x7F) | ((value & 1) << 7));
    break;
  case GB_MAPPER_MBC2:
    if(area >= 2) break;
    // MBC2 tells its two registers apart by address bit 8: 0x2100 sets the ROM bank, 0x2000 the
    // RAM enable.
    if(address & 0x100) r[0] = value & 0x0F;
    else gb->cart_ram_enabled = enable;
    break;
  case GB_MAPPER_MBC3:
    if(area == 0) gb->cart_ram_enabled = enable;
    else if(area == 1) r[0] = value & 0x7F;
    else if(area == 2) r[1] = value & 0x0F;
    else {
      // Latches only when the bit goes from 0 to 1. Games read the latched copy, so the time
      // cannot change between reading one register and the next.
      if(!gb->clock_latch_bit && (value & 1)) memcpy(gb->clock_latched, gb->clock_live, 5);
      gb->clock_latch_bit = value & 1;
    }
    break;
  case GB_MAPPER_MBC5:
    if(area == 0) gb->cart_ram_enabled = enable;
    else if(area == 1) {
      if(address < 0x3000) r[0] = value;
      else r[1] = (uint8_t)((r[1] & ~1) | (value & 1));
    } else if(area == 2) {
      if(kind->has_rumble) {
        uint8_t level = (value >> 3) & 1;
        // The host hears only of changes, not of each bank write that repeats the same level.
        if(level != gb->rumble_level) {
          gb->rumble_level = level;
          if(gb->rumble_level_callback) gb->rumble_level_callback(gb, level);
        }
        // Bit 3 drives the motor on these cartridges, so just three bits are left for the RAM
        // bank.
        r[1] = (uint8_t)((r[1] & 1) | ((value & 7) << 1));
        gb->camera_regs_mapped = false;
      } else {
        r[1] = (uint8_t)((r[1] & 1) | ((value & 0x0F) << 1));
        gb->camera_regs_mapped = (value & 0x10) && kind->subtype == 1;
      }
    }
    break;
  case GB_MAPPER_HUC1:
    if(area == 0) gb->cart_ram_enabled = enable;
    else if(area == 1) r[0] = value & 0x3F;
    else if(area == 2) r[1] = (uint8_t)((r[1] & 8) | (value & 7));
    else r[1] = (uint8_t)((r[1] & 7) | ((value & 1) << 3));
    break;
  case GB_MAPPER_HUC3:
    if(area == 0) gb->cart_ram_enabled = enable;
    else if(area == 1) r[0] = value;
    else if(area == 2) r[1] = value;
    break;
  }
  GB_mapper_refresh_banks(gb);
}

// The clock registers answer at banks 8-12, with or without cartridge RAM.
static bool clock_bank_selected(const GB_machine* gb) {
  return gb->cart_kind && gb->cart_kind->has_clock && gb->cart_ram_bank >= 8 && gb->cart_ram_bank <= 12;
}

// The mask wraps banks beyond the RAM: bank 5 with 0x8000 bytes becomes 0xA000 & 0x7FFF = 0x2000,
// which is bank 1. Callers must rule out a size of 0 first.
static uint32_t cart_ram_index(const GB_machine* gb, uint16_t address) {
  return (((uint32_t)address & 0x1FFF) | ((uint32_t)gb->cart_ram_bank << 13)) & (gb->cart_ram_size - 1);
}

uint8_t page_read_cart_ram(GB_machine* gb, uint16_t address) {
  const GB_cartridge_kind* kind = gb->cart_kind;
  // These cartridges answer reads even while RAM is disabled; writes to their RAM still need the
  // enable.
  bool reads_on = kind && (kind->subtype == 1 || kind->mapper == GB_MAPPER_HUC1);
  if(!gb->cart_ram_enabled && !reads_on) return 0xFF;
  // Comes before the RAM check because a cartridge may have a clock and no RAM.
  if(clock_bank_selected(gb)) {
    // Bits 1-5 of the fifth clock register are unused and read as ones.
    gb->clock_latched[4] |= 0x3E;
    return gb->clock_latched[gb->cart_ram_bank - 8];
  }
  if(gb->camera_regs_mapped) return GB_camera_register_read(gb, address);
  if(!gb->cart_ram || !gb->cart_ram_size) return 0xFF;
  // In bank 0 of the camera cartridge these 0xE00 bytes come from the picture, not from stored
  // RAM. That is 128 by 112 pixels at two bits each.
  if(kind->subtype == 1 && gb->cart_ram_bank == 0 && address >= 0xA100 && address < 0xAF00) {
    return GB_camera_image_byte(gb, (uint16_t)(address - 0xA100));
  }
  uint8_t value = gb->cart_ram[cart_ram_index(gb, address)];
  // MBC2 cells hold four bits and the upper half reads as ones, so a stored 0x05 reads as 0xF5.
  return kind->mapper == GB_MAPPER_MBC2 ? value | 0xF0 : value;
}

void page_write_cart_ram(GB_machine* gb, uint16_t address, uint8_t value) {
  // Checked before the enable, so camera registers take writes while RAM is disabled.
  if(gb->camera_regs_mapped) {
    GB_camera_register_write(gb, address, value);
    return;
  }
  if(!gb->cart_ram_enabled) return;
  if(clock_bank_selected(gb)) {
    gb->clock_live[gb->cart_ram_bank - 8] = value;
    // Also stored in the latched copy, so the game reads its value back without latching again.
    gb->clock_latched[gb->cart_ram_bank - 8] = value;
    return;
  }
  if(!gb->cart_ram || !gb->cart_ram_size) return;
  gb->cart_ram[cart_ram_index(gb, address)] = value;
}

// ---- battery data ----

enum { CLOCK_BLOCK = 48 };

// A size of 0 means there is nothing to save. With 0x8000 bytes of RAM and a clock it is 32768 +
// 48 = 32816.
size_t GB_backup_size(const GB_machine* gb) {
  const GB_cartridge_kind* kind = gb->cart_kind;
  if(!kind || !kind->has_battery) return 0;
  if(!gb->cart_ram_size && !kind->has_clock) return 0;
  return gb->cart_ram_size + (kind->has_clock ? CLOCK_BLOCK : 0);
}

static void put32(uint8_t* out, uint32_t value) {
  for(int i = 0; i < 4; i++) out[i] = (uint8_t)(value >> (8 * i));
}

static uint64_t get_le(const uint8_t* in, int bytes) {
  uint64_t value = 0;
  for(int i = 0; i < bytes; i++) value |= (uint64_t)in[i] << (8 * i);
  return value;
}

// Writes five live and five latched registers as little-endian 32-bit words, then the last update
// time as 64 bits in two halves: 20 + 20 + 8 = 48 bytes.
static void clock_block(const GB_machine* gb, uint8_t* out) {
  for(int i = 0; i < 5; i++) put32(out + 4 * i, gb->clock_live[i]);
  for(int i = 0; i < 5; i++) put32(out + 20 + 4 * i, gb->clock_latched[i]);
  put32(out + 40, (uint32_t)gb->clock_last_second);
  put32(out + 44, (uint32_t)(gb->clock_last_second >> 32));
}

int GB_backup_to_bytes(GB_machine* gb, uint8_t* buffer, size_t size) {
  size_t needed = GB_backup_size(gb);
  if(!needed) return 0;
  if(size < needed) return 5;
  if(gb->cart_ram_size) memcpy(buffer, gb->cart_ram, gb->cart_ram_size);
  if(gb->cart_kind->has_clock) clock_block(gb, buffer + gb->cart_ram_size);
  return 0;
}

// Leaves the time registers alone but sets the day carry bit and counts from the present moment
// on.
static void reset_clock(GB_machine* gb) {
  gb->clock_live[4] |= 0x80;
  gb->clock_last_second = GB_wall_clock_seconds();
}

// Reads the bytes that follow the RAM as a clock block of 48, 44 or 13 bytes.
static void load_clock(GB_machine* gb, const uint8_t* block, size_t length) {
  uint8_t live[5], latched[5];
  uint64_t time;
  if(length == 48 || length == 44) {
    // Each register is stored as a 32-bit word, of which only the low byte matters.
    for(int i = 0; i < 5; i++) live[i] = block[4 * i];
    for(int i = 0; i < 5; i++) latched[i] = block[20 + 4 * i];
    time = get_le(block + 40, length == 48 ? 8 : 4);
  } else if(length == 13) {
    // The short form has a single set of registers, which serves as both live and latched.
    for(int i = 0; i < 5; i++) live[i] = latched[i] = block[i];
    time = get_le(block + 5, 8);
  } else {
    reset_clock(gb);
    return;
  }
  memcpy(gb->clock_live, live, 5);
  memcpy(gb->clock_latched, latched, 5);
  gb->clock_last_second = time;
  // A time in the future or below the floor cannot be used to catch up. The registers just loaded
  // stay; only the reference time is replaced and the carry bit set.
  if(time > GB_wall_clock_seconds() || time < 852076800) reset_clock(gb);
}

// RAM takes its share first and up to 48 of the bytes after it go to the clock. With 8192 bytes of
// RAM, a file of 8240 leaves 48. Input shorter than the RAM replaces just the start of it, and the
// clock is then reset.
void GB_backup_from_bytes(GB_machine* gb, const uint8_t* buffer, size_t size) {
  size_t ram = size < gb->cart_ram_size ? size : gb->cart_ram_size;
  if(ram && gb->cart_ram) memcpy(gb->cart_ram, buffer, ram);
  size_t rest = size - ram;
  if(rest > CLOCK_BLOCK) rest = CLOCK_BLOCK;
  if(!rest) {
    reset_clock(gb);
    return;
  }
  load_clock(gb, buffer + ram, rest);
}

int GB_backup_to_file(GB_machine* gb, const char* path) {
  size_t size = GB_backup_size(gb);
  // With nothing to save, no file is created or emptied, and the result counts as success.
  if(!size) return 0;
  FILE* file = fopen(path, "wb");
  if(!file) {
    int error = errno;
    GB_emit_log(gb, "Could not open battery save: %s.\n", strerror(error));
    return error;
  }
  uint8_t* block = new uint8_t[size];
  GB_backup_to_bytes(gb, block, size);
  bool complete = fwrite(block, 1, size, file) == size;
  delete[] block;
  // Closing flushes buffered bytes, so a write error may show up only here.
  if(fclose(file) != 0) complete = false;
  return complete ? 0 : 5;
}

int GB_backup_from_file(GB_machine* gb, const char* path) {
  FILE* file = fopen(path, "rb");
  if(!file) return errno;
  // Room for the RAM and the largest clock block; anything longer in the file is not read.
  size_t capacity = gb->cart_ram_size + CLOCK_BLOCK;
  uint8_t* block = new uint8_t[capacity];
  size_t size = fread(block, 1, capacity, file);
  fclose(file);
  GB_backup_from_bytes(gb, block, size);
  delete[] block;
  return 0;
}
