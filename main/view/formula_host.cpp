#include "main/view/formula_host.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "editors/control/boundary/zentrel_calls.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/compose/segments.h"
#include "main/view/selection_lookups.h"

namespace fs = std::filesystem;

namespace {

// The smallest control the placement gives (pixels).
constexpr int32_t kMinimumWidth = 400, kMinimumHeight = 300;
// The property bar's offset from the view's top right, and the toolbar's
// height above the control.
constexpr int32_t kPropertyBarRight = 176, kPropertyBarTop = 33, kToolbarAbove = 52;
// The virtual keys of Ctrl+M (the worksheet's formula edit mode) and Enter.
constexpr int32_t kFormulaModeKey = 0x4D, kEnterKey = 0x0D;

void call(const formula_host_env& env, int32_t dispid, std::initializer_list<zentrel_value> args = {},
          int64_t* number = nullptr) {
    zentrel_call(env.control, dispid, args, number);
}

void bar_positions(const formula_host_env& env, bool show, formula_point property, formula_point toolbar) {
    call(env, ZENTREL_SET_PROPERTY_BAR_POS, {zentrel_int(show), zentrel_int(property.x), zentrel_int(property.y)});
    call(env, ZENTREL_SET_TOOLBAR_POS, {zentrel_int(show), zentrel_int(toolbar.x), zentrel_int(toolbar.y)});
}

void restore_input_method(const formula_host_env& env) {
    if (env.ops.set_input_hints) env.ops.set_input_hints(env.state->saved_input_hints);
}

void redraw(const formula_host_env& env) {
    if (env.ops.focus_view) env.ops.focus_view();
    if (env.ops.rebuild_pages) env.ops.rebuild_pages();
}

// The edit of the same part again, after the teacher chose to edit a
// formula that no longer fits: from its start. A re-import that does not
// fit puts the worksheet back as it was, so an edited formula is still
// there to be replaced while a new one is still to be inserted: the
// replace flag stays.
void reopen(const formula_host_env& env) {
    FormulaEditState& st = *env.state;
    CaretInfo info;
    info.part_problem_id = st.problem_id;
    info.part_number = st.part_number;
    info.part_location = st.part_location;
    info.head_number = st.head_number;
    st.caret_side = 1;
    BeginFormulaEdit(env, 1, 0, info);
}

// M0269 for a formula that did not fit and was left unchanged: No deletes
// it (a new formula never went in: nothing at the saved selection is its).
// True when the teacher let it go.
bool ask_and_delete(const formula_host_env& env) {
    FormulaEditState& st = *env.state;
    if (env.ops.ask_edit_again && env.ops.ask_edit_again()) return false;
    if (st.replace == 1 && env.ops.delete_formula) env.ops.delete_formula(st.selection_position);
    st.placement_settled = 1;
    return true;
}

bool ready(const formula_host_env& env) {
    return env.control && env.host && env.state;
}

// A batch job would replace the document of an open edit: it waits for
// the edit to end.
bool batch_ready(const formula_host_env& env) {
    return ready(env) && !env.state->editing;
}

}  // namespace

formula_placement FormulaControlPlacement(const formula_rect& client) {
    formula_placement p;
    const int32_t w = client.cx, h = client.cy;
    p.control = {client.x + w / 4, client.y + h / 4, std::max(w / 2, kMinimumWidth), std::max(h / 2, kMinimumHeight)};
    p.property_bar = {client.x + w - kPropertyBarRight, client.y + kPropertyBarTop};
    p.toolbar = {p.control.x, p.control.y - kToolbarAbove};
    return p;
}

void InitializeFormulaControl(const formula_host_env& env, const std::string& program_folder) {
    if (!ready(env)) return;
    if (env.ops.show_control) env.ops.show_control(false);
    call(env, ZENTREL_INITIALIZE, {zentrel_text(program_folder.c_str())});
    env.host->bars_placed = 0;
    env.host->document_name.clear();
    env.host->picture_name.clear();
    env.host->part_folder.clear();
}

void BeginFormulaEdit(const formula_host_env& env, int32_t entry_side, int32_t caret_place, const CaretInfo& info) {
    if (!ready(env) || !env.ctx) return;
    zentrel_host_state& host = *env.host;
    FormulaEditState& st = *env.state;
    // A part without a folder of its own (an unknown location kind) is not
    // opened: the control would write it into whatever folder is current.
    const fs::path folder =
        MakeFormulaEditFolder(*env.ctx, env.parts, info.part_problem_id, info.part_location, info.head_number);
    if (folder.empty()) return;

    host.entry_side = entry_side;
    st.saved_input_hints = env.ops.input_hints ? env.ops.input_hints() : 0;
    if (env.edit_enabled && *env.edit_enabled) {
        if (env.ops.hide_caret) env.ops.hide_caret();
        *env.edit_enabled = 0;
    }
    if (host.bars_placed) {
        call(env, ZENTREL_SET_TOOLBAR_POS, {zentrel_int(1), zentrel_int(-1), zentrel_int(-1)});
        call(env, ZENTREL_SET_PROPERTY_BAR_POS, {zentrel_int(1), zentrel_int(-1), zentrel_int(-1)});
    } else {
        host.bars_placed = 1;
    }
    PlaceFormulaControl(env, true);

    const std::string document = MakeFormulaPartName(info.part_number);
    const std::string path = (folder / document).string();
    st.problem_id = info.part_problem_id;
    st.part_number = info.part_number;
    st.part_location = info.part_location;
    st.head_number = info.head_number;
    call(env, ZENTREL_SET_ZQE_FILE, {zentrel_text(path.c_str())});
    host.document_name = document;
    host.picture_name = MakePartStem(info.part_number) + ".emf";
    host.part_folder = folder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);

    const int32_t level = env.school_level ? *env.school_level : 2;
    call(env, ZENTREL_SET_SCHOOL_TYPE, {zentrel_int(level - 1)});
    if (env.ops.show_control) env.ops.show_control(true);
    if (env.ops.focus_control) env.ops.focus_control();
    call(env, ZENTREL_SET_CARET_POS, {zentrel_int(caret_place)});
    st.editing = 1;
    if (env.ops.forward_keys) env.ops.forward_keys(true);
    // The view's own input method stays alphanumeric and closed while the
    // control edits; the control's window has its own.
    if (env.ops.alphanumeric_input) env.ops.alphanumeric_input();
    if (env.ops.rebuild_pages) env.ops.rebuild_pages();
}

void PlaceFormulaControl(const formula_host_env& env, bool show) {
    if (!ready(env)) return;
    const formula_rect client = env.ops.client_rect ? env.ops.client_rect() : formula_rect{};
    const formula_placement p = FormulaControlPlacement(client);
    if (env.ops.move_control) env.ops.move_control(p.control, show);
    const auto screen = [&](formula_point pt) { return env.ops.to_screen ? env.ops.to_screen(pt) : pt; };
    bar_positions(env, show, screen(p.property_bar), screen(p.toolbar));
}

void HideFormulaControl(const formula_host_env& env) {
    if (!ready(env)) return;
    if (env.ops.show_control) env.ops.show_control(false);
    call(env, ZENTREL_SET_TOOLBAR_POS, {zentrel_int(0), zentrel_int(-1), zentrel_int(-1)});
    call(env, ZENTREL_SET_PROPERTY_BAR_POS, {zentrel_int(0), zentrel_int(-1), zentrel_int(-1)});
    env.state->editing = 0;
    if (env.ops.forward_keys) env.ops.forward_keys(false);
    if (env.edit_enabled) *env.edit_enabled = env.search_link_state == 5 ? 0 : 1;
}

void EndFormulaEdit(const formula_host_env& env) {
    if (!ready(env) || !env.state->editing) return;
    FormulaEditState& st = *env.state;
    HideFormulaControl(env);
    restore_input_method(env);
    int64_t modified = 0;
    call(env, ZENTREL_IS_MODIFIED, {}, &modified);
    if (modified) {
        call(env, ZENTREL_PUT_ALL_FILES);
        const std::string& picture = env.host->picture_name;
        formula_reimport_request request;
        request.picture = env.host->part_folder / picture;
        request.part_name = picture.substr(0, picture.find('.'));
        request.part_file = picture;
        request.kind = FSEG_FORMULA;
        request.replace = st.replace;
        if (env.ops.reimport) st.placement_settled = env.ops.reimport(request);
        int64_t school = -1;
        if (zentrel_call(env.control, ZENTREL_GET_SCHOOL_TYPE, {}, &school) == ZENTREL_OK && school >= 0 &&
            school <= 2 && env.school_level)
            *env.school_level = int32_t(school) + 1;
    } else if (st.placement_settled == 0) {
        ask_and_delete(env);
    }
    call(env, ZENTREL_CANCEL_EDIT);
    redraw(env);
    if (st.placement_settled == 0) reopen(env);
}

void EndFormulaEditWithoutSaving(const formula_host_env& env) {
    if (!ready(env) || !env.state->editing) return;
    FormulaEditState& st = *env.state;
    HideFormulaControl(env);
    call(env, ZENTREL_CANCEL_EDIT);
    restore_input_method(env);
    redraw(env);
    if (st.placement_settled == 0 && ask_and_delete(env) && env.ops.update_display) env.ops.update_display();
    if (st.placement_settled == 0) reopen(env);
}

void CancelFormulaEdit(const formula_host_env& env) {
    if (!ready(env) || !env.state->editing) return;
    HideFormulaControl(env);
    call(env, ZENTREL_CANCEL_EDIT);
    restore_input_method(env);
    const bool keeps_editing = env.work_mode == WORK_MODE_PRINT_EDIT || env.work_mode == WORK_MODE_ANSWER_SHEET ||
                               (env.work_mode == WORK_MODE_MYDB && env.display_state == 2);
    if (!keeps_editing && env.edit_enabled) *env.edit_enabled = 0;
}

void OnFocusLost(const formula_host_env& env, bool need_save, int32_t direction) {
    if (!ready(env)) return;
    // The sides of the edit that ended (a re-opened edit has its own).
    const int32_t entry_side = env.host->entry_side;
    if (env.state->editing) {
        if (need_save)
            EndFormulaEdit(env);
        else
            EndFormulaEditWithoutSaving(env);
    }
    if (env.state->editing || !env.ops.settle_caret) return;
    if (direction == 0 && entry_side == 1)
        env.ops.settle_caret(false);
    else if ((direction == 1 || direction == 9) && entry_side == 2)
        env.ops.settle_caret(true);
}

int ForwardFormulaKey(const formula_host_env& env, int32_t key_code, int32_t modifiers, const std::string& text) {
    if (!ready(env) || !env.state->editing) return 0;
    // Ctrl+M, the key of the formula edit mode, leaves the mode as Enter
    // does; passed on, its control character would be typed into the
    // formula as a line break.
    if (key_code == kFormulaModeKey && modifiers == ZENTREL_CTRL) {
        call(env, ZENTREL_SHORTCUT_PROC, {zentrel_int(kEnterKey), zentrel_int(0), zentrel_text("\r")});
        return 1;
    }
    call(env, ZENTREL_SHORTCUT_PROC, {zentrel_int(key_code), zentrel_int(modifiers), zentrel_text(text.c_str())});
    return 1;
}

void SetFormulaPartFontSize(const formula_host_env& env, const fs::path& part, float points) {
    if (!batch_ready(env) || !std::isfinite(points) || points <= 0.0f || points > 10000.0f) return;
    const std::string path = part.string();
    call(env, ZENTREL_SET_ZQE_FILE, {zentrel_text(path.c_str())});
    call(env, ZENTREL_SET_FONT_SIZE, {zentrel_int(int32_t(points * 10.0f))});
    call(env, ZENTREL_PUT_ALL_FILES);
    call(env, ZENTREL_CANCEL_EDIT);
}

void SetFormulaPartColor(const formula_host_env& env, const fs::path& part, uint32_t colour) {
    if (!batch_ready(env)) return;
    const std::string path = part.string();
    call(env, ZENTREL_SET_ZQE_FILE, {zentrel_text(path.c_str())});
    call(env, ZENTREL_SET_FONT_COLOR_EX, {zentrel_int(colour)});
    call(env, ZENTREL_PUT_ALL_FILES);
    call(env, ZENTREL_CANCEL_EDIT);
}

void FinalizeFormulaControl(const formula_host_env& env) {
    if (env.control) call(env, ZENTREL_FINALIZE);
}

int32_t FormulaPartLocation(const fcmini_ctx& ctx, int n) {
    const int owner = FindOwnerFrameSegment(ctx, n);
    const fseg* frame = owner > 0 ? caret_seg(ctx, owner) : nullptr;
    if (!frame) return PART_LOCATION_PROBLEM;
    if (frame->frame.frame_type == FRAME_PTHEADER) return PART_LOCATION_QUESTION_HEAD;
    if (frame->frame.frame_type == FRAME_ZENKAITO) return PART_LOCATION_ANSWER_HEAD;
    return PART_LOCATION_PROBLEM;
}

int FindFormulaAtCaret(const fcmini_ctx& ctx, caret_pos& found) {
    const caret_pos& c = ctx.caret_rec;
    const int i = c.seg + (c.side == 2 ? 1 : 0);
    const fseg* s = caret_seg(ctx, i);
    if (!s || s->kind != FSEG_FORMULA || c.x > s->drawn_x + s->drawn_w) return 0;
    found = caret_pos{};
    found.x = s->drawn_x;
    found.y = s->drawn_y;
    found.height = s->drawn_h;
    found.seg = i;
    found.side = 1;
    found.seg_copy = *s;
    return 1;
}
