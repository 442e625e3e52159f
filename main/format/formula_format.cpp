/*
 * Locates the start tag of one formula or figure object in the worksheet's internal XML, rewrites
 * its layout attributes and commits the result through the editing commands. A locate splits the
 * text into textBefore, tagHead and textAfter; the setters then change only tagHead, and commit
 * joins the three again with one caret marker. ApplyLayout refuses while tagPosition is negative,
 * so a successful locate has to come first. The kept pieces survive a commit, which lets the
 * dialog apply repeatedly, each time replacing its own earlier result. They are a snapshot, so a
 * change made to the worksheet by other means calls for a new locate before the next store.
 */
#include "main/format/formula_format.h"

#include <algorithm>
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/compose/frame_types.h"
#include "main/compose/part_paths.h"
#include "main/document/files/figure_zoom.h"
#include "main/editengine/marking.h"
#include "main/editengine/tag_edit.h"
#include "main/editengine/wide_text.h"
#include "main/text/units.h"
#include "main/view/caret_format.h"
#include "main/view/selection_lookups.h"

namespace {

constexpr int kReadFailed = 228;
constexpr int kUpdateFailed = 229;
constexpr int kMarginRange = 230;
constexpr int kZoomRange = 390;
constexpr int kTooWide = 143;
constexpr int kFormulaFailed = 136;
constexpr int kFigureFailed = 403;
constexpr double kUnitsPerMm = 283.5;
constexpr int kMarginMax = 100, kZoomMin = 1, kZoomMax = 500;
// commit both removes and inserts the marker by this exact spelling, so the two uses must stay
// identical.
constexpr std::u16string_view kFormulaFormatCaret = u"<caret />";

std::u16string wide(const std::string& s) {
    return to_wide(s);
}

// Searches from the start again after each erase, so a marker formed by the joined ends is removed
// too.
void remove_carets(std::u16string& text) {
    for (std::size_t at; (at = text.find(kFormulaFormatCaret)) != std::u16string::npos;)
        text.erase(at, kFormulaFormatCaret.size());
}

// Part numbers count from 0 while the ids count from 1: problem 90000003 with part number 1 gives
// "90000003_frm002".
std::u16string object_id(int32_t problem_id, int32_t part_number) {
    char id[48];
    std::snprintf(id, sizeof id, "%08d_frm%03d", int(problem_id), int(part_number + 1));
    return wide(id);
}

// Reads an attribute by way of the function that removes it: the shortened copy in rest is thrown
// away and head stays unchanged. The layout readers treat an empty value as the default.
std::u16string attribute(const std::u16string& head, const char16_t* name) {
    std::u16string value, rest;
    RemoveTagAttribute(value, rest, head, name);
    return value;
}

}  // namespace

// The inverse of parse_object_margin, to two decimals: 2.5, 0, 1 and 3.25 give
// "2.50mm,0.00mm,1.00mm,3.25mm".
std::u16string format_object_margin(double top, double right, double bottom, double left) {
    char text[128];
    std::snprintf(text, sizeof text, "%.2fmm,%.2fmm,%.2fmm,%.2fmm", top, right, bottom, left);
    return wide(text);
}

// All four results are zeroed first, so a text with fewer pieces leaves no old values behind.
// "2.50mm,1mm,,3.25mm" reads as 2.5, 1, 0 and 3.25; pieces after the fourth are ignored.
void parse_object_margin(const std::u16string& text, double& top, double& right, double& bottom, double& left) {
    double* out[4] = {&top, &right, &bottom, &left};
    for (double* d : out) *d = 0.0;
    std::size_t from = 0;
    for (double* d : out) {
        if (from > text.size()) break;
        const std::size_t comma = text.find(u',', from);
        *d = c_strtod(to_utf8(text.substr(from, comma == std::u16string::npos ? std::u16string::npos : comma - from)));
        if (comma == std::u16string::npos) break;
        // After a trailing comma this equals the text's size, which substr still accepts, giving
        // an empty last piece.
        from = comma + 1;
    }
}

// The result is a view into text, so the caller's string must outlive it. It starts at "<frame "
// and leaves out the closing tag; position stays npos whenever the result is empty.
std::u16string_view NthFrameText(std::u16string_view text, int32_t n, std::size_t& position) {
    position = std::u16string_view::npos;
    if (n < 1) return {};
    int32_t k = 0;
    for (std::size_t at = text.find(u"<frame "); at != std::u16string_view::npos; at = text.find(u"<frame ", at + 1))
        if (++k == n) {
            const std::size_t end = text.find(u"</frame>", at);
            // A frame without an end tag counts as not found, so a search never runs on into text
            // of unknown extent.
            if (end == std::u16string_view::npos) return {};
            position = at;
            return text.substr(at, end - at);
        }
    return {};
}

std::u16string ProblemFrameKey(int32_t problem_id) {
    char key[40];
    std::snprintf(key, sizeof key, "mondai-id=\"%08d\"", int(problem_id));
    return wide(key);
}

// Compares in 1/100 pt: margins of 10 mm on both sides are 20 * 283.5 = 5670, so an object 6000
// wide needs 11670 and is refused in a column of 11000. Negative margins or sizes, and a column
// width of 0, pass without a message.
int ValidateObjectWidth(const std::u16string& head, double left, double right, int32_t column_width,
                        const settings_ui& ui) {
    const double margins = (right + left) * kUnitsPerMm;
    if (margins < 0) return 1;
    const int32_t fw = c_atoi(to_utf8(attribute(head, u"fw")));
    const int32_t fh = c_atoi(to_utf8(attribute(head, u"fh")));
    if (fw < 0 || fh < 0) return 1;
    // An object wider than the column on its own is left as it is.
    if (fw <= column_width && column_width > 0 && double(fw) + margins > double(column_width)) {
        ui.show(kTooWide);
        return 0;
    }
    return 1;
}

// --- Locating.

int CFormulaFormatCmd::tag_kind() const {
    if (mode == FORMAT_MODE_FORMULA) return FSEG_FORMULA;
    if (mode == FORMAT_MODE_FIGURE) return FSEG_FIGURE;
    if (mode == FORMAT_MODE_REIMPORT && env_.reimport_kind) {
        const int k = env_.reimport_kind();
        if (k == FSEG_FORMULA || k == FSEG_FIGURE) return k;
    }
    return 0;
}

// Narrows the search in steps: the numbered frame, a check that it belongs to the problem, then
// the tag by its id. The returned position counts UTF-16 units of the widened text, not bytes of
// the stored UTF-8. For frames without the problem's key it relies on object_segment_, which
// callers set beforehand.
int CFormulaFormatCmd::FindObjectTag(int32_t frame_number, int32_t problem_id, const std::u16string& id,
                                     std::u16string& head) {
    const std::u16string key = ProblemFrameKey(problem_id);
    // Read before the reset below, which would turn a request for a formula or figure into a
    // question about the last re-import.
    const int kind = tag_kind();
    // The mode is one-shot: a later locate follows the re-import's kind.
    mode = FORMAT_MODE_REIMPORT;
    if (kind == 0 || !env_.commands || !env_.commands->env().doc) return -1;
    // The closing quote belongs to the pattern, so an id never matches a longer one that begins
    // with it. The id must also be the tag's first attribute.
    const std::u16string start = (kind == FSEG_FORMULA ? u"<mobj id=\"" : u"<dobj id=\"") + id + u"\"";
    const std::u16string text = wide(env_.commands->env().doc->m_internalXml);
    std::size_t frame = 0;
    const std::u16string_view frame_text = NthFrameText(text, frame_number, frame);
    if (frame_text.empty()) return -1;
    if (frame_text.find(key) == std::u16string_view::npos) {
        // Print titles and all-answers headings hold objects under ids of
        // their own, without the problem's key.
        const fcmini_ctx* segs = env_.commands->env().doc->env.ctx;
        const int owner = segs ? FindOwnerFrameSegment(*segs, object_segment_) : -1;
        const int32_t type = owner > 0 ? segs->segs[std::size_t(owner)].frame.frame_type : 0;
        if (type != FRAME_ZENKAITO && type != FRAME_PTHEADER) return -1;
    }
    const std::size_t tag = frame_text.find(start);
    if (tag == std::u16string_view::npos) return -1;
    const std::size_t close = frame_text.find(u"/>", tag);
    if (close == std::u16string_view::npos) return -1;
    // Cutting at "/>" first keeps the search for "moji-id=" from finding one in a later tag.
    const std::u16string_view tag_text = frame_text.substr(tag, close - tag);
    const std::size_t moji = tag_text.find(u"moji-id=");
    if (moji == std::u16string_view::npos) return -1;
    head = std::u16string(tag_text.substr(0, moji));
    // tag counts from the start of the frame, so the frame's own position is added to give a
    // position in the whole text.
    return int(frame + tag);
}

// Fills the three text pieces and the layout fields. Directly after it, textBefore + tagHead +
// textAfter is the worksheet text again, with textAfter beginning at "moji-id=". A float or valign
// value outside the known words makes it return 0.
int CFormulaFormatCmd::locate(int32_t frame_number, int32_t problem_id, int32_t part_number) {
    tagPosition = -1;
    std::u16string head;
    const int at = FindObjectTag(frame_number, problem_id, object_id(problem_id, part_number), head);
    if (at < 1) {
        tagHead.clear();
        return 0;
    }
    tagPosition = at;
    tagHead = head;
    const std::u16string text = wide(env_.commands->env().doc->m_internalXml);
    textBefore = text.substr(0, std::size_t(at));
    // The offset is the head's length as found, so this split has to happen before a setter
    // changes the head.
    textAfter = text.substr(std::size_t(at) + head.size());
    if (!ReadFloat() || !ReadVerticalAlign()) return 0;
    ReadMargin();
    return 1;
}

int CFormulaFormatCmd::LocateObjectAtCaret() {
    tagPosition = -1;
    if (!env_.commands || !env_.commands->env().doc || !env_.commands->env().doc->env.ctx) return 0;
    fcmini_ctx& segs = *env_.commands->env().doc->env.ctx;
    const int object = env_.selected_object ? env_.selected_object() : -1;
    // Segment 0 is turned down along with -1 and indexes past the end, so object_segment_ can
    // index the segments later without another check.
    if (object <= 0 || object >= segs.seg_count) return 0;
    // The object the view chose becomes the caret's segment, which the
    // placement question reads.
    segs.caret_rec.seg = object;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return 0;
    if (info.kind != FSEG_FORMULA && info.kind != FSEG_FIGURE) return 0;
    object_segment_ = object;
    return locate(info.frame_id, info.part_problem_id, info.part_number);
}

// Prefers the segment the view chose and falls back to the caret's segment when that choice is
// missing or out of range. The ids to search by come from info, not from the segment.
int CFormulaFormatCmd::LocateObject(const CaretInfo& info) {
    const fcmini_ctx* segs =
        env_.commands && env_.commands->env().doc ? env_.commands->env().doc->env.ctx : nullptr;
    const int object = env_.selected_object ? env_.selected_object() : -1;
    object_segment_ = segs && object > 0 && object < segs->seg_count ? object : segs ? segs->caret_rec.seg : -1;
    return locate(info.frame_id, info.part_problem_id, info.part_number);
}

// Searches the whole text without a frame number or a check of the problem key, and takes the
// first tag with the id. Unlike the other locates it leaves object_segment_ alone.
int CFormulaFormatCmd::LocateObject(int32_t owner_id, int32_t part_number) {
    tagPosition = -1;
    tagHead.clear();
    const int kind = tag_kind();
    mode = FORMAT_MODE_REIMPORT;
    if (kind == 0 || !env_.commands || !env_.commands->env().doc) return 0;
    const std::u16string start =
        (kind == FSEG_FORMULA ? u"<mobj id=\"" : u"<dobj id=\"") + object_id(owner_id, part_number) + u"\"";
    const std::u16string text = wide(env_.commands->env().doc->m_internalXml);
    const std::size_t tag = text.find(start);
    if (tag == std::u16string::npos || tag == 0) return 0;
    const std::size_t close = text.find(u"/>", tag);
    const std::size_t moji = text.find(u"moji-id=", tag);
    // A "moji-id=" behind the end of this tag belongs to a later one and would make the head span
    // several tags.
    if (close == std::u16string::npos || moji == std::u16string::npos || moji > close) return 0;
    tagPosition = int(tag);
    tagHead = text.substr(tag, moji - tag);
    textBefore = text.substr(0, tag);
    textAfter = text.substr(moji);
    if (!ReadFloat() || !ReadVerticalAlign()) return 0;
    ReadMargin();
    return 1;
}

// The words are matched exactly: "Left" is not "left" and gives 0, which Run reports as
// unreadable. floatType then keeps its earlier value.
int CFormulaFormatCmd::ReadFloat() {
    const std::u16string v = attribute(tagHead, u"float");
    if (v == u"right") floatType = OBJECT_FLOAT_RIGHT;
    else if (v == u"left") floatType = OBJECT_FLOAT_LEFT;
    else if (v == u"none" || v.empty()) floatType = OBJECT_FLOAT_NONE;
    else return 0;
    return 1;
}

int CFormulaFormatCmd::ReadVerticalAlign() {
    const std::u16string v = attribute(tagHead, u"valign");
    if (v == u"top") verticalAlign = OBJECT_VALIGN_TOP;
    else if (v == u"bottom") verticalAlign = OBJECT_VALIGN_BOTTOM;
    else if (v == u"center" || v.empty()) verticalAlign = OBJECT_VALIGN_CENTER;
    else return 0;
    return 1;
}

// Keeps the raw text; Run splits it into numbers for the dialog.
int CFormulaFormatCmd::ReadMargin() {
    marginText = attribute(tagHead, u"margin");
    return 1;
}

// --- Changing the head.

int CFormulaFormatCmd::SetFloat(int32_t code) {
    const char16_t* value = code == OBJECT_FLOAT_NONE ? u"none"
                            : code == OBJECT_FLOAT_LEFT ? u"left"
                            : code == OBJECT_FLOAT_RIGHT ? u"right"
                                                         : nullptr;
    // An unknown code returns before the head or floatType changes, so the two keep agreeing.
    if (!value) return 0;
    SetTagAttribute(value, tagHead, tagHead, u"float");
    floatType = code;
    return 1;
}

int CFormulaFormatCmd::SetVerticalAlign(int32_t code) {
    const char16_t* value = code == OBJECT_VALIGN_TOP      ? u"top"
                            : code == OBJECT_VALIGN_BOTTOM ? u"bottom"
                            : code == OBJECT_VALIGN_CENTER ? u"center"
                                                           : nullptr;
    if (!value) return 0;
    SetTagAttribute(value, tagHead, tagHead, u"valign");
    verticalAlign = code;
    return 1;
}

void CFormulaFormatCmd::SetMargin(const std::u16string& margin) {
    SetTagAttribute(margin, tagHead, tagHead, u"margin");
    marginText = margin;
}

// Scales relative to the last zoom applied, because the head already holds sizes at that zoom: a
// width of 2000 at 100 becomes 3000 at 150, then 3000 * 99 / 150 = 1980 at 99. The same zoom again
// changes nothing.
void CFormulaFormatCmd::ScaleToZoom(int32_t zoom) {
    if (zoom == previousZoom) return;
    // Without a positive earlier zoom there is no ratio to scale by, so the sizes stay and only
    // the new zoom is recorded.
    if (previousZoom > 0) {
        for (const char16_t* name : {u"fh", u"fw"}) {
            const int64_t old = c_atoi(to_utf8(attribute(tagHead, name)));
            // Multiplies in 64 bits before dividing, so the product cannot overflow and the
            // fraction is lost only once, at the end; the clamp brings the result back into 32
            // bits.
            const int64_t scaled = std::clamp<int64_t>(old * zoom / previousZoom, INT32_MIN, INT32_MAX);
            SetTagAttribute(wide(std::to_string(scaled)), tagHead, tagHead, name);
        }
    }
    // Moves together with the head. After an Apply that is refused later, the head keeps its new
    // sizes, and the next Apply scales correctly from this value.
    previousZoom = zoom;
}

int CFormulaFormatCmd::ApplyLayout(int32_t float_type, int32_t valign, const std::u16string& margin,
                                   int32_t zoom) {
    if (tagPosition < 0) return 0;
    if (!SetFloat(float_type) || !SetVerticalAlign(valign)) return 0;
    ScaleToZoom(zoom);
    SetMargin(margin);
    return 1;
}

// --- Storing.

int CFormulaFormatCmd::commit(bool caret_behind) {
    if (tagHead.empty()) return 1;
    const std::size_t gt = textAfter.find(u'>');
    if (gt == std::u16string::npos || gt < 1) return 1;
    // textAfter up to the first ">" is the rest of the object's tag. The added space keeps
    // "moji-id=" apart from the last attribute however the setters left the head's end.
    const std::u16string tag = tagHead + u" " + textAfter.substr(0, gt + 1);
    // Works on copies, so textBefore and textAfter stay as located for a further Apply. Old caret
    // markers are removed from both so that the one inserted below is the only one around the tag.
    std::u16string before = textBefore, after = textAfter.substr(gt + 1);
    remove_carets(before);
    remove_carets(after);
    const std::u16string internal = caret_behind ? before + tag + std::u16string(kFormulaFormatCaret) + after
                                                 : before + std::u16string(kFormulaFormatCaret) + tag + after;
    CEditCommands& commands = *env_.commands;
    std::string out, msg;
    // Text that cannot be marked, such as a broken character unit, stops here, before ApplyEdit
    // touches the worksheet.
    if (mark_and_restore(nullptr, nullptr, to_utf8(internal), out, msg) != 0) return 0;
    StripRangeMarkers(out);
    return commands.ApplyEdit(out, 0) == 1 ? 1 : 0;
}

int CFormulaFormatCmd::StoreObjectTag() {
    return env_.commands ? commit(false) : 0;
}

int CFormulaFormatCmd::PutCaretAtObject() {
    return env_.commands ? commit(true) : 0;
}

// --- The command and the dialog's Apply.

void CFormulaFormatCmd::Run(int run_mode) {
    // Set before locating, which takes the object kind from it and then resets it; the rest of the
    // method therefore uses run_mode.
    mode = run_mode;
    if (!LocateObjectAtCaret()) {
        env_.ui.show(kReadFailed);
        return;
    }
    const fcmini_ctx& segs = *env_.commands->env().doc->env.ctx;
    // Reads the caret's segment, which LocateObjectAtCaret has just set to the chosen object.
    const int placement =
        GetSelectedObjectPlacement(segs, run_mode == FORMAT_MODE_FIGURE ? FSEG_FIGURE : FSEG_FORMULA);
    if (placement < 0) {
        env_.ui.show(kReadFailed);
        return;
    }
    formula_layout_request r;
    r.mode = run_mode == FORMAT_MODE_FIGURE ? FORMAT_MODE_FIGURE : FORMAT_MODE_FORMULA;
    r.placement = placement;
    r.float_type = floatType;
    r.valign = verticalAlign;
    parse_object_margin(marginText, r.top, r.right, r.bottom, r.left);
    if (r.mode == FORMAT_MODE_FIGURE && env_.part_folder) {
        const std::filesystem::path folder = env_.part_folder(object_segment_);
        const fseg& object = segs.segs[std::size_t(object_segment_)];
        if (!folder.empty()) r.zoom_file = folder / (MakePartStem(object.figure.part_index) + ".txt");
    }
    r.zoom = 100;
    if (!r.zoom_file.empty()) {
        const int z = ReadFigureZoom(r.zoom_file);
        // A negative result, as for a file without a zoom line, opens the dialog at 100.
        r.zoom = z < 0 ? 100 : z;
    }
    // The zoom shown is the base for the first scaling, so an Apply that leaves it alone keeps the
    // object's size.
    previousZoom = r.zoom;
    if (env_.open_dialog) env_.open_dialog(r);
}

// Margins and zoom are checked before the head is touched. The width check comes after ApplyLayout
// because it needs the width at the new zoom, and before the store so that a refusal leaves the
// worksheet unchanged. The head keeps the refused values until the next Apply overwrites them.
int CFormulaFormatCmd::ApplyDialogValues(const formula_layout_values& v, int32_t saving_mode,
                                         const std::filesystem::path& zoom_file) {
    const settings_ui& ui = env_.ui;
    for (double m : {v.bottom, v.top, v.left, v.right})
        if (m < 0 || m > kMarginMax) {
            ui.show(kMarginRange, {"0", std::to_string(kMarginMax)});
            return 0;
        }
    if (v.zoom < kZoomMin || v.zoom > kZoomMax) {
        ui.show(kZoomRange, {std::to_string(kZoomMin), std::to_string(kZoomMax)});
        return 0;
    }
    if (!ApplyLayout(v.float_type, v.valign, format_object_margin(v.top, v.right, v.bottom, v.left), v.zoom)) {
        ui.show(kUpdateFailed);
        return 0;
    }
    const fcmini_ctx* segs = env_.commands->env().doc->env.ctx;
    if (!ValidateObjectWidth(tagHead, v.left, v.right, segs ? segs->column_width : 0, ui)) return 0;
    // One message serves both a failed store and a failed zoom file, chosen by the kind being
    // saved.
    const int failed = saving_mode == FORMAT_MODE_FIGURE ? kFigureFailed : kFormulaFailed;
    if (StoreObjectTag() != 1) {
        ui.show(failed);
        return 0;
    }
    // The zoom file follows the size the worksheet now holds; when it
    // cannot be written the worksheet goes back, so that the two agree.
    if (saving_mode == FORMAT_MODE_FIGURE && !zoom_file.empty() && WriteFigureZoom(zoom_file, v.zoom) != 0) {
        std::string msg;
        // Takes back the single undo step that the store above added.
        env_.commands->Undo(msg);
        ui.show(failed);
        return 0;
    }
    return 1;
}
