/*
 * Readies worksheet text for composing, picks a column width and composes again when an element
 * overflows it. PrepareNumberMarks records the first problem's id, and ChooseComposeWidth compares
 * it with the id that RetryComposeAfterOverflow last stored. After a failure the retry makes a
 * trial at 420 mm, then RecomposeAtFittingWidth asks PickFittingWidth for the next width. State
 * between these nested compositions lives in the fcmini_ctx and in the document's trial flag,
 * decided flag and saved widths.
 */
#include "main/document/compose_width.h"

#include <algorithm>

#include "main/compose/segments.h"
#include "main/document/print_doc.h"
#include "main/editengine/runs_to_text.h"
#include "main/text/messages.h"
#include "main/text/units.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// The value of the attribute in a start tag ("" when absent).
std::string_view attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != npos; at = tag.find(name, at + 1)) {
        const std::size_t eq = at + name.size();
        // The space required before the name rejects a longer attribute ending in it, so "id" does
        // not match inside mondai-id="42".
        if (at == 0 || tag[at - 1] != ' ' || eq + 1 >= tag.size() || tag[eq] != '=' || tag[eq + 1] != '"')
            continue;
        const std::size_t close = tag.find('"', eq + 2);
        if (close == npos) return {};
        return tag.substr(eq + 2, close - eq - 2);
    }
    return {};
}

// Every number mark of type "major" in text[from, to) becomes "minor", in
// place (the two types have the same length).
void minor_marks(std::string& text, std::size_t from, std::size_t to) {
    constexpr std::string_view kMark = "<number-s ";
    // Every search stays inside the frame.
    const std::string_view frame = std::string_view(text).substr(0, to);
    for (std::size_t at = frame.find(kMark, from); at != npos; at = frame.find(kMark, at + 1)) {
        const std::size_t end = frame.find("/>", at);
        if (end == npos) return;
        const std::size_t type = frame.substr(0, end).find("type=\"major\"", at);
        // Skips the six characters up to the opening quote and overwrites just the five letters,
        // so the offsets in use stay valid.
        if (type != npos) text.replace(type + 6, 5, "minor");
    }
}

// True only for exactly 180 or 420 mm. 100 mm is not counted, so PickFittingWidth takes a needed
// 28,353 only as the selected or last successful width.
int32_t fitting(int32_t width) {
    return width == kWidth180mm || width == kWidth420mm;
}

constexpr int kMaxRetryDepth = 8;

bool single_problem(int mode) {
    return mode == 1;
}

bool in_mydb_print_view(const worksheet_view_state& view) {
    return view.work_mode == WORK_MODE_MYDB && view.display_state == 2;
}

void clear_overflow(fcmini_ctx& ctx) {
    ctx.cell_error = 0;
    ctx.cell_error_seg = 0;
    ctx.cell_error_shown = 0;
    ctx.column_width = 0;
}

}  // namespace

int PrepareNumberMarks(std::string& text, CPrintDoc& doc) {
    worksheet_view_state dummy;
    worksheet_view_state& view = doc.env.view ? *doc.env.view : dummy;
    // Saved before the source-e test below can clear source_display, so a later request of 2
    // restores the old value.
    if (view.source_display_request == 1) {
        view.source_display_saved = view.source_display;
        view.source_display_request = 0;
    }
    bool first = true;
    for (std::size_t f = text.find("<frame"); f != npos;) {
        const std::size_t gt = text.find('>', f);
        if (gt == npos) break;
        const std::size_t end = text.find("</frame>", gt);
        const std::string_view tag(text.data() + f, gt + 1 - f);
        const std::string_view type = attribute(tag, "type");
        if (type == "mondai" || type == "kaito" || type == "kotae") {
            if (first) {
                doc.m_firstProblemId = c_atoi(attribute(tag, "mondai-id"));
                first = false;
            }
            // A small problem's number is a minor number.
            if (tag.find(" seq=") != npos) minor_marks(text, gt, end == npos ? text.size() : end);
        }
        f = text.find("<frame", end == npos ? gt + 1 : end);
    }
    if (first) doc.m_firstProblemId = 0;
    if (view.number_rewrite == 1) RewriteNumberOrSourceRuns(text, 1);
    FreezeFontTagsOutsideRuns(text, view.runs);
    // The request is dropped only when a number-e mark is still there after the rewrite; otherwise
    // it stays 1 for the next call.
    if (view.number_rewrite == 1 && text.find("<number-e />") != npos) {
        view.number_rewrite = 0;
        doc.m_workingState.style.ismondaitext = 0;
    }
    if (view.source_display == 1 && text.find("<source-e />") != npos) view.source_display = 0;
    if (view.source_display_request == 2) {
        view.source_display = view.source_display_saved;
        view.source_display_request = 0;
    }
    return 1;
}

int32_t SingleProblemWidth(int32_t client_width, int32_t scroll_bar_width, float zoom) {
    // The negated test also catches NaN. At zoom 1 with no scroll bar, 700 px gives 52,500 and is
    // cut to 51,037, 300 px gives 22,500 and is raised to 28,353, and 500 px stays at 37,500.
    if (!(zoom > 0)) zoom = 1.0f;
    const float w = static_cast<float>(client_width - scroll_bar_width) * 75 / zoom;
    return w <= float(kWidth100mm) ? kWidth100mm : w >= float(kWidth180mm) ? kWidth180mm : static_cast<int32_t>(w);
}

void ChooseComposeWidth(int32_t& width, fcmini_ctx& ctx, CPrintDoc& doc, int mode) {
    const worksheet_view_state view = doc.env.view ? *doc.env.view : worksheet_view_state();
    if (width == 0) {
        if (single_problem(mode)) {
            width = SingleProblemWidth(view.client_width, view.scroll_bar_width, view.zoom);
        } else if (in_mydb_print_view(view)) {
            width = GetSelectedWidthItem(doc);
            if (width == 0) width = ctx.column_width;
            if (width == 0) width = kWidth180mm;
        }
    }
    // The reset comes after the choice because it zeroes ctx.column_width, the fallback used
    // above. RetryComposeAfterOverflow stores the id before it recomposes, so retries for the same
    // problem keep the overflow and its told flag.
    if (doc.m_firstProblemId != doc.m_lastFirstProblemId) {
        clear_overflow(ctx);
        doc.m_widthDecided = 0;
    }
}

int32_t GetSelectedWidthItem(const CPrintDoc& doc) {
    return doc.env.view ? doc.env.view->selected_width : 0;
}

std::string overflow_element_name(int32_t kind) {
    switch (kind) {
        case -18:
        case -17:
            return "(字取り)";
        case -16:
        case -15:
            return "(枠囲み)";
        case -14:
            return "(表)";
        case -11:
            return "(関数図形)";
        case -10:
            return "(数式)";
        default:
            return {};
    }
}

void ReportOverflowElement(fcmini_ctx& ctx, CPrintDoc& doc) {
    if (ctx.cell_error_shown) return;
    ctx.cell_error_shown = 1;
    const bool mydb = doc.env.view && in_mydb_print_view(*doc.env.view);
    doc.show(format_message(mydb ? 442 : 441, {overflow_element_name(ctx.cell_error)}));
}

int32_t PickFittingWidth(int32_t needed, int32_t selected, int32_t last_success, int32_t last_attempt,
                         int32_t& decided, bool single_problem) {
    // The single-problem view passes 0 for both widths, so without this case a needed width of 0
    // would count as known.
    const bool known = single_problem ? false : needed == selected || needed == last_success;
    if (!decided && (known || fitting(needed))) {
        decided = 1;
        return needed;
    }
    // Tried in this order, not by size. With selected 24,468, last successful 36,801 and an
    // attempt at 24,468 the result is 36,801; after an attempt at 36,801 it is 51,037.
    if (!single_problem) {
        if (last_attempt < selected) return selected;
        if (last_attempt < last_success) return last_success;
    }
    return last_attempt < kWidth180mm ? kWidth180mm : kWidth420mm;
}

int32_t PickFittingWidth(CPrintDoc& doc, fcmini_ctx& ctx, int mode) {
    const bool single = single_problem(mode);
    return PickFittingWidth(ctx.cell_error_seg, single ? 0 : GetSelectedWidthItem(doc), single ? 0 : ctx.column_width,
                            ctx.column_width_last, doc.m_widthDecided, single);
}

void RecomposeAtFittingWidth(fcmini_ctx& ctx, CPrintDoc& doc, int mode, int& result) {
    if (result != 0) {
        // No width holds an element wider than 420 mm: nothing to tell.
        if (ctx.cell_error_seg > kWidth420mm) ctx.cell_error_shown = 1;
        if (ctx.cell_error != 0) ReportOverflowElement(ctx, doc);
        const int32_t width = PickFittingWidth(doc, ctx, mode);
        // A failure at 420 mm is not tried again at 420 mm.
        if (width <= ctx.column_width_last && ctx.column_width_last >= kWidth420mm) return;
        result = doc.Recompose(mode, *doc.m_retryStyle, width);
        return;
    }
    if (doc.env.view && in_mydb_print_view(*doc.env.view) && doc.env.sync_width_selector)
        doc.env.sync_width_selector(ctx.column_width);
    // Success ends the round: the next overflow may again make a wide trial and take its needed
    // width.
    doc.m_wideTrial = 0;
    doc.m_widthDecided = 0;
}

void RetryComposeAfterOverflow(fcmini_ctx& ctx, int& result, CPrintDoc& doc, int mode) {
    const bool mydb = doc.env.view && in_mydb_print_view(*doc.env.view);
    if (!single_problem(mode) && !mydb) return;
    // Each retry composes through Recompose, which retries in turn; the
    // steps end within a few levels, and a bound keeps it so.
    if (!doc.m_retryStyle || doc.m_retryDepth > kMaxRetryDepth) return;
    doc.m_lastFirstProblemId = doc.m_firstProblemId;
    if (doc.m_wideTrial) {
        // This composition was the wide trial.
        doc.m_wideTrial = 0;
        // Returns to the outer call, which is waiting at its own Recompose and handles the failure
        // there.
        if (result != 0) return;
        // The trial fitted at 420 mm. The value 2 sends RecomposeAtFittingWidth down its failure
        // path, and the restored widths let it pick from the attempt before the trial: after
        // 51,037 with no larger known width it goes to 119,081 again, now with the trial flag
        // clear.
        result = 2;
        ctx.column_width = doc.m_savedSelectedWidth;
        ctx.column_width_last = doc.m_savedLastWidth;
        doc.m_savedSelectedWidth = doc.m_savedLastWidth = 0;
        RecomposeAtFittingWidth(ctx, doc, mode, result);
    } else if (result != 0) {
        // Set before Recompose, because the nested call recognises the trial by this flag and
        // takes the saved widths back.
        doc.m_wideTrial = 1;
        doc.m_savedSelectedWidth = ctx.column_width;
        doc.m_savedLastWidth = ctx.column_width_last;
        result = doc.Recompose(mode, *doc.m_retryStyle, kWidth420mm);
        if (result == 0) return;
        RecomposeAtFittingWidth(ctx, doc, mode, result);
    } else {
        RecomposeAtFittingWidth(ctx, doc, mode, result);
    }
}
