#include "main/app/ui/main_frame.h"

#include <QActionGroup>
#include <QMouseEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <memory>

#include "main/app/app_folders.h"
#include "main/compose/caret_stops.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "main/app/command_ids.h"
#include "main/app/file_paths.h"
#include "main/app/formula_guard.h"
#include "main/app/main_menu.h"
#include "main/app/message_box.h"
#include "main/app/mode_buttons.h"
#include "main/app/recent_files.h"
#include "main/app/ui/dialog_focus.h"
#include "main/app/status_layout.h"
#include "main/app/zoom.h"
#include "main/compose/fonts.h"
#include "main/database/ui/database_manage_dialog.h"
#include "main/document/package_files.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/search_pane.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/block_slots.h"
#include "main/app/ui/clipboard_slots.h"
#include "main/app/ui/common/qt_keys.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/formula_wiring.h"
#include "main/app/ui/print_job.h"
#include "main/app/ui/view_menus.h"
#include "main/app/ui/window_title.h"
#include "main/app/ui/help_window.h"
#include "main/app/ui/menu_tips.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/mydb_wiring.h"
#include "main/app/ui/print_settings_wiring.h"
#include "main/settings/ui/answer_print_pages.h"
#include "main/app/ui/startup_dialogs.h"
#include "main/app/clipboard_commands.h"
#include "main/format/format_bars.h"
#include "main/app/ui/head_template_wiring.h"
#include "main/app/ui/figure_wiring.h"
#include "main/app/ui/insert_wiring.h"
#include "main/format/ui/format_wiring.h"
#include "main/settings/ui/option_dlg.h"
#include "main/app/settings_message_ui.h"
#include "main/table/ui/table_wiring.h"
#include "main/document/files/option_lists.h"
#include "main/editengine/wide_text.h"
#include <QComboBox>
#include "main/format/ui/tool_bar_edit.h"
#include "main/view/ui/dummy_view.h"
#include "platform/instance/program_start.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// The answer-field bar's resource number (its buttons carry their texts).
constexpr int kAnswerFieldBar = 631;

// The label of a menu item: the text before the accelerator; Qt shows what
// follows "\t" as the shortcut column.
QString menu_text(const std::string& text) {
    return QString::fromStdString(text);
}

// The look of the formatting bars' buttons: checked, pressed and under the
// pointer each their own.
constexpr const char* kFormatBarButtonLook =
    "QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 1px; }"
    "QToolButton:hover { background: rgb(229, 241, 251); border-color: rgb(204, 228, 247); }"
    "QToolButton:checked { background: rgb(204, 204, 204); border-color: rgb(128, 128, 128); }"
    "QToolButton:checked:hover { background: rgb(190, 200, 212); border-color: rgb(96, 96, 96); }"
    "QToolButton:pressed { background: rgb(180, 180, 180); border-color: rgb(96, 96, 96); }"
    "QToolButton[popupMode=\"1\"] { padding-right: 13px; }"
    "QToolButton::menu-button { border: none; width: 12px; }";

QString picture_path(const fs::path& program, int id) {
    return QString::fromStdString((program / "image" / "ui" / ("cmd_" + std::to_string(id) + ".png")).string());
}

}  // namespace

CMainFrame::CMainFrame(app_session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName("CMainFrame");
    setWindowTitle(kMainWindowTitle);
    resize(1139, 768);
    init_mondai_array(problems_);
    tips_ = std::make_unique<CMenuTipManager>(
        [this](int command) { return recent_file_tip(session_.settings, command); }, this);
    fill_host();
    build_menus();
    build_bars();
    build_status_bar();
    build_client();
    register_commands();
    build_accelerators();
    BuildRecentFilesMenu();
    ReturnFocusAfterDialogs(this);
    // The work folder of the worksheet tree.
    std::error_code ec;
    if (!session_.work_root.empty()) fs::create_directories(process_work_folder(session_.work_root), ec);
    // The centre of the screen's work area; start-up applies the stored place.
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    update_command_states();
    // The bars' buttons follow the commands' states while the program is
    // idle (menus refresh when they open).
    auto* idle = new QTimer(this);
    idle->setInterval(200);
    connect(idle, &QTimer::timeout, this, &CMainFrame::update_bar_states);
    idle->start();
    // The automatic backup runs from the start when the settings ask for it.
    files_->SetAutoBackupTimer();
}

CMainFrame::~CMainFrame() {
    if (print_settings_) print_settings_->shutdown();
    // The commands hang on the frame as children; they go before the view.
    print_.reset();
    files_.reset();
}

format_wiring& CMainFrame::format() {
    return *format_;
}

void CMainFrame::ResetFormatToolbar() {
    if (!chars_bar_ || !format_ || !view_) return;
    const std::vector<font_copy>& fonts = view_->context().fonts;
    const QString first = fonts.empty() ? QString() : QString::fromStdString(fonts.front().face);
    chars_bar_->ResetFormatToolbar(first, format_->format());
}

void CMainFrame::fill_host() {
    host_.settings = &session_.settings;
    host_.prints = &session_.m_PrintTable;
    host_.commands = &commands_;
    host_.program_style_folder = session_.program_folder / "style";
    host_.user_style_folder = session_.data_root / "style";
    host_.marker_folder = session_.program_folder / "image";
    host_.work_root = session_.work_root;
    host_.data_root = session_.data_root;
    host_.kept_spacing = &session_.kept_spacing;
    host_.check_menu = [this](int id, bool on) {
        if (QAction* a = action(id)) {
            a->setCheckable(true);
            a->setChecked(on);
        }
    };
    host_.menu_checked = [this](int id) {
        QAction* a = action(id);
        return a && a->isChecked();
    };
    host_.enable_top_menu = [this](int position, bool enabled) {
        if (position >= 0 && position < int(top_menus_.size())) top_menus_[size_t(position)]->setEnabled(enabled);
    };
    host_.show_bar = [this](int resource, bool shown) { set_bar_visible(resource, shown); };
    host_.write_settings = [this] { session_.write_settings(); };
    host_.load_zoom_presets = [this] { LoadZoomPresets(); };
    host_.status_print_name = [this](const std::u16string& name, bool number, bool source) {
        if (status_) status_->set_print_name(name, number, source);
    };
    host_.step_progress = [this](int delta) { StepProgress(delta); };
    host_.show_search_column = [this](bool shown) {
        if (!splitter_) return;
        if (shown) splitter_->ShowColumn();
        else splitter_->HideColumn();
    };
    host_.search_columns = [this] { return splitter_ ? splitter_->column_count() : 1; };
    host_.wheel_zoom = [this](int delta) { OnMouseWheelZoom(delta); };
    host_.enter_problem_selection = [this] { navi_->OnModeCommand(CMD_MODE_PROBLEM_SELECTION); };
    host_.enter_print_edit = [this] {
        navi_->OnModeCommand(CMD_MODE_PRINT_EDIT);
        return view_->work_mode == WORK_MODE_PRINT_EDIT ? 1 : 0;
    };
}

QAction* CMainFrame::action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::set_bar_visible(int resource, bool shown) {
    if (QToolBar* b = bar(resource)) b->setVisible(shown);
    else if (resource == 646 && print_settings_ && print_settings_->bar()) print_settings_->bar()->setVisible(shown);
}

QToolBar* CMainFrame::bar(int resource) const {
    const auto it = bars_.find(resource);
    return it == bars_.end() ? nullptr : it->second;
}

QMenu* CMainFrame::build_menu(QMenu* into, const menu_item& item) {
    for (const menu_item& child : item.items) {
        if (child.separator()) {
            into->addSeparator();
        } else if (child.submenu()) {
            QMenu* sub = into->addMenu(menu_text(child.text));
            build_menu(sub, child);
        } else {
            QAction* a = into->addAction(menu_text(child.text));
            a->setData(child.id);
            a->setObjectName(QString::number(child.id));
            const int id = child.id;
            connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
            actions_[id] = a;
        }
    }
    connect(into, &QMenu::aboutToShow, this, &CMainFrame::update_command_states);
    tips_->watch(into);
    return into;
}

void CMainFrame::build_menus() {
    for (const menu_item& top : main_menu()) {
        QMenu* m = menuBar()->addMenu(menu_text(top.text));
        build_menu(m, top);
        top_menus_.push_back(m);
    }
    file_menu_ = top_menus_[MENU_FILE];
    for (int i = CMD_ZOOM_FIRST; i <= CMD_ZOOM_LAST; ++i)
        if (QAction* a = action(i)) a->setCheckable(true);
    for (int id : {CMD_VIEW_RULER, CMD_VIEW_ANSWERS, CMD_VIEW_EXPLANATIONS, CMD_VIEW_BLOCKS})
        if (QAction* a = action(id)) a->setCheckable(true);
}

void CMainFrame::build_accelerators() {
    for (const accelerator& acc : main_accelerators()) {
        auto* s = new QShortcut(accelerator_sequence(acc), this);
        s->setContext(Qt::WindowShortcut);
        const int id = acc.command;
        connect(s, &QShortcut::activated, this, [this, id] {
            if (!session_.accelerators_suppressed) OnCommand(id);
        });
        s->setObjectName(QString::number(id));
        shortcuts_.push_back(s);
    }
}

void CMainFrame::build_bars() {
    auto make_bar = [this](const tool_bar& def, bool locked, bool big) {
        auto* b = new QToolBar(QString::fromStdString(def.title), this);
        b->setObjectName(QString::number(def.resource));
        b->setMovable(!locked);
        b->setFloatable(false);
        if (big) {
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setIconSize(QSize(32, 28));
        }
        for (const bar_button& button : def.buttons) {
            if (button.id == 0) {
                b->addSeparator();
                continue;
            }
            const QString picture = picture_path(session_.program_folder, button.id);
            const std::string tip = tool_tip_text(button.id);
            QAction* a = b->addAction(QFile::exists(picture) ? QIcon(picture) : QIcon(),
                                      QString::fromStdString(button.text.empty() ? tip : button.text));
            a->setData(button.id);
            a->setObjectName(QString::number(button.id));
            if (!tip.empty()) a->setToolTip(QString::fromStdString(tip));
            const int id = button.id;
            connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
            if (big) {
                if (auto* tb = qobject_cast<QToolButton*>(b->widgetForAction(a))) tb->setMinimumSize(80, 51);
            }
            bar_actions_.push_back({id, a});
        }
        bars_[def.resource] = b;
        return b;
    };
    // The workflow bar alone on its row with the management bar at its right end.
    addToolBar(Qt::TopToolBarArea, make_bar(workflow_bar(), true, true));
    QToolBar* management = make_bar(management_bar(), true, true);
    addToolBar(Qt::TopToolBarArea, management);
    addToolBarBreak(Qt::TopToolBarArea);
    // Print editing shows its bars in three rows so that every button is on
    // screen at 1280 pixels: the standard, editing and table bars; the
    // answer-field bar, whose buttons carry their texts; then the character
    // and paragraph bars.
    for (const tool_bar& def : editing_bars()) {
        if (def.resource == kAnswerFieldBar) addToolBarBreak(Qt::TopToolBarArea);
        QToolBar* b = make_bar(def, false, false);
        addToolBar(Qt::TopToolBarArea, b);
        b->hide();
    }
    // The character and paragraph bars and the answer-field settings bar:
    // their contents belong to the formatting and settings subsystems.
    // The character bar (with a gripper) and the paragraph bar (floating
    // without a close button).
    chars_bar_ = new CToolBarEdit(this);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, chars_bar_);
    chars_bar_->hide();
    bars_[193] = chars_bar_;
    paragraph_bar_ = new CLockBar("段落", this);
    paragraph_bar_->setObjectName("225");
    paragraph_bar_->AddButtons(paragraph_bar_buttons());
    for (QAction* a : paragraph_bar_->actions())
        if (const std::string tip = tool_tip_text(a->data().toInt()); !tip.empty())
            a->setToolTip(QString::fromStdString(tip));
    addToolBar(Qt::TopToolBarArea, paragraph_bar_);
    paragraph_bar_->hide();
    bars_[225] = paragraph_bar_;
    // A switched-on button (bold, the alignment in force) is sunken and
    // grey; the button under the pointer only lightens, so that it never
    // looks switched on beside the one that is.
    for (QToolBar* b : {static_cast<QToolBar*>(chars_bar_), static_cast<QToolBar*>(paragraph_bar_)})
        b->setStyleSheet(kFormatBarButtonLook);
}

void CMainFrame::SetUpFormatBar() {
    chars_bar_->SetUp(ctx_.jfont_list, ctx_.lfont_list);
}

void CMainFrame::build_status_bar() {
    status_ = new CToolTipStatusBar(this);
    setStatusBar(status_);
    VarnoSettings& s = session_.settings;
    if (s.ViewScale < 1) s.ViewScale = 100;
    ctx_.zoom = float(s.ViewScale) / 100.0f;
    connect(status_->slider(), &CVarnoSlider::changed, this, &CMainFrame::OnZoomSliderNotify);
}

void CMainFrame::build_client() {
    splitter_ = new splitex(this);
    splitter_->setObjectName("splitex");
    // The problem search window's pane: its column stays hidden until the
    // search window exists.
    search_pane_env pane_env;
    pane_env.data_root = session_.data_root;
    pane_env.process_folder = process_work_folder(session_.work_root);
    pane_env.options_file = host_.program_style_folder / "options.lst";
    pane_env.problems = &problems_;
    pane_env.prints = [this] {
        std::vector<std::pair<int32_t, std::u16string>> out;
        const PrintTable& t = session_.m_PrintTable;
        for (int32_t i = 0; i < t.count; ++i)
            out.emplace_back(t.records[std::size_t(i)].print_id,
                             utf8_to_ucs2(sjis_to_utf8(t.records[std::size_t(i)].print_name)).value_or(u""));
        return out;
    };
    pane_env.progress_range = [this](int maximum) { SetProgressRange(maximum); };
    pane_env.step_progress = [this](int delta) { StepProgress(delta); };
    wire_worksheet_page(pane_env);
    pane_env.print_table = &session_.m_PrintTable;
    pane_env.status_text = [this](const QString& text) { status_->showMessage(text); };
    pane_env.make_setting_tab = [this](QWidget* parent) {
        return print_settings_ ? print_settings_->make_tab(parent) : nullptr;
    };
    pane_env.make_mydb_pane = [this](QWidget* parent) -> QWidget* {
        auto* w = findChild<mydb_wiring*>(QString(), Qt::FindDirectChildrenOnly);
        return w ? w->make_pane(parent) : nullptr;
    };
    pane_env.mydb_pane_returned = &mydb_wiring::pane_returned;
    pane_env.preview_problem = [this](int32_t code) {
        if (view_) view_->ShowProblemPreview(code, session_.settings.ViewSwitchModeFlg == 0);
    };
    auto* pane = new CSearchMain(pane_env, splitter_);
    search_ = pane;
    search_->resize(500, 400);
    view_ = new DummyView(host_, ctx_, problems_, splitter_);
    // A command may read the drawn places of any page.
    commands_.before_run = [this] {
        if (view_) view_->PlaceWaitingPages();
    };
    // Issued problems: the view rebuilds the worksheet as the print view.
    connect(pane, &CSearchMain::problems_issued, view_, [this] { OnProblemsIssued(); });
    // After every stored worksheet the search window's tree follows it; a
    // store that changed only what frames hold leaves it as it is.
    CQuestProblem* page = pane->quest_page()->problem_page();
    connect(view_, &DummyView::document_stored, page, [this, page] {
        if (view_->document_text() && !view_->stored_contents_only()) page->RebuildFromDocument(*view_->document_text());
    });
    host_.rebuild_worksheet_tree = [page] { page->RebuildWorksheetTree(); };
    // The pane reads the books once the window is up, and its column shows
    // unless the view went full width meanwhile (a worksheet of the command
    // line opened into print editing).
    QTimer::singleShot(0, pane, [this, pane] {
        pane->Start();
        if (!view_->full_width) splitter_->ShowColumn();
    });
    view_->resize(500, 400);
    edit_ = std::make_unique<edit_wiring>(*view_, ctx_, problems_, session_.m_PrintTable);
    edit_->document().env.kept_spacing = &session_.kept_spacing;
    edit_->restore_tree = [page](const CTreeRec& tree) { page->RestoreTree(tree); };
    splitter_->addWidget(search_);
    splitter_->addWidget(view_);
    splitter_->HideColumn();
    setCentralWidget(splitter_);
    status_->slider()->setValue(session_.settings.ViewScale);
    status_->slider()->set_snaps(std::vector<uint32_t>(zoom_presets_.begin(), zoom_presets_.end()));
    CheckZoomMenuItem(zoom_preset_index(zoom_presets_, session_.settings.ViewScale));
    ShowZoomText();
    view_->setFocus();
}

// The search window's worksheet page works on the print table, the view's
// print headers and document, and the editing commands' tree record.
void CMainFrame::wire_worksheet_page(search_pane_env& env) {
    env.trial_build = [this] { return view_ ? view_->TrialBuild() : 0; };
    env.before_issue = [this] {
        if (edit_) edit_->begin_tree_change();
    };
    worksheet_page_env& w = env.worksheet;
    w.process_folder = env.process_folder;
    w.prints = &session_.m_PrintTable;
    w.headers = [this] { return view_ ? &view_->print_headers() : nullptr; };
    w.style = [this] {
        worksheet_style_state s;
        if (view_) {
            s.work_mode = view_->work_mode;
            s.display_state = view_->display_state();
            // An own problem under edit is the document's one problem, as
            // an opened package's are its own: the tree's other problems
            // are not brought back into it.
            s.package_source = view_->IsMyDbEditState();
        }
        return s;
    };
    w.document = [this] { return view_ && view_->document_text() ? *view_->document_text() : std::string(); };
    w.store_tree = [this](const worksheet_tree& tree) {
        if (edit_) edit_->document().m_workingState.tree.LoadFromTree(tree, problems_);
    };
    w.rebuild_view = [this] {
        if (view_) view_->OnShowPrintView();
        // The answer sheets that follow their prints' problems take the
        // new layout (those the teacher edited stay).
        if (print_settings_) {
            const PrintTable& t = session_.m_PrintTable;
            for (int32_t i = 0; i < t.count; ++i) print_settings_->MarkAnswerPrintItem(t.records[std::size_t(i)].print_id);
            print_settings_->RebuildAnswerPrintItems();
        }
    };
    // The labels count from the worksheet's start number, or from the
    // print settings' pending one.
    w.label_style = [this] {
        item_label_env e;
        if (!view_) return e;
        e.start_number = std::max<int32_t>(1, view_->document_style().start_questnum);
        e.global_numbering = view_->pending_start().pending == 1;
        e.global_start_number = view_->pending_start().number;
        return e;
    };
    w.current_problem = [this](int32_t code) {
        if (view_) view_->current_problem_item = code;
    };
}

// Issued problems: the print view rebuilt at once, so that the new
// worksheet and its tree are filed as one undo step.
void CMainFrame::OnProblemsIssued() {
    view_->OnShowPrintView();
    if (view_->display_state() == 2 && !DummyView::busy) {
        view_->RebuildPrint("", "", 2, view_->document_style());
        view_->m_bRebuildNeeded = 0;
    }
    edit_->end_tree_change();
    // The fetched problems join the last print: its answer sheet follows.
    if (print_settings_ && session_.m_PrintTable.count > 0) {
        print_settings_->MarkAnswerPrintItem(
            session_.m_PrintTable.records[std::size_t(session_.m_PrintTable.count - 1)].print_id);
        print_settings_->RebuildAllAnswerPrintItems();
    }
}

void CMainFrame::register_commands() {
    command_table& t = commands_;
    t.add_range(CMD_RECENT_FILE_FIRST, CMD_RECENT_FILE_LAST, ROUTE_FRAME, [this](int id) { OnRecentFile(id); });
    t.add_range(CMD_ZOOM_FIRST, CMD_ZOOM_LAST, ROUTE_FRAME, [this](int id) { OnZoomMenu(id); });
    t.add(CMD_VIEW_RULER, ROUTE_FRAME, [this](int) { OnViewRuler(); });
    t.add(CMD_VIEW_ANSWERS, ROUTE_FRAME, [this](int) { view_->OnToggleAnswer(); });
    t.add(CMD_VIEW_EXPLANATIONS, ROUTE_FRAME, [this](int) { view_->OnToggleExplanation(); });
    t.add(CMD_VIEW_BLOCKS, ROUTE_FRAME, [this](int) { view_->OnToggleBlockDisplay(); });
    t.add(CMD_HELP_INDEX, ROUTE_FRAME, [this](int) { OnHelpIndex(); });
    t.add(CMD_OPTIONS, ROUTE_APP, [this](int) { OnOptions(); });
    t.add(CMD_SUPPORT_PAGE, ROUTE_FRAME, [this](int) { OnSupportPage(); },
          [this](int, command_state& s) { s.enabled = !session_.support_page.empty(); });
    t.add(CMD_APP_ABOUT, ROUTE_APP, [this](int) {
        CAboutDlg dlg(this);
        dlg.exec();
    });
    t.add(CMD_FILE_NEW, ROUTE_APP, [this](int) { OnFileNew(); },
          [this](int, command_state& s) { s.enabled = view_->work_mode != WORK_MODE_MYDB; });
    t.add(CMD_NEXT_PANE, ROUTE_FRAME, [this](int) { focusNextChild(); });
    t.add(CMD_PREV_PANE, ROUTE_FRAME, [this](int) { focusPreviousChild(); });
    t.add(CMD_MENU_SHOW_PROBLEM_VIEW, ROUTE_VIEW, [this](int) { view_->OnShowProblemView(); }, {}, "DummyView");
    t.add(CMD_MENU_SHOW_PRINT_VIEW, ROUTE_VIEW, [this](int) { view_->OnShowPrintView(); }, {}, "DummyView");
    // データベース管理: refused while other instances run; after an install
    // or deletion the book selector reads the books again. The File menu's
    // item opens it here, the management bar's button through the work-mode
    // switches.
    auto database_dialog = [this] {
        database_manage_env env = program_database_env(session_);
        env.other_instances = [this] { return session_.running_instances() > 0; };
        auto* pane = static_cast<CSearchMain*>(search_);
        return OpenDatabaseManagement(env, this, [pane](const std::string& books) {
                   pane->state().SelectedBookList += books;
                   pane->Start();
               }).opened ? 1 : 0;
    };
    t.add(CMD_DATABASE_MANAGE_MENU, ROUTE_FRAME, [database_dialog](int) { database_dialog(); });
    RegisterClipboardCommands(*this);
    RegisterBlockCommands(*this);
    RegisterHeadTemplateCommands(*this);
    RegisterInsertCommands(*this);
    RegisterFigureCommands(*this);
    // The work modes.
    navi_ = std::make_unique<CNaviSpace>(*this);
    navi_->env.open_database_management = database_dialog;
    navi_->attach();
    t.add(CMD_MENU_EDIT, ROUTE_VIEW, [this](int) { navi_->OnModeCommand(CMD_MODE_PRINT_EDIT); }, {}, "DummyView");
    files_ = std::make_unique<file_commands>(*this);
    print_ = std::make_unique<print_job>(*this);
    t.set_active_view("DummyView");
    edit_->attach(t, *view_);
    AttachFormulaHost(*this);
    format_ = std::make_unique<format_wiring>(edit_->commands(), *view_, [this] {
        if (edit_->host().sync) edit_->host().sync();
    });
    format_->set_bulk_sources(&session_.kept_spacing, session_.program_folder / "style" / "options.lst");
    SetUpFormatBar();
    LoadFormatMenus();
    format_->attach(t, *chars_bar_, *paragraph_bar_);
    SetUpTables();
    files_->attach(t);
    print_->attach(t);
    navi_->env.print_worksheet = [this] { return print_->PrintAndRecord(); };
    print_settings_ = new print_settings_wiring(*this);
    print_settings_->attach(t);
    (new mydb_wiring(*this))->attach(t);
    edit_->set_typing_format(&format_->format());
    edit_->set_font_source([this](std::string& jfont, std::string& lfont, float& size) {
        format_->typing_fonts(jfont, lfont, size);
    });
    view_->host().sync_format_toolbar = [this] { format_->SyncFormatToolbar(); };
    // The right button's menu of what lies under the pointer.
    view_->context_menu_requested = [this](const QPoint& global) {
        view_hit hit;
        fseg inside;
        hit.at = view_->mapFromGlobal(global);
        hit.has_point = true;
        view_->HitFacts(hit.at, hit.segment, hit.border_frame_type, hit.inside_frame, &inside, &hit.border_frame);
        if (hit.inside_frame) {
            hit.inside_frame_type = inside.frame.frame_type;
            hit.inside_frame_no = inside.frame.frame_no;
        }
        // Over text (no object, no border), and over a table, the press
        // first places the caret as a left click at the point does; the
        // character there (in a table: the cell the caret went into) is what
        // the menu is for.
        fcmini_ctx& ctx = context();
        const bool on_table = hit.segment > 0 && hit.segment < ctx.seg_count &&
                              ctx.segs[std::size_t(hit.segment)].kind == FSEG_TABLE;
        if ((hit.segment < 0 || on_table) && hit.border_frame_type == 0 && hit.inside_frame && view_->m_bEditEnabled) {
            const caret_pos caret = ctx.caret_rec, anchor = ctx.anchor_rec;
            const bool selected = caret_has_selection(ctx);
            const selection_range kept = NormalizeSelection(anchor, caret, ctx);
            const QPointF local = view_->mapFromGlobal(QPointF(global));
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, local, QPointF(global), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(view_, &click);
            }
            CaretInfo info;
            CaretContextFlags flags;
            if (on_table && GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags) == 0 && flags.in_cell)
                hit.segment = ctx.caret_rec.seg;
            for (int i : {ctx.caret_rec.seg, ctx.caret_rec.seg - 1})
                if (hit.segment < 0 && i > 0 && i < ctx.seg_count && ctx.segs[std::size_t(i)].kind == FSEG_CHAR &&
                    ctx.segs[std::size_t(frame_at_or_before(ctx, i))].frame.frame_no == hit.inside_frame_no)
                    hit.segment = i;
            // A press inside the selection keeps it (cut and copy act on it).
            if (selected && hit.segment >= kept.first_index && hit.segment <= kept.last_index) {
                ctx.caret_rec = caret;
                ctx.anchor_rec = anchor;
            }
        }
        OnViewContextMenu(*this, hit, global);
    };
}

// The table commands over the editing commands, the view and the
// character bar's boxes.
void CMainFrame::SetUpTables() {
    table_wiring_env env;
    env.commands = &edit_->commands();
    env.view = view_;
    env.format = &format_->format();
    env.sync = [this] {
        if (edit_->host().sync) edit_->host().sync();
    };
    const auto box_text = [](QComboBox* box) {
        return box && box->currentIndex() >= 0 ? box->currentText().toStdString() : std::string();
    };
    env.japanese_box = [this, box_text] { return box_text(chars_bar_->japanese_list()); };
    env.latin_box = [this, box_text] { return box_text(chars_bar_->western_list()); };
    env.size_box = [this, box_text] { return box_text(chars_bar_->size_list()); };
    std::vector<option_entry> entries;
    std::string msg;
    const fs::path options = session_.program_folder / "style" / "options.lst";
    if (fs::exists(options) &&
        read_option_list(entries, 20, env.default_line_style, options, "table_line_type", msg) > 0)
        for (const option_entry& e : entries)
            env.line_styles.push_back(to_utf8(e.text));
    tables_ = std::make_unique<table_wiring>(env);
    tables_->attach(commands_);
    // The table bar's cell-border line menu. A list that the options file
    // lacks is told (M0074) and the program closes, as for the formatting
    // bars' lists; a missing file was told by those already.
    QToolButton* border_button = nullptr;
    if (QToolBar* b = bar(649))
        for (QAction* a : b->actions())
            if (a->data().toInt() == CMD_BAR_CELL_BORDER) border_button = qobject_cast<QToolButton*>(b->widgetForAction(a));
    if (tables_->BuildBorderLineMenu(border_button, options, session_.program_folder / "image" / "ui",
                                     [this] { OnCommand(CMD_BAR_CELL_BORDER); }) < 1 &&
        fs::exists(options)) {
        ShowMessage(74);
        QTimer::singleShot(0, this, [this] { close(); });
    }
    edit_->host().table_cells_clear = [this] { return tables_->frame_commands().ClearTableCells(); };
    format_->table_mode = [this](int id) {
        TableCommands& t = tables_->frame_commands();
        if (id >= CMD_VALIGN_TOP && id <= CMD_VALIGN_BOTTOM) {
            t.ApplyCellVerticalAlign(12 + id - CMD_VALIGN_TOP);
            return true;
        }
        if (SelectionSpansTableCells(context()) != 1) return false;
        if (id >= CMD_ALIGN_LEFT && id <= CMD_ALIGN_JUSTIFY) {
            t.ApplyCellParagraphAlign(5 + id - CMD_ALIGN_LEFT);
        } else if (id == CMD_INDENT_DECREASE || id == CMD_INDENT_INCREASE) {
            t.StepCellIndent(id == CMD_INDENT_INCREASE ? 1 : 2);
        } else if (id == CMD_SPACE_BEFORE_INCREASE || id == CMD_SPACE_BEFORE_DECREASE) {
            t.StepCellSpacing1(id == CMD_SPACE_BEFORE_INCREASE ? 1 : 2);
        } else if (id == CMD_SPACE_AFTER_INCREASE || id == CMD_SPACE_AFTER_DECREASE) {
            t.StepCellSpacing2(id == CMD_SPACE_AFTER_INCREASE ? 1 : 2);
        } else if (id >= CMD_FORMAT_BOLD && id <= CMD_FORMAT_SUBSCRIPT) {
            // Bold, underline, italic, superscript, subscript: styles 0 … 4.
            t.ApplyCellCharStyle(id - CMD_FORMAT_BOLD, id == CMD_FORMAT_UNDERLINE ? format_->format().underline_kind : 0);
        } else if (id == CMD_FORMAT_JFONT || id == CMD_FORMAT_LFONT || id == CMD_FORMAT_SIZE || id == CMD_FORMAT_COLOUR) {
            t.ApplyCellFontAttribute(id == CMD_FORMAT_JFONT ? 1 : id == CMD_FORMAT_LFONT ? 2 : id == CMD_FORMAT_SIZE ? 3 : 4);
        } else {
            return false;
        }
        // The table-mode variants leave the selection to the main window:
        // the caret alone stays.
        context().anchor_rec = caret_pos{};
        return true;
    };
}

// The colour and underline menus and the border kinds from the options
// file. Without the file, or with a list missing or empty, the teacher is
// told (M0074, once per failing list) and the program closes: the bars
// cannot be built without their lists. A program folder without styles (a
// development start) has no lists to read.
void CMainFrame::LoadFormatMenus() {
    const fs::path styles = session_.program_folder / "style";
    if (!fs::exists(styles)) return;
    const fs::path options = styles / "options.lst";
    int failures = 0;
    if (!fs::exists(options)) {
        failures = 1;
    } else {
        const int bars = chars_bar_->LoadMenus(options);
        if (bars & 1) {
            ++failures;
            if (QAction* c = chars_bar_->button(CMD_FORMAT_COLOUR)) c->setVisible(false);
        }
        if (bars & 2) ++failures;
        if (format_->load_border_kinds(options) < 0) ++failures;
    }
    for (int i = 0; i < failures; ++i) ShowMessage(74);
    if (failures) QTimer::singleShot(0, this, [this] { close(); });
}

bool CMainFrame::OnCommand(int id) {
    if (!FormulaEditGuard(formula_edit)) return false;
    // What was typed just before goes in where it was typed, before the
    // command moves the caret or changes the worksheet.
    if (view_) view_->FlushTypedText();
    const bool ran = commands_.execute(id);
    // A work mode that edits the worksheet takes the keyboard to the view.
    const std::vector<int>& modes = mode_buttons();
    if (ran && view_ && view_->m_bEditEnabled && std::find(modes.begin(), modes.end(), id) != modes.end())
        view_->setFocus();
    return ran;
}

void CMainFrame::update_command_states() {
    if (format_) format_->update_states();
    for (const auto& [id, a] : actions_) {
        const command_state s = commands_.query(id);
        a->setEnabled(s.enabled);
        if (s.check >= 0) {
            a->setCheckable(true);
            a->setChecked(s.check == 1);
        }
    }
    // The table menu's popups, found by their first items.
    bool insert_on = true, delete_on = true;
    QAction* insert_item = action(CMD_TABLE_ROW_ABOVE);
    QAction* delete_item = action(CMD_TABLE_DELETE_ROW);
    if (tables_ && insert_item && delete_item) {
        auto* insert_menu = qobject_cast<QMenu*>(insert_item->parent());
        auto* delete_menu = qobject_cast<QMenu*>(delete_item->parent());
        if (insert_menu && delete_menu) {
            insert_on = insert_menu->menuAction()->isEnabled();
            delete_on = delete_menu->menuAction()->isEnabled();
            if (tables_->popup_states(insert_on, delete_on)) {
                insert_menu->menuAction()->setEnabled(insert_on);
                delete_menu->menuAction()->setEnabled(delete_on);
            }
        }
    }
    update_bar_states();
}

void CMainFrame::update_bar_states() {
    for (const auto& [id, a] : bar_actions_) {
        const bool enabled = commands_.query(id).enabled;
        if (a->isEnabled() != enabled) a->setEnabled(enabled);
    }
    if (files_) UpdateWindowTitle(*this);
}

void UpdateWindowTitle(CMainFrame& frame) {
    file_commands& files = frame.files();
    const bool modified = files.worksheet_modified();
    const QString title =
        QString::fromStdString(MainWindowTitle(ucs2_to_utf8(files.document().m_packagePath), modified));
    if (frame.windowTitle() != title) frame.setWindowTitle(title);
    if (!title.contains("[*]")) return;
    if (frame.isWindowModified() != modified) frame.setWindowModified(modified);
}

// --- Recent files.

void CMainFrame::AddRecentFile(const std::string& path, const std::string& name) {
    ::AddRecentFile(session_.settings, path, name);
    session_.write_settings();
    BuildRecentFilesMenu();
}

void CMainFrame::BuildRecentFilesMenu() {
    // The entry at position 2 of the File menu is removed and built again.
    const QList<QAction*> items = file_menu_->actions();
    if (items.size() > kRecentFilesPosition) {
        QAction* at = items[kRecentFilesPosition];
        if (at->menu() || at->text() == kRecentFilesEmptyText) {
            file_menu_->removeAction(at);
            // The submenu goes with its entries (and the item standing for
            // it) once the event that rebuilt it has returned.
            if (at->menu()) at->menu()->deleteLater();
            else delete at;
        }
    }
    recent_menu_ = nullptr;
    QAction* before = file_menu_->actions().value(kRecentFilesPosition);
    const auto entries = recent_menu_items(session_.settings);
    if (entries.empty()) {
        PruneRecentFilesMenu();
        return;
    }
    recent_menu_ = new QMenu(kRecentFilesMenuText, file_menu_);
    recent_menu_->setObjectName("recent-files");
    for (const recent_menu_item& e : entries) {
        QAction* a = recent_menu_->addAction(QString::fromStdString(e.name));
        a->setData(e.command);
        a->setObjectName(QString::number(e.command));
        const int id = e.command;
        // The opening runs after the menu has closed: it rebuilds this menu.
        connect(a, &QAction::triggered, this, [this, id] { QTimer::singleShot(0, this, [this, id] { OnCommand(id); }); });
    }
    tips_->watch(recent_menu_);
    file_menu_->insertMenu(before, recent_menu_);
    if (view_) ApplyRecentFilesRule();
}

void CMainFrame::DisableRecentFilesMenu() {
    if (recent_menu_) recent_menu_->menuAction()->setEnabled(false);
}

void CMainFrame::EnableRecentFilesMenu() {
    if (recent_menu_) recent_menu_->menuAction()->setEnabled(true);
}

void CMainFrame::ApplyRecentFilesRule() {
    if (view_ && view_->work_mode == WORK_MODE_MYDB) DisableRecentFilesMenu();
    else EnableRecentFilesMenu();
}

void CMainFrame::PruneRecentFilesMenu() {
    if (!recent_menu_items(session_.settings).empty()) return;
    // No entry in use: a greyed plain item in the submenu's place.
    QAction* before = file_menu_->actions().value(kRecentFilesPosition);
    auto* grey = new QAction(kRecentFilesEmptyText, file_menu_);
    grey->setEnabled(false);
    grey->setObjectName("recent-files-empty");
    file_menu_->insertAction(before, grey);
}

void CMainFrame::OnRecentFile(int id) {
    const int k = recent_file_index(id);
    if (k == 0) return;
    const recent_file_entry& e = session_.settings.history[size_t(k - 1)];
    std::error_code ec;
    if (!fs::is_regular_file(e.path, ec)) {
        ShowMessage(78);
        return;
    }
    // Here while this instance holds no worksheet, else in an instance of its own.
    files_->OpenWorksheet(e.path);
}

void CMainFrame::OnFileNew() {
    // One new window at a time: until the instance started last answers in
    // the registry (at most 30 seconds), a second press starts none. The
    // window goes on meanwhile; it does not wait for the other program.
    if (new_instance_pid_ != 0) return;
    int pid = 0;
    std::string msg;
    if (start_program(running_program_path(), {"/n"}, pid, msg) < 0) return;
    new_instance_pid_ = pid;
    auto* poll = new QTimer(this);
    poll->setInterval(100);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    connect(poll, &QTimer::timeout, this, [this, poll, started, pid] {
        const auto running = list_running_instances(session_.runtime_folder);
        if (std::find(running.begin(), running.end(), pid) == running.end() && started->elapsed() < 30000) return;
        new_instance_pid_ = 0;
        poll->deleteLater();
    });
    poll->start();
}

// --- Zoom.

void CMainFrame::set_zoom_presets(std::vector<int> presets) {
    zoom_presets_ = std::move(presets);
    if (status_) status_->slider()->set_snaps(std::vector<uint32_t>(zoom_presets_.begin(), zoom_presets_.end()));
}

void CMainFrame::LoadZoomPresets() {
    set_zoom_presets(zoom_presets_from_texts(read_zoom_rate_texts(session_.program_folder / "style" / "options.lst")));
}

void CMainFrame::UncheckZoomMenu() {
    zoom_marked_ = -1;
    for (int i = CMD_ZOOM_FIRST; i <= CMD_ZOOM_LAST; ++i)
        if (QAction* a = action(i)) a->setChecked(false);
}

void CMainFrame::CheckZoomMenuItem(int index) {
    UncheckZoomMenu();
    if (index >= 0 && index < kZoomPresetCount) {
        if (QAction* a = action(CMD_ZOOM_FIRST + index)) a->setChecked(true);
        zoom_marked_ = index;
    }
}

void CMainFrame::OnZoomMenu(int id) {
    const int index = id - CMD_ZOOM_FIRST;
    // The marked entry chosen again does nothing ("全体" included); a click
    // that toggled its mark off gets it back.
    if (index == zoom_marked_) {
        CheckZoomMenuItem(index);
        return;
    }
    CheckZoomMenuItem(index);
    ApplyZoomPreset(index);
}

void CMainFrame::apply_zoom_percent(int percent) {
    view_->SetZoom(float(percent) / 100.0f);
    status_->slider()->setValue(percent);
    CheckZoomMenuItem(zoom_preset_index(zoom_presets_, percent));
    ShowZoomText();
}

void CMainFrame::ApplyZoomPreset(int index) {
    if (index >= 0 && index < int(zoom_presets_.size()) && index < kZoomPresetCount && zoom_presets_[size_t(index)] > 0) {
        apply_zoom_percent(zoom_presets_[size_t(index)]);
        CheckZoomMenuItem(index);
        return;
    }
    const float z = view_->ZoomToFit();
    status_->slider()->setValue(zoom_percent(z));
    CheckZoomMenuItem(index);
    ShowZoomText();
}

void CMainFrame::ShowZoomText() {
    status_->zoom_label()->setText(QString::fromStdString(zoom_text(view_ ? view_->zoom() : ctx_.zoom)));
}

void CMainFrame::OnZoomSliderNotify(int position) {
    apply_zoom_percent(position);
}

void CMainFrame::OnMouseWheelZoom(int delta) {
    if (DummyView::busy) return;
    const int now = status_->slider()->value();
    const int next = wheel_zoom(now, delta);
    if (next != now) apply_zoom_percent(next);
}

// --- Progress.

void CMainFrame::SetProgressPos(int position) {
    status_->progress()->setValue(position);
}

void CMainFrame::SetProgressRange(int maximum) {
    status_->progress()->setRange(0, maximum);
}

void CMainFrame::StepProgress(int delta) {
    QProgressBar* p = status_->progress();
    const int v = std::clamp(std::min(p->value() + delta, 32766), p->minimum(), p->maximum());
    p->setValue(v);
}

// --- The frame's own commands.

void CMainFrame::OnViewRuler() {
    VarnoSettings& s = session_.settings;
    s.RulerViewFlg = s.RulerViewFlg != 1 ? 1 : 0;
    if (QAction* a = action(CMD_VIEW_RULER)) a->setChecked(s.RulerViewFlg == 1);
    if (DummyView::busy) return;
    if (s.CurrentView == 1) view_->OnShowProblemView();
    else if (s.CurrentView == 2) view_->OnShowPrintView();
    else view_->update();
}

void CMainFrame::OnOptions() {
    option_dlg_env env;
    env.settings = &session_.settings;
    env.write_settings = [this] { session_.write_settings(); };
    env.restart_backup = [this] { files_->SetAutoBackupTimer(); };
    env.ui = program_settings_ui();
    OptionDlg dialog(env, this);
    // Both buttons end with OK: changed edit marks show at once.
    if (dialog.exec() == QDialog::Accepted) view_->RebuildPageBitmaps();
}

void CMainFrame::OnHelpIndex() {
    show_help_window(session_.program_folder / "help", this);
}

void CMainFrame::OnSupportPage() {
    if (!session_.support_page.empty()) QDesktopServices::openUrl(QUrl(QString::fromStdString(session_.support_page)));
}

void CMainFrame::StoreWindowPlacement() {
    VarnoSettings& s = session_.settings;
    if (isMaximized()) {
        s.ScreenMaxFlg = 1;
        return;
    }
    const QRect r = geometry();
    s.ScreenPositionX = r.x();
    s.ScreenPositionY = r.y();
    s.ScreenSizeWidth = r.width();
    s.ScreenSizeHeight = r.height();
    s.ScreenMaxFlg = 0;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A new formula not placed yet keeps the window open until its edit ends.
    if (!FormulaEditGuard(formula_edit)) {
        event->ignore();
        return;
    }
    // An own problem's edit ends first; the teacher who keeps editing
    // keeps the window.
    if (!closing_ && view_ && view_->IsMyDbEditState() && view_->EndProblemEdit() == 0) {
        event->ignore();
        return;
    }
    // A modified worksheet is asked about (the exit command asked already).
    if (!exiting && !closing_ && files_ && !files_->AskSaveBeforeClose()) {
        event->ignore();
        return;
    }
    closing_ = 1;
    // The work folder and the work root go; the placement and the settings stay.
    DeleteFolderTree(process_work_folder(session_.work_root));
    StoreWindowPlacement();
    session_.close_work();
    // The backup this window wrote goes; one kept for the teacher stays.
    if (!files_ || !files_->document().KeepsBackup(BackupPathOf(worksheet_path))) DeleteBackupFile(worksheet_path);
    // The last running instance releases the program's private fonts.
    if (session_.running_instances() == 0) uninstall_publisher_fonts();
    event->accept();
}
