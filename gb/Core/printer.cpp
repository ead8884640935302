// The printer protocol: magic, command, compression flag, length, data,
// checksum, then an acknowledge and a status byte shifted back to the game.

#include "gb.h"

#include <string.h>

// Plays the printer's side of the serial link. The two serial callbacks trade single bits, and
// eight incoming bits make a byte that drives the packet phases in receive_byte and sets the reply
// shifted out while the next byte comes in. Data packets add bands to the image until a print
// packet hands it to the callback and empties it. All progress is kept in gb->printer, so a packet
// may pause at any bit.
static_assert(sizeof(GB_printer) == 32672);
static_assert(offsetof(GB_printer, image_fill) == 32654);
static_assert(offsetof(GB_printer, run_length) == 32664);

enum { COMMAND_INITIALISE = 1, COMMAND_PRINT = 2, COMMAND_DATA = 4 };
enum { STATUS_CHECKSUM = 1, STATUS_DONE = 4, STATUS_PRINTING = 6, STATUS_FULL = 8 };

static void store_payload(GB_printer* p, uint8_t value) {
  if(p->payload_length < GB_PRINTER_PAYLOAD) p->payload[p->payload_length++] = value;
}

// With compression on, a control byte opens each run: 0x05 announces 6 literal bytes, 0x82 says
// the next byte is stored 4 times. The longest run is 0xFF, 127 + 2 = 129.
static void receive_data(GB_printer* p, uint8_t d) {
  if(!p->compression) {
    store_payload(p, d);
  } else if(!p->run_length) {
    p->run_repeats = d & 0x80;
    p->run_length = (uint8_t)((d & 0x7F) + 1 + (p->run_repeats ? 1 : 0));
  } else if(p->run_repeats) {
    while(p->run_length && p->payload_length < GB_PRINTER_PAYLOAD) {
      store_payload(p, d);
      p->run_length--;
    }
    p->run_length = 0;
  } else {
    store_payload(p, d);
    p->run_length--;
  }
}

// 40 tiles of 16 bytes, two rows of 20, into 16 lines of the image.
static void store_band(GB_printer* p) {
  // Twelve bands fill the image; a band that would pass its end is dropped.
  if(p->image_fill + 2560u > GB_PRINTER_IMAGE) return;
  for(unsigned tile = 0; tile < 40; tile++) {
    const uint8_t* bytes = p->payload + tile * 16;
    unsigned x0 = (tile % 20) * 8, y0 = (tile / 20) * 8;
    for(unsigned row = 0; row < 8; row++) {
      uint8_t low = bytes[row * 2], high = bytes[row * 2 + 1];
      for(unsigned bit = 0; bit < 8; bit++) {
        // Each tile row is two bit planes with bit 7 leftmost; the second byte supplies the
        // pixel's high bit.
        uint8_t pixel = (uint8_t)(((low >> (7 - bit)) & 1) | (((high >> (7 - bit)) & 1) << 1));
        p->image[p->image_fill + (y0 + row) * GB_PRINTER_WIDTH + x0 + bit] = pixel;
      }
    }
  }
  p->image_fill = (uint16_t)(p->image_fill + 2560);
}

static void print_page(GB_machine* gb, GB_printer* p) {
  uint32_t colours[4] = {0, 0, 0, 0};
  if(gb->rgb_encode) {
    colours[0] = gb->rgb_encode(gb, 255, 255, 255);
    colours[1] = gb->rgb_encode(gb, 170, 170, 170);
    colours[2] = gb->rgb_encode(gb, 85, 85, 85);
    colours[3] = gb->rgb_encode(gb, 0, 0, 0);
  }
  uint8_t palette = p->payload[2];
  if(p->page_printed_callback && p->image_fill) {
    uint32_t* pixels = new uint32_t[p->image_fill];
    // The palette holds two bits per pixel value, value 0 lowest: with 0xE4, pixel 2 gives (0xE4
    // >> 4) & 3 = 2, the darker grey.
    for(unsigned i = 0; i < p->image_fill; i++) pixels[i] = colours[(palette >> (2 * p->image[i])) & 3];
    // The pixels are freed once the callback returns, so it must copy what it keeps. At most 200
    // lines fit the image, so the height fits its byte.
    p->page_printed_callback(gb, pixels, (uint8_t)(p->image_fill / GB_PRINTER_WIDTH), p->payload[1] >> 4,
                             p->payload[1] & 7, p->payload[3] & 0x7F);
    delete[] pixels;
  }
  p->image_fill = 0;
}

static void run_command(GB_machine* gb, GB_printer* p) {
  switch(p->packet_command) {
  case COMMAND_INITIALISE:
    p->status = 0;
    p->image_fill = 0;
    break;
  case COMMAND_DATA:
    // The length counts bytes after expansion; a packet that doesn't fill a whole band leaves
    // status and image alone.
    if(p->payload_length != GB_PRINTER_PAYLOAD) break;
    p->status = STATUS_FULL;
    // Whole bands stop at 30720, but a restored fill may be exactly 32000, which wraps to 0 here.
    p->image_fill = (uint16_t)(p->image_fill % GB_PRINTER_IMAGE);
    store_band(p);
    break;
  case COMMAND_PRINT:
    if(p->payload_length != 4) break;
    p->status = STATUS_PRINTING;
    print_page(gb, p);
    break;
  }
}

static void receive_byte(GB_machine* gb, GB_printer* p, uint8_t d) {
  p->reply_byte = 0;
  switch(p->packet_phase) {
  case 0:
    if(d != 0x88) return;
    p->status &= ~STATUS_CHECKSUM;
    p->payload_length = 0;
    p->checksum = 0;
    p->packet_phase = 1;
    return;
  case 1:
    // A repeated 0x88 still counts as the first magic byte, so 88 88 33 starts a packet.
    p->packet_phase = d == 0x33 ? 2 : d == 0x88 ? 1 : 0;
    return;
  case 2:
    p->checksum = (uint16_t)(p->checksum + d);
    p->packet_command = d & 0x0F;
    p->packet_phase = 3;
    return;
  case 3:
    p->checksum = (uint16_t)(p->checksum + d);
    p->compression = d & 1;
    // A run cut short by the previous packet must not swallow this one's first control byte.
    p->run_length = 0;
    p->packet_phase = 4;
    return;
  case 4:
    p->checksum = (uint16_t)(p->checksum + d);
    p->payload_left = d;
    p->packet_phase = 5;
    return;
  case 5:
    p->checksum = (uint16_t)(p->checksum + d);
    // Low byte first, then two high bits: 0x80, 0x02 gives 640. A zero length goes straight to the
    // checksum.
    p->payload_left = (uint16_t)(p->payload_left | (d & 3) << 8);
    p->packet_phase = p->payload_left ? 6 : 7;
    return;
  case 6:
    // Bytes beyond a full payload are dropped but still summed and counted, which keeps the packet
    // in step.
    if(p->payload_length < GB_PRINTER_PAYLOAD) receive_data(p, d);
    p->checksum = (uint16_t)(p->checksum + d);
    if(--p->payload_left == 0) p->packet_phase = 7;
    return;
  case 7:
    p->checksum ^= d;
    p->packet_phase = 8;
    return;
  case 8:
    // The sum was XORed with the low byte and now the high one, so it is zero only on a match;
    // otherwise the command never runs.
    p->checksum ^= (uint16_t)(d << 8);
    if(p->checksum) {
      p->status |= STATUS_CHECKSUM;
      p->packet_phase = 0;
      return;
    }
    p->reply_byte = 0x81;
    p->packet_phase = 9;
    return;
  case 9:
    // The command has not run yet, so this is the status left by earlier packets, except that
    // initialise answers 0.
    p->reply_byte = p->packet_command == COMMAND_INITIALISE ? 0 : p->status;
    p->packet_phase = 10;
    return;
  default:
    // Done before the command runs, so a print's own STATUS_PRINTING lasts until the next packet
    // completes.
    if(p->status == STATUS_PRINTING) p->status = STATUS_DONE;
    p->packet_phase = 0;
    run_command(gb, p);
    return;
  }
}

// Returns the bit latched by the call before and latches the next, highest first. After eight
// calls the reply's last bit waits in out_bit, where a new reply_byte can't overwrite it.
static bool printer_bit_to_host(GB_machine* gb) {
  GB_printer* p = &gb->printer;
  bool bit = p->out_bit;
  p->out_bit = p->reply_byte >> 7;
  p->reply_byte = (uint8_t)(p->reply_byte << 1);
  return bit;
}

static void printer_bit_from_host(GB_machine* gb, bool bit) {
  GB_printer* p = &gb->printer;
  p->in_byte = (uint8_t)(p->in_byte << 1 | bit);
  if(++p->in_bit_count < 8) return;
  uint8_t d = p->in_byte;
  p->in_bit_count = 0;
  p->in_byte = 0;
  receive_byte(gb, p, d);
}

void GB_printer_attach(GB_machine* gb, GB_print_fn page_printed_callback) {
  // Clears the callback as well, so it is set afterwards; a null one makes pages be discarded.
  memset(&gb->printer, 0, sizeof gb->printer);
  gb->serial_in_callback = printer_bit_to_host;
  gb->serial_out_callback = printer_bit_from_host;
  gb->printer.page_printed_callback = page_printed_callback;
}

// These limits keep later payload and image writes inside their arrays; the pixel mask keeps
// print_page's palette shift at 6 or less.
void GB_printer_sanitize(GB_printer* p) {
  if(p->packet_phase > 10) p->packet_phase = 0;
  p->packet_command &= 0x0F;
  p->payload_left &= 0x3FF;
  if(p->payload_length > GB_PRINTER_PAYLOAD) p->payload_length = GB_PRINTER_PAYLOAD;
  if(p->image_fill > GB_PRINTER_IMAGE) p->image_fill = 0;
  if(p->run_length > 0x81) p->run_length = 0;
  p->in_bit_count &= 7;
  p->out_bit &= 1;
  for(unsigned i = 0; i < GB_PRINTER_IMAGE; i++) p->image[i] &= 3;
}
