#include "platform/gdi/qt/qt_dc.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRawFont>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <numbers>

QColor qcolor(gdi_color c) {
    return QColor(gdi_red(c), gdi_green(c), gdi_blue(c));
}

namespace {

int to_int(double v) {
    return int(std::lround(std::clamp(v, -1e9, 1e9)));
}

QPoint qpoint(gdi_pointf p) {
    return QPoint(to_int(p.x), to_int(p.y));
}

// The rectangle of whole pixels from (left, top) up to, not including,
// (right, bottom).
QRect pixel_rect(const gdi_rectf& r) {
    int l = to_int(std::min(r.left, r.right)), t = to_int(std::min(r.top, r.bottom));
    int rr = to_int(std::max(r.left, r.right)), b = to_int(std::max(r.top, r.bottom));
    return QRect(l, t, rr - l, b - t);
}

// The pixels of a figure's box as pixel_rect gives them, except that a box
// of some width or height keeps at least one pixel across it (the one under
// its middle): a picture drawn smaller than its size keeps its small marks,
// as paper keeps every mark at least a device dot wide.
QRect kept_pixels(const gdi_rectf& b) {
    QRect r = pixel_rect(b);
    if (r.width() < 1 && std::fabs(b.right - b.left) > 0)
        r = QRect(to_int(std::floor((b.left + b.right) / 2)), r.top(), 1, r.height());
    if (r.height() < 1 && std::fabs(b.bottom - b.top) > 0)
        r = QRect(r.left(), to_int(std::floor((b.top + b.bottom) / 2)), r.width(), 1);
    return r;
}

// Every pixel a box touches, its right and bottom edges' pixels too: where a
// one-pixel pen's outline of a figure that small runs, as paper draws a
// hairline over each dot it passes.
QRect touched_pixels(const gdi_rectf& b) {
    const int l = to_int(std::floor(std::min(b.left, b.right))),
              t = to_int(std::floor(std::min(b.top, b.bottom)));
    const int r = to_int(std::floor(std::max(b.left, b.right))),
              bt = to_int(std::floor(std::max(b.top, b.bottom)));
    return QRect(l, t, r - l + 1, bt - t + 1);
}

gdi_rectf bounds_of(std::span<const gdi_pointf> points) {
    gdi_rectf b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (gdi_pointf p : points)
        b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
    return b;
}

// Twice the signed area of a closed polygon (the shoelace sum).
double twice_signed_area(const std::vector<gdi_pointf>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const gdi_pointf p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Whether polygons of some area lie within one row or one column of whole
// pixels, where the painter, which fills the pixels whose centres they hold,
// may fill none: they are then filled as the pixels under them.
bool kept_fill(std::span<const std::vector<gdi_pointf>> polygons) {
    double area = 0;
    std::vector<gdi_pointf> all;
    for (const auto& poly : polygons) {
        if (poly.size() < 3) continue;
        area += std::fabs(twice_signed_area(poly));
        all.insert(all.end(), poly.begin(), poly.end());
    }
    if (!(area > 0)) return false;
    const QRect r = pixel_rect(bounds_of(all));
    return r.width() <= 1 || r.height() <= 1;
}

// How wide polygons of some area are on average (twice their area over
// their outline's length), in pixels; 0 for none of some area. A line drawn
// as a thin polygon, as charts draw their curves, is about a pixel wide or
// less, and the painter, filling the pixels whose centres it holds once its
// corners are on whole pixels, breaks it or leaves it out.
double mean_width(std::span<const std::vector<gdi_pointf>> polygons) {
    double area = 0, outline = 0;
    for (const auto& poly : polygons) {
        if (poly.size() < 3) continue;
        for (size_t i = 0; i < poly.size(); ++i) {
            const gdi_pointf p = poly[i], q = poly[(i + 1) % poly.size()];
            outline += std::hypot(q.x - p.x, q.y - p.y);
        }
        area += std::fabs(twice_signed_area(poly)) / 2;
    }
    return area > 0 && outline > 0 ? 2 * area / outline : 0;
}

// Dash patterns of the one-pixel pens, in pixels.
QList<qreal> dash_pattern(uint32_t style) {
    switch (style) {
        case GDI_PS_DASH:
            return {18, 6};
        case GDI_PS_DOT:
            return {3, 3};
        case GDI_PS_DASHDOT:
            return {9, 6, 3, 6};
        case GDI_PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
    }
    return {};
}

// Dash patterns of the geometric pens, in units of the pen's width.
QList<qreal> geometric_dash_pattern(uint32_t style) {
    switch (style) {
        case GDI_PS_DASH:
            return {3, 1};
        case GDI_PS_DOT:
            return {1, 1};
        case GDI_PS_DASHDOT:
            return {3, 1, 1, 1};
        case GDI_PS_DASHDOTDOT:
            return {3, 1, 1, 1, 1, 1};
    }
    return {};
}

// 8 x 8 hatch cells: true where the hatch line runs.
bool hatch_bit(uint32_t hatch, int x, int y) {
    bool h = y == 0, v = x == 0, fd = x == y, bd = x + y == 7;
    switch (hatch) {
        case GDI_HS_HORIZONTAL:
            return h;
        case GDI_HS_VERTICAL:
            return v;
        case GDI_HS_FDIAGONAL:
            return fd;
        case GDI_HS_BDIAGONAL:
            return bd;
        case GDI_HS_CROSS:
            return h || v;
        case GDI_HS_DIAGCROSS:
            return fd || bd;
    }
    return false;
}

}  // namespace

QImage gdi_qt_image(const gdi_bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0) return {};
    return QImage(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                  bitmap.width * 4, QImage::Format_RGB32);
}

gdi_device_caps gdi_qt_device_caps(const QPaintDevice& device) {
    gdi_device_caps c;
    c.dpi_x = device.logicalDpiX();
    c.dpi_y = device.logicalDpiY();
    c.width_px = device.width();
    c.height_px = device.height();
    c.mm_per_pixel_x = device.width() > 0 && device.widthMM() > 0 ? double(device.widthMM()) / device.width()
                                                                  : 25.4 / c.dpi_x;
    c.mm_per_pixel_y = device.height() > 0 && device.heightMM() > 0
                           ? double(device.heightMM()) / device.height()
                           : 25.4 / c.dpi_y;
    return c;
}

namespace {

gdi_device_caps bitmap_caps(const gdi_bitmap& b) {
    gdi_device_caps c;
    c.width_px = b.width;
    c.height_px = b.height;
    return c;
}

// Printers and other vector devices have no raster operations: they copy.
void set_mode(QPainter& p, QPainter::CompositionMode mode) {
    QPaintEngine* engine = p.paintEngine();
    if (mode != QPainter::CompositionMode_SourceOver && engine &&
        !engine->hasFeature(QPaintEngine::RasterOpModes))
        mode = QPainter::CompositionMode_SourceOver;
    p.setCompositionMode(mode);
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

}  // namespace

gdi_qt_dc::gdi_qt_dc(QPainter& painter, const gdi_device_caps& caps, gdi_qt_font_engine* fonts)
    : gdi_dc(caps), p_(&painter), fonts_(fonts ? fonts : &gdi_qt_default_font_engine()) {
    prepare(*p_);
}

gdi_qt_dc::gdi_qt_dc(gdi_bitmap& bitmap, gdi_qt_font_engine* fonts)
    : gdi_qt_dc(bitmap, bitmap_caps(bitmap), fonts) {}

gdi_qt_dc::gdi_qt_dc(gdi_bitmap& bitmap, const gdi_device_caps& caps, gdi_qt_font_engine* fonts)
    : gdi_dc(caps), fonts_(fonts ? fonts : &gdi_qt_default_font_engine()) {
    state_.mapping.caps.width_px = bitmap.width;
    state_.mapping.caps.height_px = bitmap.height;
    if (bitmap.width > 0 && bitmap.height > 0) {
        image_ = QImage(reinterpret_cast<uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                        bitmap.width * 4, QImage::Format_RGB32);
        bitmap_ = &bitmap;
        own_ = std::make_unique<QPainter>(&image_);
        p_ = own_.get();
        prepare(*p_);
    }
}

gdi_qt_dc::~gdi_qt_dc() {
    if (own_) own_->end();
}

std::unique_ptr<gdi_dc> gdi_qt_dc::create_compatible_dc(gdi_bitmap& bitmap) {
    return std::make_unique<gdi_qt_dc>(bitmap, caps(), fonts_);
}

bool gdi_qt_dc::begin_mix(int rop2, QColor& color) {
    using M = QPainter::CompositionMode;
    M mode = QPainter::CompositionMode_SourceOver;
    switch (rop2) {
        case GDI_R2_NOP:
            return false;
        case GDI_R2_BLACK:
            color = Qt::black;
            break;
        case GDI_R2_WHITE:
            color = Qt::white;
            break;
        case GDI_R2_COPYPEN:
            break;
        case GDI_R2_NOTCOPYPEN:
            mode = QPainter::RasterOp_NotSource;
            break;
        case GDI_R2_XORPEN:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case GDI_R2_NOTXORPEN:
            mode = QPainter::RasterOp_NotSourceXorDestination;
            break;
        case GDI_R2_MASKPEN:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case GDI_R2_MERGEPEN:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case GDI_R2_NOT:
            mode = QPainter::RasterOp_NotDestination;
            break;
        case GDI_R2_MASKNOTPEN:
            mode = QPainter::RasterOp_NotSourceAndDestination;
            break;
        case GDI_R2_MASKPENNOT:
            mode = QPainter::RasterOp_SourceAndNotDestination;
            break;
        case GDI_R2_MERGENOTPEN:
            mode = QPainter::RasterOp_NotSourceOrDestination;
            break;
        case GDI_R2_MERGEPENNOT:
            mode = QPainter::RasterOp_SourceOrNotDestination;
            break;
        case GDI_R2_NOTMERGEPEN:
            mode = QPainter::RasterOp_NotSourceAndNotDestination;
            break;
        case GDI_R2_NOTMASKPEN:
            mode = QPainter::RasterOp_NotSourceOrNotDestination;
            break;
    }
    set_mode(*p_, M(mode));
    return true;
}

QPen gdi_qt_dc::stroke_pen(QColor color) const {
    double w = device_pen_width();
    uint32_t style = effective_pen_style();
    QPen pen(color);
    if (!(w > 1.0)) {
        pen.setWidth(0);
        pen.setCosmetic(true);
        // A line excludes its last pixel.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setWidthF(std::min(w, 30000.0));  // Qt takes widths below 2^15
        uint32_t cap = state_.pen.style & GDI_PS_ENDCAP_MASK, join = state_.pen.style & GDI_PS_JOIN_MASK;
        pen.setCapStyle(cap == GDI_PS_ENDCAP_SQUARE ? Qt::SquareCap
                        : cap == GDI_PS_ENDCAP_FLAT ? Qt::FlatCap
                                                    : Qt::RoundCap);
        // A miter past the limit is bevelled, as the drawing model and the
        // PDF do it; the painter's own miter join would cut it off at the
        // limit and leave a spike.
        pen.setJoinStyle(join == GDI_PS_JOIN_BEVEL   ? Qt::BevelJoin
                         : join == GDI_PS_JOIN_MITER ? Qt::SvgMiterJoin
                                                     : Qt::RoundJoin);
        if (join == GDI_PS_JOIN_MITER) pen.setMiterLimit(state_.miter_limit);
    }
    if (style == GDI_PS_USERSTYLE) {
        // The painter's pattern is in units of the pen's width, a pixel for
        // the one-pixel pen; its lengths must be above 0.
        const double unit = w > 1.0 ? std::min(w, 30000.0) : 1.0;
        QList<qreal> dashes;
        for (double d : device_user_dashes())
            dashes.append(std::max(d / unit, 1e-3));
        pen.setDashPattern(dashes);
    } else if ((state_.pen.style & GDI_PS_GEOMETRIC) && w > 1.0) {
        // A geometric pen's dashes are in units of its width.
        if (auto dashes = geometric_dash_pattern(style); !dashes.isEmpty()) pen.setDashPattern(dashes);
    } else if (auto dashes = dash_pattern(style); !dashes.isEmpty()) {
        pen.setDashPattern(dashes);
    }
    return pen;
}

QBrush gdi_qt_dc::fill_brush(const gdi_brush& b, QColor color) const {
    if (b.style == GDI_BS_HATCHED) {
        QImage cell(8, 8, QImage::Format_ARGB32);
        QRgb bg = state_.bk_mode == GDI_OPAQUE ? qcolor(state_.bk_color).rgba() : qRgba(0, 0, 0, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                cell.setPixel(x, y, hatch_bit(b.hatch, x, y) ? color.rgba() : bg);
        return QBrush(cell);
    }
    if (b.style == GDI_BS_PATTERN && b.pattern && b.pattern->width > 0 && b.pattern->height > 0 &&
        b.pattern->colors.size() >= size_t(b.pattern->width) * size_t(b.pattern->height)) {
        const gdi_pattern& pat = *b.pattern;
        QImage cell(pat.width, pat.height, QImage::Format_RGB32);
        for (int y = 0; y < pat.height; ++y)
            for (int x = 0; x < pat.width; ++x)
                cell.setPixel(x, y, pat.colors[size_t(y) * size_t(pat.width) + size_t(x)]);
        return QBrush(cell);
    }
    if (b.style == GDI_BS_PATTERN && b.pattern && b.pattern->width > 0 && b.pattern->height > 0 &&
        b.pattern->bits.size() >= size_t(b.pattern->width) * size_t(b.pattern->height)) {
        const gdi_pattern& pat = *b.pattern;
        QImage cell(pat.width, pat.height, QImage::Format_RGB32);
        QRgb fg = qcolor(state_.text_color).rgb(), bg = qcolor(state_.bk_color).rgb();
        for (int y = 0; y < pat.height; ++y)
            for (int x = 0; x < pat.width; ++x)
                cell.setPixel(x, y, pat.bits[size_t(y) * size_t(pat.width) + size_t(x)] ? bg : fg);
        return QBrush(cell);
    }
    return QBrush(color);
}

void gdi_qt_dc::stroke_styled(const QPainterPath& path) {
    QColor color = qcolor(state_.pen.color);
    if (!begin_mix(state_.rop2, color)) return;
    p_->setBrush(Qt::NoBrush);
    QPen pen = stroke_pen(color);
    if (pen.style() == Qt::CustomDashLine && state_.bk_mode == GDI_OPAQUE) {
        // The gaps of a dashed line take the background colour.
        QPen back = pen;
        back.setStyle(Qt::SolidLine);
        back.setColor(qcolor(state_.bk_color));
        p_->setPen(back);
        p_->drawPath(path);
    }
    p_->setPen(pen);
    p_->drawPath(path);
}

bool gdi_qt_dc::fill_straight_line(gdi_pointf from, gdi_pointf to) {
    // The one-pixel pen's solid line across or down sets the pixels from
    // the lower end up to, not including, the higher one, as its stroke
    // does: filled as that run of pixels (a table draws thousands of them).
    if (device_pen_width() > 1.0 || effective_pen_style() != GDI_PS_SOLID || state_.rop2 != GDI_R2_COPYPEN ||
        p_->transform().type() != QTransform::TxNone)
        return false;
    const QPoint a = qpoint(from), b = qpoint(to);
    if (a.x() != b.x() && a.y() != b.y()) return false;
    QColor color = qcolor(state_.pen.color);
    if (!begin_mix(state_.rop2, color)) return true;
    if (a.y() == b.y()) {
        const int x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
        if (x1 > x0) p_->fillRect(QRect(x0, a.y(), x1 - x0, 1), color);
    } else {
        const int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
        if (y1 > y0) p_->fillRect(QRect(a.x(), y0, 1, y1 - y0), color);
    }
    return true;
}

void gdi_qt_dc::mark(const QRect& pixels, gdi_color c) {
    QColor color = qcolor(c);
    if (pixels.isEmpty() || !begin_mix(state_.rop2, color)) return;
    p_->fillRect(pixels, color);
}

void gdi_qt_dc::device_polyline(std::span<const gdi_pointf> points, bool closed) {
    if (!p_ || points.empty() || state_.pen.is_null()) return;
    if (device_pen_width() <= 1.0) {
        // A line shorter than a pixel, whose ends fall in one pixel, keeps
        // that pixel.
        const QPoint first = qpoint(points[0]);
        const bool one_pixel =
            std::all_of(points.begin(), points.end(), [&](gdi_pointf q) { return qpoint(q) == first; });
        const gdi_rectf b = bounds_of(points);
        if (one_pixel) {
            if (b.right > b.left || b.bottom > b.top) mark(QRect(first, QSize(1, 1)), state_.pen.color);
            return;
        }
    }
    if (points.size() == 2 && !closed && fill_straight_line(points[0], points[1])) return;
    QPainterPath path;
    path.moveTo(qpoint(points[0]));
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(qpoint(points[i]));
    if (closed) path.lineTo(qpoint(points[0]));
    stroke_styled(path);
}

void gdi_qt_dc::device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode, bool fill,
                                bool stroke) {
    if (!p_) return;
    if (fill && !state_.brush.is_null()) {
        // A solid fill about a pixel wide or less keeps the pixels it passes
        // over, as paper keeps it unbroken: it is filled where it lies, not
        // on whole pixels, and one narrower than a pixel is drawn with its
        // outline in a one-pixel line of its colour (where the pixels are
        // set, not mixed, so that the two may overlap).
        const double width = mean_width(polygons);
        const bool thin =
            state_.rop2 == GDI_R2_COPYPEN && state_.brush.style == GDI_BS_SOLID && width > 0 && width < 1.5;
        QPainterPath path;
        path.setFillRule(fill_mode == GDI_WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        for (const auto& poly : polygons) {
            if (poly.size() < 3) continue;
            QPolygonF q;
            for (auto pt : poly)
                q << (thin ? QPointF(pt.x, pt.y) : QPointF(qpoint(pt)));
            path.addPolygon(q);
            path.closeSubpath();
        }
        QColor color = qcolor(state_.brush.color);
        if (kept_fill(polygons)) {
            // What would fill no pixel centre once its corners are on whole
            // pixels keeps the pixels under it.
            std::vector<gdi_pointf> all;
            for (const auto& poly : polygons)
                all.insert(all.end(), poly.begin(), poly.end());
            mark(kept_pixels(bounds_of(all)), state_.brush.color);
        } else if (begin_mix(state_.rop2, color)) {
            p_->setPen(thin && width < 1.0 ? QPen(color, 0) : QPen(Qt::NoPen));
            p_->setBrush(fill_brush(state_.brush, color));
            p_->drawPath(path);
        }
    }
    if (stroke)
        for (const auto& poly : polygons)
            device_polyline(poly, true);
}

void gdi_qt_dc::device_rectangle(const gdi_rectf& box) {
    if (!p_) return;
    QRect r = kept_pixels(box);
    // The figure covers its left and top edges, not its right and bottom ones:
    // the outline runs on the last pixels inside, the fill within it.
    if (r.width() < 1 || r.height() < 1) return;
    if (r.width() == 1 || r.height() == 1) {
        // A figure one pixel across is its outline, or its fill without one.
        if (!state_.pen.is_null() && device_pen_width() <= 1.0)
            mark(touched_pixels(box), state_.pen.color);
        else if (!state_.pen.is_null() || !state_.brush.is_null())
            mark(r, state_.pen.is_null() ? state_.brush.color : state_.pen.color);
        return;
    }
    if (!state_.brush.is_null() && r.width() > 1 && r.height() > 1) {
        gdi_rectf inner{double(r.left()), double(r.top()), double(r.left() + r.width() - 1),
                        double(r.top() + r.height() - 1)};
        device_fill_rects({&inner, 1}, state_.brush, state_.rop2);
    }
    if (!state_.pen.is_null()) {
        double l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
        gdi_pointf pts[4] = {{l, t}, {rr, t}, {rr, b}, {l, b}};
        device_polyline(pts, true);
    }
}

void gdi_qt_dc::device_ellipse(const gdi_rectf& box) {
    if (!p_) return;
    QRect r = kept_pixels(box);
    if (r.width() < 1 || r.height() < 1) return;
    if (r.width() <= 2 || r.height() <= 2) {
        // An ellipse of two pixels or less across is a dot, which the painter
        // would leave out: a chart's plot marks drawn small. A one-pixel
        // pen's outline sets the pixels its curve passes over, as paper's
        // hairline does.
        if (!state_.pen.is_null() && device_pen_width() <= 1.0) {
            QColor color = qcolor(state_.pen.color);
            if (!begin_mix(state_.rop2, color)) return;
            const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
            const double rx = std::fabs(box.right - box.left) / 2, ry = std::fabs(box.bottom - box.top) / 2;
            // Steps of at most half a pixel along the longer radius, so
            // that a flat ellipse many pixels wide has no gaps.
            const int steps = std::max(32, int(std::ceil(4 * std::numbers::pi * std::max(rx, ry))));
            QRegion dots;
            for (int k = 0; k < steps; ++k) {
                const double a = k * (2 * std::numbers::pi / steps);
                dots += QRect(to_int(std::floor(cx + rx * std::cos(a))),
                              to_int(std::floor(cy + ry * std::sin(a))), 1, 1);
            }
            for (const QRect& d : dots)
                p_->fillRect(d, color);
        } else if (!state_.pen.is_null() || !state_.brush.is_null())
            mark(r, state_.pen.is_null() ? state_.brush.color : state_.pen.color);
        return;
    }
    QRect inner(r.left(), r.top(), r.width() - 1, r.height() - 1);
    if (!state_.brush.is_null()) {
        QColor color = qcolor(state_.brush.color);
        if (begin_mix(state_.rop2, color)) {
            p_->setPen(Qt::NoPen);
            p_->setBrush(fill_brush(state_.brush, color));
            p_->drawEllipse(inner);
        }
    }
    if (!state_.pen.is_null()) {
        QPainterPath path;
        path.addEllipse(QRectF(inner));
        stroke_styled(path);
    }
}

namespace {

// Calls each(character, advance before it) for the characters of a text in
// turn, a surrogate pair as one character.
template <class Each>
void each_character(const gdi_device_text& t, Each each) {
    double cum = 0;
    for (size_t i = 0; i < t.text.size();) {
        const size_t n = (t.text[i] >= 0xD800 && t.text[i] <= 0xDBFF && i + 1 < t.text.size()) ? 2 : 1;
        each(std::u16string_view(t.text).substr(i, n), cum);
        for (size_t k = 0; k < n; ++k)
            cum += i + k < t.advances.size() ? t.advances[i + k] : 0;
        i += n;
    }
}

QString qstring(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

}  // namespace

void gdi_qt_dc::device_text(const gdi_device_text& t) {
    if (!p_) return;
    const auto& e = fonts_->lookup(t.font);
    // A painter of the caller's gets its state back, and so does one turned
    // or clipped for the text; the painter of a bitmap is set up again by
    // every call that draws with it (pen, brush, mode).
    const bool restore = !own_ || (t.options & GDI_ETO_CLIPPED) || t.angle != 0;
    if (restore) p_->save();
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (t.options & GDI_ETO_CLIPPED) p_->setClipRect(pixel_rect(t.rect), Qt::IntersectClip);
    if (t.options & GDI_ETO_OPAQUE) p_->fillRect(pixel_rect(t.rect), qcolor(state_.bk_color));
    double total = t.total_advance();
    if (t.options & GDI_ETO_GLYPH_INDEX) {
        glyph_text(t, e);
    } else if (t.angle == 0) {
        // Whole-pixel glyph positions, as on the original devices.
        double x0 = std::round(t.origin.x), y0 = std::round(t.origin.y);
        if (state_.bk_mode == GDI_OPAQUE && total > 0)
            p_->fillRect(QRectF(x0, y0 - std::round(t.metrics.ascent), std::round(total),
                                std::round(t.metrics.ascent) + std::round(t.metrics.descent)),
                         qcolor(state_.bk_color));
        // Underlined and struck-out faces draw their lines as a text does;
        // the others draw the text's glyphs shaped once, in the fonts of
        // their runs.
        const bool shaped = !e.font.underline() && !e.font.strikeOut();
        if (!shaped) p_->setFont(e.font);
        p_->setPen(qcolor(state_.text_color));
        each_character(t, [&](std::u16string_view c, double cum) {
            const QPointF at(x0 + std::round(cum), y0);
            if (shaped) {
                for (const QGlyphRun& run : fonts_->glyph_runs(t.font, c))
                    p_->drawGlyphRun(at, run);
            } else {
                p_->drawText(at, qstring(c));
            }
        });
    } else {
        p_->translate(t.origin.x, t.origin.y);
        p_->rotate(-t.angle);
        if (state_.bk_mode == GDI_OPAQUE && total > 0)
            p_->fillRect(QRectF(0, -t.metrics.ascent, total, t.metrics.ascent + t.metrics.descent),
                         qcolor(state_.bk_color));
        p_->setFont(e.font);
        p_->setPen(qcolor(state_.text_color));
        each_character(t, [&](std::u16string_view c, double cum) { p_->drawText(QPointF(cum, 0), qstring(c)); });
    }
    if (restore) p_->restore();
}

void gdi_qt_dc::glyph_text(const gdi_device_text& t, const gdi_qt_font_engine::entry& e) {
    // Glyph numbers of the realised font file, each at its place along the
    // baseline (whole pixels when the text runs across), in that file's own
    // outlines: a number the file does not have draws nothing.
    if (!e.raw.isValid()) return;
    QList<quint32> glyphs;
    QList<QPointF> places;
    double cum = 0;
    for (size_t i = 0; i < t.text.size(); ++i) {
        if (t.text[i] < e.glyph_count) {
            glyphs.append(t.text[i]);
            places.append(QPointF(t.angle == 0 ? std::round(cum) : cum, 0));
        }
        cum += i < t.advances.size() ? t.advances[i] : 0;
    }
    const double total = t.total_advance();
    const bool across = t.angle == 0;
    const QPointF origin = across ? QPointF(std::round(t.origin.x), std::round(t.origin.y)) : QPointF(t.origin.x, t.origin.y);
    p_->save();
    p_->translate(origin);
    if (!across) p_->rotate(-t.angle);
    if (state_.bk_mode == GDI_OPAQUE && total > 0) {
        const double ascent = across ? std::round(t.metrics.ascent) : t.metrics.ascent;
        const double descent = across ? std::round(t.metrics.descent) : t.metrics.descent;
        p_->fillRect(QRectF(0, -ascent, across ? std::round(total) : total, ascent + descent), qcolor(state_.bk_color));
    }
    p_->setPen(qcolor(state_.text_color));
    // A stretched font draws its glyphs as wide as its characters.
    const int stretch = e.font.stretch();
    if (stretch > 0 && stretch != 100)
        for (QPointF& at : places) at.rx() /= stretch / 100.0;
    if (stretch > 0 && stretch != 100) p_->scale(stretch / 100.0, 1);
    QGlyphRun run;
    run.setRawFont(e.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    run.setUnderline(e.font.underline());
    run.setStrikeOut(e.font.strikeOut());
    if (!glyphs.isEmpty()) p_->drawGlyphRun(QPointF(0, 0), run);
    p_->restore();
}

void gdi_qt_dc::device_texts(std::span<const gdi_device_text> texts) {
    if (!p_ || texts.empty()) return;
    const auto& e = fonts_->lookup(texts.front().font);
    // The glyphs of shaped texts are gathered, at the places device_text
    // gives them, into one glyph run per face in turn: the same pixels in
    // far fewer painter calls. Other texts are drawn as device_text draws
    // them, in their turn.
    const bool shaped = !e.font.underline() && !e.font.strikeOut() && state_.bk_mode != GDI_OPAQUE;
    QRawFont face;
    QList<quint32> glyphs;
    QList<QPointF> places;
    bool set_up = false;
    const auto draw_gathered = [&] {
        if (glyphs.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(face);
        run.setGlyphIndexes(glyphs);
        run.setPositions(places);
        p_->drawGlyphRun(QPointF(0, 0), run);
        glyphs.clear();
        places.clear();
    };
    const auto end_set_up = [&] {
        draw_gathered();
        if (set_up && !own_) p_->restore();
        set_up = false;
    };
    for (const gdi_device_text& t : texts) {
        if (!shaped || t.angle != 0 || t.options != 0) {
            end_set_up();
            device_text(t);
            continue;
        }
        if (!set_up) {
            // A painter of the caller's gets its state back.
            if (!own_) p_->save();
            p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
            p_->setPen(qcolor(state_.text_color));
            set_up = true;
        }
        // Whole-pixel glyph positions, as on the original devices.
        const double x0 = std::round(t.origin.x), y0 = std::round(t.origin.y);
        each_character(t, [&](std::u16string_view c, double cum) {
            const QPointF at(x0 + std::round(cum), y0);
            for (const QGlyphRun& run : fonts_->glyph_runs(t.font, c)) {
                if (run.flags() != QGlyphRun::GlyphRunFlags()) {
                    draw_gathered();
                    p_->drawGlyphRun(at, run);
                    continue;
                }
                if (run.rawFont() != face) {
                    draw_gathered();
                    face = run.rawFont();
                }
                glyphs.append(run.glyphIndexes());
                for (const QPointF& p : run.positions())
                    places.append(at + p);
            }
        });
    }
    end_set_up();
}

void gdi_qt_dc::device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& brush, int rop2) {
    if (!p_ || brush.is_null()) return;
    QColor color = qcolor(brush.color);
    if (!begin_mix(rop2, color)) return;
    QBrush b = fill_brush(brush, color);
    for (const auto& r : rects) {
        QRect q = kept_pixels(r);
        if (q.width() > 0 && q.height() > 0) p_->fillRect(q, b);
    }
}

gdi_color gdi_qt_dc::device_set_pixel(gdi_pointf p, gdi_color c) {
    if (!p_) return GDI_CLR_INVALID;
    int x = int(std::floor(p.x)), y = int(std::floor(p.y));
    if (state_.clip && !state_.clip->contains(x, y)) return GDI_CLR_INVALID;
    if (bitmap_) {
        if (x < 0 || y < 0 || x >= bitmap_->width || y >= bitmap_->height) return GDI_CLR_INVALID;
        bitmap_->at(x, y) = gdi_color_to_pixel(c);
        return c & 0xFFFFFF;
    }
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_->fillRect(QRect(x, y, 1, 1), qcolor(c));
    return c & 0xFFFFFF;
}

gdi_color gdi_qt_dc::device_get_pixel(gdi_pointf p) {
    if (!bitmap_) return GDI_CLR_INVALID;
    int x = int(std::floor(p.x)), y = int(std::floor(p.y));
    if (x < 0 || y < 0 || x >= bitmap_->width || y >= bitmap_->height) return GDI_CLR_INVALID;
    return gdi_pixel_to_color(bitmap_->at(x, y));
}

void gdi_qt_dc::device_blt(const gdi_rectf& dest, const gdi_bitmap& src, const gdi_rect& s, uint32_t rop) {
    if (!p_) return;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
        case GDI_SRCAND:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case GDI_SRCPAINT:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case GDI_SRCINVERT:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case GDI_NOTSRCCOPY:
            mode = QPainter::RasterOp_NotSource;
            break;
    }
    QImage img = rop == GDI_ALPHA_OVER
                     ? QImage(reinterpret_cast<const uchar*>(src.pixels.data()), src.width, src.height, src.width * 4,
                              QImage::Format_ARGB32_Premultiplied)
                           .copy(s.left, s.top, s.width(), s.height())
                     : gdi_qt_image(src).copy(s.left, s.top, s.width(), s.height());
    bool flip_x = dest.right < dest.left, flip_y = dest.bottom < dest.top;
    if (flip_x || flip_y) img = img.mirrored(flip_x, flip_y);
    QRect target = kept_pixels(dest);
    if (target.width() <= 0 || target.height() <= 0 || img.isNull()) return;
    set_mode(*p_, mode);
    p_->drawImage(target, img);
}

void gdi_qt_dc::device_clip_changed() {
    if (!p_) return;
    if (!state_.clip) {
        p_->setClipping(false);
        return;
    }
    std::vector<QRect> rects;
    for (const auto& r : state_.clip->rects())
        rects.emplace_back(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    QRegion region;
    if (!rects.empty()) region.setRects(rects.data(), int(rects.size()));
    // An empty clip region would switch clipping off; a rectangle outside
    // every device clips everything away.
    if (region.isEmpty()) region = QRegion(-10, -10, 1, 1);
    p_->setClipRegion(region);
}
