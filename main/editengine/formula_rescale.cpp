/*
 * Scales formula objects in the frames of the chosen worksheet sides to a new character size by
 * rewriting their start tags. The two public passes turn the edit context's mode into a choice of
 * sides and share one walk over a copy of the document, which hands each object tag to the tag
 * rewriter. After the walk the object sizes are refreshed from their pictures, so the scaled
 * numbers are what remains where that refresh cannot read the document. The result reaches the
 * caller only after the capacity check.
 */
#include "main/editengine/formula_rescale.h"

#include <cmath>

#include "main/document/records/doc_limits.h"
#include "main/document/records/print_style.h"
#include "main/editengine/font_rewrite.h"
#include "main/editengine/format_env.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/object_sizes.h"
#include "main/editengine/tag_values.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr float kLegacySize = 10.5f;
constexpr std::string_view kObjectStart = "<mobj id=\"";

// Cuts toward zero instead of rounding: 1000 from 10.5 to 12 points is 1142.86 and gives 1142. The
// clamp keeps the conversion to int defined; from must not be zero.
int scaled(int value, float to, float from) {
    const double v = std::trunc(double(value) * to / from);
    return int(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

struct sides {
    bool problem = false, answer = false;
};

// Without format services there is no view to ask, so the answer is false.
bool print_editing_or_mydb(const edit_env& env) {
    const part_path_view* view = env.format ? &env.format->parts : nullptr;
    return view && (view->work_mode == WORK_MODE_PRINT_EDIT || view->work_mode == WORK_MODE_MYDB);
}

// Scales the objects of the chosen sides' frames, re-rendering each side's
// formula parts once before its first frame when asked.
int rescale(std::string_view doc, std::string& out, const varno_style& style, const edit_env& env, sides which,
            bool legacy_only, bool restyle) {
    if (doc.empty()) return 0;
    // Working on a copy lets out be the same string as doc and keeps it untouched when -1 is
    // returned.
    std::string text(doc);
    bool restyled[2] = {false, false};
    for_each_frame(text, [&](std::string&, std::string_view type, std::string& content) {
        const bool problem = is_problem_side_type(type), answer = is_answer_side_type(type);
        if (!(problem && which.problem) && !(answer && which.answer)) return false;
        const int side = problem ? STYLE_SIDE_PROBLEM : STYLE_SIDE_ANSWER;
        // The flag is set per side inside the walk, so a side without frames triggers no rendering
        // and one with several frames triggers it once.
        if (restyle && !restyled[side]) {
            restyled[side] = true;
            if (env.format && env.format->restyle_formula_parts) env.format->restyle_formula_parts(style, side);
        }
        const float size = problem ? style.mondai_size : style.kaito_size;
        std::string rewritten;
        bool changed = false;
        std::size_t copied = 0;
        // content stays unmodified during the scan, so the found offsets remain valid; rewritten
        // collects the stretch since the last changed tag and then the new tag. An unclosed tag
        // ends the scan, and the rest is copied as it stands.
        for (std::size_t at = find_at(content, kObjectStart); at != npos; at = find_at(content, kObjectStart, at + 1)) {
            const std::size_t gt = find_at(content, ">", at);
            if (gt == npos) break;
            const std::string_view tag = std::string_view(content).substr(at, gt + 1 - at);
            const std::string next = rescale_object_tag(tag, size, legacy_only);
            if (next == tag) continue;
            rewritten.append(content, copied, at - copied).append(next);
            copied = gt + 1;
            changed = true;
        }
        if (!changed) return false;
        rewritten.append(content, copied, npos);
        content = std::move(rewritten);
        return true;
    });
    // The sizes of every object from its picture; a document the walk
    // cannot read keeps the scaled sizes.
    RefreshObjectSizes(text, env);
    // The line end is added before the capacity check, so its two bytes count toward the limit.
    if (!text.ends_with('\r') && !text.ends_with('\n')) text.append("\r\n");
    if (text.size() > kDocumentCapacity) return -1;
    out = std::move(text);
    return 0;
}

}  // namespace

// Writes no leading blank, so the caller must have ended the buffer with one, and it closes the
// tag itself.
void AppendObjectSizeAttributes(int width, int height, std::string_view float_value, std::string_view margin,
                                float made_for, float before, std::string& buffer) {
    buffer.append("fw=\"").append(std::to_string(width)).append("\"");
    buffer.append(" fh=\"").append(std::to_string(height)).append("\"");
    if (!float_value.empty()) buffer.append(" float=\"").append(float_value).append("\"");
    if (!margin.empty()) buffer.append(" margin=\"").append(margin).append("\"");
    buffer.append(" cr-size=\"").append(fixed_str(made_for, 1)).append("\"");
    buffer.append(" bef-size=\"").append(fixed_str(before, 1)).append("\"");
    buffer.append(" />");
}

// Behind ph only valign, float, margin and the size attributes are written again; another
// attribute standing there is not carried over. Width 1050 made for 10.5 becomes 1200 at 12
// points, with cr-size 12.0 and bef-size 10.5. A second run at 12 keeps 1200 but sets bef-size to
// 12.0.
std::string rescale_object_tag(std::string_view tag, float new_size, bool legacy_only) {
    std::string fw, fh, ph, made_for;
    if (!tag_value(tag, "fw", fw) || !tag_value(tag, "fh", fh) || !tag_value(tag, "ph", ph))
        return std::string(tag);
    const bool has_size = tag_value(tag, "cr-size", made_for);
    if (legacy_only && has_size) return std::string(tag);
    // The kept head: through the blank behind ph's value.
    const std::size_t ph_at = tag.find(" ph=\"");
    const std::size_t head_end = tag.find('"', ph_at + 5) + 1;
    std::string out(tag.substr(0, head_end));
    out.push_back(' ');
    std::string valign, float_value, margin;
    if (tag_value(tag, "valign", valign) && !tag_value(out, "valign", valign))
        out.append("valign=\"").append(valign).append("\" ");
    tag_value(tag, "float", float_value);
    tag_value(tag, "margin", margin);
    const float from = has_size ? float(leading_double(to_wide(made_for))) : kLegacySize;
    const int w = leading_int(fw), h = leading_int(fh);
    // A recorded size of zero or less cannot be a divisor; width and height then stay, while
    // cr-size still becomes the new size.
    const bool scale = from > 0.0f;
    AppendObjectSizeAttributes(scale ? scaled(w, new_size, from) : w, scale ? scaled(h, new_size, from) : h,
                               float_value, margin, new_size, from, out);
    return out;
}

int RescaleObjectsForSize(const fcmini_edit_ctx& ctx, std::string_view doc, std::string& out,
                          const varno_style& style, const edit_env& env) {
    const int mode = ctx.docstyle_mode;
    // Mode 3 takes the problem side and 9 both; every other mode, not just 6, takes the answer
    // side.
    const sides which{mode == 3 || mode == 9, mode != 3};
    const bool restyle = print_editing_or_mydb(env) && !(env.format && env.format->formula_restyle_lock != 0);
    return rescale(doc, out, style, env, which, false, restyle);
}

int RescaleLegacyObjects(const fcmini_edit_ctx& ctx, std::string_view doc, std::string& out,
                         const varno_style& style, const edit_env& env) {
    const int mode = ctx.docstyle_mode;
    sides which{mode == 3 || mode == 9 || mode == 10, mode == 6 || mode == 9 || mode == 11 || mode == 12};
    const bool named = mode == 3 || mode == 6 || mode == 9 || mode == 10 || mode == 11 || mode == 12;
    // In print editing or user-problem management an unnamed mode leaves both sides off: no tag is
    // scaled, yet the size refresh and the closing line end still happen.
    if (!named && !print_editing_or_mydb(env)) which = {true, true};
    return rescale(doc, out, style, env, which, true, false);
}
