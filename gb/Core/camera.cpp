// The camera sensor: registers, capture handshake, and the picture turned
// into tile data through gain, exposure, edge enhancement and the dither
// matrix.

#include "gb.h"

#include <stdlib.h>

// Register 1.
enum { GAIN_MASK = 0x1F, EDGE_ENHANCE = 0xE0 };
// Register 0, the only bit it keeps.
enum { CAPTURING = 1 };
enum { WIDTH = 128, HEIGHT = 112, DITHER = 6 };

static const double gains[32] = {
  0.880939, 0.9149149, 0.9457498, 0.9739758, 1.0, 1.0241412, 1.0466537, 1.0677433,
  1.0875793, 1.124031, 1.1568911, 1.1868043, 1.2142561, 1.2396208, 1.2743837, 1.3157323,
  1.352519, 1.3856512, 1.4157897, 1.4434309, 1.4689574, 1.4926697, 1.5148087, 1.5355703,
  1.5551159, 1.5735801, 1.5910762, 1.6077008, 1.6235366, 1.638655, 1.6531183, 1.6669808,
};
static const double edge_ratios[8] = {0.5, 0.75, 1.0, 1.25, 2.0, 3.0, 4.0, 5.0};

// One seed for the module, like the sensor's noise: not part of a machine.
static uint32_t noise_seed;

// A hash of the coordinates and the seed, with no other state. The seed changes only on a write to
// register 0, so the two bit planes of a line, which are read in separate calls, see the same
// picture.
static uint8_t noise(uint32_t x, uint32_t y) {
  uint32_t v = x + noise_seed + 128 * y;
  uint32_t h = 0;
  for(int i = 0; i < 4; i++) {
    uint32_t b = (v >> (8 * i)) & 0xFF;
    h ^= b << 8;
    if(h & 0x8000) h ^= 0x8A00 ^ b;
    h *= 2;
  }
  return (uint8_t)(h >> 8);
}

// Neighbours past an edge (including -1, which wraps) read as coordinate 0.
static int32_t pixel(GB_machine* gb, uint32_t x, uint32_t y) {
  if(x >= WIDTH) x = 0;
  if(y >= HEIGHT) y = 0;
  uint8_t raw = gb->camera_pixel_source ? gb->camera_pixel_source(gb, (uint8_t)x, (uint8_t)y) : noise(x, y);
  int32_t gained = (int32_t)(raw * gains[gb->camera_regs[1] & GAIN_MASK]);
  // An exposure of 0x1000 leaves the gained value as it is. A raw 100 at gain 1.0 and exposure
  // 0x0800 gives 2048 * 100 / 4096 = 50.
  int32_t exposure = (gb->camera_regs[2] << 8) | gb->camera_regs[3];
  return exposure * gained / 4096;
}

void GB_camera_register_write(GB_machine* gb, uint16_t address, uint8_t value) {
  uint8_t reg = address & 0x7F;
  if(reg == 0) {
    noise_seed = (uint32_t)rand();
    if((value & CAPTURING) && !(gb->camera_regs[0] & CAPTURING) && gb->camera_capture_request) {
      // Set before the request, so that a callback which finishes at once can clear it through
      // GB_camera_capture_done. Writing 0 does not stop a running capture.
      gb->camera_regs[0] |= CAPTURING;
      gb->camera_capture_request(gb);
    }
  } else if(reg < GB_CAMERA_REGISTERS) {
    gb->camera_regs[reg] = value;
  } else {
    GB_emit_log(gb, "Wrote invalid camera register %02x: %2x\n", reg, value);
  }
}

uint8_t GB_camera_register_read(GB_machine* gb, uint16_t address) {
  return (address & 0x7F) == 0 ? gb->camera_regs[0] : 0;
}

uint8_t GB_camera_image_byte(GB_machine* gb, uint16_t offset) {
  if(offset >= GB_CAMERA_IMAGE_BYTES || (gb->camera_regs[0] & CAPTURING)) return 0xFF;
  uint32_t column = (offset >> 4) & 15, row = offset >> 8, line = (offset >> 1) & 7, plane = offset & 1;
  uint32_t y = row * 8 + line;
  bool edges = gb->camera_regs[1] >= EDGE_ENHANCE;
  double ratio = edge_ratios[(gb->camera_regs[4] >> 4) & 7];
  uint8_t byte = 0;
  for(uint32_t x = column * 8; x < column * 8 + 8; x++) {
    int32_t value = pixel(gb, x, y);
    if(edges) {
      // The four neighbours take away what the factor adds, so a flat area keeps its value but for
      // rounding. With ratio 1, a 100 among 90s becomes 500 - 360 = 140.
      value = (int32_t)(value * (1 + 4 * ratio));
      value = (int32_t)(value - ratio * pixel(gb, x - 1, y));
      value = (int32_t)(value - ratio * pixel(gb, x + 1, y));
      value = (int32_t)(value - ratio * pixel(gb, x, y - 1));
      value = (int32_t)(value - ratio * pixel(gb, x, y + 1));
    }
    const uint8_t* thresholds = &gb->camera_regs[DITHER + 3 * ((y & 3) * 4 + (x & 3))];
    // The first threshold above the value decides. With 64, 128 and 192, a value of 100 gives
    // shade 2, which sets the bit in plane 1 and clears it in plane 0.
    uint8_t shade = value < thresholds[0] ? 3 : value < thresholds[1] ? 2 : value < thresholds[2] ? 1 : 0;
    byte = (uint8_t)(byte << 1 | ((shade >> plane) & 1));
  }
  return byte;
}

void GB_camera_capture_done(GB_machine* gb) { gb->camera_regs[0] &= ~CAPTURING; }

void GB_camera_set_pixel_source(GB_machine* gb, GB_camera_pixel_fn callback) { gb->camera_pixel_source = callback; }
void GB_camera_set_capture_request(GB_machine* gb, GB_event_fn callback) { gb->camera_capture_request = callback; }

void GB_camera_state_loaded(GB_machine* gb) {
  bool camera = gb->cart_kind && gb->cart_kind->subtype == 1;
  gb->camera_regs_mapped = gb->camera_regs_mapped && camera;
  bool capturing = gb->camera_regs[0] & CAPTURING;
  // Cleared first and set again only when a new request can be made; otherwise a capture saved
  // halfway would have nobody to end it, and the image would go on reading as 0xFF.
  gb->camera_regs[0] = 0;
  if(capturing && camera && gb->camera_capture_request) {
    gb->camera_regs[0] = CAPTURING;
    gb->camera_capture_request(gb);
  }
}
