#pragma once
// The camera cartridge's sensor: its register block (mapped in place of a RAM
// bank), the capture handshake with the host, and the 128x112 picture read
// back as tile data at 0xA100-0xAEFF. Without a pixel source the sensor sees
// noise that changes with every write of register 0.

enum { GB_CAMERA_REGISTERS = 0x36, GB_CAMERA_IMAGE_BYTES = 0xE00 };

void GB_camera_register_write(GB_machine* gb, uint16_t address, uint8_t value);
uint8_t GB_camera_register_read(GB_machine* gb, uint16_t address);
// Offset from 0xA100; 0xFF while a capture is in progress.
uint8_t GB_camera_image_byte(GB_machine* gb, uint16_t offset);
void GB_camera_capture_done(GB_machine* gb);
void GB_camera_set_pixel_source(GB_machine* gb, GB_camera_pixel_fn callback);
void GB_camera_set_capture_request(GB_machine* gb, GB_event_fn callback);

// The sensor's saved state is its registers in the mapper section; the
// picture is made on every read. After a state load this keeps register 0 to
// its one bit and the register block to camera cartridges, and asks the host
// again for a capture the state had in progress (without a host that
// captures, none is left pending).
void GB_camera_state_loaded(GB_machine* gb);
