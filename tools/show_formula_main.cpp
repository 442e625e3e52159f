// Shows a formula part (.zqe) in the formula control's drawing view, at a
// zoom in percent (200 unless given), for looking at the view as the
// teacher sees it.
#include <QApplication>
#include <QMessageBox>
#include <filesystem>
#include <iostream>

#include "editors/control/formula_control_document.h"
#include "editors/figureui/scale_view_sizes.h"
#include "editors/figureui/ui/view.h"
#include "editors/formula/formula_device.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_font_engine.h"

namespace {

std::filesystem::path program_fonts() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("fonts") : exe.parent_path() / "fonts";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: show-formula PART.zqe [ZOOM%]\n";
        return 2;
    }
    const int zoom = argc == 3 ? std::atoi(argv[2]) : 200;
    if (zoom < 10 || zoom > 1000) {
        std::cerr << "show-formula: the zoom is a percentage from 10 to 1000\n";
        return 2;
    }
    for (int i = 1; i <= 11; ++i)
        fc_register_app_font((program_fonts() / ("font" + std::to_string(i) + ".ttf")).string());
    QApplication app(argc, argv);
    ZvViewManager manager(zv_variant::control);
    ZmControlDocument doc;
    std::string msg;
    if (!doc.OnOpenDocument(argv[1], msg)) {
        QMessageBox::warning(nullptr, QString::fromUtf8("数式エディタ"),
                             QString::fromUtf8(msg.empty() ? "ファイルを開けません" : msg.c_str()));
        doc.OnNewDocument();
    }
    doc.OnInitialUpdate();
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts(&resolver);
    ZvView view(manager, &doc);
    view.SetFontEngine(&fonts);
    view.SetViewScale(float(zoom) / 100.0f);
    view.setWindowTitle(QString::fromStdString(std::filesystem::path(argv[1]).filename().string()));
    view.resize(720, 420);
    view.show();
    return app.exec();
}
