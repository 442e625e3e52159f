// Small text operations shared by the writers of problem blocks: the run of
// empty paragraphs behind a paragraph, the space before the next block, and
// taking out or putting in the first paragraph of a frame text (the icon-font
// part marks at the head of answer frames).
#pragma once

#include <string>
#include <string_view>

struct id_set;
struct varno_style;

// "</p><p id=\"0-j\">" for j = 1 .. the count of the first key 0 of the id
// set; empty when there is none or its count is 0. Returns out.
std::string& make_blank_paragraphs(std::string& out, const id_set& ids);

// The space before the next frame in points: the line pitch (size + gyokan)
// times daimon-gap2 (state 1, first) or daimon-gap1 (state 1), shomon-gap
// (state 2), 0.5 (states 3 and 4) or 0.
float gap_before_pt(int spacing_state, const varno_style& style, int first);

// The frame text without "<pend />" markers and without everything from its
// start tag up to the first tag behind the lead: 0, or -1 with the text only
// stripped of its markers when the lead is not found.
int remove_frame_lead(std::string_view frame, std::string& out, std::string_view lead);
// Whether the first tag behind the frame's start tag (markers aside) begins
// with the lead.
bool frame_lead_starts_with(std::string_view frame, std::string_view lead);
// The frame text without "<pend />" markers and with the lead directly
// behind its start tag, in place of any text before the next tag: 0, or -1
// (out untouched) when it has no frame start tag or nothing behind it.
int insert_frame_lead(std::string_view frame, std::string& out, std::string_view lead);
