/*
 * Takes the frames of a worksheet document back into the problem records as text, with spacing set
 * anew from the document's style. harvest_problems drives it: it orders the problems by print
 * position, walks the root's children to the first frame that ends a problem's search, and runs a
 * lead pass, then a sub pass when there are sub-problems. The parsed tree only steers this walk;
 * the passes cut frames out of the raw text through an index by problem id. The passes share the
 * spacingMode of the header set, the gap due before the next frame, so their order matters.
 */
#include "main/builder/frame_capture.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>

#include "main/builder/builder_env.h"
#include "main/builder/frame_groups.h"
#include "main/document/records/print_style.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"
#include "main/search/records/worksheet_tree.h"

namespace {

// The offset sums below add its 11 characters to get from the start of the attribute to the start
// of the id.
constexpr std::string_view kMondaiId = "mondai-id=\"";
constexpr std::string_view kCapturedFrameEnd = "</frame>";

bool contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

bool special_id(std::string_view id) {
    return id.starts_with("90") || id.starts_with("91");
}

// The end of the frame whose end tag search starts at from: behind a page
// or column break written directly after the end tag; npos without one.
std::size_t frame_end(std::string_view text, std::size_t from) {
    const std::size_t e = text.find(kCapturedFrameEnd, from);
    if (e == std::string_view::npos) return e;
    for (std::string_view tail : {"</frame><pgbreak />", "</frame><cbreak />"})
        if (text.compare(e, tail.size(), tail) == 0) return e + tail.size();
    return e + kCapturedFrameEnd.size();
}

// The decimal value of the frame's seq attribute: -1 without one, -2 when
// its value has no closing quote.
int frame_seq(std::string_view frame) {
    const std::size_t at = frame.find(" seq=\"");
    if (at == std::string_view::npos) return -1;
    // The 6 skips the blank, the name and the opening quote. from_chars leaves value at 0 when no
    // digits follow, so such a frame counts as seq 0, not as one without a seq.
    const std::size_t from = at + 6, close = frame.find('"', from);
    if (close == std::string_view::npos) return -2;
    int value = 0;
    std::from_chars(frame.data() + from, frame.data() + close, value);
    return value;
}

std::string spacing_text(float value) {
    char buffer[64];
    // to_chars ignores the locale, so the decimal sign stays a point as the attribute needs. The
    // longest float in this format has 39 digits before the point and fits the buffer.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, r.ptr);
}

// One capture pass over the frames of a group.
struct group_pass {
    frame_capture& c;
    Mondai& m;
    const capture_group& g;
    bool question = false;
    int counter = 0;  // frames of the group's own type seen
    // Frames stored so far, and also the place assumed for the next frame that has no seq.
    int captured = 0;

    PrintHeaderSet& set() { return c.set(); }

    // A sub-problem frame; false when the pass has to end.
    bool sub_frame(std::string frame, bool mark) {
        const int seq = frame_seq(frame);
        if (seq == -2) return false;
        const int count = std::clamp<int>(m.sub_count, 0, kMaxSubProblems);
        int p = -1;
        if (seq >= 0) {
            // seq counts entries from 1, while sub_states leads from a place to an entry index.
            // With entries 0, 1, 2 at places 2, 0, 1 the states are 1, 2, 0, so seq 3 looks for
            // state 2 and finds it at place 1. A seq that no place holds skips the frame and lets
            // the pass go on.
            for (int k = 0; k < count && p < 0; ++k)
                if (m.sub_states[static_cast<std::size_t>(k)] == seq - 1) p = k;
            if (p < 0) return true;
        } else {
            // Without a seq the frames are taken in place order: with states 1, 2, 0 the first one
            // stored goes to entry 1.
            p = captured;
        }
        if (p >= kMaxSubProblems) return true;
        const int v = m.sub_states[static_cast<std::size_t>(p)];
        // No entry stands at this place, so the frame text is dropped. captured does not advance,
        // and the next frame without a seq meets the same place again.
        if (v == -1) {
            if (static_cast<std::size_t>(captured) < m.subs.size())
                m.subs[static_cast<std::size_t>(captured)].sub_own = 1;
            return true;
        }
        const int at = v >= 0 ? v : captured;
        // A sub-problem frame behind its own header keeps the gap the
        // builder gives a frame after a header.
        const bool behind_header = static_cast<std::size_t>(at) < m.subs.size() &&
                                   (m.subs[static_cast<std::size_t>(at)].*g.sub_header).has_value();
        int mode = set().spacingMode;
        // The header rule wins over the rest. Otherwise the second frame of the type, the first
        // one behind the lead frame, gets the first-sub gap, except for answers and explanations
        // in ALTERNATE order, which keep the running mode as later frames do.
        if (behind_header)
            mode = SPACING_AFTER_HEADER;
        else if (counter == 2 && !(!question && v >= 0 && c.doc_style.order == ALTERNATE))
            mode = question ? SPACING_FIRST_SUB_QUESTION : SPACING_FIRST_SUB_ANSWER;
        SetFrameSpacing(frame, c.doc_style, mode);
        set().spacingMode = SPACING_AFTER_SUB;
        if (!question) RemovePlaceholderParagraph(&frame, &g == &kExplanationGroup ? 1 : 0);
        if (static_cast<std::size_t>(at) < m.subs.size()) {
            mondai_sub& sub = m.subs[static_cast<std::size_t>(at)];
            sub.*g.sub_body = std::move(frame);
            // Question frames mark their entry in every case. Explanation and answer frames do so
            // only under mark, and then also raise the problem's flag for the whole part.
            if (question || mark) {
                sub.sub_own = 1;
                if (!question) m.*g.part = 1;
            }
        }
        ++captured;
        return true;
    }
};

// The frames of the group's own type in the explanation or answer pass.
void answer_group_pass(frame_capture& c, Mondai& m, std::string_view id, const capture_group& g, int leadPass,
                       int isFirst, bool mark) {
    // A pass reads just one half of the frames: the lead pass ends at the first frame of the type,
    // and the sub pass skips that frame unless it belongs to a sub-problem itself.
    PrintHeaderSet& set = c.set();
    const std::string prefix = "<frame type=\"" + std::string(g.type) + "\" ";
    const std::string own_type = "type=\"" + std::string(g.type) + "\"";
    group_pass pass{c, m, g};
    bool split = false;
    for (std::size_t start : c.frames_starting(prefix, id)) {
        // The search starts behind the id, its closing quote and the blank after it, which is what
        // the 2 stands for. frames_starting has already checked that this blank is there.
        const std::size_t end = frame_end(c.document, start + prefix.size() + kMondaiId.size() + id.size() + 2);
        if (end == std::string_view::npos) return;
        std::string frame(c.document.substr(start, end - start));
        if (!contains(frame, own_type)) continue;
        ++pass.counter;
        set.lastFrameKind = g.kind;
        const bool has_seq = contains(frame, " seq=\"");
        // A seq on the very first frame means the group has no lead frame, so the sub pass must
        // not skip it as one.
        if (pass.counter == 1 && has_seq) split = true;
        if (leadPass != 0) {
            // The lead text stays as it was when the first frame belongs to a sub-problem.
            if (has_seq) return;
            // The first problem gets no gap above its lead frame, except in ALTERNATE order, where
            // the frame follows the running mode. Only that branch moves the mode on.
            if (isFirst == 0 || c.doc_style.order == ALTERNATE) {
                SetFrameSpacing(frame, c.doc_style, set.spacingMode);
                set.spacingMode = SPACING_AFTER_PROBLEM;
            } else {
                SetFrameSpacing(frame, c.doc_style, SPACING_NONE);
            }
            RemovePlaceholderParagraph(&frame, &g == &kExplanationGroup ? 1 : 0);
            m.*g.lead = std::move(frame);
            return;
        }
        if ((pass.counter > 1 || split) && !pass.sub_frame(std::move(frame), mark)) return;
    }
}

void question_group_pass(frame_capture& c, Mondai& m, std::string_view id, int leadPass, int isFirst) {
    PrintHeaderSet& set = c.set();
    // Frames that begin with the problem id come before those that name
    // their type first.
    std::vector<std::size_t> starts = c.frames_starting("<frame ", id);
    const std::size_t plain = starts.size();
    // Only frames behind the last plain one are added, which keeps starts ascending. With plain
    // frames at 100 and 400, type-first frames at 250 and 500 add just 500.
    for (std::size_t s : c.frames_starting("<frame type=\"mondai\" ", id))
        if (plain == 0 || s > starts[plain - 1]) starts.push_back(s);
    group_pass pass{c, m, kQuestionGroup, true};
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t start = starts[k];
        // These are the lengths of the two prefixes searched above, blank included, and have to
        // change with them.
        const std::size_t prefix = k < plain ? 7 : 21;
        const std::size_t end = frame_end(c.document, start + prefix + kMondaiId.size() + id.size() + 2);
        if (end == std::string_view::npos) return;
        std::string frame(c.document.substr(start, end - start));
        const bool is_question = contains(frame, "type=\"mondai\"");
        if (is_question) {
            ++pass.counter;
            set.lastFrameKind = FRAME_MONDAI;
        } else {
            static constexpr std::pair<std::string_view, int> kinds[] = {
                {"type=\"s-qu-header\"", 8}, {"type=\"s-qu-footer\"", 9}, {"type=\"b-qu-header\"", 6},
                {"type=\"b-qu-footer\"", 7}};
            for (const auto& [type, kind] : kinds)
                if (contains(frame, type)) set.lastFrameKind = kind;
        }
        // Frames of other types only leave their kind in lastFrameKind; they do not advance
        // counter, so a header between two question frames does not shift the count.
        if (!is_question) continue;
        if (leadPass != 0) {
            if (pass.counter != 1) continue;
            // A lead header already seen decides the gap even for the first problem on the sheet.
            const int mode = set.leadHeaderSeen == 1 ? SPACING_AFTER_HEADER
                             : isFirst == 0           ? set.spacingMode
                                                      : SPACING_NONE;
            SetFrameSpacing(frame, c.doc_style, mode);
            // In ALTERNATE order the next frame follows this one directly, so the mode is set for
            // it here. In other orders the running mode stays for the explanation and answer
            // passes.
            if (c.doc_style.order == ALTERNATE)
                set.spacingMode = m.sub_count > 0 ? SPACING_AFTER_SUB : SPACING_AFTER_PROBLEM;
            m.q_body_text = std::move(frame);
            return;
        }
        if (pass.counter > 1 && !pass.sub_frame(std::move(frame), true)) return;
    }
}

bool on_sheet(const Mondai& m) {
    return m.tree_order >= 0 || m.placed == 1 || m.print_position >= 0;
}

// The problem's place in the worksheet tree, its print place when it has
// none.
int32_t tree_place(const Mondai& m) {
    return m.tree_order >= 0 ? m.tree_order : m.print_position;
}

// Which groups a harvest recaptures, by the settings the document was made
// with and the current style.
struct released {
    bool q = false, e = false, a = false;
};

// A group is recaptured only if the document held it, since releasing its header texts otherwise
// would lose them with nothing to read back. prev_order tells which parts the document had;
// explanations and answers must also be shown both then and now.
released released_groups(const harvest_env& h) {
    const worksheet_view_state& view = h.env.view;
    const varno_style& cur = h.current;
    const bool edit_view = IsMyDbEditState(view) == 1;
    const bool e = cur.show_kaisetsu != 0 && view.prev_show_kaisetsu == 1;
    const bool a = cur.show_kotae != 0 && view.prev_show_kotae == 1;
    switch (view.prev_order) {
        case 0:
            return {};
        case MONDAIONLY:
            // In a document of questions only, the other two groups count just in the edit view;
            // the next case treats the question group the same way for a document of answers only.
            return {true, edit_view && e, edit_view && a};
        case KAITOONLY:
            return {edit_view, e, a};
        default:
            return {cur.show_mondai != 0 && view.prev_show_mondai == 1, e, a};
    }
}

}  // namespace

frame_capture::frame_capture(harvest_env& h, std::string_view doc, const varno_style& style, dominant_block d)
    : harvest(h), document(doc), doc_style(style), dominant(d) {
    // One walk over the text collects the position of each id attribute, so later lookups need not
    // search the document again. Positions under one id ascend, and an id without a closing quote
    // ends the walk.
    for (std::size_t at = document.find(kMondaiId); at != std::string_view::npos;
         at = document.find(kMondaiId, at + 1)) {
        const std::size_t from = at + kMondaiId.size(), close = document.find('"', from);
        if (close == std::string_view::npos) break;
        id_at[document.substr(from, close - from)].push_back(at);
    }
    for (int kind = FRAME_B_QU_HEADER; kind <= FRAME_S_KO_FOOTER; ++kind)
        if (kind != FRAME_KOTAE)
            has_kind[kind] = contains(document, "type=\"" + std::string(frame_type_name(kind)) + "\"");
    has_text = contains(document, "type=\"text\"");
}

PrintHeaderSet& frame_capture::set() {
    return harvest.env.headers;
}

std::vector<std::size_t> frame_capture::frames_starting(std::string_view prefix, std::string_view id) const {
    std::vector<std::size_t> starts;
    const auto found = id_at.find(id);
    if (found == id_at.end()) return starts;
    for (std::size_t at : found->second) {
        // The prefix has to end exactly where the id attribute begins, so a frame with other
        // attributes in between is not found. The blank required behind the closing quote also
        // leaves out a tag that ends right after the id.
        if (at < prefix.size() || document.compare(at - prefix.size(), prefix.size(), prefix) != 0) continue;
        const std::size_t after = at + kMondaiId.size() + id.size() + 1;
        if (after < document.size() && document[after] == ' ') starts.push_back(at - prefix.size());
    }
    return starts;
}

float frame_spacing(const varno_style& style, int mode) {
    // Half a line is the gap for every mode without a case below, SPACING_AFTER_HEADER among them.
    float factor = 0.5f;
    switch (mode) {
        case SPACING_NONE:
            factor = 0;
            break;
        case SPACING_AFTER_PROBLEM:
            factor = style.daimon_gap2;
            break;
        case SPACING_AFTER_SUB:
            factor = style.shomon_gap;
            break;
        case SPACING_FIRST_SUB_ANSWER:
        case SPACING_FIRST_SUB_QUESTION:
            factor = style.daimon_gap1;
            break;
        default:
            break;
    }
    // A line is the type size plus the line gap: size 10 and gyokan 4 with factor 0.5 give 7,
    // written as 7.00.
    return (style.size + style.gyokan) * factor;
}

void SetFrameSpacing(std::string& frame, const varno_style& style, int mode) {
    // The first space-before in the whole frame text is taken, and space-after only when there is
    // none. A frame with neither is left as it is.
    std::size_t name = frame.find("space-before");
    if (name == std::string::npos) name = frame.find("space-after");
    if (name == std::string::npos) return;
    const std::size_t quote = frame.find('"', name);
    if (quote == std::string::npos) return;
    const std::size_t unit = frame.find("pt\"", quote + 1);
    if (unit == std::string::npos) return;
    // Only the number between the quote and the unit changes: 3pt becomes 7.00pt for a gap of 7.
    frame.replace(quote + 1, unit - quote - 1, spacing_text(frame_spacing(style, mode)));
}

std::u16string SetFrameSpacingW(std::u16string_view frame, const varno_style& style, int mode) {
    std::u16string text(frame);
    int at = wfind(text, u"space-before=\"");
    // The skips are the lengths of the two attribute names with their equals sign and opening
    // quote.
    int skip = 14;
    if (at < 0) at = wfind(text, u"space-after=\""), skip = 13;
    if (at < 0) return text;
    const int from = at + skip, close = wfind(text, u'"', from);
    if (close < 0) return text;
    // Unlike the narrow form, this replaces the value up to and including its closing quote,
    // whatever unit it had, so the unit and the quote are written again. The caller's text is
    // untouched; the result is a copy.
    text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(close - from + 1),
                 to_wide(spacing_text(frame_spacing(style, mode)) + "pt\""));
    return text;
}

int RemovePlaceholderParagraph(std::string* frame, int isExplanation) {
    if (!frame) return -1;
    std::u16string text = to_wide(*frame);
    // The paragraph must hold this mark and nothing else to be removed, so one into which text was
    // typed stays. The letter differs by group, and a wrong isExplanation leaves the placeholder
    // in place.
    const std::u16string mark =
        std::u16string(u"<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />") + (isExplanation ? u"B" : u"A");
    wreplace_all(text, u"<p >" + mark + u"</p>", u"");
    wreplace_all(text, u"<p>" + mark + u"</p>", u"");
    *frame = to_utf8(text);
    return 0;
}

int HasTextFrame(std::u16string_view text) {
    return wfind(text, u"type=\"text\"") >= 0 ? 1 : 0;
}

void CaptureTextFrame(PrintHeaderSet& set, std::string_view id, Mondai& m, std::string_view document) {
    if (!contains(document, "type=\"text\"")) return;
    const int number = leading_int(id);
    // Reads the frames gathered by CollectDocumentFrames, so harvest_problems calls that before
    // anything else. The first text frame with the problem's number wins, and without one the old
    // text stays.
    for (const ProcessXML& f : set.frames)
        if (f.mondaiId == number && f.kind == FRAME_TEXT) {
            m.text_block_text = to_utf8(f.frameXml);
            return;
        }
}

void ReleaseSubHeaderTexts(Mondai& m, const harvest_env& h) {
    const released r = released_groups(h);
    const std::size_t n = std::min<std::size_t>(m.subs.size(), kMaxSubProblems);
    for (std::size_t k = 0; k < n; ++k) {
        mondai_sub& sub = m.subs[k];
        // A header text left behind here would make sub_frame choose the gap that follows a
        // header.
        for (const auto& [on, g] : {std::pair{r.q, &kQuestionGroup}, std::pair{r.e, &kExplanationGroup},
                                    std::pair{r.a, &kAnswerGroup}})
            if (on) sub.*g->sub_header = sub.*g->sub_footer = std::nullopt;
    }
}

void ReleaseLeadHeaderTexts(Mondai& m, const harvest_env& h) {
    const released r = released_groups(h);
    for (const auto& [on, g] : {std::pair{r.q, &kQuestionGroup}, std::pair{r.e, &kExplanationGroup},
                                std::pair{r.a, &kAnswerGroup}})
        if (on) m.*g->header = m.*g->footer = std::nullopt;
}

// Erases entry j and renumbers the tree items that point behind it. sub_count is left to the
// caller. An index outside the list, or the last possible place, changes nothing.
void RemoveSubEntry(Mondai& m, int j, harvest_env& h) {
    if (j < 0 || j >= kMaxSubProblems - 1 || static_cast<std::size_t>(j) >= m.subs.size()) return;
    m.subs.erase(m.subs.begin() + j);
    if (!h.tree) return;
    worksheet_tree& tree = *h.tree;
    const int number = leading_int(m.id);
    const tree_handle top = tree.GetRootItem();
    if (top == kTreeNone) return;
    // The same problem can hang under more than one print item, so all of them are searched, and
    // the problem is recognized by its number rather than by its entry index.
    for (tree_handle print = tree.GetChildItem(top); print != kTreeNone; print = tree.GetNextSiblingItem(print))
        for (tree_handle item = tree.GetChildItem(print); item != kTreeNone; item = tree.GetNextSiblingItem(item)) {
            const int32_t code = tree.GetItemData(item);
            const int32_t index = code < 0 ? -1 : problem_code_entry(code);
            if (index < 0 || index >= h.problems.count ||
                static_cast<std::size_t>(index) >= h.problems.entries.size() ||
                leading_int(h.problems.entries[static_cast<std::size_t>(index)].id) != number)
                continue;
            for (tree_handle sub = tree.GetChildItem(item); sub != kTreeNone; sub = tree.GetNextSiblingItem(sub)) {
                const int32_t sub_code = tree.GetItemData(sub);
                // With j = 1 the items numbered 2 and 3 become 1 and 2, matching the entries that
                // moved down. The item of the erased entry itself keeps its code.
                if (sub_code >= 0 && problem_code_sub(sub_code) >= j + 1) tree.SetItemData(sub, sub_code - 1);
            }
        }
}

void CaptureProblemFrames(Mondai& m, frame_capture& c, std::string_view id, int leadPass, int isFirst) {
    const worksheet_view_state& view = c.harvest.env.view;
    bool mark = false;
    if (view.prev_order == MONDAIONLY) {
        mark = false;
    } else if (view.prev_order == KAITOONLY) {
        mark = true;
    } else {
        // For other orders, frames count as the entry's own only when questions are hidden and no
        // loaded document is in view.
        mark = !(c.harvest.current.show_mondai == 1 || view.loaded_document != 0);
    }

    const int count = std::clamp<int>(m.sub_count, 0, kMaxSubProblems);
    // Turns the entries' committed_order into a map from place to entry for sub_frame. Places no
    // entry claims stay -1, and of two entries with the same place the later one wins.
    for (int p = 0; p < count; ++p)
        m.sub_states[static_cast<std::size_t>(p)] = -1;
    for (int j = 0; j < count && static_cast<std::size_t>(j) < m.subs.size(); ++j) {
        const int32_t v = m.subs[static_cast<std::size_t>(j)].committed_order;
        if (v >= 0 && v < kMaxSubProblems) m.sub_states[static_cast<std::size_t>(v)] = j;
    }

    // Headers come before bodies in both passes, because the body passes read leadHeaderSeen and
    // the sub header texts to choose a gap.
    if (leadPass != 0) {
        CaptureQuestionHeaders(m, c, id, 1, isFirst);
        CaptureExplanationHeaders(m, c, id, 1, isFirst);
        CaptureAnswerHeaders(m, c, id, 1, isFirst);
    } else {
        CaptureQuestionHeaders(m, c, id, 0, isFirst);
        CaptureAnswerHeaders(m, c, id, 0, isFirst);
        CaptureExplanationHeaders(m, c, id, 0, isFirst);
    }
    // The order of these calls matters: each group starts with the spacingMode the one before it
    // left.
    question_group_pass(c, m, id, leadPass, isFirst);
    answer_group_pass(c, m, id, kExplanationGroup, leadPass, isFirst, mark);
    answer_group_pass(c, m, id, kAnswerGroup, leadPass, isFirst, mark);
}

namespace {

// The part flags when the scan ends inside the problem's own frames
// (own = true) or on another problem's.
void scan_part_flags(Mondai& m, const harvest_env& h, bool own, bool in_tree) {
    if (special_id(m.id)) {
        m.own_question = m.own_process = m.own_conclusion = 1;
        return;
    }
    const varno_style& cur = h.current;
    const int order = h.env.view.prev_order;
    if (order == MONDAIONLY) {
        // Standing on another problem's frame clears the flag, while reaching the end or a frame
        // without an id sets it if questions are shown.
        if (!own) m.own_question = 0;
        else if (cur.show_mondai != 0) m.own_question = 1;
    } else {
        // Only parts now shown are touched. A part counts as present if its lead text is held, and
        // a scan that stands on another problem's frame clears it.
        if (cur.show_kotae != 0) m.own_conclusion = own && m.c_body_text ? 1 : 0;
        if (cur.show_kaisetsu != 0) m.own_process = own && m.p_body_text ? 1 : 0;
        if (order != KAITOONLY && cur.show_mondai != 0) m.own_question = own && m.q_body_text ? 1 : 0;
    }
    // For a problem that has a tree item this overrides the values above: the held texts alone
    // decide, whatever is shown.
    if (!own && h.tree && in_tree) {
        m.own_question = m.q_body_text ? 1 : 0;
        m.own_process = m.p_body_text ? 1 : 0;
        m.own_conclusion = m.c_body_text ? 1 : 0;
    }
}

void capture_problem(frame_capture& c, Mondai& m, int index) {
    harvest_env& h = c.harvest;
    const varno_style& cur = h.current;
    const worksheet_view_state& view = h.env.view;
    PrintHeaderSet& set = c.set();
    if (special_id(m.id)) {
        // These values are provisional: after the lead pass, parts that are shown, or all of them
        // for a loaded document, are set again from the texts held. A special id thus keeps its 1
        // only for the remaining parts.
        m.own_question = m.own_process = m.own_conclusion = 1;
    } else {
        if (view.prev_order != KAITOONLY && cur.show_mondai != 0) m.own_question = 1;
        if (view.prev_order != MONDAIONLY) {
            if (cur.show_kotae != 0) m.own_conclusion = 1;
            if (cur.show_kaisetsu != 0) m.own_process = 1;
        }
    }

    int isFirst = 0;
    const int32_t place = tree_place(m);
    if (place == 0 && (m.print_position == 0 || m.print_position == 1)) {
        // Places 0 and 1 both count as first for print_position, but the tree place has to be 0.
        isFirst = 1;
    } else if (place == m.print_position) {
        // The gap above this problem depends on what was printed directly before it, so the mode
        // is rebuilt from that entry instead of relying on the last capture. For print position 3
        // it looks for the entry at 2. If tree and print place differ, the running mode stands.
        for (const Mondai& before : h.problems.entries)
            if (&before != &h.problems.entries[static_cast<std::size_t>(index)] && on_sheet(before) &&
                before.print_position == m.print_position - 1) {
                set.spacingMode = before.sub_count > 0 ? SPACING_AFTER_SUB : SPACING_AFTER_PROBLEM;
                break;
            }
    }

    // The released texts have to go before the lead pass, which runs the header captures again.
    ReleaseLeadHeaderTexts(m, h);
    CaptureProblemFrames(m, c, m.id, 1, isFirst);

    const bool loaded = view.loaded_document != 0;
    if (cur.show_mondai != 0 || loaded) m.own_question = m.q_body_text ? 1 : 0;
    if (cur.show_kotae != 0 || loaded) m.own_conclusion = m.c_body_text ? 1 : 0;
    // A loaded document in ALTERNATE order with alternate_shomon set counts as having the
    // explanation even when no lead text was found.
    if (cur.show_kaisetsu != 0 || loaded)
        m.own_process = m.p_body_text || (loaded && cur.order == ALTERNATE && cur.alternate_shomon == 1) ? 1 : 0;
    set.spacingMode = SPACING_AFTER_PROBLEM;

    if (m.sub_count > 0) {
        CaptureProblemFrames(m, c, m.id, 0, 0);
        set.spacingMode = SPACING_AFTER_SUB;
        // Entries from sub_count2 on whose order is -1 are dropped. j stays put after a removal
        // because the next entry has moved into its place: with sub_count 4, sub_count2 2 and
        // orders 0, 1, -1, 3, entry 2 goes and the former entry 3 is tested at 2.
        for (int j = std::max(m.sub_count2, 0); j < m.sub_count && static_cast<std::size_t>(j) < m.subs.size();) {
            if (m.subs[static_cast<std::size_t>(j)].order == -1) {
                RemoveSubEntry(m, j, h);
                --m.sub_count;
            } else {
                ++j;
            }
        }
    }
}

struct element_info {
    std::string_view id, type;
};

}  // namespace

void harvest_problems(frame_capture& c, const tinyxml2::XMLElement* root) {
    harvest_env& h = c.harvest;
    PrintHeaderSet& set = c.set();
    CollectDocumentFrames(set, c.document);

    // The problems in their order on the worksheet; a repeated or
    // out-of-range order number is skipped.
    const int32_t count = std::min<int32_t>(h.problems.count, static_cast<int32_t>(h.problems.entries.size()));
    int32_t selected_count = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Mondai& m = h.problems.entries[static_cast<std::size_t>(i)];
        if (on_sheet(m) && m.print_position >= 0) ++selected_count;
    }
    // Print positions 0, 1, 1, 5 make four slots: 0 and 1 are filled, the second 1 finds its slot
    // taken, 5 is out of range, and slots 2 and 3 keep -1 and are passed over later.
    std::vector<SelectedMondaiInfo> selected(static_cast<std::size_t>(selected_count), {-1, 0});
    for (int32_t i = 0; i < count; ++i) {
        const Mondai& m = h.problems.entries[static_cast<std::size_t>(i)];
        if (!on_sheet(m) || m.print_position < 0 || m.print_position >= selected_count) continue;
        SelectedMondaiInfo& slot = selected[static_cast<std::size_t>(m.print_position)];
        if (slot.problemIndex < 0) slot.problemIndex = i;
    }
    if (h.tree && h.tree->GetRootItem() != kTreeNone) {
        const worksheet_tree& tree = *h.tree;
        for (tree_handle a = tree.GetChildItem(tree.GetRootItem()); a != kTreeNone; a = tree.GetNextSiblingItem(a))
            for (tree_handle b = tree.GetChildItem(a); b != kTreeNone; b = tree.GetNextSiblingItem(b)) {
                const int32_t index = problem_code_entry(tree.GetItemData(b));
                for (SelectedMondaiInfo& s : selected)
                    if (s.problemIndex == index) {
                        s.inTree = 1;
                        break;
                    }
            }
    }

    // The views point into attribute text owned by the parsed document, which has to outlive this
    // walk. A missing attribute becomes an empty view.
    std::vector<element_info> elements;
    for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const char* id = e->Attribute("mondai-id");
        const char* type = e->Attribute("type");
        elements.push_back({id ? id : "", type ? type : ""});
    }
    const dominant_block& d = c.dominant;
    auto stops = [&](std::string_view type) {
        // The dominant names are tested for being empty first, because a frame without a type
        // would otherwise match an unset name and end the search.
        return type == "text" || (!d.type.empty() && type == d.type) ||
               (!d.lead_header.empty() && type == d.lead_header) || (!d.sub_header.empty() && type == d.sub_header);
    };
    const bool my_db_view = IsMyDbEditState(h.env.view) == 1;
    bool first_check = true;
    for (const SelectedMondaiInfo& s : selected) {
        if (s.problemIndex < 0) continue;
        Mondai& m = h.problems.entries[static_cast<std::size_t>(s.problemIndex)];
        if (!on_sheet(m)) continue;
        // Happens before the search, so a problem with no frame in the document loses its released
        // sub header texts too.
        ReleaseSubHeaderTexts(m, h);
        std::size_t at = 0;
        while (at < elements.size()) {
            if (first_check) {
                // Looks at the first element only. When it is a question frame, show_nombre is on
                // and this is not the edit view, first_check stays true, so every problem leaves
                // here and none is captured.
                if (elements[at].type == "mondai" && h.current.show_nombre == 1 && !my_db_view) break;
                first_check = false;
            }
            if (elements[at].id.empty()) {
                ++at;
                continue;
            }
            // Passes over the problem's own frames of types that do not end the search, and halts
            // at the end of the list or at a frame without an id.
            while (elements[at].id == m.id && !stops(elements[at].type)) {
                if (++at == elements.size() || elements[at].id.empty()) break;
            }
            // A text frame ends the search with only that text taken; any other stop runs the full
            // capture. Either way the problem is captured at most once.
            if (at < elements.size() && elements[at].id == m.id) {
                if (elements[at].type == "text")
                    CaptureTextFrame(set, m.id, m, c.document);
                else
                    capture_problem(c, m, s.problemIndex);
                break;
            }
            // Runs again for each foreign frame passed on the way, so the flags from the last call
            // stand unless a capture follows.
            scan_part_flags(m, h, at == elements.size() || elements[at].id.empty(), s.inTree == 1);
            ++at;
        }
    }
}
