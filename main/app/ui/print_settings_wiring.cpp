#include "main/app/ui/print_settings_wiring.h"

#include <QApplication>
#include <QComboBox>
#include <ctime>

#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/startup_dialogs.h"
#include "main/builder/answer_sheet.h"
#include "main/builder/problem_parts.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_doc.h"
#include "main/editengine/asterisks.h"
#include "main/editengine/number_menu.h"
#include "main/editengine/runs_text_commands.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/settings/style_list.h"
#include "main/settings/ui/answer_print_pages.h"
#include "main/settings/ui/print_props_dialog.h"
#include "main/settings/ui/setting_tab.h"
#include "main/settings/ui/settings_controls.h"
#include "main/view/ui/dummy_view.h"
#include "platform/text/encoding.h"

namespace {

// The seven source items of the source menu, in its order (33327 …).
constexpr int32_t varno_style::*kSourceItems[7] = {&varno_style::src_book,  &varno_style::src_univ,
                                                    &varno_style::src_pref,  &varno_style::src_page,
                                                    &varno_style::src_class, &varno_style::src_mno,
                                                    &varno_style::src_point};

CQuestProblem* print_settings_wiring_problem_page(CMainFrame& frame) {
    auto* pane = qobject_cast<CSearchMain*>(frame.search_window());
    return pane && pane->quest_page() ? pane->quest_page()->problem_page() : nullptr;
}

PrintRecord* print_by_id(PrintTable& table, int32_t id) {
    for (int32_t i = 0; i < table.count; ++i)
        if (table.records[std::size_t(i)].print_id == id) return &table.records[std::size_t(i)];
    return nullptr;
}

// True when the answer sheet of the print is the one on screen and is still
// what its layout gives at the print's present paper: not edited since it
// was built, or the same text as a build from the layout.
bool print_settings_wiring_sheet_as_laid_out(CMainFrame& frame, const PrintRecord& print) {
    DummyView& view = *frame.view();
    if (view.work_mode != WORK_MODE_ANSWER_SHEET || view.shown_kind() != 3 ||
        view.selected_print_id() != print.print_id || !view.document_text())
        return false;
    if (print.answer_rebuild_flg != 0 || print.answer_create_date == print.answer_update_date) return true;
    // Built from the layout at the print's present paper, on a copy of the
    // table, and compared with the sheet shown.
    PrintTable scratch = frame.session().m_PrintTable;
    for (int32_t i = 0; i < scratch.count; ++i)
        if (scratch.records[std::size_t(i)].print_id == print.print_id) scratch.records[std::size_t(i)].answer_rebuild_flg = 1;
    varno_style style;
    std::string msg;
    copy_varno_style_with_page(style, print.print_style, view.document_style(), view.document_style(), msg);
    worksheet_view_state state;
    PrintHeaderSet headers;
    worksheet_doc_fields fields;
    answer_sheet_env env{state, headers, fields, style.shomon_size, nullptr, &view.print_headers().titles};
    std::string fresh;
    if (make_answer_sheet_xml(fresh, scratch, style, print.print_id, env, msg) != ANSWER_SHEET_DONE) return false;
    return utf8_to_ucs2(fresh) == utf8_to_ucs2(*view.document_text());
}

}  // namespace

print_settings_wiring::print_settings_wiring(CMainFrame& frame) : QObject(&frame), frame_(frame) {
    bind_style_env();
    bind_answer_env();
}

print_settings_wiring::~print_settings_wiring() = default;

void print_settings_wiring::bind_style_env() {
    DummyView& v = *frame_.view();
    app_session& s = frame_.session();
    style_pages_env& e = style_env_;
    e.program_style_folder = s.program_folder / "style";
    e.user_style_folder = s.data_root / "style";
    e.edited = &v.edited_style();
    e.reference = &v.saved_style();
    e.document = &v.document_style();
    e.settings = &s.settings;
    e.pending = &v.pending_start();
    e.ui = program_settings_ui();
    e.context = [this] {
        style_page_context c;
        c.runs = frame_.view()->builder_runs();
        c.print_count = frame_.session().m_PrintTable.count;
        c.column_width = frame_.context().column_width;
        return c;
    };
    e.set_modified = [this] { frame_.edit().flags().modified = 1; };
    e.push_undo = [this] {
        DummyView& view = *frame_.view();
        if (!view.document_text()) return;
        if (frame_.edit().host().sync) frame_.edit().host().sync();
        std::string text = *view.document_text(), msg;
        frame_.edit().commands().PushUndo(text, msg);
    };
    e.recompose = [this] {
        if (!DummyView::busy) frame_.view()->update();
    };
    e.show_answers = [this](bool shown) {
        DummyView& view = *frame_.view();
        view.m_bAnswersHidden = shown ? 1 : 0;
        view.OnToggleAnswer();
    };
    e.show_explanations = [this](bool shown) {
        DummyView& view = *frame_.view();
        view.m_bExplanationsHidden = shown ? 1 : 0;
        view.OnToggleExplanation();
    };
    e.rebuild_from_document = [this] {
        DummyView& view = *frame_.view();
        if (CQuestProblem* page = print_settings_wiring_problem_page(frame_); page && view.document_text())
            page->RebuildFromDocument(*view.document_text());
        for (Mondai& m : frame_.problems().entries) m.doc_value_a = m.print_position;
    };
    e.rebuild_print = [this] {
        DummyView& view = *frame_.view();
        view.RebuildPrint("", "", view.display_state(), view.edited_style());
    };
    e.apply_style_settings = [this] { frame_.navi().ApplyStyleSettings(); };
    e.cancel_print_settings = [this] { return CancelPrintSettings(); };
    e.ask_style_name = [this](const std::u16string& proposed) {
        return CSaveSettingDlg::AskStyleName(proposed, &frame_);
    };
    e.settle = [] { DummyView::busy = 0; };
}

void print_settings_wiring::bind_answer_env() {
    app_session& s = frame_.session();
    answer_print_env& e = answer_env_;
    e.table = &s.m_PrintTable;
    e.document_style = &frame_.view()->document_style();
    e.options_file = s.program_folder / "style" / "options.lst";
    e.ui = program_settings_ui();
    e.selected_print_id = [this] { return frame_.view()->selected_print_id(); };
    e.read_env = [this] {
        answer_read_env r;
        CQuestProblem* page = print_settings_wiring_problem_page(frame_);
        r.tree = page ? &page->model() : nullptr;
        r.problems = &frame_.problems();
        r.headers = &frame_.view()->print_headers();
        r.style = &frame_.view()->document_style();
        return r;
    };
    e.print_style = [this](int32_t id) {
        DummyView& view = *frame_.view();
        varno_style out;
        std::string msg;
        varno_page_style page;
        if (varno_page_style* p = slot(id)) page = *p;
        else InitPrintStyle(page, &view.document_style());
        copy_varno_style_with_page(out, page, view.document_style(), view.document_style(), msg);
        return out;
    };
    e.column_width_pt = [](const varno_style& style) {
        worksheet_doc_fields fields;
        return int32_t(get_column_width_pt(fields, style));
    };
    e.build_sheet = [this](std::string& out, PrintTable& table, int32_t id) {
        const varno_style style = answer_env_.print_style(id);
        worksheet_view_state view;
        PrintHeaderSet headers;
        worksheet_doc_fields fields;
        answer_sheet_env env{view, headers, fields, style.shomon_size, nullptr, &frame_.view()->print_headers().titles};
        std::string msg;
        return make_answer_sheet_xml(out, table, style, id, env, msg) == ANSWER_SHEET_DONE ? 0 : 1;
    };
    e.shown_sheet = [this] {
        const std::optional<std::string>& t = frame_.view()->document_text();
        return t ? *t : std::string();
    };
    e.now = [] { return int64_t(std::time(nullptr)); };
    e.rebuild_view = [this](const PrintRecord& source) {
        DummyView& view = *frame_.view();
        const std::u16string name = SjisToWideString(source.print_name);
        view.m_bRebuildNeeded = 1;
        frame_.edit().commands().ClearUndo();
        frame_.edit().flags().modified = 1;
        view.UpdateStatusBar(name);
        view.update();
    };
    e.style_slot = [this](int32_t id) { return slot(id); };
    e.paper_applied = [this](int32_t id) {
        style_env_.push_undo();
        PrintRecord* r = print_by_id(frame_.session().m_PrintTable, id);
        // The answer sheet on screen that is still the one its layout gives
        // at the old paper (the teacher has not changed it) is built again
        // at the new paper, so that its grid's cells take the new column's
        // widths; a sheet she edited stays as she made it (作成・更新
        // builds it anew and asks first).
        const bool rebuild = r && print_settings_wiring_sheet_as_laid_out(frame_, *r);
        if (r)
            if (varno_page_style* p = slot(id)) r->print_style = *p;
        if (rebuild) r->answer_rebuild_flg = 1;
        frame_.edit().flags().modified = 1;
        ApplySelectedPrintStyle();
        frame_.view()->m_bRebuildNeeded = 1;
        if (!DummyView::busy) frame_.view()->update();
    };
    e.closing = [this] { return frame_.exiting != 0; };
}

void print_settings_wiring::attach(command_table& t) {
    bar_ = new CSolutionBar(answer_env_, &frame_);
    frame_.addDockWidget(Qt::RightDockWidgetArea, bar_);
    bar_->hide();
    DummyView& v = *frame_.view();
    v.host().answer_print_reset = [this](int32_t id) {
        if (PrintRecord* r = print_by_id(frame_.session().m_PrintTable, id)) bar_->print_set()->SetPrintSetting(r);
    };
    connect(v.print_name_combo(), qOverload<int>(&QComboBox::activated), this, [this] { OnPrintNameSelected(); });
    connect(v.style_combo(), qOverload<int>(&QComboBox::activated), this, [this] { OnStyleSelected(); });
    // An edit of the answer sheet on screen stamps its print: the sheet now
    // differs from the one its layout gives. A command that left the sheet
    // as it was stamps nothing, so that a save after it keeps the print as
    // the one before.
    frame_.edit().text_changed = [this] {
        DummyView& view = *frame_.view();
        if (view.work_mode != WORK_MODE_ANSWER_SHEET) return;
        if (PrintRecord* r = print_by_id(frame_.session().m_PrintTable, view.selected_print_id()))
            r->answer_update_date = std::max<int64_t>(std::time(nullptr), r->answer_create_date + 1);
    };
    t.add(CMD_VIEW_CLEAR_ANSWER_SHEET, ROUTE_FRAME, [this](int) { OnClearAnswerSheet(); });
    if (CQuestProblem* page = print_settings_wiring_problem_page(frame_))
        page->env().open_print_properties = [this](int32_t id) { OpenTreePrintProperties(id); };
    // The context menus of a problem number and of a source line.
    auto editing = [this](int, command_state& s) {
        s.enabled = frame_.view()->work_mode == WORK_MODE_PRINT_EDIT && !DummyView::busy;
    };
    t.add_range(CMD_NUMBER_STYLE_FIRST, CMD_NUMBER_STYLE_FIRST + kNumberStyleCount - 1, ROUTE_FRAME,
                [this](int id) { OnNumberStyle(id); }, editing);
    t.add_range(33327, 33333, ROUTE_FRAME, [this](int id) { OnSourceItem(id); },
                [this](int id, command_state& s) {
                    s.enabled = frame_.view()->work_mode == WORK_MODE_PRINT_EDIT && !DummyView::busy;
                    s.check = frame_.view()->document_style().*kSourceItems[id - 33327] == 1 ? 1 : 0;
                });
    t.add(CMD_NUMBER_TO_TEXT, ROUTE_FRAME, [this](int) { OnNumbersToText(); }, editing);
    t.add(33326, ROUTE_FRAME, [this](int) { OnSourcesToText(); }, editing);
    t.add(CMD_NUMBER_ASTERISK, ROUTE_FRAME, [this](int) { OnToggleAsterisk(); }, editing);
    t.add(CMD_ALL_ASTERISKS, ROUTE_FRAME, [this](int) { OnToggleAllAsterisks(); }, editing);
}

void print_settings_wiring::shutdown() {
    frame_.edit().text_changed = {};
    style_env_ = style_pages_env{};
    answer_env_ = answer_print_env{};
}

QWidget* print_settings_wiring::make_tab(QWidget* parent) {
    if (tab_) return tab_;
    // The installed fonts are listed after the main window was built.
    style_env_.jfonts.clear();
    style_env_.lfonts.clear();
    for (const installed_font& f : frame_.context().jfont_list)
        style_env_.jfonts.push_back(utf8_to_ucs2(f.face).value_or(u""));
    for (const installed_font& f : frame_.context().lfont_list)
        style_env_.lfonts.push_back(utf8_to_ucs2(f.face).value_or(u""));
    tab_ = new SettingTab(style_env_, parent);
    return tab_;
}

void print_settings_wiring::ShowSettingPane(bool shown) {
    if (auto* pane = qobject_cast<CSearchMain*>(frame_.search_window())) pane->ShowSettingPane(shown);
    if (shown && tab_) tab_->ShowStyles();
}

void print_settings_wiring::FillStyleSelector() {
    DummyView& v = *frame_.view();
    QComboBox* combo = v.style_combo();
    style_list list;
    const std::u16string set_name = utf8_to_ucs2(frame_.session().settings.SetName).value_or(u"");
    const std::u16string name = set_name.empty() ? v.document_style().name : set_name;
    ::FillStyleList(list, style_env_.program_style_folder, style_env_.user_style_folder, name);
    const QSignalBlocker block(combo);
    combo->clear();
    for (const style_list_entry& e : list.entries) combo->addItem(qtext(style_label(e)));
    combo->setCurrentIndex(SelectStyleByName(list, name));
}

int print_settings_wiring::OnStyleSelected() {
    DummyView& v = *frame_.view();
    if (DummyView::busy) return 0;
    style_env_.push_undo();
    QComboBox* combo = v.style_combo();
    style_list list;
    ::FillStyleList(list, style_env_.program_style_folder, style_env_.user_style_folder, u"");
    // The entry whose label the selector shows.
    const std::u16string label = combo->currentText().toStdU16String();
    int index = -1;
    for (std::size_t i = 0; i < list.entries.size() && index < 0; ++i)
        if (style_label(list.entries[i]) == label) index = int(i);
    if (combo->currentIndex() < 0 || index < 0) return 0;
    const style_list_entry entry = list.entries[std::size_t(index)];
    varno_style loaded;
    std::string msg;
    if (read_varno_style(loaded, style_folder_of(entry, style_env_.program_style_folder, style_env_.user_style_folder),
                         entry.name, msg) != 1) {
        style_env_.ui.show(50);
        return 0;
    }
    loaded.name = entry.name;
    if (compare_varno_style(loaded, v.document_style()) != 0 && !style_env_.ui.ask(49)) {
        // The selector back at the style in use.
        bool fallback = false;
        const std::u16string set_name = utf8_to_ucs2(frame_.session().settings.SetName).value_or(u"");
        const int back = ReselectAfterDecline(list, v.saved_style().name, set_name, fallback);
        if (back >= 0) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(combo->findText(qtext(style_label(list.entries[std::size_t(back)]))));
        }
        return 0;
    }
    copy_varno_style(v.edited_style(), loaded, msg);
    v.edited_style().name = entry.name;
    frame_.session().settings.SetName = ucs2_to_utf8(entry.name);
    // Another arrangement of questions and answers: the problems read again
    // from the worksheet, none of them counting as changed.
    if (v.edited_style().order != v.saved_style().order) style_env_.rebuild_from_document();
    v.PrepareFormulaControl();
    v.RebuildPrint("", "", v.display_state(), v.edited_style());
    copy_varno_style(v.saved_style(), v.edited_style(), msg);
    copy_varno_style(v.document_style(), v.edited_style(), msg);
    v.document_style().name = entry.name;
    if (!v.m_bSelectorOk) {
        // The worksheet could not be built with the style.
        v.m_bSelectorOk = 1;
        style_env_.ui.show(310);
    } else {
        // Answers and explanations shown exactly when the new style prints them.
        style_env_.show_answers(v.edited_style().show_kotae == 1);
        style_env_.show_explanations(v.edited_style().show_kaisetsu == 1);
    }
    frame_.edit().flags().modified = 1;
    if (!DummyView::busy) v.update();
    return 1;
}

int print_settings_wiring::CancelPrintSettings() {
    DummyView& v = *frame_.view();
    if (compare_varno_style(v.edited_style(), v.document_style()) == 0) return 0;
    if (!style_env_.ui.ask(19)) return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string msg;
    copy_varno_style(v.edited_style(), v.document_style(), msg);
    // The worksheet built with the document's style again, as one undo step.
    style_env_.push_undo();
    v.RebuildPrint("", "", v.display_state(), v.edited_style());
    copy_varno_style(v.saved_style(), v.edited_style(), msg);
    v.pending_start().pending = 0;
    if (tab_ && is_builtin_style_name(v.document_style().name)) tab_->FillStyleList(v.document_style().name);
    QApplication::restoreOverrideCursor();
    v.update();
    return 1;
}

int32_t print_settings_wiring::selected_index() const {
    const PrintTable& table = frame_.session().m_PrintTable;
    const int32_t id = frame_.view()->selected_print_id();
    for (int32_t i = 0; i < table.count; ++i)
        if (table.records[std::size_t(i)].print_id == id) return i;
    return 0;
}


varno_page_style* print_settings_wiring::slot(int32_t print_id) {
    PrintRecord* r = print_by_id(frame_.session().m_PrintTable, print_id);
    if (!r) return nullptr;
    auto it = slots_.find(print_id);
    if (it == slots_.end()) it = slots_.emplace(print_id, r->print_style).first;
    return &it->second;
}

int print_settings_wiring::ApplySelectedPrintStyle() {
    DummyView& v = *frame_.view();
    PrintTable& table = frame_.session().m_PrintTable;
    if (table.count == 0) {
        InitPrintStyle(table.records[0].print_style, &v.document_style());
        return 1;
    }
    const PrintRecord& r = table.records[std::size_t(selected_index())];
    slots_[r.print_id] = r.print_style;
    std::string msg;
    copy_varno_style_with_page(v.answer_style(), r.print_style, v.document_style(), v.document_style(), msg);
    if (bar_) bar_->print_style()->ShowStyle(slots_[r.print_id]);
    v.update();
    return 1;
}

void print_settings_wiring::FillPrintSelector(int32_t index) {
    QComboBox* combo = frame_.view()->print_name_combo();
    const PrintTable& table = frame_.session().m_PrintTable;
    const QSignalBlocker block(combo);
    combo->clear();
    for (int32_t i = 0; i < table.count; ++i) {
        const PrintRecord& r = table.records[std::size_t(i)];
        combo->addItem(qtext(SjisToWideString(r.print_name)), r.print_id);
    }
    combo->setCurrentIndex(table.count ? std::clamp(index, 0, table.count - 1) : -1);
}

void print_settings_wiring::LoadPrintIntoBar(int32_t index) {
    PrintTable& table = frame_.session().m_PrintTable;
    if (!bar_ || index < 0 || index >= table.count) return;
    PrintRecord& r = table.records[std::size_t(index)];
    if (r.answer_create_date == r.answer_update_date) bar_->print_set()->ReadFromPrint(index);
    else bar_->print_set()->SetPrintSetting(&r);
}

void print_settings_wiring::OnPrintNameSelected() {
    DummyView& v = *frame_.view();
    if (DummyView::busy) return;
    PrintTable& table = frame_.session().m_PrintTable;
    const int32_t index = selected_index();
    if (index >= table.count) return;
    v.UpdateStatusBar(SjisToWideString(table.records[std::size_t(index)].print_name));
    LoadPrintIntoBar(index);
    ApplySelectedPrintStyle();
    frame_.edit().commands().ClearUndo();
    v.m_bRebuildNeeded = 1;
    v.update();
}

void print_settings_wiring::OnClearAnswerSheet() {
    DummyView& v = *frame_.view();
    if (DummyView::busy) return;
    PrintRecord* r = print_by_id(frame_.session().m_PrintTable, v.selected_print_id());
    if (!r) return;
    if (r->answer_create_date != r->answer_update_date && !style_env_.ui.ask(271)) return;
    r->answer_update_date = r->answer_create_date;
    r->answer_row_count = 0;
    r->answer_text.reset();
    r->answer_rebuild_flg = 1;
    if (bar_) bar_->print_set()->SetPrintSetting(r);
    ApplySelectedPrintStyle();
    v.m_bRebuildNeeded = 1;
    frame_.edit().commands().ClearUndo();
    v.update();
}

void print_settings_wiring::RebuildAnswerPrintItems() {
    answer_read_env env = answer_env_.read_env();
    ::RebuildAnswerPrintItems(rebuild_list_, frame_.session().m_PrintTable, env);
}

void print_settings_wiring::RebuildAllAnswerPrintItems() {
    MarkAnswerPrintItem(frame_.view()->selected_print_id());
    RebuildAnswerPrintItems();
}

void print_settings_wiring::OpenTreePrintProperties(int32_t print_id) {
    DummyView& v = *frame_.view();
    print_props_env env;
    env.table = &frame_.session().m_PrintTable;
    table_env_.mark_undo_record = [this] { frame_.edit().commands().MarkPrintTableChanged(); };
    env.table_env = &table_env_;
    env.headers = &v.print_headers();
    env.runs = v.builder_runs();
    env.rebuild = [this] {
        DummyView& view = *frame_.view();
        view.suppress_header_refresh = 1;
        view.RebuildPrint("", "", view.display_state(), view.document_style());
        view.update();
    };
    env.show_print_name = [this](const std::u16string& name) {
        DummyView& view = *frame_.view();
        view.UpdateStatusBar(view.work_mode != WORK_MODE_PROBLEM_SELECTION ? name.substr(0, 15) : u"");
    };
    CPrintPropsDialog dlg(env, program_settings_ui(), &frame_);
    dlg.SelectPrint(print_id);
    dlg.Open();
    dlg.exec();
}

// --- The number and source commands.

edit_env print_settings_wiring::edit_environment() {
    CPrintDoc& doc = frame_.edit().document();
    return DocumentEditEnv(doc, *doc.env.view, &frame_.view()->document_style());
}

edit_document_access print_settings_wiring::document_access() {
    CPrintDoc& doc = frame_.edit().document();
    edit_document_access a;
    a.xml_text = [&doc] { return doc.m_xmlText ? std::string_view(*doc.m_xmlText) : std::string_view(); };
    a.internal_text = [&doc] { return std::string_view(doc.m_internalXml); };
    a.set_xml_text = [this](std::string_view text) { return frame_.edit().commands().StoreCommandText(text); };
    a.recompose = [this] { return frame_.edit().commands().Compose(); };
    a.rebuild = [this](std::string&) {
        DummyView& view = *frame_.view();
        view.RebuildPrint("", "", 2, view.document_style());
        if (frame_.edit().host().sync) frame_.edit().host().sync();
        return view.document_text() ? 0 : -1;
    };
    a.show_message = [](int n) { ShowMessage(n); };
    a.redraw = [this] { frame_.view()->RefreshView(); };
    a.undo = &frame_.edit().commands();
    a.numbers = &numbers_;
    a.document_runs = doc.env.view ? &doc.env.view->runs : nullptr;
    a.view_runs = &frame_.view()->builder_runs();
    return a;
}

void print_settings_wiring::OnNumberStyle(int id) {
    DummyView& v = *frame_.view();
    if (frame_.edit().host().sync) frame_.edit().host().sync();
    const int position = id - CMD_NUMBER_STYLE_FIRST;
    const int code = position >= 0 && position < kNumberStyleCount ? position + 1 : 1;
    // The menu was opened on a small-problem number: its slot is the small one.
    const number_menu_model menu = number_context_menu(v.context(), v.document_style());
    std::u16string& field = menu.number_style_slot == 1 ? v.document_style().shomon_num : v.document_style().daimon_num;
    const std::u16string was = field;
    field = utf8_to_ucs2(std::to_string(code)).value_or(u"");
    // The style is kept with the worksheet: another style is a change of
    // it, whatever the text rebuilt from it holds.
    if (field != was) frame_.edit().commands().MarkWorksheetChanged();
    edit_document_access doc = document_access();
    ApplyNumberSourceChange(doc, edit_environment());
}

void print_settings_wiring::OnSourceItem(int id) {
    DummyView& v = *frame_.view();
    if (frame_.edit().host().sync) frame_.edit().host().sync();
    int32_t& field = v.document_style().*kSourceItems[std::clamp(id - 33327, 0, 6)];
    field = field == 1 ? 0 : 1;
    frame_.edit().commands().MarkWorksheetChanged();
    edit_document_access doc = document_access();
    ApplyNumberSourceChange(doc, edit_environment());
}

void print_settings_wiring::OnNumbersToText() {
    if (ShowMessage(382, MSG_OK_CANCEL) != ANSWER_OK) return;
    if (frame_.edit().host().sync) frame_.edit().host().sync();
    edit_document_access doc = document_access();
    ConvertNumberRunsToText(edit_environment(), doc);
}

void print_settings_wiring::OnSourcesToText() {
    if (ShowMessage(383, MSG_OK_CANCEL) != ANSWER_OK) return;
    if (frame_.edit().host().sync) frame_.edit().host().sync();
    edit_document_access doc = document_access();
    if (ConvertSourceRunsToText(edit_environment(), doc) == 1) frame_.view()->document_style().issourcetext = 1;
}

void print_settings_wiring::OnToggleAsterisk() {
    DummyView& v = *frame_.view();
    if (frame_.edit().host().sync) frame_.edit().host().sync();
    const number_menu_model menu = number_context_menu(v.context(), v.document_style());
    edit_document_access doc = document_access();
    ToggleAsteriskCommand(v.context().caret_rec.seg, edit_environment(), doc, menu.asterisk_check_state ? 0 : 1);
}

void print_settings_wiring::OnToggleAllAsterisks() {
    if (frame_.edit().host().sync) frame_.edit().host().sync();
    edit_document_access doc = document_access();
    ToggleAllAsterisksCommand(edit_environment(), doc);
}
