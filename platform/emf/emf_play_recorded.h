// The playing of our own editors' pictures (inside the metafile player,
// emf_player.h): the recorder's records into the target's logical units.
#pragma once

#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_dc.h"

// Plays a picture of our recorder (emf_is_recorder_header) with a frame of
// some width and height.
void emf_play_recorded(const emf_file& file, gdi_dc& dc, const gdi_rect& dest);
