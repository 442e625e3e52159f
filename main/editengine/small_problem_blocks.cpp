/*
 * Builds the frames of a new sub-problem and its answers as text and puts them into the document
 * text at its insert markers. MakeShomonBlock fills one shomon_frames, has ClassifyProblemAnswers
 * reduce the stored answer texts to a small number, and lets the order setting choose how the
 * frames are placed. The builders edit the text in place and record what they made in
 * shomon_result, with the problem, kotae and kaito at indexes 0, 1 and 2. A builder may fail half
 * way, so the text worked on is a copy that reaches the caller only on success.
 */
#include "main/editengine/small_problem_blocks.h"

#include <charconv>

#include "main/editengine/marked_text.h"
#include "main/editengine/wide_text.h"

namespace {

// The texts of one call.
struct shomon_frames {
    std::string id, space, indent;
    caret_pick caret;

    std::string frame(std::string_view type, bool marked, std::string_view content) const {
        const std::string ids = "mondai-id=\"" + id + "\" original-flg=\"1\" mode=\"new\" show=\"1\" space-before=\"" +
                                space + "pt\"";
        // The problem frame carries its type last and the others carry it first, so a text search
        // that expects one order misses the other.
        std::string t = type == "mondai" ? "<frame " + ids + " type=\"mondai\">"
                                         : "<frame type=\"" + std::string(type) + "\" " + ids + ">";
        if (marked) t += kMarkNewShomon;
        return t + "<p indent=\"" + indent + "em\" indent2=\"-1em\" margin-left=\"2em\"><tab />" +
               std::string(content) + "</p></frame>";
    }
    std::string problem() const { return frame("mondai", true, caret.problem); }
    std::string kotae() const { return frame("kotae", true, caret.kotae); }
    std::string kaito() const { return frame("kaito", true, caret.kaito); }
    std::string kotae_placeholder() const { return frame("kotae", true, {}); }
    std::string kaito_placeholder() const { return frame("kaito", true, {}); }
    // Two frames in a row: an empty one with the new mark, then one without the mark that takes
    // the caret's text.
    std::string kotae_pair() const { return kotae_placeholder() + frame("kotae", false, caret.kotae); }
    std::string kaito_pair() const { return kaito_placeholder() + frame("kaito", false, caret.kaito); }
};

// Behind the frame the marker stands in front of, or at the marker's place
// when no frame end follows it.
bool behind(std::string& d, std::string_view marker, const std::string& text) {
    return splice_at_marker(d, marker, text, text);
}

// At the marker's place, before the frame it stands in front of.
bool at(std::string& d, std::string_view marker, const std::string& text) {
    const std::size_t p = find_at(d, marker);
    if (p == npos) return false;
    d.replace(p, marker.size(), text);
    return true;
}

bool frame_end_follows(std::string_view d, std::string_view marker) {
    const std::size_t p = find_at(d, marker);
    return p != npos && find_at(d, "</frame>", p) != npos;
}

// The frame the marker stands in front of says that it was updated: one
// update-flg="1" in front of each of its spacings.
void mark_anchor_updated(std::string& d, std::string_view marker) {
    const std::size_t p = find_at(d, marker);
    const std::size_t end = p == npos ? npos : find_at(d, "</frame>", p);
    if (end == npos) return;
    // The piece runs from the marker through the closing tag, whose length is 8: p = 100 and end =
    // 140 take 48 characters.
    std::string frame = d.substr(p, end + 8 - p);
    // Old flags go first, so marking a frame twice does not give it the attribute twice.
    remove_every(frame, "update-flg=\"1\"");
    replace_every(frame, "space-before=", "update-flg=\"1\" space-before=");
    d.replace(p, end + 8 - p, frame);
}

// The sub-problem frame behind or at <ins-m />, the anchor frame marked
// updated when the frame goes behind it.
bool problem_at_main(std::string& d, const std::string& problem, bool mark_anchor) {
    // This has to precede the splice, while the marker still stands in front of the frame to be
    // marked.
    if (mark_anchor && frame_end_follows(d, kMarkInsM)) mark_anchor_updated(d, kMarkInsM);
    return behind(d, kMarkInsM, problem);
}

bool build_order_2(std::string& d, const shomon_frames& f, const fcmini_edit_ctx& ctx, int kinds,
                   shomon_result& r) {
    if (!problem_at_main(d, r.parts[0], true)) return false;
    if (ctx.answers_absent == 1) {
        // The new problem is already in the text, so its closing tag satisfies this test when the
        // marker stands before it.
        if (frame_end_follows(d, kMarkInsK)) {
            r.parts[1] = f.kotae_pair();
            r.parts[2] = f.kaito_pair();
            if (!at(d, kMarkInsK, r.parts[2]) || !at(d, kMarkInsKo, r.parts[1])) return false;
            r.pair_flag = true;
        } else {
            // Kinds 2 and 3 are those with a stored kaito text; 1 and 4 get an empty kotae frame
            // and a single kaito frame.
            const bool both = kinds == 2 || kinds == 3;
            r.parts[1] = both ? f.kotae_pair() : f.kotae_placeholder();
            r.parts[2] = both ? f.kaito_pair() : f.kaito();
            if (!at(d, kMarkInsK, r.parts[1] + r.parts[2])) return false;
            r.pair_flag = both;
        }
        r.parts_stored = true;
        return true;
    }
    if (holds(d, kMarkInsKo)) {
        r.parts[1] = f.kotae();
        r.parts[2] = f.kaito();
        if (!behind(d, kMarkInsKo, r.parts[1]) || !behind(d, kMarkInsK, r.parts[2])) return false;
        r.parts_stored = true;
    } else if (holds(d, kMarkInsK)) {
        r.parts[1] = kinds == 3 ? f.kotae_placeholder() : f.kotae_pair();
        r.parts[2] = f.kaito();
        behind(d, kMarkInsK, r.parts[1] + r.parts[2]);
        r.kaito_only_flag = kinds == 3;
        r.parts_stored = true;
    }
    return true;
}

bool build_order_3(std::string& d, const shomon_frames& f, const fcmini_edit_ctx& ctx, int kinds,
                   shomon_result& r) {
    // Set before a path is chosen, so it is true even when the problem alone is placed and parts 1
    // and 2 are not filled.
    r.parts_stored = true;
    if (ctx.answers_absent == 1 && ctx.ins_k_frame == -1) {
        r.parts[1] = f.kotae_placeholder();
        r.parts[2] = f.kaito_placeholder();
        r.kotae_only_flag = kinds == 4;
        return behind(d, kMarkInsM, r.parts[0] + r.parts[1] + r.parts[2]);
    }
    if (!problem_at_main(d, r.parts[0], false)) return false;
    if (holds(d, kMarkInsKo)) {
        r.parts[1] = f.kotae();
        r.parts[2] = f.kaito();
        if (kinds == 4) {
            r.kotae_only_flag = true;
            // Without a marker of its own, the kaito follows the kotae at the kotae's marker.
            if (!holds(d, kMarkInsK)) return behind(d, kMarkInsKo, r.parts[1] + r.parts[2]);
        }
        return behind(d, kMarkInsKo, r.parts[1]) && behind(d, kMarkInsK, r.parts[2]);
    }
    if (holds(d, kMarkInsK) && kinds == 3) {
        r.parts[1] = f.kotae();
        r.parts[2] = f.kaito();
        r.kaito_only_flag = true;
        return behind(d, kMarkInsK, r.parts[1] + r.parts[2]);
    }
    return true;
}

bool build_order_4(std::string& d, const shomon_frames& f, const varno_style& style, shomon_result& r) {
    const bool kotae = style.show_kotae == 1, kaisetsu = style.show_kaisetsu == 1;
    if (!kotae && !kaisetsu) return false;
    r.parts[1] = f.kotae();
    r.parts[2] = f.kaito();
    r.parts_stored = true;
    if (kotae && kaisetsu)
        return behind(d, kMarkInsM, r.parts[0]) && behind(d, kMarkInsKo, r.parts[1]) &&
               behind(d, kMarkInsK, r.parts[2]);
    // The answer that is not shown travels with the problem: with kotae alone shown, the kaito
    // goes in directly after the problem, and the last line does the reverse.
    if (kotae) return behind(d, kMarkInsM, r.parts[0] + r.parts[2]) && behind(d, kMarkInsKo, r.parts[1]);
    return behind(d, kMarkInsM, r.parts[0] + r.parts[1]) && behind(d, kMarkInsK, r.parts[2]);
}

bool non_empty(const frame_text& t) {
    return t.has_value() && !t->empty();
}

}  // namespace

int ClassifyProblemAnswers(const mondai_array& problems, std::string_view id, int32_t order) {
    // The whole text must be a number: "7" and "07" are equal, while "7a" and an empty text are
    // refused.
    auto number = [](std::string_view text, long& v) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        return ec == std::errc() && end == text.data() + text.size();
    };
    long wanted = 0;
    bool kaito = false, kotae = false;
    if (number(id, wanted)) {
        for (const Mondai& m : problems.entries) {
            long v = 0;
            // There is no early exit, so among entries with the same number the last one decides.
            if (!number(m.id, v) || v != wanted) continue;
            kaito = non_empty(m.p_body_text);
            kotae = non_empty(m.c_body_text);
        }
    }
    if (order == 4) return kaito || kotae ? 2 : 1;
    if (order < 1 || order > 3) return 0;
    // Both texts give 2, a kaito text alone 3, a kotae text alone 4 and neither 1.
    return kaito && kotae ? 2 : kaito ? 3 : kotae ? 4 : 1;
}

int MakeShomonBlock(std::string d, const fcmini_edit_ctx& ctx, const varno_style& style, const block_request& req,
                    const mondai_array& problems, std::string& result, shomon_result& made) {
    remove_selection_marks(d);
    shomon_frames f;
    f.id = req.mondai_id;
    f.space = ctx.text;
    f.indent = fixed_str(double(style.mondai_findent) - 2.0, 1);
    f.caret = PickCaretFrame(req.current_frame_type);
    const int kinds = ClassifyProblemAnswers(problems, req.mondai_id, style.order);
    shomon_result r;
    r.parts[0] = f.problem();
    bool built = false;
    switch (style.order) {
        case MONDAITHENKAITO:
            built = build_order_2(d, f, ctx, kinds, r);
            break;
        case MONDAIONLY:
            // Leaving the switch here keeps built false, so the caller is told that nothing
            // changed.
            if (ctx.answers_absent != 1 || ctx.ins_k_frame != -1) break;
            mark_anchor_updated(d, kMarkInsM);
            r.parts[1] = f.kotae();
            r.parts[2] = f.kaito();
            // Here pair_flag reports that no answer text was found; no pair of frames is made.
            r.pair_flag = kinds == 1;
            r.parts_stored = true;
            built = behind(d, kMarkInsM, r.parts[0]) && at(d, kMarkInsK, r.parts[1] + r.parts[2]);
            break;
        case ALTERNATE:
            built = build_order_3(d, f, ctx, kinds, r);
            break;
        case KAITOONLY:
            built = build_order_4(d, f, style, r);
            break;
        default:
            break;
    }
    // Edits made before the failure are dropped with d; result and made keep what the caller had
    // in them.
    if (!built) return BLOCK_NO_CHANGE;
    remove_every(d, kMarkPend);
    result = std::move(d);
    made = std::move(r);
    return BLOCK_BUILT;
}
