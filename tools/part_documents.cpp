#include "tools/part_documents.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "editors/control/formula_document.h"
#include "editors/control/formula_handback.h"
#include "editors/control/formula_mathml_object.h"
#include "editors/figure/figure_document.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_point.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/statistics_data_figure.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_point.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/formula/formula_mathml.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/formula_xml.h"
#include "main/editengine/object_sizes.h"
#include "platform/fonts/font_config.h"
#include "platform/text/encoding.h"
#include "tools/formula_notation.h"

namespace {

// The texts of figure parts, and their dots' radius (0.01 mm).
constexpr const char* kTextFace = "ＭＳ 明朝";
constexpr int kTextPoints = 9;
constexpr int32_t kDotSize = 50;
// The formula parts' character size (tenths of a point).
constexpr int kFormulaSize = 105;
// A graph point's name from the point, and the room a box plot's data icon
// takes on the chart's left (0.01 mm).
constexpr int32_t kPointNameGap = 100;
constexpr int32_t kDataIconRoom = 1000;

int32_t hm(double pt) {
    return vnpkg_himetric(pt);
}

// The "m:math" document around MathML contents.
std::string mathml_document(const std::string& contents) {
    return "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">" + contents + "</m:math>";
}

// A number of a point's coordinates in the notation: "-4", "1.5".
std::string number_notation(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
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

// Reads a formula in the notation into a box, as the editor's keyboard
// and palettes would have typed it. False with a message when it cannot.
bool type_notation(const std::string& notation, CEContainer* box, std::string& msg) {
    std::string mathml, why;
    if (formula_notation_mathml(notation, mathml, why) != 0) {
        msg = "The formula \"" + notation + "\" has " + why;
        return false;
    }
    ZmMathMLReader reader;
    if (!reader.Read(zp_xml_to_mb(mathml_document(mathml)), box, 0)) {
        msg = "The formula \"" + notation + "\" cannot be read";
        return false;
    }
    return true;
}

// The axis a figure's graphs and points join: the last one made, with its
// corner and range, which place its points.
struct model_axis {
    ZmAxis* axis = nullptr;
    gdi_point corner{};
    ZmAxisRange range;
};

// The figures the figure model draws itself, built as its axis, graph and
// statistics tools build them. 1 built (into `out` unless it joined the
// axis), 0 not one of them, -1 refused with a message.
int model_figure_of(const vnpkg_figure_command& c, model_axis& last, std::vector<ZmObject*>& out, std::string& msg) {
    const std::vector<double>& v = c.v;
    ZmAxis*& axis = last.axis;
    if (c.op == "axis") {
        ZmAxisRange r;
        r.xFrom = v[2], r.xTo = v[3], r.yFrom = v[4], r.yTo = v[5];
        r.xScale = r.yScale = v[6];
        // Ticks at every unit, no numbers: a textbook's figure names only
        // the points it asks about.
        r.xTickStep = r.yTickStep = 1;
        r.showTicks = r.showArrows = r.showLetters = 1;
        axis = static_cast<ZmAxis*>(zm_factory().CreateFigure(ZmAxis::kTypeId));
        last.corner = {hm(v[0]), hm(v[1])};
        last.range = r;
        axis->SetPositionAndRange(last.corner.x, last.corner.y, r);
        out.push_back(axis);
        return 1;
    }
    if (c.op == "graph" || c.op == "graphpoint") {
        const bool point = c.op == "graphpoint";
        auto* g = static_cast<ZmFunctionGroup*>(zm_factory().CreateFigure(ZmFunctionGroup::kTypeId));
        g->CreateMembers(axis);
        // Kind 1 is y = f(x), kind 9 a point; a point's name, x and y are
        // members 21 to 23.
        g->kind = point ? 9 : 1;
        bool typed = true;
        if (point) {
            const std::string texts[3] = {c.text, number_notation(v[0]), number_notation(v[1])};
            for (int i = 0; i < 3 && typed; ++i) {
                auto* s = static_cast<ZmFunctionNumericString*>(g->GetMembers()[size_t(21 + i)]);
                typed = type_notation(texts[i], s->Body(), msg);
                s->UpdateLayout();
            }
        } else {
            ZmFunctionNumericString* s = g->GetNumericString(1);
            typed = type_notation(c.text, s->Body(), msg);
            s->UpdateLayout();
        }
        if (!typed || g->UpdateFunction(axis) != 1) {
            if (typed) msg = "The graph \"" + c.text + "\" cannot be drawn on its axis";
            zm_factory().ReleaseObject(g);
            return -1;
        }
        axis->AddFunctionGroup(g);
        if (point) {
            // The guides to both axes, for a point on neither.
            const bool off_axes = v[0] != 0 && v[1] != 0;
            auto* p = static_cast<ZmFunctionPoint*>(g->GetFunction(9));
            p->SetShowXGuide(off_axes);
            p->SetShowYGuide(off_axes);
            // Its name below it, on the side away from the y axis (clear of
            // the origin's O), where the teacher drags the name the graph
            // dialog places at the origin.
            if (ZmNumericString* name = g->GetPointName()) {
                const ZmAxisRange& r = last.range;
                const int32_t px = last.corner.x + int32_t(std::lround((v[0] - r.xFrom) * r.xScale * 100)),
                              py = last.corner.y + int32_t(std::lround((r.yTo - v[1]) * r.yScale * 100));
                name->Update();
                gdi_rect b;
                name->GetBoundingRect(b);
                const int32_t left = v[0] < 0 ? px - kPointNameGap - b.width() : px + kPointNameGap;
                name->Move(left - b.left, py + kPointNameGap - b.top);
                out.push_back(name);
            }
        }
        return 1;
    }
    if (c.op == "boxplot") {
        const int32_t x = hm(v[0]), y = hm(v[1]);
        // A chart starts at the size the last one was given; each starts
        // as in a fresh program. The data's icon, which only the screen
        // shows, stands on the chart's left.
        ZmBoxAndWhiskerPlotAttribute::ResetBoxPlotDefaults();
        auto* data = static_cast<ZmStatisticsData*>(zm_factory().CreateFigure(ZmStatisticsData::kTypeId));
        data->InitializeAt(x - kDataIconRoom, y);
        auto series = std::make_unique<ZpStatisticsData>("", 0);
        std::vector<std::string> values;
        for (size_t i = 6; i < v.size(); ++i)
            values.push_back(zp_number_text(v[i]));
        series->SetValues(values);
        data->AddSeries(std::move(series));
        auto* plot = static_cast<ZmBoxAndWhiskerPlot*>(zm_factory().CreateFigure(ZmBoxAndWhiskerPlot::kTypeId));
        plot->InitializeAt(x, y, data);
        plot->SetDataSeries(data->series);
        plot->SetAxisMinimum(ZpObservedValue(zp_number_text(v[4])));
        plot->SetScaleInterval(ZpObservedValue(zp_number_text(v[5])));
        // The chart starts 50 mm square at its corner.
        plot->Scale(x, y, float(hm(v[2]) / 5000.0), float(hm(v[3]) / 5000.0));
        out.push_back(data);
        out.push_back(plot);
        return 1;
    }
    return 0;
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
    model_axis axis;
    for (const vnpkg_figure_command& c : commands) {
        std::vector<ZmObject*> made;
        const int model = model_figure_of(c, axis, made, msg);
        if (model < 0) {
            db->DeleteAll();
            return -1;
        }
        if (model == 0)
            if (ZmObject* f = figure_of(c)) made.push_back(f);
        for (ZmObject* f : made)
            db->AddObject(f, 0);
    }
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
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts(&resolver);
    gdi_bitmap scratch(1, 1);
    gdi_qt_dc reference(scratch, &fonts);
    formula_set_mapping(reference);
    if (text.starts_with(kVnpkgFormulaNotation)) {
        // Powers, fractions and roots, read as MathML into the formula.
        const std::string notation = text.substr(kVnpkgFormulaNotation.size());
        std::string mathml, why;
        if (formula_notation_mathml(notation, mathml, why) != 0) {
            msg = "The formula \"" + notation + "\" has " + why;
            return -1;
        }
        const std::string mb = zp_xml_to_mb(mathml_document(mathml));
        formula_mathml_input in;
        in.text = mb;
        in.size = kFormulaSize;
        in.school_type = GetCurrentSchoolType();
        in.side_space = GetSideSpace();
        if (!formula || formula_set_mathml(*formula, in, &reference) != 1) {
            msg = "The formula \"" + notation + "\" cannot be read";
            return -1;
        }
    } else {
        std::optional<std::string> sjis = utf8_to_sjis(text);
        if (!formula || !sjis ||
            formula->SetPlainText(*sjis, 0, kFormulaSize, GetCurrentSchoolType(), GetSideSpace()) != 1) {
            msg = "The formula \"" + text + "\" cannot be typed";
            return -1;
        }
    }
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
