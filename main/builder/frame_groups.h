// The three capture groups of a problem entry (question, explanation,
// answer): the fields of the entry and of its sub-problems a harvest stores
// each group's frames in, its frame type and the part flag saying the
// problem has that part.
#pragma once

#include <string_view>

#include "main/compose/frame_types.h"
#include "main/search/records/mondai.h"

struct capture_group {
    std::string_view type;  // the group's frame type
    int kind;
    frame_text Mondai::*lead;
    frame_text Mondai::*header;
    frame_text Mondai::*footer;
    frame_text mondai_sub::*sub_body;
    frame_text mondai_sub::*sub_header;
    frame_text mondai_sub::*sub_footer;
    int32_t Mondai::*part;
};

inline constexpr capture_group kQuestionGroup{
    "mondai",   FRAME_MONDAI,
    &Mondai::q_body_text, &Mondai::q_header_text, &Mondai::q_footer_text,
    &mondai_sub::sub_q_body_text, &mondai_sub::sub_q_header_text, &mondai_sub::sub_q_footer_text,
    &Mondai::own_question};
inline constexpr capture_group kExplanationGroup{
    "kaito",    FRAME_KAITO,
    &Mondai::p_body_text, &Mondai::p_header_text, &Mondai::p_footer_text,
    &mondai_sub::sub_p_body_text, &mondai_sub::sub_p_header_text, &mondai_sub::sub_p_footer_text,
    &Mondai::own_process};
inline constexpr capture_group kAnswerGroup{
    "kotae",    FRAME_KOTAE,
    &Mondai::c_body_text, &Mondai::c_header_text, &Mondai::c_footer_text,
    &mondai_sub::sub_c_body_text, &mondai_sub::sub_c_header_text, &mondai_sub::sub_c_footer_text,
    &Mondai::own_conclusion};
