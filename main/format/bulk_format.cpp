/*
 * Converts fonts, sizes and line spacing for both sides of a worksheet in one edit, and supplies
 * and checks the spacing texts that feed it. The conversion fills four change records per side,
 * puts the new values into the caller's style and kept spacing, has the document text rewritten,
 * and hands the result to `ApplyEdit`. Style and kept spacing are shared with the caller, so they
 * are saved before the change and put back on each failure after it. Spacing texts are expected to
 * have passed `CheckBulkLineSpacing` before the conversion runs.
 */
#include "main/format/bulk_format.h"

#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/document_style.h"
#include "main/editengine/wide_text.h"
#include "main/text/units.h"
#include "main/view/caret_model.h"

namespace {

// Message numbers for `settings_ui::show`. The first three are also the results of
// `CheckBulkLineSpacing`, and `kConversionFailed` is what the refusal callback returns to
// `ApplyEdit`.
constexpr int kNotANumber = 58, kBelowUnderline = 237, kTooLarge = 65, kNoMemory = 43;
constexpr int kConverted = 378, kConversionFailed = 379;

bool digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Removes spaces, tabs and full-width spaces at both ends only. Text made of nothing else becomes
// empty, which `plain_number` refuses.
std::u16string trimmed(std::u16string_view text) {
    std::size_t a = 0, b = text.size();
    while (a < b && (text[a] == u' ' || text[a] == u'\t' || text[a] == u'　')) ++a;
    while (b > a && (text[b - 1] == u' ' || text[b - 1] == u'\t' || text[b - 1] == u'　')) --b;
    return std::u16string(text.substr(a, b - a));
}

// A number of digits with at most one point inside them.
bool plain_number(std::u16string_view text) {
    // A digit is required at both ends, so ".5", "5." and "-1" are refused, as are full-width
    // digits; "1.5" passes and "1.2.3" fails on its second point.
    if (text.empty() || !digit(text.front()) || !digit(text.back())) return false;
    int points = 0;
    for (char16_t c : text) {
        if (c == u'.') ++points;
        else if (!digit(c)) return false;
    }
    return points <= 1;
}

// Does a `p` element of a side's frames carry a gyokan other than the gap?
bool own_spacing_differs(std::string_view doc, int side, float gap) {
    bool differs = false;
    // `for_each_frame` hands out modifiable strings, so it works on a copy and the caller's
    // document stays as it is.
    std::string copy(doc);
    for_each_frame(copy, [&](std::string&, std::string_view type, std::string& content) {
        const bool of_side = side == BULK_PROBLEM_SIDE ? is_problem_side_type(type) : is_answer_side_type(type);
        if (!of_side || differs) return false;
        // The space in the pattern limits the search to `p` elements with attributes; a bare one
        // has no gyokan to compare.
        for (std::size_t at = content.find("<p "); at != std::string::npos; at = content.find("<p ", at + 1)) {
            const std::size_t gt = content.find('>', at);
            const std::string_view tag(content.data() + at, (gt == std::string::npos ? content.size() : gt) - at);
            const std::size_t g = tag.find(" gyokan=\"");
            if (g == std::string_view::npos) continue;
            const double value = c_strtod(std::string(tag.substr(g + 9)));
            // Narrowed to float before comparing, because the double read from "7.1" would differ
            // from the float 7.1 of an equal gap.
            if (float(value) != gap) differs = true;
        }
        return false;
    });
    return differs;
}

struct saved_values {
    std::u16string jfont[2], lfont[2];
    float size[2] = {0, 0};
    kept_line_spacing kept;
};

}  // namespace

std::u16string BulkLineSpacingBoxText(std::string_view doc, int side, const fcmini_ctx& ctx,
                                      const varno_style& style, const kept_line_spacing& kept) {
    const float gap = side == BULK_PROBLEM_SIDE ? ctx.question_line_gap : ctx.answer_line_gap;
    if (own_spacing_differs(doc, side, gap)) return {};
    // The kept spacing comes before the style's, because `RunBulkFormatConversion` itself assigns
    // a new spacing only to `kept`; the style's value may be older.
    const bool is_kept = side == BULK_PROBLEM_SIDE ? kept.problem_kept != 0 : kept.answer_kept != 0;
    const float value = is_kept ? (side == BULK_PROBLEM_SIDE ? kept.problem : kept.answer)
                                : (side == BULK_PROBLEM_SIDE ? style.mondai_gyokan : style.kaito_gyokan);
    // 5 is shown without decimals, while 4.5 becomes "4.50".
    if (value == 5.0f || value < 0.0f) return u"5";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return to_wide(std::string(text));
}

int CheckBulkLineSpacing(std::u16string& box, std::u16string& last_accepted, bool underlined,
                         const settings_ui& ui) {
    // An emptied box passes without the number, underline or upper-limit checks, taking back the
    // last accepted text.
    if (box.empty()) {
        box = last_accepted;
        return 0;
    }
    const std::u16string t = trimmed(box);
    if (!plain_number(t)) {
        ui.show(kNotANumber, {"行間アキ"});
        return kNotANumber;
    }
    const double value = c_strtod(to_utf8(t));
    // With underlined text 1.0 itself is refused and 1.01 passes; without it even 0 is accepted.
    if (value <= 1.0 && underlined) {
        ui.show(kBelowUnderline);
        return kBelowUnderline;
    }
    // 100 passes and 100.5 does not. This is the only refusal that puts the old text back; the
    // other two leave the entry in the box to be corrected.
    if (value > 100.0) {
        box = last_accepted;
        ui.show(kTooLarge);
        return kTooLarge;
    }
    // The text is kept as typed, with any blanks around it, which is why the conversion trims it
    // again before reading the number.
    last_accepted = box;
    return 0;
}

int RunBulkFormatConversion(const bulk_format_env& env, const bulk_format_values& v) {
    if (!env.commands || !env.commands->env().doc || !env.style || !env.kept) return 0;
    bool any = false;
    for (int k = 0; k < 2; ++k)
        any = any || !v.jfont[k].empty() || !v.lfont[k].empty() || v.size[k] > 0.0f || !v.spacing[k].empty();
    if (!any) return 0;
    varno_style& style = *env.style;
    kept_line_spacing& kept = *env.kept;

    // Records 0 to 3 belong to the problem side and 4 to 7 to the answer side, each in the order
    // Japanese font, Latin font, size, spacing; the answer side's size is therefore record 6.
    StyleChangeRecord records[kStyleChangeRecords];
    for (int k = 0; k < 2; ++k) {
        const bool problem = k == BULK_PROBLEM_SIDE;
        StyleChangeRecord* r = records + 4 * k;
        r[0].new_text = v.jfont[k];
        r[0].old_text = problem ? style.mondai_jfont : style.kaito_jfont;
        r[0].enabled = !v.jfont[k].empty();
        r[1].new_text = v.lfont[k];
        r[1].old_text = problem ? style.mondai_lfont : style.kaito_lfont;
        r[1].enabled = !v.lfont[k].empty();
        r[2].new_value = v.size[k];
        r[2].old_value = problem ? style.mondai_size : style.kaito_size;
        r[2].enabled = v.size[k] > 0.0f;
        // An empty text reads as -1 and leaves the record disabled. Zero is a valid spacing,
        // unlike a size of 0, which means no choice.
        const double spacing = v.spacing[k].empty() ? -1.0 : c_strtod(to_utf8(trimmed(v.spacing[k])));
        r[3].new_text = v.spacing[k];
        r[3].new_value = float(spacing);
        r[3].old_value = problem ? style.mondai_gyokan : style.kaito_gyokan;
        r[3].enabled = !v.spacing[k].empty() && spacing >= 0.0;
    }

    // The style values and the kept spacing as they were, for every way
    // back.
    saved_values saved{{style.mondai_jfont, style.kaito_jfont},
                       {style.mondai_lfont, style.kaito_lfont},
                       {style.mondai_size, style.kaito_size},
                       kept};
    // Copies from `saved` without using it up, so running it twice does no harm. The style's own
    // gyokan values are absent because this function never assigns them.
    const auto restore = [&] {
        style.mondai_jfont = saved.jfont[0];
        style.kaito_jfont = saved.jfont[1];
        style.mondai_lfont = saved.lfont[0];
        style.kaito_lfont = saved.lfont[1];
        style.mondai_size = saved.size[0];
        style.kaito_size = saved.size[1];
        kept = saved.kept;
    };
    // Must come after the records and `saved` have been filled; otherwise both would take the new
    // values for the old ones.
    for (int k = 0; k < 2; ++k) {
        const bool problem = k == BULK_PROBLEM_SIDE;
        const StyleChangeRecord* r = records + 4 * k;
        if (r[0].enabled) (problem ? style.mondai_jfont : style.kaito_jfont) = r[0].new_text;
        if (r[1].enabled) (problem ? style.mondai_lfont : style.kaito_lfont) = r[1].new_text;
        if (r[2].enabled) (problem ? style.mondai_size : style.kaito_size) = r[2].new_value;
        if (r[3].enabled) {
            (problem ? kept.problem_kept : kept.answer_kept) = 1;
            (problem ? kept.problem : kept.answer) = r[3].new_value;
        }
    }

    CEditCommands& commands = *env.commands;
    CPrintDoc& doc = *commands.env().doc;
    fcmini_ctx* segs = doc.env.ctx;
    fcmini_edit_ctx ctx;
    if (segs && segs->seg_count > 0) {
        // The selection's ends are passed on as frame and character ids with a side, in normalized
        // order. Without segments, or with an index out of range, the fields of `ctx` keep their
        // initial values.
        const selection_range sel = NormalizeSelection(segs->anchor_rec, segs->caret_rec, *segs);
        const auto end_of = [&](int i, int32_t& frame, int32_t& moji, int32_t& side, int s) {
            if (i < 0 || i >= segs->seg_count) return;
            frame = segs->segs[std::size_t(i)].owner_frame;
            moji = segs->segs[std::size_t(i)].moji_id;
            side = s;
        };
        end_of(sel.first_index, ctx.start_frame, ctx.start_moji, ctx.start_side, sel.first_side);
        end_of(sel.last_index, ctx.end_frame, ctx.end_moji, ctx.end_side, sel.last_side);
    }
    // Stands in when the commands have no view; it is declared at this level so that it outlives
    // the edit environment built from it.
    worksheet_view_state own;
    worksheet_view_state& view = commands.env().view ? *commands.env().view : own;
    const edit_env edit = DocumentEditEnv(doc, view, &style);
    std::string out, msg;
    // Nothing has been stored at this point, so putting the values back is enough to undo the
    // attempt.
    if (fcmini_update_style(records, doc.m_internalXml, out, ctx, msg, edit, style) != 0) {
        restore();
        env.ui.show(kNoMemory);
        return -1;
    }
    // Has to come before `ApplyEdit`, so that range markers in the rewritten text do not reach the
    // stored worksheet.
    StripRangeMarkers(out);
    // A refused composition goes back with the values of before, so that
    // the worksheet composes again as it was.
    const int stored = commands.ApplyEdit(out, [&](int) {
        restore();
        return kConversionFailed;
    });
    // Covers failures in which the callback did not run as well; after a refused composition the
    // second restore merely repeats the first.
    if (stored != 1) {
        restore();
        return -1;
    }
    env.ui.show(kConverted);
    return 1;
}
