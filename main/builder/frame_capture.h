// The per-problem half of the harvest: every problem's question,
// explanation and answer frames as the teacher left them, with their
// vertical spacing recomputed from the print style, their headers and
// footers and the problem's text block, copied into its problem entry; the
// entry's part flags say which parts it has for the builder.
//
// A problem entry keeps three capture groups, question (q_), explanation
// (p_) and answer (c_): the lead frame in *_body_text, the large-problem
// header and footer in *_header_text and *_footer_text, and per sub-problem
// entry v the same three in subs[v].sub_*_text. subs[v].sub_own is set when
// a frame was captured for it, sub_states maps a sub-problem position to
// its entry (-1 none, -2 never assigned), own_question, own_process and
// own_conclusion are the part flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "main/builder/print_header_harvest.h"

namespace tinyxml2 {
class XMLElement;
}
struct Mondai;
struct varno_style;

// Spacing modes of the captured frames: the new spacing is (size + gyokan)
// times 0, daimon-gap2, shomon-gap, daimon-gap1 or 0.5.
enum : int {
    SPACING_NONE = 0,
    SPACING_AFTER_PROBLEM = 1,
    SPACING_AFTER_SUB = 2,
    SPACING_AFTER_HEADER = 3,
    SPACING_FIRST_SUB_ANSWER = 5,
    SPACING_FIRST_SUB_QUESTION = 6,
};

// One harvest of the problems: the document, its print style, its ruling
// block type, and where each problem id's mondai-id attributes stand (so
// that one problem's capture does not search the whole document).
struct frame_capture {
    harvest_env& harvest;
    std::string_view document;
    const varno_style& doc_style;
    dominant_block dominant;
    std::unordered_map<std::string_view, std::vector<std::size_t>> id_at;
    // The document holds type="…" of each header and footer type, by frame
    // kind (6 to 18), and of a text block.
    bool has_kind[19] = {};
    bool has_text = false;

    frame_capture(harvest_env& h, std::string_view doc, const varno_style& style, dominant_block d);
    PrintHeaderSet& set();
    // The starts of the frames of that problem whose start tag begins with
    // prefix followed by mondai-id="id" and a space, in document order.
    std::vector<std::size_t> frames_starting(std::string_view prefix, std::string_view id) const;
};

// The problems of the worksheet in order (continuation of BuildPrintHeaders).
void harvest_problems(frame_capture& capture, const tinyxml2::XMLElement* root);

void CaptureProblemFrames(Mondai& m, frame_capture& capture, std::string_view id, int leadPass, int isFirst);

// The spacing a mode gives with the style.
float frame_spacing(const varno_style& style, int mode);
// Rewrites the first space-before (else space-after) value of the frame
// ("%0.2f" followed by pt); a frame without one is left unchanged.
void SetFrameSpacing(std::string& frame, const varno_style& style, int mode);
// The same on a wide frame, replacing the whole old value with its unit.
std::u16string SetFrameSpacingW(std::u16string_view frame, const varno_style& style, int mode);
// Removes the placeholder paragraph of an empty explanation ("B") or answer
// ("A") frame; -1 for none.
int RemovePlaceholderParagraph(std::string* frame, int isExplanation);
void CaptureTextFrame(PrintHeaderSet& set, std::string_view id, Mondai& m, std::string_view document);
int HasTextFrame(std::u16string_view text);

// Clear what the coming capture fills again, by the view's previous output
// settings.
void ReleaseSubHeaderTexts(Mondai& m, const harvest_env& harvest);
void ReleaseLeadHeaderTexts(Mondai& m, const harvest_env& harvest);
// Drops sub-problem entry j (0 to 98) with its texts and flags and
// renumbers that problem's sub-problem items of the worksheet tree.
void RemoveSubEntry(Mondai& m, int j, harvest_env& harvest);

// The header and footer capture of one group (large-problem pass with
// leadPass non-zero, else the sub-problem pass).
void CaptureQuestionHeaders(Mondai& m, frame_capture& capture, std::string_view id, int leadPass, int isFirst);
void CaptureExplanationHeaders(Mondai& m, frame_capture& capture, std::string_view id, int leadPass,
                               int isFirst);
void CaptureAnswerHeaders(Mondai& m, frame_capture& capture, std::string_view id, int leadPass, int isFirst);
