#include "main/app/ui/marlo_app.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QScreen>
#include <QSocketNotifier>
#include <unistd.h>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/file_paths.h"
#include "main/app/message_box.h"
#include "main/app/recent_files.h"
#include "main/app/status_layout.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/common/edit_controls.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/startup_dialogs.h"
#include "main/compose/fonts.h"
#include "main/database/database_convert.h"
#include "main/database/ui/database_manage_dialog.h"
#include "main/document/package_files.h"
#include "main/document/package_leftovers.h"
#include "main/view/ui/dummy_view.h"
#include "platform/instance/instance_registry.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

CmarloApp::CmarloApp(std::vector<std::string> args, QObject* parent) : QObject(parent), args_(std::move(args)) {
    hooks.choose_school_level = [this] {
        SharedStyleName().clear();
        if (data_area_deleted_) return std::string();
        CSelectDefaultStyle dlg;
        dlg.exec();
        return ucs2_to_utf8(SharedStyleName());
    };
    // First start: the database dialog lists the program's sample books. A
    // data area deleted there ends the start-up.
    hooks.offer_installation = [this](const std::vector<fs::path>& books) {
        CDatabaseManageDialog dlg(program_database_env(session, [this] { data_area_deleted_ = true; }), books);
        dlg.exec();
    };
    hooks.convert_database = [this](const fs::path& db) {
        std::string why;
        return run_database_convert(db, session.program_folder / "etc" / "schema.sql", why);
    };
}

CmarloApp::~CmarloApp() = default;

int CmarloApp::LoadStartupTables() {
    std::error_code ec;
    if (!session.data_root.empty()) fs::create_directories(GetFontFolder(session.data_root), ec);
    fcmini_ctx& ctx = frame_->context();
    if (ctx.jfont_count > 0) return 1;
    std::string msg;
    if (build_font_lists(ctx.jfont_list, ctx.lfont_list, msg) < 0) {
        ShowMessage(25);
        return 0;
    }
    ctx.jfont_count = int32_t(ctx.jfont_list.size());
    ctx.lfont_count = int32_t(ctx.lfont_list.size());
    frame_->SetUpFormatBar();
    return 1;
}

void CmarloApp::EnsureFirstPrint() {
    if (session.m_PrintTable.count != 0) return;
    print_table_env env;
    env.work_folder = process_work_folder(session.work_root);
    env.document_style = &frame_->view()->document_style();
    AddPrint(u"", session.m_PrintTable, false, false, false, env);
    if (session.m_PrintTable.count > 0) InitPrintStyle(session.m_PrintTable.records[0].print_style, env.document_style);
}

void CmarloApp::StaggerOverOtherInstances(const QRect& area) {
    int others = 0;
    if (!session.runtime_folder.empty())
        for (int pid : list_running_instances(session.runtime_folder))
            if (pid != int(getpid())) ++others;
    const QRect g = frame_->geometry();
    const bar_rect placed = StaggerWindowPlacement({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                                                   others, area.right() + 1, area.bottom() + 1);
    if (placed.left != g.left() || placed.top != g.top())
        frame_->move(frame_->pos() + QPoint(placed.left - g.left(), placed.top - g.top()));
}

void CmarloApp::listen() {
    std::string msg;
    if (session.open_endpoint(msg) < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(session.endpoint.fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        std::string m;
        session.endpoint.serve_one(
            [this](std::string_view request) { return handle_request ? handle_request(request) : std::string("0"); },
            m);
    });
}

int CmarloApp::InitInstance() {
    // Steps 1 to 9: the command line, the instance, the data root, the
    // first start, the data version and the school level.
    if (session.run_checks(args_, hooks) == 0 || data_area_deleted_) return 0;
    set_paste_work_folder(process_work_folder(session.work_root));
    session.setup_settings();
    // Saves killed mid-write left their packages under temporary names
    // beside the targets the notes of those programs name and beside the
    // recent worksheets: a save that is the only copy becomes its file, and
    // the recent files offer it.
    bool offered = false;
    for (const fs::path& target : TakeOrphanedSaveNotes(data_folder(session.data_root)))
        if (SettleWorksheetLeftovers(target, false) && !IsBackupPath(target)) {
            AddRecentFile(session.settings, target.string(), target.filename().string());
            offered = true;
        }
    if (offered) session.write_settings();
    for (const recent_file_entry& e : session.settings.history) SettleWorksheetLeftovers(e.path);
    // Steps 12 to 14: the main window, placed as it was left.
    frame_ = std::make_unique<CMainFrame>(session);
    // Worksheets of the command line and of other programs of the user.
    if (!open_worksheet_files)
        open_worksheet_files = [this](const std::vector<std::string>& paths) {
            frame_->files().OpenWorksheetFiles(paths);
        };
    if (!handle_request)
        handle_request = [this](std::string_view request) { return frame_->files().OnInstanceRequest(request); };
    frame_->files().load_startup_tables = [this] { return LoadStartupTables(); };
    frame_->setWindowIcon(QIcon(QString::fromStdString((session.program_folder / "image" / "ui" / "varno.png").string())));
    DummyView::busy = 0;
    frame_->setWindowTitle(kMainWindowTitle);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const VarnoSettings& s = session.settings;
    window_placement stored{s.ScreenMaxFlg, s.ScreenPositionX, s.ScreenPositionY, s.ScreenSizeWidth,
                            s.ScreenSizeHeight};
    QRect area(0, 0, 1 << 20, 1 << 20);
    if (QScreen* screen = QApplication::primaryScreen()) area = screen->availableGeometry();
    const start_show show = GetStartShowCommand(stored, area.right() + 1, area.bottom() + 1);
    if (show == SHOW_AT_STORED) frame_->setGeometry(s.ScreenPositionX, s.ScreenPositionY, s.ScreenSizeWidth, s.ScreenSizeHeight);
    if (show == SHOW_MAXIMIZED) frame_->showMaximized();
    else frame_->show();
    if (show != SHOW_MAXIMIZED) StaggerOverOtherInstances(area);
    // Steps 15 to 18: the start-up tables with the progress shown.
    CToolTipStatusBar* bar = frame_->status();
    bar->show_progress(true);
    frame_->SetProgressRange(is_plain_start(session.cmd) ? 3 : 15003);
    frame_->SetProgressPos(1);
    frame_->StepProgress(1);
    if (LoadStartupTables() == 0) {
        QApplication::restoreOverrideCursor();
        return 0;
    }
    frame_->StepProgress(1);
    init_mondai_array(frame_->problems());
    frame_->StepProgress(1);
    bar->show_progress(false);
    frame_->activateWindow();
    ShowStartWorksheet();
    listen();
    QApplication::restoreOverrideCursor();
    return 1;
}

void CmarloApp::ShowStartWorksheet() {
    // The start style comes first: the worksheet of the command line (a
    // double click on a package, or a program holding a worksheet that
    // starts this one for another) brings its own style, which replaces
    // it, and the first paint has nothing left to load over it.
    frame_->view()->LoadStartStyle();
    // Steps 20 to 24: the worksheet of the command line, print editing, the
    // first print, the first paint.
    const std::vector<std::string> paths = SplitCommandLinePaths(session.cmd.file_arguments);
    if (!paths.empty() && open_worksheet_files) open_worksheet_files(paths);
    session.m_bStartInPrintEdit = 0;
    if (!session.cmd.no_print_edit && session.settings.OptionDisplayFlg == 0) {
        session.m_bStartInPrintEdit = 1;
        frame_->navi().StartInPrintEdit();
    }
    EnsureFirstPrint();
    if (!DummyView::busy) frame_->view()->update();
    if (!session.cmd.file_argument) frame_->view()->worksheet_held = 1;
}

int CmarloApp::ExitInstance() {
    notifier_.reset();
    frame_.reset();
    session.exit_instance();
    return 0;
}

int CmarloApp::run() {
    if (InitInstance() == 0) {
        ExitInstance();
        return 1;
    }
    const int code = QApplication::exec();
    ExitInstance();
    return code;
}
