// The Super Game Boy record of the models whose console side the core plays.

#include "gb.h"

#include <string.h>

#include <initializer_list>

void GB_sgb_refresh_record(GB_machine* gb) {
  if(!GB_model_runs_sgb_commands(gb->model)) {
    delete gb->sgb;
    gb->sgb = nullptr;
    return;
  }
  if(!gb->sgb) gb->sgb = new GB_sgb;
  memset(gb->sgb, 0, sizeof *gb->sgb);
  memset(&gb->sgb_jingle, 0, sizeof gb->sgb_jingle);
  gb->sgb->intro_frame = -10;
  gb->sgb->players = 1;
}

void GB_sgb_sanitize(GB_sgb* sgb) {
  for(bool* value : {&sgb->awaiting_pulse, &sgb->awaiting_packet, &sgb->awaiting_stop_bit, &sgb->commands_locked,
                     &sgb->multiplayer_lock}) {
    *(unsigned char*)value &= 1;
  }
  if(sgb->packet_bit_count > 896) sgb->packet_bit_count = 0;
  if(sgb->players != 1 && sgb->players != 2 && sgb->players != 3 && sgb->players != 4) sgb->players = 1;
  sgb->active_player &= 3;
  sgb->screen_mask &= 3;
  if(sgb->transfer_kind > 4) sgb->transfer_kind = 0;
  if(sgb->border_fade > 64) sgb->border_fade = 0;
  for(auto& entry : sgb->attr_grid) entry &= 3;
  for(auto& pixel : sgb->lcd_screen) pixel &= 3;
  for(auto& pixel : sgb->shown_screen) pixel &= 3;
  for(auto& pixel : sgb->border.tiles) pixel &= 15;
  for(auto& pixel : sgb->next_border.tiles) pixel &= 15;
  if(sgb->intro_frame < -10) sgb->intro_frame = -10;
  if(sgb->intro_frame > 200) sgb->intro_frame = 200;
}
