/*
 * Translates between the type names of worksheet frames and their numeric codes, groups those
 * codes, and maps the names of break elements to block kinds. Names and codes meet in one table
 * whose order mirrors the enum, and two of the group tests compare code ranges, so both depend on
 * the enum's numbering.
 */
#include "main/compose/frame_types.h"

namespace {

// An entry's index plus one is its code: "header" at index 0 is FRAME_HEADER, 1, and "kotae" at
// index 13 is FRAME_KOTAE, 14. A name inserted in the middle would shift the codes after it.
constexpr std::string_view kTypeNames[] = {
    "header",      "mondai",      "kaito",       "zenkaito",    "nombre",      "b-qu-header", "b-qu-footer",
    "s-qu-header", "s-qu-footer", "b-an-header", "b-an-footer", "s-an-header", "s-an-footer", "kotae",
    "b-ko-header", "b-ko-footer", "s-ko-header", "s-ko-footer", "text",        "ptheader",
};

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int frame_type_code(std::string_view type) {
    for (int i = 0; i < int(std::size(kTypeNames)); ++i)
        if (equals_ascii_nocase(type, kTypeNames[i])) return i + 1;
    return FRAME_MONDAI;
}

std::string_view frame_type_name(int code) {
    if (code < 1 || code > int(std::size(kTypeNames))) return {};
    return kTypeNames[code - 1];
}

bool is_explanation_frame(int32_t type) {
    // The range spans codes 10 to 13; kaito, 3, lies outside it and is tested apart.
    return type == FRAME_KAITO || (type >= FRAME_B_AN_HEADER && type <= FRAME_S_AN_FOOTER);
}

bool is_answer_frame(int32_t type) {
    return type >= FRAME_KOTAE && type <= FRAME_S_KO_FOOTER;
}

bool is_title_or_all_answers(int32_t type) {
    return type == FRAME_ZENKAITO || type == FRAME_PTHEADER;
}

bool is_heading_frame(int32_t type) {
    return is_title_or_all_answers(type) || type == FRAME_NOMBRE;
}

int break_kind(std::string_view element_name) {
    if (element_name == "cbreak") return BLOCK_CBREAK;
    if (element_name == "pbreak") return BLOCK_PBREAK;
    if (element_name == "pgbreak") return BLOCK_PGBREAK;
    if (element_name == "ptbreak") return BLOCK_PTBREAK;
    return 0;
}
