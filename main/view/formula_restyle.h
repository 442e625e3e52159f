// The formatting bar's size and colour given to the formulas of a
// selection: each formula part between the selection's ends is rewritten
// through the hidden formula control (its copy in the "Parts2" folder too,
// where it has one), and its picture measured, so that the worksheet's
// object elements can take the new sizes in the same edit as the selected
// characters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/view/figure_launch.h"
#include "main/view/formula_host.h"

// One formula part of the selection.
struct selected_formula_part {
    std::string object_id;          // "%08d_frm%03d", as the object element names it
    std::filesystem::path document; // its ".zqe"
};

// The formula parts between the ends of the context's selection, each
// once, in document order; none without a selection.
std::vector<selected_formula_part> SelectedFormulaParts(const fcmini_ctx& ctx, const part_path_view& parts);

// What a restyle is to do: kind 3 the size in points, kind 4 the colour
// (0x00BBGGRR).
struct formula_restyle_request {
    int kind = 3;
    float points = 0.0f;
    uint32_t colour = 0;
};

// A rewritten part: its object id and its picture's size in hundredths of
// a point (measured: false when the picture did not load; M0085 was shown).
struct restyled_formula_part {
    std::string object_id;
    int32_t width = 0, height = 0;
    bool measured = false;
};

// `RestyleSelectedFormulas`: the parts of the selection rewritten and
// measured, in a `FormulaRestyleJob`. Nothing while there is no control or
// an edit holds it, for another kind, or for a size that is none.
std::vector<restyled_formula_part> RestyleSelectedFormulas(const formula_host_env& env,
                                                           const formula_restyle_request& request,
                                                           const std::function<void(int number)>& show);

// The copy of a part in the second parts folder: the path with its
// "Parts" folder named "Parts2", or an empty path when it lies in none.
std::filesystem::path SecondPartsCopy(const std::filesystem::path& document);
