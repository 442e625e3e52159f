// render-figure DOC.zqd OUT.png|OUT.emf
//
// Opens a figure document, draws its figures on a 96-dpi device with the
// publisher fonts and writes them as a PNG image at 100 % (the frame of the
// figure's picture: its bounds grown by 0.5 mm at the right and the bottom)
// or as the enhanced metafile the figure editor hands back when an edit
// closes. Errors go to the standard error and the exit status is 1 (2 for a
// wrong command line).
#include <QGuiApplication>
#include <cmath>
#include <iostream>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/figure_services.h"
#include "editors/formula/formula_device.h"
#include "platform/files/file_io.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_dc.h"
#include "tools/sheet_render.h"

namespace {

int fail(const std::string& text) {
    std::cerr << "render-figure: " << text << "\n";
    return 1;
}

std::filesystem::path program_fonts() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("fonts") : exe.parent_path() / "fonts";
}

// The drawing view of the tool: a 96-dpi device at 100 %.
class tool_view : public zm_view_services {
  public:
    tool_view() : client_(1, 1), fonts_(&resolver_), device_(client_, &fonts_) {}
    gdi_dc& device() override { return device_; }
    gdi_size client_size() override { return {client_.width, client_.height}; }
    void prepare_dc(gdi_dc& dc) override { zm_set_model_mapping(dc, 1.0); }
    gdi_qt_font_engine& fonts() { return fonts_; }

  private:
    gdi_bitmap client_;
    formula_face_resolver resolver_;
    gdi_qt_font_engine fonts_;
    gdi_qt_dc device_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: render-figure DOC.zqd OUT.png|OUT.emf\n";
        return 2;
    }
    std::filesystem::path doc_path = argv[1], out = argv[2];
    std::string ext = out.extension().string();
    if (ext != ".png" && ext != ".emf") return fail("the output is a .png or an .emf file");

    // The publisher fonts before the application reads the font database.
    for (int i = 1; i <= 11; ++i)
        fc_register_app_font((program_fonts() / ("font" + std::to_string(i) + ".ttf")).string());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    figure_register_all();
    int code = 0;
    {
        tool_view view;
        zm_set_view(&view);
        ZmDocument doc;
        std::string msg;
        if (doc.OnOpenDocument(doc_path, msg) != 1) {
            code = fail(msg.empty() ? "cannot open " + doc_path.string() : msg);
        } else if (ext == ".emf") {
            std::vector<uint8_t> emf;
            if (ExportFigureMetafile(emf) != 1) {
                code = fail("the document holds no figure");
            } else if (write_file_atomic(out, std::string_view(reinterpret_cast<const char*>(emf.data()), emf.size()),
                                         msg) != 0) {
                code = fail(msg);
            }
        } else {
            ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
            std::vector<ZmObject*> objects;
            db->GetObjects(objects);
            gdi_rect frame;
            db->GetDrawingBounds(frame);
            if (objects.empty()) {
                code = fail("the document holds no figure");
            } else {
                frame.right += 50;
                frame.bottom += 50;
                auto px = [](int32_t units) { return std::max(1, int32_t(std::ceil(units * 96.0 / 2540.0))); };
                gdi_bitmap image(px(frame.width()), px(frame.height()));
                {
                    gdi_qt_dc dc(image, &view.fonts());
                    zm_set_model_mapping(dc, 1.0, {frame.left, frame.top});
                    db->Draw(&dc, 1);
                }
                if (!save_png(image, out)) code = fail("cannot write " + out.string());
            }
        }
        ZmModelManager::GetInstance()->DeleteAllObjects();
        zm_set_view(nullptr);
    }
    ZpSingleton<ZmModelManager>::Destroy();
    return code;
}
