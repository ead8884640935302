#pragma once
// The LCD controller's line and frame timing, STAT and LY, and the pixel
// pipeline with its palettes.

void GB_lcd_run(GB_machine* gb, uint32_t ticks);
void GB_lcd_stat_refresh(GB_machine* gb);
void GB_lcd_switch_off(GB_machine* gb);
void GB_lcd_frame_done(GB_machine* gb);

// The pixel pipeline, driven by the display's mode 2 and mode 3.
void GB_oam_scan_entry(GB_machine* gb, uint8_t index);
void GB_mode3_setup(GB_machine* gb);
void GB_mode3_drop_passed_objects(GB_machine* gb);
bool GB_mode3_object_due(GB_machine* gb);
// An object fetch's two tile-byte reads, each under the object size of its
// dot, then the object's pixels into the FIFO.
void GB_mode3_object_low_read(GB_machine* gb);
void GB_mode3_object_high_read(GB_machine* gb);
void GB_mode3_fetch_object(GB_machine* gb);
// Window start, FIFO pops, pixel output and one fetcher step of a dot.
void GB_mode3_dot(GB_machine* gb);
void GB_bg_fetcher_step(GB_machine* gb);
// Before an object fetch: the background tile's high byte is read then.
void GB_bg_fetcher_finish_tile(GB_machine* gb);
// The window may start only once LY has equalled WY in the frame.
void GB_window_y_check(GB_machine* gb);
void GB_cgb_palette_entry_changed(GB_machine* gb, bool is_background, uint8_t byte_index);
void GB_dmg_palettes_fill(GB_machine* gb);
uint32_t GB_rgb15_to_host(GB_machine* gb, uint16_t color);
void GB_color_curve_select(GB_machine* gb, uint32_t mode);
