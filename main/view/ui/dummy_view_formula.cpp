// The worksheet view's formula control (main/view/formula_host.h has the
// order of the calls): created once when the view enters an editable
// state, shown over the pages for each formula edit, its FocusLost ending
// the edit, and the keys of the view and the control going to it while an
// edit is open.
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>

#include "main/app/message_box.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/view/ui/dummy_view.h"
#include "main/view/ui/zentrel.h"
#include "platform/files/user_folders.h"

namespace {

constexpr const char* kControlFailed = "数式エディタの生成が失敗しました。";
// The view's input method while the control edits: alphanumeric, closed.
constexpr int kAlphanumericHints = Qt::ImhPreferLatin | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText;

}  // namespace

formula_host_env DummyView::formula_env() {
    formula_host_env env;
    env.control = m_pZentrel && m_pZentrel->exists() ? m_pZentrel->control() : nullptr;
    env.host = m_pZentrel ? &m_pZentrel->state : nullptr;
    env.state = &m_formulaEdit;
    env.ctx = &m_ctx;
    env.parts.work_mode = work_mode;
    env.parts.print_choice = selected_print_id();
    env.parts.problems = &m_problems;
    env.parts.mydb_edit = IsMyDbEditState();
    env.edit_enabled = &m_bEditEnabled;
    env.search_link_state = search_link_state;
    env.work_mode = work_mode;
    env.display_state = display_state();
    env.school_level = &school_level;
    formula_view_ops& o = env.ops;
    o.client_rect = [this] {
        QRect r = rect();
        if (work_mode == WORK_MODE_ANSWER_SHEET && answer_settings_bar_width) r.setWidth(r.width() + answer_settings_bar_width());
        return formula_rect{r.x(), r.y(), r.width(), r.height()};
    };
    o.to_screen = [this](formula_point p) {
        const QPoint g = mapToGlobal(QPoint(p.x, p.y));
        return formula_point{g.x(), g.y()};
    };
    o.move_control = [this](const formula_rect& r, bool show) {
        QWidget* w = m_pZentrel->window();
        w->setGeometry(r.x, r.y, r.cx, r.cy);
        w->setVisible(show);
        if (show) w->raise();
    };
    o.show_control = [this](bool shown) {
        QWidget* w = m_pZentrel->window();
        w->setVisible(shown);
        if (shown) w->raise();
    };
    o.focus_control = [this] { m_pZentrel->window()->setFocus(Qt::OtherFocusReason); };
    o.focus_view = [this] { setFocus(Qt::OtherFocusReason); };
    o.input_hints = [this] { return int32_t(inputMethodHints()); };
    o.set_input_hints = [this](int32_t hints) {
        setInputMethodHints(Qt::InputMethodHints(hints));
        if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
    };
    o.alphanumeric_input = [this] {
        setInputMethodHints(Qt::InputMethodHints(kAlphanumericHints));
        if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
    };
    // The caret is an overlay of the pages: the repaint leaves it out while
    // editing is off. The page bitmaps are current (every store refreshes
    // them), so a repaint is all the pages need.
    o.hide_caret = [this] { update(); };
    o.rebuild_pages = [this] { update(); };
    o.update_display = [this] {
        UpdateDisplay();
        update();
    };
    o.reimport = [this](const formula_reimport_request& r) { return reimport_formula ? reimport_formula(r) : 1; };
    o.ask_edit_again = [] { return ShowMessage(269, MSG_YES_NO) == ANSWER_YES; };
    o.delete_formula = [this](int32_t at) {
        if (delete_formula) delete_formula(at);
    };
    o.forward_keys = [this](bool on) { m_pZentrel->ForwardKeys(on); };
    o.settle_caret = [this](bool forward) {
        if (forward)
            caret_settle_forward(m_ctx.caret_rec, m_ctx);
        else
            caret_settle_back(m_ctx.caret_rec, m_ctx);
        update();
    };
    return env;
}

int DummyView::CreateFormulaControl() {
    if (m_pZentrel && m_pZentrel->exists()) return 1;
    if (!m_pZentrel) {
        m_pZentrel = std::make_unique<CZentrel>(this);
        m_pZentrel->focus_lost = [this](bool need_save, int direction) { OnFocusLost(need_save, direction); };
        m_pZentrel->forward_key = [this](int32_t code, int32_t modifiers, const std::string& text) {
            return ForwardFormulaKey(formula_env(), code, modifiers, text);
        };
    }
    const std::filesystem::path folder = program_folder();
    if (!m_pZentrel->Create(folder)) {
        ShowMessageText(kControlFailed);
        return 0;
    }
    InitializeFormulaControl(formula_env(), folder.string());
    return 1;
}

int DummyView::PrepareFormulaControl() {
    // Entering an editing state makes the control ahead of the first formula;
    // a program installed without the library is not told so at every entry,
    // only when a formula is to be edited.
    std::error_code ec;
    if (!HasFormulaControl() && !std::filesystem::exists(program_folder() / ZENTREL_LIBRARY_NAME, ec)) return 0;
    return CreateFormulaControl();
}

bool DummyView::HasFormulaControl() const {
    return m_pZentrel && m_pZentrel->exists();
}

QWidget* DummyView::formula_window() const {
    return HasFormulaControl() ? m_pZentrel->window() : nullptr;
}

void DummyView::BeginFormulaEdit(int32_t entry_side, int32_t caret_place, const CaretInfo& info) {
    ::BeginFormulaEdit(formula_env(), entry_side, caret_place, info);
    if (formula_edit_begins && m_formulaEdit.editing && m_pZentrel)
        formula_edit_begins(m_pZentrel->state.part_folder / m_pZentrel->state.document_name);
}

void DummyView::PlaceFormulaControl(bool show) {
    ::PlaceFormulaControl(formula_env(), show);
}

void DummyView::HideFormulaControl() {
    ::HideFormulaControl(formula_env());
}

void DummyView::EndFormulaEdit() {
    ::EndFormulaEdit(formula_env());
}

void DummyView::EndFormulaEditWithoutSaving() {
    ::EndFormulaEditWithoutSaving(formula_env());
}

void DummyView::CancelFormulaEdit() {
    ::CancelFormulaEdit(formula_env());
}

void DummyView::OnFocusLost(bool need_save, int direction) {
    ::OnFocusLost(formula_env(), need_save, int32_t(direction));
}

void DummyView::SetFormulaPartFontSize(const std::filesystem::path& part, float points) {
    ::SetFormulaPartFontSize(formula_env(), part, points);
}

void DummyView::SetFormulaPartColor(const std::filesystem::path& part, uint32_t colour) {
    ::SetFormulaPartColor(formula_env(), part, colour);
}

std::vector<restyled_formula_part> DummyView::RestyleSelectedFormulas(const formula_restyle_request& request) {
    return ::RestyleSelectedFormulas(formula_env(), request, [](int number) { ShowMessage(number); });
}

int DummyView::FindFormulaAtCaret(caret_pos& found) const {
    return ::FindFormulaAtCaret(m_ctx, found);
}

void DummyView::OpenFormulaAt(int index, const CaretInfo& info, int32_t entry_side, int32_t caret_place) {
    if (!HasFormulaControl() && !CreateFormulaControl()) return;
    m_formulaEdit.selection_position = index;
    m_formulaEdit.replace = 1;
    m_formulaEdit.placement_settled = 1;
    CaretInfo opened = info;
    if (const fseg* s = caret_seg(m_ctx, index); s && s->kind == FSEG_FORMULA) {
        opened.kind = FSEG_FORMULA;
        opened.part_problem_id = s->formula.problem_no;
        opened.part_number = s->formula.part_index;
    }
    // The part's folder follows the frame that holds it: a print title's
    // and an all-answers heading's parts lie with the print heads (those of
    // the worksheet under head 0, as the composer reads them).
    opened.part_location = FormulaPartLocation(m_ctx, index);
    opened.head_number = 0;
    BeginFormulaEdit(entry_side, caret_place, opened);
}

int DummyView::EditFormulaAtCaret() {
    if (busy || !m_bEditEnabled || m_formulaEdit.editing) return 0;
    int index = -1;
    if (const fseg* s = caret_seg(m_ctx, hit_object_index); s && s->kind == FSEG_FORMULA) index = hit_object_index;
    caret_pos found;
    if (index < 0 && FindFormulaAtCaret(found)) index = found.seg;
    if (index < 0) return 0;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(m_ctx, m_ctx.caret_rec, m_ctx.anchor_rec, info, flags) < 0) return 0;
    // The caret's side is kept across the opening: the edit is entered on
    // it, and the worksheet caret has it again whatever the opening did to
    // the caret record.
    const int32_t side = m_ctx.caret_rec.side == 2 ? 2 : 1;
    m_formulaEdit.caret_side = side;
    OpenFormulaAt(index, info, side, 0);
    m_ctx.caret_rec.side = m_formulaEdit.caret_side;
    return m_formulaEdit.editing ? 1 : 0;
}

void DummyView::FinishFormulaControl() {
    if (!m_pZentrel) return;
    if (m_pZentrel->exists()) FinalizeFormulaControl(formula_env());
    m_pZentrel.reset();
}
