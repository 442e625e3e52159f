/*
 * Brings a document's fonts, sizes and formula objects in line with a print style, for the problem
 * side and the answer side separately. One fcmini_update_style measures the document first:
 * DetectUniformStyle clears a flag for each property that varies, and those flags together with
 * docstyle_mode decide whether fonts are applied and objects rescaled. The other takes change
 * records, turns the selection into a caret, applies the records, rescales the objects if a size
 * changed and flags the frames concerned. Both work on a copy and write out only on success, but
 * the context may already be changed when they fail.
 */
#include "main/editengine/document_style.h"

#include <cmath>
#include <new>

#include "main/document/records/print_style.h"
#include "main/editengine/format_env.h"
#include "main/editengine/formula_rescale.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/tag_values.h"
#include "main/editengine/wide_text.h"

namespace {

// What the measurement has seen of one side.
struct side_seen {
    // Empty, or 0 for the size, means that nothing was seen yet; the first value found becomes the
    // reference for the rest.
    std::string jfont, lfont;
    float size = 0.0f;
};

// Pointers into the caller's context, so clearing a flag through them is the result of the
// measurement.
struct side_flags {
    int32_t* jfont;
    int32_t* lfont;
    int32_t* size;
};

// Sizes come from parsed text, so they are compared with a tolerance: 10.5 and 10.504 are the same
// size, 10.5 and 10.52 are not.
bool same_size(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

// An empty seen value takes the name; a different one clears the flag.
void UpdateSameText(std::string& seen, std::string_view name, int32_t& flag) {
    if (seen.empty()) {
        seen = std::string(name);
    } else if (seen != name) {
        flag = 0;
    }
}

// Both the format environment and its callback are optional.
void end_formula_edit(const edit_env& env) {
    if (env.format && env.format->end_formula_edit) env.format->end_formula_edit();
}

// The side is a bit mask: 1 for problem, 2 for answer, 3 for both. A frame of neither type is
// refused even with 3.
bool frame_of_sides(std::string_view type, int side) {
    return ((side & 1) && is_problem_side_type(type)) || ((side & 2) && is_answer_side_type(type));
}

}  // namespace

// The same_ flags are only cleared here and docstyle_differs is only set, so the caller has to
// start with the flags at 1 and docstyle_differs reset. A side without any font name keeps its
// flags at 1 and its docstyle fonts as they were.
void DetectUniformStyle(fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string_view doc,
                        const varno_style& style) {
    side_seen seen[2];
    const side_flags flags[2] = {{&ctx.same_mondai_jfont, &ctx.same_mondai_lfont, &ctx.same_mondai_size},
                                 {&ctx.same_kaito_jfont, &ctx.same_kaito_lfont, &ctx.same_kaito_size}};
    const float style_size[2] = {style.mondai_size, style.kaito_size};
    // The frame walk hands out strings that can be changed, so it runs on a copy. The callbacks
    // return false because they change nothing.
    std::string text(doc);
    // The fonts and sizes of the declarations.
    for_each_frame(text, [&](std::string&, std::string_view type, std::string& content) {
        if (!is_problem_side_type(type) && !is_answer_side_type(type)) return false;
        const int side = is_problem_side_type(type) ? 0 : 1;
        for_each_font_tag(content, [&](std::size_t, std::string& tag) {
            std::string name, size;
            if (tag_value(tag, "name", name)) {
                // A name that is classified as neither kind is ignored and does not make the side
                // mixed.
                const int kind = ClassifyFontName(name, segs);
                if (kind == 1) UpdateSameText(seen[side].jfont, name, *flags[side].jfont);
                if (kind == 2) UpdateSameText(seen[side].lfont, name, *flags[side].lfont);
            }
            if (tag_value(tag, "size", size)) {
                const float points = points_of(size);
                // With the sizes 10.5, 10.5 and 9, the first becomes the reference, the second
                // matches and the third clears the flag.
                if (seen[side].size == 0.0f) {
                    seen[side].size = points;
                } else if (!same_size(points, seen[side].size)) {
                    *flags[side].size = 0;
                }
            }
            return false;
        }, true);
        return false;
    });
    // The sizes formula objects were made for.
    for_each_frame(text, [&](std::string&, std::string_view type, std::string& content) {
        if (!is_problem_side_type(type) && !is_answer_side_type(type)) return false;
        const int side = is_problem_side_type(type) ? 0 : 1;
        // The walk stops as soon as the flag is cleared, since further objects cannot change the
        // answer.
        for (std::size_t at = find_at(content, "<mobj "); at != npos && *flags[side].size == 1;
             at = find_at(content, "<mobj ", at + 1)) {
            std::string made_for;
            if (!tag_value(tag_text_at(content, at), "cr-size", made_for)) continue;
            const float c = float(leading_double(to_wide(made_for)));
            // Without a size in the side's font tags, the print style's size is the measure. With
            // a style size of 10.5, an object made for 10.5 sets the reference, while one made for
            // 9 makes the side mixed at once.
            if (seen[side].size == 0.0f) {
                if (same_size(c, style_size[side])) {
                    seen[side].size = c;
                } else {
                    *flags[side].size = 0;
                }
            } else if (!same_size(c, seen[side].size)) {
                *flags[side].size = 0;
            }
        }
        return false;
    });
    std::string* jfont[2] = {&ctx.docstyle_mondai_jfont, &ctx.docstyle_kaito_jfont};
    std::string* lfont[2] = {&ctx.docstyle_mondai_lfont, &ctx.docstyle_kaito_lfont};
    float* size[2] = {&ctx.docstyle_mondai_size, &ctx.docstyle_kaito_size};
    // The style's names are converted once, because the names collected from the document are
    // UTF-8.
    const std::string style_j[2] = {to_utf8(style.mondai_jfont), to_utf8(style.kaito_jfont)};
    const std::string style_l[2] = {to_utf8(style.mondai_lfont), to_utf8(style.kaito_lfont)};
    for (int side = 0; side < 2; ++side) {
        if (*flags[side].jfont == 1 && !seen[side].jfont.empty()) *jfont[side] = seen[side].jfont;
        if (*flags[side].lfont == 1 && !seen[side].lfont.empty()) *lfont[side] = seen[side].lfont;
        // Unlike the fonts, the size is stored even when none was seen; it is then 0.
        if (*flags[side].size == 1) *size[side] = seen[side].size;
        // One differing property on either side is enough. Mixed or unseen properties are left
        // out, so a document with mixed sizes does not count as different on account of its sizes.
        if (seen[side].size != 0.0f && *flags[side].size == 1 && !same_size(style_size[side], seen[side].size)) {
            ctx.docstyle_differs = 1;
        } else if (!seen[side].jfont.empty() && *flags[side].jfont == 1 && seen[side].jfont != style_j[side]) {
            ctx.docstyle_differs = 1;
        } else if (!seen[side].lfont.empty() && *flags[side].lfont == 1 && seen[side].lfont != style_l[side]) {
            ctx.docstyle_differs = 1;
        }
    }
}

// Returns 0 with the document in out, or -1. Only a failed allocation is caught here; it also sets
// the message.
int fcmini_update_style(std::string_view doc, fcmini_edit_ctx& ctx, std::string& out, const edit_env& env,
                        std::string& msg, const varno_style& style) {
    try {
        std::string work(doc);
        DetectUniformStyle(ctx, env.segs, work, style);
        const bool all_same = ctx.same_mondai_jfont == 1 && ctx.same_mondai_lfont == 1 && ctx.same_mondai_size == 1 &&
                              ctx.same_kaito_jfont == 1 && ctx.same_kaito_lfont == 1 && ctx.same_kaito_size == 1;
        // Taken before the pending style can turn mode 0 into 9, so the choice about fonts rests
        // on the mode the caller asked for.
        const int mode = ctx.docstyle_mode;
        // A uniform document that differs from the style keeps its own fonts, unless the change is
        // forced or the mode is 10, 11 or 12.
        if ((all_same && ctx.docstyle_differs != 1) || ctx.docstyle_force == 1 || mode == 10 || mode == 11 ||
            mode == 12) {
            std::string applied;
            ApplyPrintStyleFonts(ctx, work, applied, env.segs, style);
            work = std::move(applied);
        }
        if (env.format && env.format->style_pending != 0 && ctx.docstyle_mode == 0) ctx.docstyle_mode = 9;
        // Read again, because the step above may have changed it.
        const int m = ctx.docstyle_mode;
        const bool sizes_uniform = (ctx.same_mondai_size == 1 && ctx.same_kaito_size == 1) || ctx.docstyle_force == 1;
        const bool rescaling_mode = m == 3 || m == 6 || m == 9 || m == 10 || m == 11 || m == 12;
        // Objects are left alone only if the sizes are uniform or forced and the mode does not ask
        // for rescaling. Uniform sizes with mode 0 end here; with mode 9 they go on, and mixed
        // sizes without force go on in any mode.
        if (sizes_uniform && !rescaling_mode) {
            out = std::move(work);
            return 0;
        }
        std::string rescaled;
        if (RescaleLegacyObjects(ctx, work, rescaled, style, env) != 0) return -1;
        end_formula_edit(env);
        out = std::move(rescaled);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = kStyleNoMemory;
        return -1;
    }
}

// Returns 1 on success and 0 on failure, unlike the functions here that report 0 and -1.
int MarkForStyleConversion(std::string_view internal, std::string& marked, const fcmini_edit_ctx& ctx,
                           const edit_env& env, std::string& msg) {
    if (mark_and_restore(&ctx, &env.segs, internal, marked, msg) != 0) return 0;
    // Carets already in the text go first, so that the only one left is the one made from the
    // markers below.
    remove_every(marked, kMarkCaret);
    const std::size_t s = find_at(marked, kMarkRepS);
    const std::size_t e = find_at(marked, kMarkRepE);
    // A selection collapses to its end: "a<rep-s />bc<rep-e />d" becomes "abc<caret />d". With
    // only one of the two markers, the caret takes that marker's place.
    if (s != npos && e != npos) {
        remove_every(marked, kMarkRepS);
        replace_every(marked, kMarkRepE, kMarkCaret);
    } else if (e != npos) {
        replace_every(marked, kMarkRepE, kMarkCaret);
    } else if (s != npos) {
        replace_every(marked, kMarkRepS, kMarkCaret);
    } else {
        // Without a selection the insertion mark becomes the caret.
        replace_every(marked, kMarkIns, kMarkCaret);
    }
    // What is left of the working markers must not get into the stored document.
    remove_each(marked, {kMarkPend, kMarkRepS, kMarkRepE, kMarkIns});
    return 1;
}

// The first four records belong to the problem side, the later ones to the answer side. With
// records 2 and 5 enabled the result is 1 | 2 = 3; it is returned and stored in side alike.
int ChangedStyleSides(const StyleChangeRecord (&records)[kStyleChangeRecords], int& side) {
    side = 0;
    for (int k = 0; k < kStyleChangeRecords; ++k)
        if (records[k].enabled == 1) side |= k < 4 ? 1 : 2;
    return side;
}

void MarkStyledFramesUpdated(std::string& doc, int side) {
    for_each_frame(doc, [&](std::string& start_tag, std::string_view type, std::string&) {
        if (!frame_of_sides(type, side)) return false;
        std::string value;
        if (tag_value(start_tag, "update-flg", value)) {
            // A flag of 1 or more is kept as it is, so a higher value is not lowered to 1.
            if (leading_int(value) >= 1) return false;
            set_tag_value(start_tag, "update-flg", "1");
        } else {
            // Without the attribute it is added directly in front of the tag's ">"; a start tag
            // that has no ">" is left alone.
            const std::size_t gt = start_tag.find('>');
            if (gt == 0 || gt == std::string::npos) return false;
            start_tag.insert(gt, " update-flg=\"1\"");
        }
        return true;
    });
    // A caret never stays in front of an enclosed character.
    const std::size_t first = find_at(doc, "<caret /><enc>");
    // The end tag is looked for before anything is removed, otherwise the caret would be lost when
    // the element is not closed. "<caret /><enc>x</enc>" becomes "<enc>x</enc><caret />".
    if (first != npos && find_at(doc, "</enc>", first) != npos) {
        replace_every(doc, "<caret /><enc>", "<enc>");
        // The position is still valid: the caret was cut out exactly there, so <enc> now begins at
        // it. The 6 below is the length of "</enc>".
        const std::size_t close = find_at(doc, "</enc>", first);
        doc.insert(close + 6, kMarkCaret);
    }
}

void RemoveParagraphSpacing(std::string& doc, bool problem, bool answer) {
    if (!problem && !answer) return;
    const int side = (problem ? 1 : 0) | (answer ? 2 : 0);
    for_each_frame(doc, [&](std::string&, std::string_view type, std::string& content) {
        if (!frame_of_sides(type, side)) return false;
        bool changed = false;
        // Only start tags with attributes can carry the value, so "<p>" needs no look; the space
        // also keeps out longer names that begin with p.
        for (std::size_t at = find_at(content, "<p "); at != npos; at = find_at(content, "<p ", at + 1)) {
            std::string tag(tag_text_at(content, at));
            // The tag gets shorter when the value is removed, so the length to replace in the
            // content has to be taken before.
            const std::size_t old = tag.size();
            if (!remove_tag_value(tag, "gyokan")) continue;
            content.replace(at, old, tag);
            changed = true;
        }
        return changed;
    });
}

// Returns 1 if an element of this name holds an underline's end marker. An underline that begins
// in one paragraph and ends outside it does not count for the one where it begins.
int ParagraphsHaveUnderline(std::string_view element, std::string_view content) {
    const std::string open = "<" + std::string(element);
    const std::string close = "</" + std::string(element) + ">";
    for (std::size_t at = find_at(content, open); at != npos; at = find_at(content, open, at + 1)) {
        const std::size_t next = at + open.size();
        // The search text has no delimiter, so "<p" also hits "<para" and "<pgbreak"; the next
        // character decides whether the name ends there.
        if (next >= content.size() || (content[next] != ' ' && content[next] != '>')) continue;
        // An element without an end tag is searched up to the end of the content.
        const std::size_t end = find_at(content, close, next);
        const std::string_view body = content.substr(next, end == npos ? npos : end - next);
        if (holds(body, "<ul-e />") || holds(body, "<ul-e/>")) return 1;
    }
    return 0;
}

int ProblemFramesHaveUnderline(std::string_view doc) {
    std::string text(doc);
    int found = 0;
    for_each_frame(text, [&](std::string&, std::string_view type, std::string& content) {
        // Once one is found the remaining frames are passed over, which also keeps a later frame
        // from resetting the answer.
        if (!found && is_problem_side_type(type))
            found = ParagraphsHaveUnderline("p", content) == 1 || ParagraphsHaveUnderline("para", content) == 1;
        return false;
    });
    return found;
}

int fcmini_update_style(const StyleChangeRecord (&records)[kStyleChangeRecords], std::string_view internal,
                        std::string& out, fcmini_edit_ctx& ctx, std::string& msg, const edit_env& env,
                        const varno_style& style) {
    // An empty document counts as success, and out is left untouched.
    if (internal.empty()) return 0;
    try {
        std::string doc;
        if (MarkForStyleConversion(internal, doc, ctx, env, msg) != 1) return -1;
        for (int k = 0; k < kStyleChangeRecords; ++k)
            ApplyStyleChangeRecord(doc, records, k, env.segs);
        // Records 3 and 7 stand for the paragraph spacing of the problem and the answer side.
        if (records[3].enabled == 1 || records[7].enabled == 1)
            RemoveParagraphSpacing(doc, records[3].enabled == 1, records[7].enabled == 1);
        const bool problem_size = records[2].enabled == 1, answer_size = records[6].enabled == 1;
        if (problem_size || answer_size) {
            // The mode names the sides to rescale: 3 for problem, 6 for answer, 9 for both. It has
            // to be set before the rescaling, which receives the context, and it stays set after
            // the return.
            ctx.docstyle_mode = problem_size && answer_size ? 9 : problem_size ? 3 : 6;
            // The objects are scaled to the sizes the conversion asks for,
            // which the dialog writes into the print style.
            varno_style target = style;
            if (problem_size) target.mondai_size = records[2].new_value;
            if (answer_size) target.kaito_size = records[6].new_value;
            // The same string is input and output here, so RescaleObjectsForSize must not write
            // its result before it has finished reading.
            if (RescaleObjectsForSize(ctx, doc, doc, target, env) != 0) return -1;
            end_formula_edit(env);
        }
        int side = 0;
        // Comes last, on the finished text. With no record enabled, neither the frame flags nor
        // the caret are touched.
        if (ChangedStyleSides(records, side) != 0) MarkStyledFramesUpdated(doc, side);
        out = std::move(doc);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = kStyleNoMemory;
        return -1;
    }
}
