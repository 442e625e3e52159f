// The header and footer frames of a problem's question, explanation and
// answer groups, taken from the document's frame list into its entry.
#include "main/builder/builder_env.h"
#include "main/builder/frame_capture.h"
#include "main/builder/frame_groups.h"
#include "main/document/records/print_style.h"
#include "main/editengine/wide_text.h"

namespace {

// Where a walk over the frame list marks the problem's block as begun and
// where it ends at another problem.
enum class seen_rule { question_frames, never, every_frame };
enum class stop_rule { always, never, unless_by_problem };

struct header_family {
    const capture_group& group;
    int lead_header, lead_footer, sub_header, sub_footer;
    seen_rule seen;
    stop_rule stop;
};

const header_family kQuestionHeaders{kQuestionGroup,    FRAME_B_QU_HEADER, FRAME_B_QU_FOOTER,
                                     FRAME_S_QU_HEADER, FRAME_S_QU_FOOTER, seen_rule::question_frames,
                                     stop_rule::always};
const header_family kExplanationHeaders{kExplanationGroup, FRAME_B_AN_HEADER, FRAME_B_AN_FOOTER,
                                        FRAME_S_AN_HEADER, FRAME_S_AN_FOOTER, seen_rule::never,
                                        stop_rule::never};
const header_family kAnswerHeaders{kAnswerGroup,      FRAME_B_KO_HEADER, FRAME_B_KO_FOOTER,
                                   FRAME_S_KO_HEADER, FRAME_S_KO_FOOTER, seen_rule::every_frame,
                                   stop_rule::unless_by_problem};

bool sets_seen(const header_family& f, int kind) {
    switch (f.seen) {
        case seen_rule::question_frames:
            return kind == FRAME_MONDAI || (kind >= FRAME_B_QU_HEADER && kind <= FRAME_S_QU_FOOTER);
        case seen_rule::never:
            return false;
        case seen_rule::every_frame:
            return true;
    }
    return false;
}

bool stops_at_other(const header_family& f, const worksheet_view_state& view) {
    switch (f.stop) {
        case stop_rule::always:
            return true;
        case stop_rule::never:
            return false;
        case stop_rule::unless_by_problem:
            return view.prev_order != MONDAITHENKAITO && view.loaded_document == 0;
    }
    return true;
}

// Stores the frame as the header or footer of sub-problem seq - 1.
void store_sub(Mondai& m, frame_text mondai_sub::*field, int seq, const std::u16string& frame) {
    if (seq < 1 || static_cast<std::size_t>(seq - 1) >= m.subs.size()) return;
    m.subs[static_cast<std::size_t>(seq - 1)].*field = to_utf8(frame);
}

void capture_headers(const header_family& f, Mondai& m, frame_capture& c, std::string_view id, int leadPass,
                     int isFirst) {
    PrintHeaderSet& set = c.set();
    const int number = leading_int(id);
    const bool question = &f.group == &kQuestionGroup;
    if (leadPass == 0) {
        if (!c.has_kind[f.sub_header] && !c.has_kind[f.sub_footer]) return;
        bool seen = false, after_header = false;
        int count = 0;
        for (const ProcessXML& frame : set.frames) {
            if (frame.mondaiId <= 0) continue;
            if (frame.mondaiId != number) {
                after_header = false;
                if (seen && stops_at_other(f, c.harvest.env.view)) return;
                continue;
            }
            if (sets_seen(f, frame.kind)) seen = true;
            if (frame.kind == f.sub_header && frame.seq > 0) {
                ++count;
                after_header = true;
                store_sub(m, f.group.sub_header, frame.seq, frame.frameXml);
            } else if (frame.kind == f.sub_footer && frame.seq > 0) {
                if (!after_header) ++count;
                store_sub(m, f.group.sub_footer, frame.seq, frame.frameXml);
            }
            if (count > m.sub_count) return;
        }
        return;
    }
    if (!c.has_kind[f.lead_header] && !c.has_kind[f.lead_footer]) return;
    for (const ProcessXML& frame : set.frames) {
        if (frame.mondaiId != number) continue;
        if (frame.kind == f.lead_header) {
            if (question) {
                set.lastFrameKind = f.lead_header;
                m.*f.group.header =
                    to_utf8(SetFrameSpacingW(frame.frameXml, c.doc_style, isFirst == 0 ? set.spacingMode : 0));
                set.leadHeaderSeen = 1;
            } else {
                m.*f.group.header = to_utf8(frame.frameXml);
            }
        } else if (frame.kind == f.lead_footer) {
            if (question) set.lastFrameKind = f.lead_footer;
            m.*f.group.footer = to_utf8(frame.frameXml);
            return;
        }
    }
}

}  // namespace

void CaptureQuestionHeaders(Mondai& m, frame_capture& c, std::string_view id, int leadPass, int isFirst) {
    capture_headers(kQuestionHeaders, m, c, id, leadPass, isFirst);
}

void CaptureExplanationHeaders(Mondai& m, frame_capture& c, std::string_view id, int leadPass, int isFirst) {
    capture_headers(kExplanationHeaders, m, c, id, leadPass, isFirst);
}

void CaptureAnswerHeaders(Mondai& m, frame_capture& c, std::string_view id, int leadPass, int isFirst) {
    capture_headers(kAnswerHeaders, m, c, id, leadPass, isFirst);
}
