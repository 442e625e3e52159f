#include "tools/part_documents.h"

#include <cmath>
#include <optional>

#include "editors/control/formula_document.h"
#include "editors/control/formula_handback.h"
#include "editors/figure/figure_document.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_point.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/formula/formula_root.h"
#include "main/editengine/object_sizes.h"
#include "platform/fonts/font_config.h"
#include "platform/text/encoding.h"

namespace {

// The texts of figure parts, and their dots' radius (0.01 mm).
constexpr const char* kTextFace = "ＭＳ 明朝";
constexpr int kTextPoints = 9;
constexpr int32_t kDotSize = 50;
// The formula parts' character size (tenths of a point).
constexpr int kFormulaSize = 105;

int32_t hm(double pt) {
    return vnpkg_himetric(pt);
}

// The figure of one command, in the model's units.
ZmObject* figure_of(const vnpkg_figure_command& c) {
    const std::vector<double>& v = c.v;
    if (c.op == "line") {
        auto* l = new ZmLine;
        l->SetLine(hm(v[0]), hm(v[1]), hm(v[2]), hm(v[3]));
        return l;
    }
    if (c.op == "rect") {
        auto* r = new ZmRectangle;
        r->SetRectangle(hm(v[0]), hm(v[1]), hm(v[2]), hm(v[3]));
        return r;
    }
    if (c.op == "circle" || c.op == "ellipse") {
        // A circle by its centre and radius, an ellipse by its box.
        double cx = c.op == "circle" ? v[0] : (v[0] + v[2]) / 2,
               cy = c.op == "circle" ? v[1] : (v[1] + v[3]) / 2;
        double rx = c.op == "circle" ? v[2] : std::fabs(v[2] - v[0]) / 2;
        double ry = c.op == "circle" ? v[2] : std::fabs(v[3] - v[1]) / 2;
        auto* e = new ZmEllipse;
        e->SetEllipse(hm(cx), hm(cy), hm(cx) + hm(rx), hm(cy) + hm(ry));
        return e;
    }
    if (c.op == "polyline") {
        std::vector<gdi_point> pts;
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            pts.push_back({hm(v[i]), hm(v[i + 1])});
        auto* p = new ZmPolyline;
        p->SetPoints(pts);
        return p;
    }
    if (c.op == "dot") {
        auto* d = new ZmBlackPoint;
        d->SetPoint(hm(v[0]), hm(v[1]), kDotSize);
        return d;
    }
    if (c.op == "text") {
        auto* s = new ZmString;
        zm_logfont lf;
        lf.lfHeight = -kTextPoints;
        lf.lfCharSet = 128;
        lf.SetFaceName(utf8_to_sjis(kTextFace).value_or(""));
        s->SetFont(lf, 0);
        s->SetText(utf8_to_sjis(c.text).value_or(""));
        // The text tool's box about the point: the text's corner lands on it.
        int32_t x = hm(v[0]), y = hm(v[1]);
        s->SetTextRect(x - 25, y - 50, x + 25, y + 50);
        return s;
    }
    return nullptr;
}

std::filesystem::path program_folder_of_tool() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(".") : exe.parent_path();
}

}  // namespace

void register_program_fonts() {
    for (int i = 1; i <= 11; ++i)
        fc_register_app_font(
            (program_folder_of_tool() / "fonts" / ("font" + std::to_string(i) + ".ttf")).string());
}

tool_view::tool_view() : client_(1, 1), fonts_(&resolver_), device_(client_, &fonts_) {
    zm_set_view(this);
}

tool_view::~tool_view() {
    zm_set_view(nullptr);
}

int write_figure_part(const std::vector<vnpkg_figure_command>& commands, const std::filesystem::path& zqd,
                      std::string& msg) {
    std::filesystem::path emf = zqd, txt = zqd;
    emf.replace_extension(".emf");
    txt.replace_extension(".txt");
    std::error_code ec;
    std::filesystem::remove(emf, ec);
    std::filesystem::remove(txt, ec);
    ZmDocument doc;
    doc.OnNewDocument();
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    for (const vnpkg_figure_command& c : commands)
        if (ZmObject* f = figure_of(c)) db->AddObject(f, 0);
    // The close of an edit hands the three files back.
    zm_close_request close;
    close.edit_path = zqd;
    if (doc.OnCloseDocument(close, msg) != 1) return -1;
    if (!std::filesystem::exists(emf) || !std::filesystem::exists(txt)) {
        msg = "The figure " + zqd.stem().string() + " has no picture";
        return -1;
    }
    return 0;
}

int write_formula_part(const std::string& text, const std::filesystem::path& zqe, std::string& msg) {
    formula_document doc;
    ZmNumericString* formula = doc.Formula();
    std::optional<std::string> sjis = utf8_to_sjis(text);
    if (!formula || !sjis ||
        formula->SetPlainText(*sjis, 0, kFormulaSize, GetCurrentSchoolType(), GetSideSpace()) != 1) {
        msg = "The formula \"" + text + "\" cannot be typed";
        return -1;
    }
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts(&resolver);
    gdi_bitmap scratch(1, 1);
    gdi_qt_dc reference(scratch, &fonts);
    formula_set_mapping(reference);
    std::filesystem::path emf = zqe, txt = zqe;
    emf.replace_extension(".emf");
    txt.replace_extension(".txt");
    if (zqe_save(doc, zqe, msg) != 0 || WriteHandBackFiles(doc, &reference, emf, txt, msg) != 0) return -1;
    return 0;
}

int write_editor_part(vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    std::filesystem::path doc = folder / part.name;
    if (part.kind == VNPKG_FIGURE) {
        std::vector<vnpkg_figure_command> commands;
        if (read_vnpkg_figure(part.name, part.commands, commands, msg) != 0) return -1;
        doc += ".zqd";
        if (write_figure_part(commands, doc, msg) != 0) return -1;
    } else if (part.kind == VNPKG_FORMULA) {
        doc += ".zqe";
        if (write_formula_part(part.text, doc, msg) != 0) return -1;
    } else {
        return write_vnpkg_part(part, folder, msg);
    }
    // The size the worksheet reads from the picture, in hundredths of a point.
    int height = 0, width = 0;
    std::filesystem::path picture = folder / (part.name + ".emf");
    if (GetObjectPartSize(picture, part.kind == VNPKG_FIGURE ? 1 : 0, height, width, nullptr) != 0) {
        msg = "The picture of " + part.name + " cannot be read";
        return -1;
    }
    part.width = width / 100.0;
    part.height = height / 100.0;
    return 0;
}
