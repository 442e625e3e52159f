// make-plexa-clip-art FOLDER
//
// Writes the figure editor's clip art into its program folder: the parts
// files of a few ready-made drawings for mathematics lessons (clipart/*.zqt,
// drawn with the figure model), a 64 x 64 picture of each (clipart/*.bmp)
// and science.int naming the mathematics mode and one page of them for high
// school (高校) and one for junior high school (中学), in Shift-JIS.
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <functional>
#include <iostream>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_store.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/plexa/ui/batch_view.h"
#include "editors/tools/core/parts_file.h"
#include "platform/files/file_io.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kPicture = 64;

// The caller owns the new figure, as with circle and polyline; main deletes them once both files
// of a clip are written.
ZmObject* line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    auto* l = new ZmLine;
    l->SetLine(x0, y0, x1, y1);
    return l;
}

ZmObject* circle(int32_t cx, int32_t cy, int32_t r) {
    auto* e = new ZmEllipse;
    // The second pair is the first moved by r on both axes: circle(2000, 2000, 1500) passes 2000,
    // 2000, 3500, 3500.
    e->SetEllipse(cx, cy, cx + r, cy + r);
    return e;
}

ZmObject* polyline(std::vector<gdi_point> points) {
    auto* p = new ZmPolyline;
    p->SetPoints(points);
    return p;
}

struct clip {
    const char* name;     // file name
    const char* caption;  // UTF-8
    std::function<std::vector<ZmObject*>()> make;
};

// Sizes in 0.01 mm.
const std::vector<clip>& high_school() {
    // Static, because main keeps the address of the returned list while it walks the pages.
    static const std::vector<clip> c = {
        {"axes", "座標軸",
         [] { return std::vector<ZmObject*>{line(0, 2000, 4000, 2000), line(2000, 0, 2000, 4000)}; }},
        {"unit_circle", "単位円",
         [] {
             return std::vector<ZmObject*>{circle(2000, 2000, 1500), line(0, 2000, 4000, 2000),
                                           line(2000, 0, 2000, 4000)};
         }},
        {"parabola", "放物線",
         [] {
             std::vector<gdi_point> pts;
             // Gives 21 points from (200, 300) through (2000, 3300) to (3800, 300). As y grows
             // downwards, the curve opens upwards with its vertex at the bottom.
             for (int i = -10; i <= 10; ++i)
                 pts.push_back({2000 + i * 180, 3300 - i * i * 30});
             return std::vector<ZmObject*>{polyline(pts)};
         }},
    };
    return c;
}

const std::vector<clip>& junior_high() {
    static const std::vector<clip> c = {
        {"triangle", "三角形",
         [] { return std::vector<ZmObject*>{polyline({{2000, 300}, {300, 3700}, {3700, 3700}, {2000, 300}})}; }},
        {"square", "正方形",
         [] {
             // The first point comes again at the end to close the outline.
             return std::vector<ZmObject*>{polyline({{500, 500}, {3500, 500}, {3500, 3500}, {500, 3500}, {500, 500}})};
         }},
        {"circle", "円", [] { return std::vector<ZmObject*>{circle(2000, 2000, 1700)}; }},
    };
    return c;
}

// Returns the exit code instead of leaving the program, so main can report one failed clip and go
// on with the rest.
int fail(const std::string& text) {
    std::cerr << "make-plexa-clip-art: " << text << "\n";
    return 1;
}

// The picture of the figures: their bounds fitted into 64 x 64 on white.
bool write_picture(const std::vector<ZmObject*>& figures, const std::filesystem::path& path) {
    gdi_rect bounds{};
    bool first = true;
    for (ZmObject* o : figures) {
        o->ComputeBoundingRect();
        const gdi_rect r = o->BoundingRect();
        // Starts from the first figure's box; starting from the zero rectangle would stretch each
        // picture to take in the origin.
        if (first) bounds = r;
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                  std::max(bounds.bottom, r.bottom)};
        first = false;
    }
    // The longer side sets one zoom for both directions, which keeps the proportions. The 1 keeps
    // the division below from dividing by zero when the bounds have no extent.
    const double side = std::max({bounds.width(), bounds.height(), 1});
    // 0.01 mm per pixel so that the drawing fills the picture less a margin.
    const double zoom = (kPicture - 8) * 2540.0 / 96.0 / side;
    gdi_bitmap image(kPicture, kPicture);
    {
        gdi_qt_dc dc(image);
        // Moves the origin 4 pixels left and up, half of the 8 taken off above. 4 * 2540 / 96 is
        // integer arithmetic and gives 105, which the zoom turns into model units: for a side of
        // 4000 the zoom is about 0.37 and the shift about 283.
        zm_set_model_mapping(dc, zoom, {int32_t(bounds.left - 4 * 2540 / 96 / zoom), int32_t(bounds.top - 4 * 2540 / 96 / zoom)});
        for (ZmObject* o : figures)
            o->Draw(&dc);
    }
    // Read only after the block above has ended the device context, so the drawing is finished.
    QImage out = gdi_qt_image(image).convertToFormat(QImage::Format_RGB888);
    // Saved under a temporary name first, so a failed save leaves an existing picture as it was.
    const std::filesystem::path temp = temp_name_beside(path);
    std::string msg;
    // The format is named because Qt would otherwise choose it from the file's suffix, and the
    // temporary name need not end in .bmp.
    if (!out.save(QString::fromStdString(temp.string()), "BMP")) return false;
    return replace_with_temp(temp, path, msg) == 0;
}

std::string sjis(const std::string& utf8) {
    // A text that cannot be converted becomes empty, so its key is written without a value.
    return utf8_to_sjis(utf8).value_or("");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-plexa-clip-art FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    figure_register_all();
    std::error_code ec;
    std::filesystem::create_directories(folder / "clipart", ec);
    if (ec) return fail("cannot make " + (folder / "clipart").string());

    std::string ini = "[AppMode]\r\nMode=KorrinMode\r\n";
    int page = 0;
    int code = 0;
    {
        CKorrinBatchView view;
        for (const auto& [page_name, school, clips] :
             {std::tuple{"図形（高校）", "高校", &high_school()}, std::tuple{"図形（中学）", "中学", &junior_high()}}) {
            // Pages are numbered through the whole file, while the item numbers start again at 0
            // on each page.
            ini += "[Page" + std::to_string(page++) + "]\r\nPageName=" + sjis(page_name) + "\r\nMode=" + sjis("数学") +
                   "\r\nSchool=" + sjis(school) + "\r\n";
            int item = 0;
            for (const clip& c : *clips) {
                std::vector<ZmObject*> figures = c.make();
                const std::string base = std::string("clipart/") + c.name;
                std::string msg;
                // A failure sets the exit code and the loop goes on, so one run reports the errors
                // of all the clips.
                if (zc_write_parts_file(folder / (base + ".zqt"), figures, msg) != 0) code = fail(msg);
                if (!write_picture(figures, folder / (base + ".bmp"))) code = fail("cannot write " + base + ".bmp");
                for (ZmObject* o : figures)
                    delete o;
                const std::string k = std::to_string(item++);
                ini += "String" + k + "=" + sjis(c.caption) + "\r\nBitmap" + k + "=" + base + ".bmp\r\nFileName" + k +
                       "=" + base + ".zqt\r\n";
            }
        }
    }
    std::string msg;
    if (write_file_atomic(folder / "science.int", ini, msg) != 0) code = fail(msg);
    // Comes last: the view's block has ended and the figures are deleted before the model manager
    // goes.
    ZpSingleton<ZmModelManager>::Destroy();
    return code;
}
