/*
 * Builds the frames of a new problem or text block and splices them into marked document text. The
 * request and the print style decide which insert marker each frame goes to, and splice_at_marker
 * uses up the marker as it places the frame. The two Make functions work on their own copy of the
 * text and write the result only when every splice succeeded, so a missing marker leaves the
 * caller's result as it was. The caret goes into the new frames, which is why old caret marks are
 * taken out before building.
 */
#include "main/editengine/block_builders.h"

#include <vector>

#include "main/editengine/marked_text.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The texts of one builder call: the id, spacing and indent of every frame,
// the caret of each kind.
struct frame_set {
    std::string id, space, indent;
    caret_pick caret;

    std::string frame(int kind, std::string_view content) const {
        return new_block_frame(kind, id, space, indent, content);
    }
    std::string problem() const { return frame(NEW_PROBLEM, caret.problem); }
    std::string kaito() const { return frame(NEW_KAITO, caret.kaito); }
    std::string kotae() const { return frame(NEW_KOTAE, caret.kotae); }
    // Takes the indent -1.0 in place of the one from the style; the caller uses it for answers
    // that go behind an existing frame.
    std::string fixed(int kind, std::string_view content) const {
        return new_block_frame(kind, id, space, "-1.0", content);
    }
};

// ctx.text becomes the number in space-before, and new_block_frame adds the "pt", so it has to be
// a bare number. The 2.0 taken off the indent equals the 2em margin-left that new_block_frame
// writes: a mondai_findent of 2.5 gives 0.5.
frame_set frames_of(const fcmini_edit_ctx& ctx, const varno_style& style, const block_request& req) {
    frame_set f;
    f.id = req.mondai_id;
    f.space = ctx.text;
    f.indent = fixed_str(double(style.mondai_findent) - 2.0, 1);
    f.caret = PickCaretFrame(req.current_frame_type);
    return f;
}

std::string line(const std::string& frame) {
    return std::string(kCrLf) + frame;
}

// In line form a CR LF stands before each frame, the first one included, so the frames start on a
// new line behind the frame they follow.
std::string joined(const std::vector<std::string>& frames, bool line_form) {
    std::string t;
    for (const std::string& f : frames)
        t += line_form ? line(f) : f;
    return t;
}

// The frames spliced at a marker: line forms behind a frame end, plain
// forms at the marker's place.
bool splice_frames(std::string& doc, std::string_view marker, const std::vector<std::string>& frames) {
    return splice_at_marker(doc, marker, joined(frames, true), joined(frames, false));
}

// Two frames joined, each followed by CR LF, at either place.
bool splice_pair(std::string& doc, std::string_view marker, const std::string& a, const std::string& b) {
    const std::string pair = a + std::string(kCrLf) + b + std::string(kCrLf);
    return splice_at_marker(doc, marker, pair, pair);
}

// Returns false as soon as a marker is missing. Earlier splices may have changed d by then, so the
// caller must throw d away after a false.
bool build_daimon(std::string& d, const frame_set& f, const varno_style& style, const block_request& req) {
    const bool kotae_shown = style.show_kotae == 1, kaisetsu_shown = style.show_kaisetsu == 1;
    // At the print head the print order does not matter: all three frames go to one marker, with
    // no line breaks between them.
    if (req.at_print_head == 1) {
        const std::string three = f.problem() + f.kaito() + f.kotae();
        return splice_at_marker(d, kMarkInsM, three, three);
    }
    switch (style.order) {
        case MONDAITHENKAITO:
            // At the answers heading all three frames go to the answer marker, answers first, and
            // the unused problem marker is removed so that it does not stay in the text.
            if (req.at_answers_heading == 1) {
                remove_every(d, kMarkInsM);
                return splice_frames(d, kMarkInsKo, {f.kotae(), f.kaito(), f.problem()});
            }
            if (!splice_frames(d, kMarkInsM, {f.problem()})) return false;
            // The answers differ by place: behind a frame end they take the fixed indent, at the
            // marker itself the indent from the style.
            if (req.answers_at_end == 1)
                return splice_at_marker(d, kMarkIns,
                                        f.fixed(NEW_KOTAE, f.caret.kotae) + line(f.fixed(NEW_KAITO, f.caret.kaito)),
                                        f.kotae() + line(f.kaito()));
            return splice_frames(d, kMarkInsKo, {f.kotae()}) && splice_frames(d, kMarkInsK, {f.kaito()});
        case MONDAIONLY: {
            // The markers swap roles against the order above: here the problem goes to kMarkIns
            // and answers at the end go to kMarkInsM.
            if (!splice_frames(d, kMarkIns, {f.problem()})) return false;
            if (req.answers_at_end == 1) {
                const std::string answers = f.kotae() + line(f.kaito());
                return splice_at_marker(d, kMarkInsM, answers, answers);
            }
            return splice_pair(d, kMarkInsK, f.kotae(), f.kaito());
        }
        case KAITOONLY:
            if (req.at_answers_heading == 1) {
                remove_every(d, kMarkInsM);
                // The kotae marker is tried first, so it also serves when both parts are shown.
                // With neither part shown there is no place for the frames and nothing is built.
                if (kotae_shown) return splice_frames(d, kMarkInsKo, {f.kotae(), f.kaito(), f.problem()});
                if (kaisetsu_shown) return splice_frames(d, kMarkInsK, {f.kaito(), f.kotae(), f.problem()});
                return false;
            }
            if (kotae_shown && kaisetsu_shown) {
                const std::string problem = f.problem();
                return splice_at_marker(d, kMarkInsM, problem, problem) &&
                       splice_frames(d, kMarkInsKo, {f.kotae()}) &&
                       splice_frames(d, kMarkInsK, {f.frame(NEW_KAITO, kMarkCaret)});
            }
            // The part that is not shown travels with the problem: with only the kaisetsu shown,
            // the kotae frame follows the problem and the kaito frame gets its own marker. The
            // last return does the reverse, also when neither part is shown.
            if (kaisetsu_shown)
                return splice_pair(d, kMarkInsM, f.problem(), f.kotae()) &&
                       splice_frames(d, kMarkInsK, {f.kaito()});
            return splice_pair(d, kMarkInsM, f.problem(), f.kaito()) && splice_frames(d, kMarkInsKo, {f.kotae()});
        case ALTERNATE:
            // One marker takes all three, so each problem is followed at once by its kotae and
            // kaito.
            return splice_frames(d, kMarkIns, {f.problem(), f.kotae(), f.kaito()});
        default:
            return false;
    }
}

}  // namespace

// At most one of the three texts gets the caret: type 11, for example, puts it in the kaito frame.
// A type that is not listed leaves all three empty, and the new frames then come without a caret.
caret_pick PickCaretFrame(int32_t frame_type) {
    switch (frame_type) {
        case 2:
        case 6:
        case 7:
        case 8:
        case 9:
        case 19:
        case 20:
            return {kMarkCaret, {}, {}};
        case 3:
        case 10:
        case 11:
        case 12:
        case 13:
            return {{}, kMarkCaret, {}};
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
            return {{}, {}, kMarkCaret};
        default:
            return {};
    }
}

// The values are put into the tags as they are, so they must already fit an attribute or
// paragraph. A text frame ignores content and always holds the caret; any kind without a case of
// its own gives a problem frame.
std::string new_block_frame(int kind, std::string_view id, std::string_view space, std::string_view indent,
                            std::string_view content) {
    const std::string ids = "mondai-id=\"" + std::string(id) + "\" original-flg=\"1\" mode=\"new\" show=\"1\" ";
    const std::string spacing = "space-before=\"" + std::string(space) + "pt\"";
    std::string t;
    switch (kind) {
        case NEW_KAITO:
            t = "<frame type=\"kaito\" " + ids + spacing + ">";
            break;
        case NEW_KOTAE:
            t = "<frame type=\"kotae\" " + ids + spacing + ">";
            break;
        case NEW_TEXT:
            return "<frame " + ids + spacing + " type=\"text\"><p indent=\"" + std::string(indent) +
                   "em\" indent2=\"-2em\" margin-left=\"2em\">" + std::string(kMarkCaret) + "</p></frame>";
        default:
            t = "<frame " + ids + spacing + " type=\"mondai\">";
            break;
    }
    return t + "<p indent=\"" + std::string(indent) + "em\" indent2=\"-1em\" margin-left=\"2em\">" +
           std::string(content) + "</p></frame>";
}

// Only the first marker is used. It is erased first, so the search for the frame end starts at the
// text that followed it. With the marker between "A" and "B</frame>C", the frame end is found at 2
// and after_end goes in at 10, before "C". Without a later frame end, at_marker takes the marker's
// own place. When the marker is missing, doc is left unchanged.
bool splice_at_marker(std::string& doc, std::string_view marker, std::string_view after_end,
                      std::string_view at_marker) {
    const std::size_t at = find_at(doc, marker);
    if (at == npos) return false;
    doc.erase(at, marker.size());
    const std::size_t end = find_at(doc, "</frame>", at);
    if (end == npos)
        doc.insert(at, at_marker);
    else
        doc.insert(end + 8, after_end);
    return true;
}

// Removes one kind of mark per call: the carets when there are some, else the kMarkRepS marks.
void remove_selection_marks(std::string& doc) {
    remove_every(doc, holds(doc, kMarkCaret) ? kMarkCaret : kMarkRepS);
}

int MakeDaimonBlock(std::string marked, const fcmini_edit_ctx& ctx, const varno_style& style,
                    const block_request& req, std::string& result) {
    // Has to come before the build: afterwards it would also remove the caret that the new frame
    // brings.
    remove_selection_marks(marked);
    const frame_set f = frames_of(ctx, style, req);
    if (!build_daimon(marked, f, style, req)) return BLOCK_NO_CHANGE;
    // Taken out only after all splices, when the text is complete.
    remove_every(marked, kMarkPend);
    result = std::move(marked);
    return BLOCK_BUILT;
}

int MakeTextBlock(std::string marked, const fcmini_edit_ctx& ctx, const varno_style& style,
                  const block_request& req, std::string& result) {
    // A text block is built only where the context reports both a problem and a big one; otherwise
    // the text is left as it is.
    if (ctx.block_is_problem != 1 || ctx.block_is_big != 1) return BLOCK_NO_CHANGE;
    // The new text frame carries its own caret, so the old one goes first and a single caret
    // remains.
    remove_every(marked, kMarkCaret);
    const frame_set f = frames_of(ctx, style, req);
    const std::string frame = f.frame(NEW_TEXT, {});
    // Behind a frame end the new frame starts with a CR LF; at the marker's own place it goes in
    // without one.
    if (!splice_at_marker(marked, kMarkIns, line(frame), frame)) return BLOCK_NO_CHANGE;
    remove_every(marked, kMarkPend);
    result = std::move(marked);
    return BLOCK_BUILT;
}
