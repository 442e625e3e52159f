// For the tests and benchmarks of the figure model: a small polygon figure
// (the shapes are their own library), a drawing view drawn through the Qt
// back end offscreen (the program's Qt application must exist), and
// numeric strings typed through the formula model.
#pragma once

#include <QGuiApplication>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_database.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/figure_services.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_construct.h"
#include "editors/formula/formula_device.h"
#include "editors/formula/formula_root.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_dc.h"

// A closed polygon of points relative to its origin, drawn in the figure's
// line style in modes 1 and 8 and as a plain polygon otherwise; each edge
// is a part (hit within 100 units).
class test_polygon : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 5;
    test_polygon() { type_id_ = kTypeId; }
    static test_polygon* Make(std::vector<gdi_point> pts) {
        auto* p = new test_polygon;
        p->SetPoints(std::move(pts));
        return p;
    }
    // A rectangle from (x, y), w by h.
    static test_polygon* Box(int32_t x, int32_t y, int32_t w, int32_t h) {
        return Make({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    }
    void SetPoints(std::vector<gdi_point> pts) {
        origin_ = pts.empty() ? gdi_point{} : pts.front();
        matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
        points_.clear();
        for (auto p : pts)
            points_.push_back({p.x - origin_.x, p.y - origin_.y});
        Update();
    }
    const std::vector<gdi_point>& Points() const { return points_; }
    std::vector<gdi_point> World() const {
        std::vector<gdi_point> out(points_.size());
        for (size_t i = 0; i < points_.size(); ++i)
            LocalToWorld(out[i], points_[i]);
        return out;
    }
    int GetPartCount() override { return int(points_.size()); }
    void Render(int mode, int32_t dx, int32_t dy, int32_t scx, int32_t scy, float sx, float sy, int32_t rcx,
                int32_t rcy, float deg, gdi_dc* dc) override {
        std::vector<gdi_point> pts(points_.size());
        for (size_t i = 0; i < points_.size(); ++i)
            MapPoint(pts[i], points_[i].x, points_[i].y, dx, dy, scx, scy, sx, sy, rcx, rcy, deg);
        if (pts.empty()) return;
        if (mode == kZmRenderScreen || mode == kZmRenderPicture)
            DrawStyledPolygon(dc, pts.data(), int(pts.size()), line_style_, line_width_);
        else
            dc->polygon(pts);
    }
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override {
        std::vector<gdi_point> w = World();
        for (size_t i = 0; i < w.size(); ++i) {
            gdi_point a = w[i], b = w[(i + 1) % w.size()];
            double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            if (Distance(x, y, a.x + t * dx, a.y + t * dy) <= 100) {
                out.push_back(a);
                out.push_back(b);
                picked_ = {x, y};
                return 1;
            }
        }
        return 0;
    }
    ZmFigure* Clone(ZmObject*) override { return Make(World()); }
    void Serialize(arc_archive& ar) override {
        ZmFigure::Serialize(ar);
        zm_coordinates(ar, &origin_.x, 2);
        uint32_t n = uint32_t(points_.size());
        if (ar.is_storing()) {
            ar.put_count(n);
        } else {
            n = ar.get_count(8);
            points_.resize(n);
        }
        for (auto& p : points_)
            zm_coordinates(ar, &p.x, 2);
    }
    static void Register() {
        zm_register_class(klass);
        zm_register_type(kTypeId, []() -> ZmObject* { return new test_polygon; });
    }

  private:
    gdi_point origin_{};
    std::vector<gdi_point> points_;
};

inline const arc_class test_polygon::klass{"ZmTestPolygon", 100, &ZmFigure::klass,
                                           []() -> arc_object* { return new test_polygon; }};

// A polygon whose every hit is one point: a part that is no side.
class one_point_figure : public test_polygon {
  public:
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override {
        out.push_back({x, y});
        return 1;
    }
};

inline std::filesystem::path figure_fonts_dir() {
    return std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "fonts";
}

// The publisher fonts for this process (before the application reads the
// font database).
inline void figure_register_fonts() {
    static bool registered = [] {
        for (int i = 1; i <= 11; ++i)
            fc_register_app_font((figure_fonts_dir() / ("font" + std::to_string(i) + ".ttf")).string());
        return true;
    }();
    (void)registered;
}

// The benchmarks' Qt application, offscreen, with the publisher fonts.
inline void figure_bench_app() {
    static int argc = 1;
    static char name[] = "figure-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* a = [] {
        figure_register_fonts();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)a;
}

// A drawing view offscreen: a client area of pixels on the Qt back end at
// 96 dots per inch, a zoom and a scroll place; it records what it repaints.
class figure_test_view : public zm_view_services {
  public:
    explicit figure_test_view(int32_t w = 800, int32_t h = 600, double zoom = 1.0)
        : client_(w, h), zoom_(zoom) {
        device_ = std::make_unique<gdi_qt_dc>(client_, &fonts_);
    }
    gdi_dc& device() override { return *device_; }
    gdi_size client_size() override { return {client_.width, client_.height}; }
    void prepare_dc(gdi_dc& dc) override { zm_set_model_mapping(dc, zoom_, scroll); }
    void invalidate(const gdi_rect* r, bool erase) override {
        invalidated.push_back(r ? *r : gdi_rect{});
        (void)erase;
    }
    bool alt_down() override { return alt; }
    // A white image of the client area with the drawing painted through the
    // view's mapping.
    gdi_bitmap paint(const std::function<void(gdi_dc&)>& draw) {
        gdi_bitmap image(client_.width, client_.height);
        gdi_qt_dc dc(image, &fonts_);
        prepare_dc(dc);
        draw(dc);
        return image;
    }
    gdi_qt_font_engine& fonts() { return fonts_; }

    gdi_point scroll{};
    bool alt = false;
    std::vector<gdi_rect> invalidated;

  private:
    gdi_bitmap client_;
    double zoom_;
    formula_face_resolver resolver_;
    gdi_qt_font_engine fonts_{&resolver_};
    std::unique_ptr<gdi_qt_dc> device_;
};

// A digit or small letter as the palette's table character at a script
// level (1 the base size).
inline CNfCharacter* figure_table_character(char ch, int level) {
    auto& m = CECharacterAttributeManager::GetInstance();
    int32_t code = ch >= '0' && ch <= '9' ? 150 + (ch - '0') : 500 + (ch - 'a');
    const formula_char* r = FindFormulaChar(code);
    int italic = r->italic, bold = 0;
    std::string face = ResolveFormulaFace(*r, r->glyph, italic, bold);
    CEAttributeRef a = m.MakeAttribute(face, m.SizeOfLevel(level), bold, italic);
    auto* c = new CNfCharacter(r->id);
    char glyph = char(r->glyph);
    c->SetCharacter(std::string_view(&glyph, 1), a);
    return c;
}

// Types digits and small letters into a numeric string's formula as the
// palette's table characters.
inline void figure_type(ZmNumericString& s, std::string_view text) {
    auto* box = static_cast<CNfContainer*>(s.TopBox());
    for (char ch : text)
        box->InsertPart(figure_table_character(ch, box->Level() ? box->Level() : 1));
}

// A numeric string of a typed text placed at a point.
inline ZmNumericString* figure_label(gdi_point at, std::string_view text) {
    auto* s = new ZmNumericString;
    s->SetPosition(at);
    figure_type(*s, text);
    s->UpdateLayout();
    s->Update();
    return s;
}
