// Frame types of the worksheet document and the codes the composer, the
// segments and the block commands use for them, and the codes of the root
// break elements.
#pragma once

#include <cstdint>
#include <string_view>

// Frame type codes (`frame_type` of a frame segment).
enum : int {
    FRAME_UNKNOWN = 0,  // only FrameKind of the block commands gives 0
    FRAME_HEADER = 1,
    FRAME_MONDAI = 2,
    FRAME_KAITO = 3,
    FRAME_ZENKAITO = 4,
    FRAME_NOMBRE = 5,
    FRAME_B_QU_HEADER = 6,
    FRAME_B_QU_FOOTER = 7,
    FRAME_S_QU_HEADER = 8,
    FRAME_S_QU_FOOTER = 9,
    FRAME_B_AN_HEADER = 10,
    FRAME_B_AN_FOOTER = 11,
    FRAME_S_AN_HEADER = 12,
    FRAME_S_AN_FOOTER = 13,
    FRAME_KOTAE = 14,
    FRAME_B_KO_HEADER = 15,
    FRAME_B_KO_FOOTER = 16,
    FRAME_S_KO_HEADER = 17,
    FRAME_S_KO_FOOTER = 18,
    FRAME_TEXT = 19,
    FRAME_PTHEADER = 20,
};

// Block kinds of the root break elements in the frame-info table.
enum : int {
    BLOCK_CBREAK = 1000,
    BLOCK_PBREAK = 1001,
    BLOCK_PGBREAK = 1002,
    BLOCK_PTBREAK = 1003,
};

// The composer's reading of a frame's `type`: compared without regard to
// ASCII letter case; a missing or unknown type is a question frame (2).
int frame_type_code(std::string_view type);

// The type name of a code 1 to 20 ("mondai" …), or an empty view.
std::string_view frame_type_name(int code);

// The frame groups of a type code: the explanation group (kaito and the
// headers and footers of explanations), the answer group (kotae and the
// headers and footers of answers), the print title and all-answers
// frames, and the frames that stand outside the flow of questions and
// answers (those two and the page-number frame).
bool is_explanation_frame(int32_t type);
bool is_answer_frame(int32_t type);
bool is_title_or_all_answers(int32_t type);
bool is_heading_frame(int32_t type);

// The block kind of a root element name ("cbreak" 1000 … "ptbreak" 1003),
// or 0 for any other name. Names compare exactly.
int break_kind(std::string_view element_name);
