/*
 * Carries the process from its arguments to its exit code. Run parses the command line, settles
 * the program folder and registers the fonts, then hands over to RunBatch or RunWindow. The window
 * run starts the shared managers, opens a document and a frame over them, and stops the managers
 * after the event loop; the batch run uses only the model part and a view. The managers are
 * process-wide singletons, so StartManagers and StopManagers belong in pairs.
 */
#include "editors/plexa/ui/plexa_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <iostream>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_store.h"
#include "editors/figureui/ui/message_box.h"
#include "editors/plexa/ui/formula_menu.h"
#include "editors/plexa/ui/graph_host.h"
#include "editors/plexa/ui/graph_page_registry.h"
#include "editors/plexa/ui/statistics_pages.h"
#include "editors/tools/formula_edit_tools.h"
#include "editors/formula/formula_root.h"
#include "editors/plexa/edit_tool_links.h"
#include "editors/plexa/plexa_batch.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/plexa/ui/batch_view.h"
#include "editors/plexa/ui/figure_property_page.h"
#include "editors/plexa/ui/tool_page_registry.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/figure_tools.h"
#include "editors/figureui/view_manager.h"
#include "platform/files/user_folders.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_catalogue.h"

namespace {

CKorrinApp* g_app = nullptr;

std::vector<std::string> arguments_of(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

}  // namespace

CKorrinApp* CKorrinApp::Get() {
    return g_app;
}

CKorrinApp::CKorrinApp() {
    g_app = this;
}

CKorrinApp::~CKorrinApp() {
    // An older object destroyed after a newer one was made must not clear the newer one's pointer.
    if (g_app == this) g_app = nullptr;
}

int ShowMessage(const std::string& text, int type) {
    zv_set_message_caption(kPlexaCaption);
    // The low four bits pass on as the button choice and the next four as the icon, or -1 when
    // those are zero: 0x14 gives 0x04 and 0x10, while 0x04 gives 0x04 and -1.
    return zv_show_message(text, type & 0x0F, (type & 0xF0) ? (type & 0xF0) : -1);
}

int ShowMessage(int string_id, int type) {
    return ShowMessage(std::string(plexa_string(string_id)), type);
}

void RegisterPlexaFonts(const std::filesystem::path& folder) {
    // The first folder that exists wins, even if it lacks some of font1.ttf to font11.ttf. For
    // /opt/plexa the order is /opt/plexa/fonts, then /opt/fonts.
    for (const std::filesystem::path& fonts : {folder / "fonts", folder.parent_path() / "fonts"}) {
        std::error_code ec;
        if (!std::filesystem::is_directory(fonts, ec)) continue;
        for (int i = 1; i <= 11; ++i)
            fc_register_app_font((fonts / ("font" + std::to_string(i) + ".ttf")).string());
        return;
    }
}

void CKorrinApp::StartManagers() {
    figure_register_all();
    ZmModelManager::GetInstance()->RegisterFactory();
    ZvViewManager::GetInstance();
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    zc_register_figure_tools(*tools->GetControllerTable());
    zv_connect_edit_tools();
    tools->Initialize();
    // The selection handles hear the selection and the drawing from now on.
    ZvViewManager::GetInstance()->AttachTrackerManager();

    mode_ = ReadApplicationMode(program_folder_ / "science.int");
    // The command line comes first, then the profile; without a profile the type is 3.
    const int school = line_.info.HasSchoolType() ? line_.info.GetSchoolType()
                                                  : (profile_.empty() ? 3 : ReadProfileSchoolType(profile_));
    SetCurrentSchoolType(school);
    ZmModelManager::GetObjectDatabase()->SetSchoolType(GetCurrentSchoolType());
}

void CKorrinApp::StopManagers() {
    if (!profile_.empty()) {
        std::string msg;
        std::error_code ec;
        std::filesystem::create_directories(profile_.parent_path(), ec);
        // Writes the type current at the end, not the one read at the start. A failure is only
        // reported, and the shutdown goes on.
        if (WriteProfileSchoolType(profile_, GetCurrentSchoolType(), msg) != 0)
            std::cerr << "Plexa: " << msg << "\n";
    }
    // The tracker is detached while the view and tool managers still exist. Both are then
    // destroyed before the objects are deleted, and the model manager goes last because the
    // deletion runs through it.
    ZvViewManager::GetInstance()->DetachTrackerManager();
    ZcControllerManager::GetInstance()->Finalize();
    ZmModelManager::GetInstance()->Shutdown();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
    ZmModelManager::GetInstance()->DeleteAllObjects();
    ZpSingleton<ZmModelManager>::Destroy();
    // Callers that ran StartManagers alone also end here, so these calls must cope with tables and
    // a graph host that were never installed.
    zv_set_program_strings(nullptr, 0);
    zc_set_guidance_strings(nullptr, 0);
    RemoveGraphHost();
}

int CKorrinApp::Run(int argc, char** argv) {
    line_ = ParseKorrinCommandLine(arguments_of(argc, argv));
    if (program_folder_.empty()) program_folder_ = program_folder();
    RegisterPlexaFonts(program_folder_);
    return line_.run_mode == kPlexaBatch ? RunBatch(argc, argv) : RunWindow(argc, argv);
}

int CKorrinApp::RunBatch(int argc, char** argv) {
    // No window and no display: the offscreen platform measures the texts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform when the application is constructed, so the variable has to be set
    // before this.
    QGuiApplication app(argc, argv);
    figure_register_all();
    // The profile is not consulted here: without a school type on the command line it is 3.
    SetCurrentSchoolType(line_.info.HasSchoolType() ? line_.info.GetSchoolType() : 3);
    int code = kPlexaExitNormal;
    {
        // The block ends the view before the objects and the model manager are destroyed.
        CKorrinBatchView view;
        RunBatchExport(line_.documents, std::cerr);
    }
    ZmModelManager::GetInstance()->DeleteAllObjects();
    ZpSingleton<ZmModelManager>::Destroy();
    return code;
}

void CKorrinApp::StartWindowServices() {
    // Must precede StartManagers, which reads the school type from this path.
    if (profile_.empty()) profile_ = PlexaProfilePath();
    zv_set_message_caption(kPlexaCaption);
    zv_install_qt_message_box();
    // The formula tools keep their settings in the profile; the graph
    // pages and dialog come with every frame.
    zc_set_formula_tools_profile(profile_);
    zv_set_program_strings(plexa_string_table, plexa_string_table_size);
    zc_set_guidance_strings(plexa_guidance_table, plexa_guidance_table_size);
    RegisterGraphPages();
    RegisterStatisticsPages();
    InstallGraphHost();
    InstallFormulaWindows();
    StartManagers();
    zv_register_plexa_property_pages();
    zv_register_tool_pages();
}

int CKorrinApp::RunWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    // Qt's own dialogs (the data file's open dialog, the colour dialog) in
    // Japanese, as in the main program.
    install_qt_translations(app);
    StartWindowServices();
    int code = kPlexaExitNormal;
    {
        ZmDocument doc;
        // Also the starting state for an edit: a path that does not exist leaves this new document
        // in place.
        doc.OnNewDocument();
        if (line_.run_mode == kPlexaEdit && !line_.documents.empty()) {
            const std::filesystem::path path = line_.documents.front();
            std::error_code ec;
            // A missing file is a new part; one that is there must read.
            if (std::filesystem::exists(path, ec)) {
                std::string msg;
                if (doc.OnOpenDocument(path, msg) != 1) {
                    ShowMessage(msg.empty() ? kZqdMsgCannotOpen : msg, ZV_MB_ICONERROR);
                    StopManagers();
                    return kPlexaExitDiscarded;
                }
            }
        }
        doc.SetModifiedFlag(false);
        CMainFrame frame;
        frame.show();
        QApplication::exec();
        // The event loop's own return value is ignored; the result is what SetExitCode stored, or
        // the normal code.
        code = exit_code_;
    }
    zv_set_message_answerer(nullptr);
    StopManagers();
    return code;
}
