/*
 * Inserts a print break into a marked worksheet document, or takes one out, by plain text search
 * and replacement without parsing the XML. Insertion strips the old selection marks, builds the
 * break element, the print head and the answers heading, and lets the page order decide which
 * marker they replace; one layout is cut into pieces and put together anew. Removal splits the
 * text at the delete mark and cleans the two sides separately. Both work on their own copy and
 * write the result at the end, so a missing marker leaves the caller's text as it was.
 */
#include "main/editengine/print_breaks.h"

#include "main/editengine/block_builders.h"
#include "main/editengine/edit_context.h"
#include "main/editengine/marked_text.h"
#include "main/text/units.h"

namespace {

constexpr std::string_view kPageBreak = "<pbreak />\r\n";
constexpr std::string_view kFctextEnd = "</fctext>";

// The text before a marker and the rest behind it (the marker dropped);
// false, both untouched, without the marker.
bool cut_at(std::string& rest, std::string_view what, std::string& before, bool keep_what = false) {
    // With keep_what the text searched for stays at the front of the rest, for a cut at an element
    // that belongs to the next piece.
    const std::size_t at = find_at(rest, what);
    if (at == npos) return false;
    before = rest.substr(0, at);
    rest.erase(0, keep_what ? at : at + what.size());
    return true;
}

// The order-2 layout with the override: the new print's problems get their
// own page behind a print head, its answers their own heading.
bool reassemble_problems_then_answers(std::string& d, const print_break_request& req, const std::string& brk,
                                      const std::string& head, const std::string& heading) {
    std::string p1, p2, a1, a2;
    // The cuts eat up a copy, so d is still whole when the problem marker is missing and the
    // function gives up.
    std::string rest = d;
    if (!cut_at(rest, kMarkPtbreakMondai, p1)) return false;
    // With both toggles on, the first print's answers start at their heading frame, which has to
    // stay with them; otherwise a page break divides problems from answers and is dropped, as new
    // ones are written below. A cut that finds nothing leaves its piece empty and the text in the
    // rest, so it moves on into the next piece and is not lost.
    if (req.kaito_shown == 1 && req.kotae_shown == 1)
        cut_at(rest, "<frame type=\"zenkaito\"", p2, true);
    else
        cut_at(rest, "<pbreak />", p2);
    cut_at(rest, kMarkPtbreakKaito, a1);
    // The document's end tag is split off so that it stays last, behind the new print's answers.
    const std::size_t end = find_at(rest, kFctextEnd);
    a2 = end == npos ? rest : rest.substr(0, end);
    const std::string tail = end == npos ? std::string() : rest.substr(end);
    // With both toggles on, P1 mark P2 heading A1 mark A2 becomes P1, break, heading A1, page
    // break, print head, P2, page break, new heading, A2. The break element thus stands before the
    // first print's answers, away from its print head, and RemovePrintBreak has to look further
    // back for it.
    d = p1 + brk + a1 + std::string(kPageBreak) + head + p2 + std::string(kPageBreak) + heading + a2 + tail;
    return true;
}

bool replace_marker(std::string& d, std::string_view marker, const std::string& with) {
    // False tells InsertPrintBreak that the marker its order needs is absent, which ends in
    // BLOCK_NO_CHANGE.
    if (!holds(d, marker)) return false;
    replace_every(d, marker, with);
    return true;
}

}  // namespace

std::string print_break_element(int32_t reset_page, int32_t reset_daimon) {
    // A value other than 1 counts as false. RemovePrintBreak searches for the element name with
    // the blank behind it, which also keeps it apart from the ptbreak-mondai and ptbreak-kaito
    // markers.
    return std::string("<ptbreak reset-page = \"") + (reset_page == 1 ? "true" : "false") +
           "\" reset-daimon = \"" + (reset_daimon == 1 ? "true" : "false") + "\"/>";
}

std::string print_head_frame(std::string_view font_name, float font_size) {
    std::string name;
    // These four characters would end the attribute or break the XML, so a"b is written as ab.
    // Going byte by byte is fine in UTF-8, where no byte of a longer character equals one of them.
    for (char c : font_name)
        if (c != '"' && c != '<' && c != '>' && c != '&') name += c;
    return "<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\">"
           "<p text-align=\"left\"><font name=\"" +
           name + "\" size=\"" + float_to_str(font_size) + "pt\" />" + std::string(kMarkCaret) +
           "</p></frame>\r\n";
}

std::string all_answers_heading_frame() {
    // The type has to stay the first attribute: the cut in reassemble_problems_then_answers looks
    // for the frame by its opening text.
    return "<frame type=\"zenkaito\" multicol=\"true\" font=\"ＭＳ 明朝\" font-size=\"14pt\" space-after=\"20pt\">\r\n"
           "<p text-align=\"center\"><font name=\"ＭＳ 明朝\" size=\"14pt\" /><ul-s frame=\"thin\" />答・解説<ul-e />"
           "</p></frame>\r\n";
}

int InsertPrintBreak(std::string d, const print_break_request& req, std::string& result) {
    // Goes first because the print head, or the order 2 branch, sets a new caret and the document
    // may hold just one.
    remove_selection_marks(d);
    const std::string brk = print_break_element(req.reset_page, req.reset_daimon);
    const std::string head = print_head_frame(req.head_font_name, req.head_font_size);
    const std::string heading = all_answers_heading_frame();
    bool done = false;
    switch (req.order) {
        case 1:
            done = replace_marker(d, kMarkPtbreakMondai, brk + head);
            break;
        case 4:
            done = replace_marker(d, kMarkPtbreakKaito, brk + heading);
            break;
        case 3:
            // Problems and answers alternate here, so one marker is enough: with the override the
            // new print opens at the problem with a print head, without it at the answer with the
            // heading.
            if (req.answer_override == 1) {
                done = replace_marker(d, kMarkPtbreakMondai, brk + head);
                if (done) remove_every(d, kMarkPtbreakKaito);
            } else {
                done = replace_marker(d, kMarkPtbreakKaito, brk + heading);
            }
            break;
        case 2:
            if (req.answer_override == 1) {
                done = reassemble_problems_then_answers(d, req, brk, head, heading);
            } else if (const std::size_t at = find_at(d, kMarkPtbreakKaito); at != npos) {
                // The caret goes to the end of the first frame behind the marker. This comes
                // before the replacement, since afterwards the first frame end found there would
                // be that of the inserted heading.
                const std::size_t p = find_at(d, "</p></frame>", at);
                if (p != npos) d.insert(p, kMarkCaret);
                done = replace_marker(d, kMarkPtbreakKaito, brk + heading);
            }
            break;
        default:
            break;
    }
    // Also reached with an order outside 1 to 4; result has not been touched yet.
    if (!done) return BLOCK_NO_CHANGE;
    // Markers the order did not read are no content of the document.
    remove_each(d, {kMarkPtbreakMondai, kMarkPtbreakKaito, kMarkPend});
    result = std::move(d);
    return BLOCK_BUILT;
}

int RemovePrintBreak(std::string d, std::string& result) {
    const std::size_t del = find_at(d, kMarkDelBreak);
    if (del == npos) return BLOCK_NO_CHANGE;
    std::string left = d.substr(0, del);
    std::string rest = d.substr(del);
    const std::size_t last = left.rfind('<');
    if (last != std::string::npos) {
        // The element before the head is its break element, or its page
        // break behind an insertion in the problems-then-answers layout,
        // where the break element stands earlier. Any other element (a frame
        // end) is content and stays.
        const bool was_break = text_at(left, last, "<ptbreak ");
        // Erases from the element to the end of the left part, so a CR LF behind it goes as well.
        if (was_break || text_at(left, last, "<pbreak")) left.erase(last);
        // Skipped when the break element stood right before the head: it is already gone, and the
        // next one further back belongs to another print.
        if (!was_break) {
            const std::size_t b = left.rfind("<ptbreak ");
            const std::size_t e = b == std::string::npos ? npos : find_at(left, "/>", b);
            if (e != npos) left.erase(b, e + 2 - b);
        }
    }
    // All line ends go first and one is then put behind each frame end, so existing ones are not
    // doubled.
    remove_every(left, "\r\n");
    replace_every(left, "</frame>", "</frame>\r\n");
    const std::size_t head_end = find_at(rest, "</frame>");
    if (head_end != npos) {
        // The rest begins with the delete mark, so this text runs from the mark through the
        // frame's end tag (8 characters) and the mark disappears together with the head.
        const std::string head = rest.substr(0, head_end + 8);
        remove_every(rest, head);
    }
    result = left + rest;
    return BLOCK_BUILT;
}
