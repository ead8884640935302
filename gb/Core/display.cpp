// The LCD controller as a resumable state machine: each wait that runs out of
// time stores its resume number and returns; the next run continues right
// after it. The numbers are part of the saved state.

#include "gb.h"

#include <string.h>

static bool is_cgb(const GB_machine* gb) { return GB_model_is_color(gb->model); }
// CGB revision C and every DMG-class model (Super Game Boys included).
static bool early_revision(const GB_machine* gb) { return GB_model_revision(gb->model) <= 0x203; }

static void set_mode(GB_machine* gb, uint8_t mode) {
  gb->io_bytes[GB_IO_STAT] = (uint8_t)((gb->io_bytes[GB_IO_STAT] & ~3) | mode);
}

static void set_access(GB_machine* gb, uint8_t locked) {
  gb->oam_read_locked = gb->vram_read_locked = gb->oam_write_locked = gb->vram_write_locked = locked;
}

static void request_stat(GB_machine* gb) { gb->io_bytes[GB_IO_IF] |= GB_INT_STAT; }

// The LY==LYC part of the STAT logic: the comparison and STAT bit 2.
static void compare_ly(GB_machine* gb) {
  uint8_t& stat = gb->io_bytes[GB_IO_STAT];
  if(gb->ly_compare_value != -1) {
    gb->lyc_line = gb->ly_compare_value == gb->io_bytes[GB_IO_LYC];
    stat = (uint8_t)((stat & ~4) | (gb->lyc_line ? 4 : 0));
  } else if(early_revision(gb)) {
    stat &= ~4;
  }
}

static void update_stat_line(GB_machine* gb, uint8_t source_mode) {
  uint8_t stat = gb->io_bytes[GB_IO_STAT];
  uint8_t old = gb->stat_line;
  bool source = false;
  if(source_mode == 0) source = stat & 0x08;
  else if(source_mode == 1) source = stat & 0x10;
  else if(source_mode == 2) source = stat & 0x20;
  gb->stat_line = source || ((stat & 0x40) && gb->lyc_line);
  if(!old && gb->stat_line) request_stat(gb);
}

void GB_lcd_stat_refresh(GB_machine* gb) {
  if(!(gb->io_bytes[GB_IO_LCDC] & 0x80)) return;
  compare_ly(gb);
  update_stat_line(gb, gb->stat_source_mode);
}

void GB_lcd_switch_off(GB_machine* gb) {
  set_mode(gb, 0);
  gb->display_ticks = 0;
  gb->lcd_resume_point = 0;
  gb->io_bytes[GB_IO_LY] = 0;
  if(gb->hdma_hblank_mode) {
    gb->hdma_active = false;
    gb->hdma_hblank_mode = false;
    gb->hdma_blocks_left = 0xFF;
  }
  gb->palette_access_blocked = 0;
  gb->window_line = 0;
  gb->object_low_height = gb->object_high_height = 0;
  set_access(gb, 0);
  gb->window_y_seen = 0;
  gb->lcd_line = 0;
  gb->ly_compare_value = 0;
  gb->oam_glitch_row = 255;
}

void GB_lcd_frame_done(GB_machine* gb) {
  gb->vblank_seen = true;
  if(gb->sgb) GB_sgb_compose_frame(gb);
  if(gb->turbo && GB_turbo_skips_frame(gb)) return;
  bool on = gb->io_bytes[GB_IO_LCDC] & 0x80;
  if(!gb->rendering_off && gb->sgb) {
    // The console side shows its own picture; the game's buffer starts blank.
    if(!(on && !gb->stopped && gb->frame_valid)) memset(gb->sgb->lcd_screen, 0, sizeof gb->sgb->lcd_screen);
  } else if(!gb->rendering_off && gb->screen) {
    if(!(on && !gb->stopped && gb->frame_valid)) {
      uint32_t fill;
      if(on && gb->stopped && is_cgb(gb)) fill = gb->rgb_encode ? gb->rgb_encode(gb, 0, 0, 0) : 0;
      else fill = gb->rgb_encode ? gb->rgb_encode(gb, 255, 255, 255) : 0xFFFFFFFF;
      for(unsigned i = 0; i < 160 * 144; i++) gb->screen[i] = fill;
    }
  }
  if(gb->vblank_entry_callback) gb->vblank_entry_callback(gb);
  GB_pace_realtime(gb);
}

// The STAT line at the start of mode 2: the momentary line L with the mode-2
// source, then the line as mode 2 leaves it.
static void mode2_pulse(GB_machine* gb) {
  uint8_t& stat = gb->io_bytes[GB_IO_STAT];
  uint8_t s = stat;
  bool lyc = gb->lcd_line == gb->io_bytes[GB_IO_LYC];
  bool momentary = (s & 0x20) || ((s & 0x40) && lyc);
  if(momentary && !gb->stat_line) request_stat(gb);
  stat = (uint8_t)((s & 0xF8) | 2 | (lyc ? 4 : 0));
  gb->lyc_line = lyc;
  gb->stat_source_mode = 255;
  gb->stat_line = (s & 0x40) && lyc;
}

static void mode1_entry(GB_machine* gb) {
  uint8_t& stat = gb->io_bytes[GB_IO_STAT];
  uint8_t s = stat;
  bool lyc = gb->io_bytes[GB_IO_LYC] == 144;
  bool momentary = (s & 0x20) || ((s & 0x40) && lyc);
  if(momentary && !gb->stat_line) request_stat(gb);
  gb->stat_source_mode = 1;
  stat = (uint8_t)((s & 0xF8) | 1 | (lyc ? 4 : 0));
  gb->lyc_line = lyc;
  gb->stat_line = (s & 0x10) || ((s & 0x40) && lyc);
  if(gb->stat_line && !momentary) request_stat(gb);
}

static void mode0_settings(GB_machine* gb) {
  set_mode(gb, 0);
  gb->stat_source_mode = 0;
  set_access(gb, 0);
}

// A wait of n dots: returns from the run when the time owed is used up, and
// the next run resumes at the case label after it.
#define WAIT(n, resume) \
  do { \
    gb->display_ticks -= 2 * (int32_t)(n); \
    if(gb->display_ticks <= 0) { \
      gb->lcd_resume_point = resume; \
      return; \
    } \
    [[fallthrough]]; \
    case resume:; \
  } while(0)

// The same inside a line whose dots are counted.
#define WAIT_COUNTED(n, resume) \
  do { \
    gb->line_dots = (uint16_t)(gb->line_dots + (n)); \
    WAIT(n, resume); \
  } while(0)

void GB_lcd_run(GB_machine* gb, uint32_t ticks) {
  if(gb->stopped && !is_cgb(gb)) {
    gb->stop_mode_ticks += (int32_t)ticks;
    if(gb->stop_mode_ticks > 70223) {
      gb->stop_mode_ticks -= 70224;
      GB_lcd_frame_done(gb);
    }
    return;
  }
  gb->display_ticks += (int32_t)ticks;
  if(gb->display_ticks <= 0) return;

  uint8_t* io = gb->io_bytes;
  bool cgb = is_cgb(gb);
  bool dmg = !cgb && !GB_model_is_super(gb->model);
  switch(gb->lcd_resume_point) {
  default:
  case 0:
    if(!(io[GB_IO_LCDC] & 0x80)) {
      for(;;) {
        WAIT(70224, 1);
        GB_lcd_frame_done(gb);
      }
    }

    // The first line after the LCD is switched on.
    if(!cgb) WAIT(1, 23);
    gb->lcd_line = 0;
    gb->ly_compare_value = 0;
    set_mode(gb, 0);
    gb->line_dots = 76;
    gb->stat_source_mode = 255;
    set_access(gb, 0);
    gb->palette_access_blocked = 0;
    if(io[GB_IO_LYC] != 0) {
      gb->lyc_line = 0;
      io[GB_IO_STAT] &= ~7;
      gb->stat_line = 0;
    } else {
      gb->lyc_line = 1;
      io[GB_IO_STAT] |= 4;
      uint8_t old = gb->stat_line;
      gb->stat_line = (io[GB_IO_STAT] & 0x40) ? 1 : 0;
      if(!old && gb->stat_line) request_stat(gb);
    }
    WAIT(76, 2);
    gb->line_dots += 2;
    gb->oam_write_locked = 1;
    GB_lcd_stat_refresh(gb);
    WAIT(2, 34);
    gb->line_dots += 8;  // this line ends 8 dots early
    set_mode(gb, 3);
    gb->visible_count = 0;
    gb->stat_source_mode = 3;
    gb->oam_read_locked = gb->oam_write_locked = 1;
    gb->vram_read_locked = gb->vram_write_locked = cgb ? gb->double_speed : 1;
    gb->line_dots += 2;
    WAIT(2, 37);
    gb->palette_access_blocked = 1;
    // On the DMG the pixels start a dot later than on the lines that
    // follow, while STAT already shows mode 3: this line's H-blank request
    // comes a dot later against the LCD's start (the request's step under
    // each fine scroll says so; STAT's mode 0 still falls in the same cycle).
    gb->line_dots += dmg ? 3 : 2;
    WAIT(dmg ? 3 : 2, 38);
    gb->vram_read_locked = gb->vram_write_locked = 1;
    goto mode3;

    for(;;) {
      // A visible line.
      gb->oam_write_locked = cgb ? !gb->double_speed : 0;
      gb->oam_glitch_row = 0;
      WAIT(2, 35);
      gb->oam_write_locked = cgb ? 1 : 0;
      WAIT(1, 6);
      gb->oam_read_locked = 1;
      io[GB_IO_LY] = gb->lcd_line;
      if(gb->lcd_line != 0) {
        set_mode(gb, 0);
        gb->ly_compare_value = -1;
        gb->stat_source_mode = 2;
      } else {
        gb->ly_compare_value = 0;
        if(!cgb) set_mode(gb, 0);
      }
      GB_lcd_stat_refresh(gb);
      WAIT(1, 7);
      gb->oam_write_locked = 1;
      gb->ly_compare_value = gb->lcd_line;
      mode2_pulse(gb);
      GB_window_y_check(gb);
      gb->visible_count = 0;
      for(gb->oam_scan_position = 0; gb->oam_scan_position < 40; gb->oam_scan_position++) {
        if(cgb) GB_oam_scan_entry(gb, gb->oam_scan_position);
        WAIT(2, 8);
        if(!cgb) GB_oam_scan_entry(gb, gb->oam_scan_position);
        gb->oam_glitch_row = (uint8_t)((gb->oam_scan_position & 0xFE) * 4 + 8);
        if(gb->oam_scan_position == 37) {
          gb->vram_write_locked = 0;
          gb->palette_access_blocked = 0;
          gb->vram_read_locked = cgb ? 0 : 1;
          gb->oam_write_locked = cgb ? 1 : 0;
          GB_lcd_stat_refresh(gb);
        }
      }
      gb->oam_glitch_row = 255;
      gb->line_dots = 84;
      gb->stat_source_mode = 3;
      gb->palette_access_blocked = 0;
      set_mode(gb, 3);
      set_access(gb, 1);
      compare_ly(gb);
      update_stat_line(gb, 255);
      WAIT_COUNTED(cgb && early_revision(gb) ? 2 : 3, 10);
      gb->palette_access_blocked = 1;
      WAIT_COUNTED(2, 32);

    mode3:
      GB_mode3_setup(gb);
      for(;;) {
        GB_mode3_drop_passed_objects(gb);
        while(GB_mode3_object_due(gb)) {
          while((gb->fetcher_step & 7) < 5) {
            GB_bg_fetcher_step(gb);
            WAIT_COUNTED(1, 27);
          }
          // Objects switched off while the background fetch finished: the
          // object fetch never starts and costs nothing more.
          if(!GB_mode3_object_due(gb)) break;
          GB_bg_fetcher_finish_tile(gb);
          if(gb->object_x0_penalty && gb->object_x[gb->visible_count - 1] == 0) {
            WAIT_COUNTED(gb->object_x0_penalty, 28);
            gb->object_x0_penalty = 0;
          }
          // Two dots each for the tile number and the two tile bytes,
          // every read on the second dot of its pair.
          WAIT_COUNTED(3, 39);
          GB_mode3_object_low_read(gb);
          WAIT_COUNTED(2, 40);
          GB_mode3_object_high_read(gb);
          WAIT_COUNTED(1, 20);
          GB_mode3_fetch_object(gb);
        }
        GB_mode3_dot(gb);
        if(gb->pixel_column == (int8_t)160) break;
        WAIT_COUNTED(1, 21);
      }

      // Mode 0.
      if(cgb && early_revision(gb)) WAIT_COUNTED(1, 30);
      if(!gb->double_speed) mode0_settings(gb);
      WAIT_COUNTED(1, 22);
      mode0_settings(gb);
      GB_lcd_stat_refresh(gb);
      WAIT_COUNTED(2, 33);
      gb->palette_access_blocked = !gb->double_speed;
      WAIT_COUNTED(2, 36);
      gb->palette_access_blocked = 0;
      WAIT_COUNTED(8, 25);
      if(gb->hdma_hblank_mode) gb->hdma_pending_start = true;
      WAIT(456 - gb->line_dots, 11);

      // End of the line: the window's row counter moves only on lines that
      // drew it, and not for a window met at the last column or past it.
      if(gb->window_active && gb->window_active != 3) gb->window_line++;
      gb->stat_source_mode = 2;
      gb->output_line++;
      if(GB_model_is_super(gb->model) && gb->output_line == 144) GB_lcd_frame_done(gb);
      if(gb->line_end_callback) gb->line_end_callback(gb);
      gb->lcd_line++;
      if(gb->lcd_line <= 143) continue;

      // Vertical blanking, lines 144-152.
      for(; gb->lcd_line < 153; gb->lcd_line++) {
        io[GB_IO_LY] = gb->lcd_line;
        gb->ly_compare_value = -1;
        WAIT(2, 26);
        if(gb->lcd_line == 144) gb->stat_source_mode = 2;
        GB_lcd_stat_refresh(gb);
        WAIT(2, 12);
        gb->ly_compare_value = gb->lcd_line;
        if(gb->lcd_line == 144) {
          set_mode(gb, 1);
          io[GB_IO_IF] |= GB_INT_VBLANK;
          mode1_entry(gb);
          bool signal = !(GB_model_is_super(gb->model) && gb->output_line > 143);
          if(gb->frame_valid) {
            gb->frame_valid = 2;
            if(signal) GB_lcd_frame_done(gb);
          } else {
            if(signal) GB_lcd_frame_done(gb);
            gb->frame_valid = 2;
          }
        }
        GB_lcd_stat_refresh(gb);
        WAIT(452, 13);
      }

      // Line 153: LY reads 0 before the line ends.
      io[GB_IO_LY] = 153;
      gb->ly_compare_value = -1;
      GB_lcd_stat_refresh(gb);
      WAIT(early_revision(gb) ? 6 : 4, 14);
      if(!cgb) io[GB_IO_LY] = 0;
      gb->ly_compare_value = 153;
      GB_lcd_stat_refresh(gb);
      WAIT(early_revision(gb) ? 2 : 4, 15);
      io[GB_IO_LY] = 0;
      gb->ly_compare_value = early_revision(gb) ? -1 : 153;
      GB_lcd_stat_refresh(gb);
      WAIT(4, 16);
      gb->ly_compare_value = 0;
      GB_lcd_stat_refresh(gb);
      WAIT(12, 29);
      WAIT(432, 17);

      // A new frame.
      gb->window_line = 0;
      gb->window_y_seen = 0;
      gb->lcd_line = 0;
      gb->output_line = 0;
      if(gb->frame_start_callback) gb->frame_start_callback(gb);
    }
  }
}
