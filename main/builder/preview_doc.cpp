/*
 * Builds a small XML document for one problem: the question frame, then the explanation frame,
 * inside one root. The entry function looks the problem up and drives a preview object, which
 * walks the two frame descriptions in document order and copies tables and paragraphs from the
 * problem's lines. All text but the table lines goes through one bounded append, and its first
 * failure stops the walk through the chain of false returns.
 */
#include "main/builder/preview_doc.h"

#include <algorithm>
#include <new>

#include "main/builder/document_text.h"
#include "main/builder/part_text.h"
#include "main/builder/worksheet_doc.h"
#include "main/compose/markup_helpers.h"
#include "main/search/records/mondai.h"

namespace {

constexpr std::string_view kTooShort = "Too short provided memory for output string(mndb_make_mondai_xml)";
constexpr std::string_view kNoMemory = "Insufficient memory to process(mndb_make_mondai_xml)";

constexpr std::string_view kQuestionLabel =
    "<p><figure src=\"mondai.gif\" width=\"42pt\" height=\"18pt\" /></p>\r\n";
constexpr std::string_view kExplanationLabel =
    "<p><figure src=\"kaito.gif\" width=\"42pt\" height=\"18pt\" /></p>\r\n";

// How the first paragraph of a part is set.
enum part_rule {
    LARGE_EDGE,     // a large problem's headers, question and footers
    LARGE_PROCESS,  // a large problem's explanation
    SUB_QHEADER,
    SUB_PROBLEM,
    SUB_QFOOTER,
    SUB_PHEADER,
    SUB_PROCESS,
    SUB_PFOOTER,
};

// The question frame and the explanation frame: their starts (after the
// problem id), labels, part elements and how each part's first paragraph is
// set.
struct preview_frame {
    // The start has no opening bracket of its own: frame() writes the tag name and, with a
    // problem, its mondai-id in front. It must therefore begin with an attribute and close the
    // tag.
    std::string_view start, label;
    std::string_view head, body, foot;
    // Only the large body and the sub-problem parts have a rule here, as frame() sets the large
    // header and footer of both frames with LARGE_EDGE.
    part_rule large_body, sub_head, sub_body, sub_foot;
};

// The values are matched by position, so they must stay in the order of the members of
// preview_frame.
constexpr preview_frame kQuestionFrame{"space-before=\"20pt\" bgcolor=\"204,255,255\" type=\"mondai\">\r\n",
                                       kQuestionLabel,
                                       "qheader",
                                       "problem",
                                       "qfooter",
                                       LARGE_EDGE,
                                       SUB_QHEADER,
                                       SUB_PROBLEM,
                                       SUB_QFOOTER};
constexpr preview_frame kExplanationFrame{
    "space-before=\"28.35pt\" bgcolor=\"255,221,255\" type=\"kaito\">\r\n",
    kExplanationLabel,
    "pheader",
    "process",
    "pfooter",
    LARGE_PROCESS,
    SUB_PHEADER,
    SUB_PROCESS,
    SUB_PFOOTER};

// The negative indent cancels the margin: with 2em and -2em the first line starts at the left edge
// and the rest hangs 2em in.
void hanging(p_tag_attrs& a) {
    a.indent = "-2em";
    a.margin_left = "2em";
    a.indent2 = "-1em";
}

// Works on the caller's string and on a problem that stays in the caller's array, so it must not
// outlive either. With p null only frame() and put() may be called, since the other methods read
// the problem.
struct preview {
    std::string& out;
    const Mondai* p = nullptr;
    // Stays set once an append has failed, so no shorter text can land behind the gap.
    bool full = false;

    bool put(std::string_view text) {
        if (full) return false;
        if (output_str(out, text) >= 0) return true;
        full = true;
        return false;
    }

    // The first paragraph of a part in the preview's look; the sub-problem
    // question and explanation open with the sub-problem's number.
    std::string first_paragraph(p_tag_attrs& a, const para_line_info& info, part_rule rule,
                                bool on_first_line, int position) const {
        // An id that starts with 8 marks a problem which mostly keeps the indents and spacing
        // written in its own lines.
        const bool own = id_starts(p->id, "8");
        // The position counts from 0: position 1 with an asterisk gives "(2)*" and a tab. Only
        // SUB_PROBLEM and SUB_PROCESS return it.
        const std::string number = "<font size=\"10.50pt\" name=\"Kelda Roman\" />(" +
                                   std::to_string(position + 1) + ")" + (info.asterisk == "true" ? "*" : "") +
                                   "<tab />";
        switch (rule) {
            case LARGE_EDGE:
                // When a table opens the part, its first paragraph is not on the first line and
                // keeps its own indent and margin.
                if (on_first_line) {
                    a.indent.clear();
                    a.margin_left = "1em";
                }
                return {};
            case LARGE_PROCESS:
                return {};
            case SUB_QHEADER:
                a.list_mark = 0;
                if (!own) hanging(a);
                return {};
            case SUB_PROBLEM:
                a.list_mark = 0;
                if (!own) {
                    hanging(a);
                    a.gyokan.clear();
                    a.space_after.clear();
                }
                return number;
            case SUB_QFOOTER:
                // This return comes before the list mark is cleared, so such a footer keeps its
                // attributes entirely.
                if (own) return {};
                a.list_mark = 0;
                hanging(a);
                return {};
            case SUB_PHEADER:
                a.list_mark = 0;
                if (!own) {
                    hanging(a);
                    a.space_after.clear();
                }
                return {};
            case SUB_PROCESS:
                a.list_mark = 0;
                // Set before the test of own, so it also replaces the value of a problem that
                // keeps its other indents.
                a.indent2 = "-1em";
                if (!own) {
                    a.indent = "-2em";
                    a.margin_left = "2em";
                    a.space_before.clear();
                }
                return number;
            case SUB_PFOOTER:
                a.list_mark = 0;
                hanging(a);
                return {};
        }
        return {};
    }

    // Writes the lines of one part found between first and last. A part that is not found counts
    // as done; false means only that the document is full.
    bool part(std::string_view tag, int32_t first, int32_t last, part_rule rule, int position) {
        line_range found;
        if (find_tag_lines(tag, {first, last}, found, p->lines) != 1) return true;
        // Cut to the lines there are; with no lines the end is -1 and the loop does not run.
        const int32_t end = std::min<int32_t>(found.last, static_cast<int32_t>(p->lines.size()) - 1);
        int in_table = 0;
        bool first_paragraph_done = false;
        for (int32_t i = std::max(found.first, 0); i <= end; ++i) {
            const std::string& line = p->lines[static_cast<std::size_t>(i)];
            // A result of 0 means the line was handled as part of a table. The state in in_table
            // must pass from line to line, and such lines leave first_paragraph_done alone, so a
            // number still goes to the first paragraph after the table.
            if (copy_table_line(out, kDocumentCapacity - 1, in_table, line) == 0) {
                in_table = check_table_end(in_table, line);
                continue;
            }
            para_line_info info;
            parse_para_line(info, line);
            // The line's own attributes come first because first_paragraph() only overrides some
            // of them; later paragraphs keep theirs unchanged.
            p_tag_attrs a = own_attributes(info);
            std::string prefix;
            if (!first_paragraph_done) prefix = first_paragraph(a, info, rule, i == found.first, position);
            first_paragraph_done = true;
            std::string paragraph;
            make_p_tag(paragraph, p->id, i, a);
            if (!put(paragraph + prefix + info.content + "</p>\r\n")) return false;
        }
        return true;
    }

    // One of the two frames: its start and label, the large problem's
    // header and body, each sub-problem's three parts, the large problem's
    // footer.
    bool frame(const preview_frame& f) {
        const std::string start = p ? "<frame mondai-id=\"" + p->id + "\" " + std::string(f.start)
                                    : "<frame " + std::string(f.start);
        if (!put(start) || !put(f.label)) return false;
        if (p) {
            // Position 0 is a filler here, as the rules of the large problem return no number.
            if (!part(f.head, p->first_line, p->last_line, LARGE_EDGE, 0) ||
                !part(f.body, p->first_line, p->last_line, f.large_body, 0))
                return false;
            for (int e = 0; e < sub_entries(); ++e) {
                const mondai_sub& s = p->subs[static_cast<std::size_t>(e)];
                if (!part(f.head, s.first_line, s.last_line, f.sub_head, e) ||
                    !part(f.body, s.first_line, s.last_line, f.sub_body, e) ||
                    !part(f.foot, s.first_line, s.last_line, f.sub_foot, e))
                    return false;
            }
            // Written after the loop, so the large footer follows all sub-problems although it is
            // searched for in the same line range as the header.
            if (!part(f.foot, p->first_line, p->last_line, LARGE_EDGE, 0)) return false;
        }
        return put(kFrameEnd);
    }

    // Keeps the index inside subs whatever the count says: a count of 3 with two entries gives 2,
    // and -1 gives 0.
    int sub_entries() const {
        return std::min<int>(std::max(p->sub_count, 0), static_cast<int>(p->subs.size()));
    }
};

}  // namespace

// The message is touched only on failure. After a failure out may hold the beginning of a
// document, so callers must go by the result.
int mndb_make_mondai_xml(std::string& msg, const mondai_array& problems, std::string& out,
                         std::string_view id) {
    try {
        // Emptied before the lookup, so id must not be a view into out.
        out.clear();
        preview v{out};
        if (!id.empty()) {
            const int32_t index = find_mondai(problems, id);
            if (index >= 0) v.p = &problems.entries[static_cast<std::size_t>(index)];
        }
        // The order of the chain is the order in the document, and the first failure skips the
        // rest.
        if (v.put(kXmlDeclaration) && v.put(kRootStart) && v.frame(kQuestionFrame) &&
            v.frame(kExplanationFrame) && v.put(kRootEnd))
            return 1;
        msg = kTooShort;
        return 0;
    } catch (const std::bad_alloc&) {
        msg = kNoMemory;
        return 0;
    }
}
