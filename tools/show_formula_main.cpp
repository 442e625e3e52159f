// Shows a formula part (.zqe) in the formula control's drawing view beside
// the control's edit bar, at a zoom in percent (200 unless given), for
// looking at the view, the bar and the editing as the teacher sees them:
// the formula editing tools, their dialogs and context menu, the system
// clipboard and the shortcut keys are those of the control. The view's
// status prompts show below it; Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Delete and
// Ctrl+S (save back to the part) stand in for the host's key forwarding.
// "--checked ID" sets the check of the edit bar's button ID (to look at a
// checked button); "--shortcut ID" opens the shortcut registration of the
// palette command ID; the control's property bar shows the palette of the
// formula's school type ("--school N" sets it: 2, 3 or 4) on the right,
// "--tab K" opens the palette on its tab K; "--library INDEX" opens the
// formula library dialog on an index of the program's formula folder,
// "--collection" the dialog of the teacher's own collection.
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QShortcut>
#include <QTimer>
#include <QStatusBar>
#include <filesystem>
#include <iostream>
#include <string>

#include "editors/control/control_tools.h"
#include "editors/control/formula_control_document.h"
#include "editors/figureui/ui/edit_dialog_bar.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/ui/palette_bars.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/message_box.h"
#include "editors/figureui/ui/qt_clipboard.h"
#include "editors/figureui/ui/view.h"
#include "editors/figureui/ui/view_services.h"
#include "editors/formula/formula_device.h"
#include "editors/formula/input/edit_windows.h"
#include "editors/formula/ui/formula_object_copy.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/formula/ui/formula_windows.h"
#include "editors/formula/ui/shortcut_setting_dialog.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_strings.h"
#include "editors/tools/core/window_port.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_font_engine.h"

namespace {

std::filesystem::path program_fonts() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("fonts") : exe.parent_path() / "fonts";
}

// The frame of this window: commands to the tools, then the document's
// import; prompts to its status bar.
struct window_frame : ZvFrameSink {
    QStatusBar* status = nullptr;
    ZmControlDocument* doc = nullptr;
    bool SendCommand(int id) override {
        if (ZvFrameSink::SendCommand(id)) return true;
        if (id != 57601 || !doc) return false;
        std::string msg;
        doc->OnImport(
            [](const zm_import_request& r) {
                const QString path = QFileDialog::getOpenFileName(nullptr, QString::fromStdString(r.title), QString(),
                                                                  QString::fromUtf8("*.zqe"));
                return std::filesystem::path(path.toStdString());
            },
            msg);
        if (!msg.empty()) zv_show_message(msg);
        return true;
    }
    bool UpdateCommand(int id, ZcCmdUI& ui) override {
        if (ZvFrameSink::UpdateCommand(id, ui)) return true;
        if (id != 57601) return false;
        ui.Enable(true);
        return true;
    }
    void SetStatusPrompt(int id) override {
        if (status) status->showMessage(QString::fromStdString(zv_string_prompt(id)));
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string part;
    int zoom = 200, checked = 0, shortcut = 0, school = 0, tab = 0;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--checked" && i + 1 < argc)
            checked = std::atoi(argv[++i]);
        else if (a == "--shortcut" && i + 1 < argc)
            shortcut = std::atoi(argv[++i]);
        else if (a == "--school" && i + 1 < argc)
            school = std::atoi(argv[++i]);
        else if (a == "--tab" && i + 1 < argc)
            tab = std::atoi(argv[++i]);
        else if (a == "--library" && i + 1 < argc)
            library = argv[++i];
        else if (a == "--collection")
            library = "-";
        else if (part.empty())
            part = a;
        else
            zoom = std::atoi(a.c_str());
    }
    if (part.empty()) {
        std::cerr << "usage: show-formula PART.zqe [ZOOM%] [--checked ID]\n";
        return 2;
    }
    if (zoom < 10 || zoom > 1000) {
        std::cerr << "show-formula: the zoom is a percentage from 10 to 1000\n";
        return 2;
    }
    for (int i = 1; i <= 11; ++i)
        fc_register_app_font((program_fonts() / ("font" + std::to_string(i) + ".ttf")).string());
    QApplication app(argc, argv);
    zv_install_qt_message_box();
    zv_set_message_caption("Zentrel");
    zv_install_qt_clipboard();
    zc_install_control_tools();
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts(&resolver);

    QMainWindow window;
    window.setWindowTitle(QString::fromStdString(std::filesystem::path(part).filename().string()));
    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    ZvViewManager& manager = *ZvViewManager::GetInstance();
    auto* bar = new ZvEditDialogBar(manager);
    auto doc = std::make_unique<ZmControlDocument>();
    auto* view = new ZvView(manager, doc.get());
    view->SetFontEngine(&fonts);
    auto* properties = new ZvPropertyDialogBar(zv_property_bar_kind::control);
    zv_add_formula_palettes(*properties);
    row->addWidget(bar, 0, Qt::AlignTop);
    row->addWidget(view, 1);
    row->addWidget(properties, 0);
    window.setCentralWidget(central);
    window_frame frame;
    frame.status = window.statusBar();
    frame.doc = doc.get();
    zv_set_frame(&frame);
    view->status_prompt = [&frame](int id) { frame.SetStatusPrompt(id); };
    zv_view_services services(*view);
    services.SetBar(kZcBarEdit, bar);
    services.Install();
    view->application_folder = std::filesystem::path(program_fonts()).parent_path();
    zs_install_formula_windows(*view);
    zs_windows().document_modified = [&doc] { return doc->IsModified(); };
    zs_windows().copy_formula_object = [&doc, &fonts] { return zs_copy_formula_object(*doc, &fonts); };
    // The host's keys.
    for (auto [keys, command] : {std::pair{"Ctrl+C", 57634}, {"Ctrl+X", 57635}, {"Ctrl+V", 57637}, {"Ctrl+Z", 57643},
                                 {"Del", 32772}}) {
        auto* s = new QShortcut(QKeySequence(keys), &window);
        QObject::connect(s, &QShortcut::activated, [command = command] { zv_frame().SendCommand(command); });
    }
    auto* save = new QShortcut(QKeySequence("Ctrl+S"), &window);
    QObject::connect(save, &QShortcut::activated, [&doc, &part] {
        std::string why;
        if (doc->DoSave(part, why) != 0) zv_show_message(why);
    });

    ZcControllerManager::GetInstance()->Initialize();
    std::string msg;
    if (!doc->OnOpenDocument(part, msg)) {
        if (!msg.empty()) zv_show_message(msg);
        doc->OnNewDocument();
    }
    doc->OnInitialUpdate();
    bar->OnInitDialogBar();
    bar->setFixedSize(bar->sizeHint());
    if (school >= 2 && school <= 4) SetCurrentSchoolType(school);
    properties->OnInitDialogBar(*ZcControllerManager::GetInstance());
    properties->setFixedWidth(properties->sizeHint().width());
    ZcControllerManager::GetInstance()->RenotifyController();
    for (ZvPropertyDialog* page : properties->ControllerPages())
        if (auto* palette = dynamic_cast<ZvNumPaletteBar*>(page); palette && !palette->isHidden())
            palette->SelectTab(tab);
    if (checked)
        if (auto* page = dynamic_cast<ZvEditDialog*>(bar->Pages().front()))
            if (ZvImageButton* b = page->Button(checked)) b->SetCheck(1);
    view->SetViewScale(float(zoom) / 100.0f);
    window.resize(1000, 640);
    window.show();
    view->SetFocus();
    if (shortcut)
        QTimer::singleShot(500, &window, [&window, shortcut] {
            CZvShortcutSettingDialog dialog(CZsShortcutManager::GetInstance(), &window);
            dialog.commandId = shortcut;
            dialog.buttonText = QString::fromUtf8("分数");
            dialog.exec();
        });
    if (!library.empty())
        QTimer::singleShot(500, &window, [&view, library] {
            if (library == "-")
                zs_windows().formula_collection();
            else
                zs_windows().formula_library(view->ApplicationFolder() / "formula", library);
        });
    const int result = app.exec();
    services.Uninstall();
    zv_set_frame(nullptr);
    ZcControllerManager::GetInstance()->Finalize();
    delete view;
    doc.reset();
    return result;
}
