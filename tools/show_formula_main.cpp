// Shows a formula part (.zqe) in the formula control's drawing view beside
// the control's edit bar, at a zoom in percent (200 unless given), for
// looking at the view and the bar as the teacher sees them. The view's
// status prompts show below it. "--checked ID" sets the check of the edit
// bar's button ID (to look at a checked button).
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <filesystem>
#include <iostream>
#include <string>

#include "editors/control/control_tools.h"
#include "editors/control/formula_control_document.h"
#include "editors/figureui/ui/edit_dialog_bar.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/message_box.h"
#include "editors/figureui/ui/view.h"
#include "editors/figureui/ui/view_services.h"
#include "editors/formula/formula_device.h"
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

// The frame of this window: commands to the tools, prompts to its status bar.
struct window_frame : ZvFrameSink {
    QStatusBar* status = nullptr;
    void SetStatusPrompt(int id) override {
        if (status) status->showMessage(QString::fromStdString(zv_string_prompt(id)));
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string part;
    int zoom = 200, checked = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--checked" && i + 1 < argc)
            checked = std::atoi(argv[++i]);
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
    row->addWidget(bar, 0, Qt::AlignTop);
    row->addWidget(view, 1);
    window.setCentralWidget(central);
    window_frame frame;
    frame.status = window.statusBar();
    zv_set_frame(&frame);
    view->status_prompt = [&frame](int id) { frame.SetStatusPrompt(id); };
    zv_view_services services(*view);
    services.SetBar(kZcBarEdit, bar);
    services.Install();

    ZcControllerManager::GetInstance()->Initialize();
    std::string msg;
    if (!doc->OnOpenDocument(part, msg)) {
        if (!msg.empty()) zv_show_message(msg);
        doc->OnNewDocument();
    }
    doc->OnInitialUpdate();
    bar->OnInitDialogBar();
    bar->setFixedSize(bar->sizeHint());
    if (checked)
        if (auto* page = dynamic_cast<ZvEditDialog*>(bar->Pages().front()))
            if (ZvImageButton* b = page->Button(checked)) b->SetCheck(1);
    view->SetViewScale(float(zoom) / 100.0f);
    window.resize(900, 520);
    window.show();
    view->SetFocus();
    const int result = app.exec();
    services.Uninstall();
    zv_set_frame(nullptr);
    ZcControllerManager::GetInstance()->Finalize();
    delete view;
    doc.reset();
    return result;
}
