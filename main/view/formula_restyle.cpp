/*
 * Gives a size or colour to the formulas of a selection. SelectedFormulaParts turns the selected
 * segments into part documents; RestyleSelectedFormulas has the control rewrite each document that
 * exists, and its second copy where there is one, then measures the new picture through the job.
 * The results keep the order of the selection.
 */
#include "main/view/formula_restyle.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <system_error>

#include "main/compose/caret_stops.h"
#include "main/compose/segments.h"
#include "main/view/caret_model.h"

namespace fs = std::filesystem;

namespace {

// A formula picture's pixels (96 dpi) in hundredths of a point, as the
// worksheet measures its objects.
int32_t pixels_to_hundredths(int32_t pixels) {
    // One pixel is exactly 75 hundredths of a point, so 5 pixels give 375 and the cast loses
    // nothing.
    return int32_t(double(pixels) * 72.0 / 96.0 * 100.0);
}

}  // namespace

std::vector<selected_formula_part> SelectedFormulaParts(const fcmini_ctx& ctx, const part_path_view& parts) {
    std::vector<selected_formula_part> found;
    const caret_pos &a = ctx.anchor_rec, &b = ctx.caret_rec;
    if (a.seg == b.seg && a.side == b.side) return found;
    const selection_range r = NormalizeSelection(a, b, ctx);
    if (r.first_index < 0 || r.last_index < 0) return found;
    // A side of 2 stands after its segment: the first end then starts at
    // the next one, and a last end of side 1 stops before its own.
    const int first = r.first_index + (r.first_side == 2 ? 1 : 0);
    // From side 2 of segment 2 to side 1 of segment 5, only segments 3 and 4 are looked at.
    const int last = std::min(r.last_index - (r.last_side == 1 ? 1 : 0), ctx.seg_count - 1);
    std::set<std::string> seen;
    for (int i = std::max(first, 0); i <= last; ++i) {
        const fseg* s = caret_seg(ctx, i);
        if (!s || s->kind != FSEG_FORMULA) continue;
        const fs::path folder = MakeFormulaEditFolder(ctx, parts, s->formula.problem_no, FormulaPartLocation(ctx, i), 0);
        if (folder.empty()) continue;
        selected_formula_part p;
        p.object_id = part_number_text(s->formula.problem_no, 8) + "_" + MakePartStem(s->formula.part_index);
        p.document = folder / MakeFormulaPartName(s->formula.part_index);
        // The path is part of the key because one object id can occur in two locations, each with
        // its own document; only a repeat of both is dropped.
        if (seen.insert(p.object_id + "\n" + p.document.string()).second) found.push_back(std::move(p));
    }
    return found;
}

fs::path SecondPartsCopy(const fs::path& document) {
    std::string text = document.string();
    const std::size_t at = text.find("/Parts/");
    if (at == std::string::npos) return {};
    text.replace(at, 7, "/Parts2/");
    return text;
}

std::vector<restyled_formula_part> RestyleSelectedFormulas(const formula_host_env& env,
                                                           const formula_restyle_request& request,
                                                           const std::function<void(int number)>& show) {
    std::vector<restyled_formula_part> done;
    // The restyle calls do nothing during an open edit, and measuring would then report the old
    // pictures as new.
    if (!env.control || !env.ctx || !env.state || env.state->editing) return done;
    if (request.kind != 3 && request.kind != 4) return done;
    if (request.kind == 3 && !(std::isfinite(request.points) && request.points > 0.0f)) return done;
    const std::vector<selected_formula_part> parts = SelectedFormulaParts(*env.ctx, env.parts);
    FormulaRestyleJob job;
    std::error_code ec;
    for (const selected_formula_part& p : parts) {
        // A part whose document is missing is left alone: the control would
        // write an empty formula in its place.
        if (!fs::is_regular_file(p.document, ec)) continue;
        job.AddFile(p.document);
        // Entries go into job and done together, because the loop below uses one index for both.
        done.push_back({p.object_id});
    }
    const auto restyle = [&](const fs::path& document) {
        if (request.kind == 3)
            SetFormulaPartFontSize(env, document, request.points);
        else
            SetFormulaPartColor(env, document, request.colour);
    };
    for (std::size_t i = 0; i < job.GetCount(); ++i) {
        // Has to come before MeasurePart, since the rewrite changes the picture that is measured.
        restyle(job.GetFile(i));
        const fs::path second = SecondPartsCopy(job.GetFile(i));
        if (!second.empty() && fs::is_regular_file(second, ec)) restyle(second);
        restyled_formula_part& d = done[i];
        d.measured = job.MeasurePart(job.GetPartName(i), i, show);
        d.width = pixels_to_hundredths(job.GetSize(i).width);
        d.height = pixels_to_hundredths(job.GetSize(i).height);
    }
    return done;
}
