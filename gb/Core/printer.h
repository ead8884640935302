#pragma once
// The thermal printer on the serial port: the protocol answered bit by bit,
// the image data collected, and each page handed to the host in host colours.

typedef void (*GB_print_fn)(GB_machine* gb, uint32_t* pixels, uint8_t height, uint8_t top_margin,
                            uint8_t bottom_margin, uint8_t exposure);

enum { GB_PRINTER_WIDTH = 160, GB_PRINTER_IMAGE = 32000, GB_PRINTER_PAYLOAD = 640 };

// Saved with the core section: the layout is the state format's.
typedef struct {
  uint8_t packet_phase;  // 0 magic 0x88 ... 10 status
  uint8_t packet_command;
  uint8_t spare[2];
  bool compression;
  uint8_t spare2;
  uint16_t payload_left;  // 10 bits
  uint8_t payload[GB_PRINTER_PAYLOAD];
  uint16_t payload_length;
  uint16_t checksum;
  uint8_t status;
  uint8_t reply_byte;
  uint8_t image[GB_PRINTER_IMAGE];  // 2-bit pixels, 160 to a line
  uint16_t image_fill;
  GB_print_fn page_printed_callback;  // host pointer: never taken from a state
  uint8_t run_length;
  bool run_repeats;
  uint8_t in_bit_count;
  uint8_t in_byte;
  uint8_t out_bit;
  uint8_t spare3[3];
} GB_printer;

void GB_printer_attach(GB_machine* gb, GB_print_fn page_printed_callback);
// Brings a loaded printer state's counters into their ranges.
void GB_printer_sanitize(GB_printer* printer);
