#include "platform/gdi/qt/qt_font_engine.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QFontInfo>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

uint32_t be32(const QByteArray& t, qsizetype at) {
    if (at < 0 || at + 4 > t.size()) return 0;
    auto b = [&](qsizetype i) { return uint32_t(uint8_t(t[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

uint16_t be16(const QByteArray& t, qsizetype at) {
    if (at < 0 || at + 2 > t.size()) return 0;
    return uint16_t(uint8_t(t[at]) << 8 | uint8_t(t[at + 1]));
}

// The character set of a font file by its tables (the OpenType cmap and
// OS/2 tables): a Windows symbol cmap, else the Japanese code page bit
// (bit 17 of the first code page range), else the Latin code page.
uint8_t charset_of(const QRawFont& raw) {
    QByteArray cmap = raw.fontTable("cmap");
    uint16_t n = be16(cmap, 2);
    for (uint16_t i = 0; i < n; ++i)
        if (be16(cmap, 4 + 8 * i) == 3 && be16(cmap, 6 + 8 * i) == 0) return GDI_SYMBOL_CHARSET;
    QByteArray os2 = raw.fontTable("OS/2");
    if (be16(os2, 0) >= 1 && (be32(os2, 78) & (1u << 17))) return GDI_SHIFTJIS_CHARSET;
    return GDI_ANSI_CHARSET;
}

// The post table's fixed-pitch field or a monospaced PANOSE proportion in
// OS/2 (the Japanese faces whose Latin is half and whose kana are full
// width); the font database's answer when the font has neither table.
bool fixed_pitch_of(const QRawFont& raw, const QFont& font) {
    QByteArray post = raw.fontTable("post"), os2 = raw.fontTable("OS/2");
    if (post.size() < 16 && os2.size() < 36) return QFontInfo(font).fixedPitch();
    return (post.size() >= 16 && be32(post, 12) != 0) || (os2.size() >= 36 && uint8_t(os2[35]) == 9);
}

}  // namespace

gdi_qt_font_engine::gdi_qt_font_engine(gdi_face_resolver* resolver) : resolver_(resolver) {}

gdi_qt_font_engine::~gdi_qt_font_engine() = default;

QString gdi_qt_font_engine::family_of(const std::string& face) {
    auto it = families_.find(face);
    if (it != families_.end()) return it->second;
    QString family = QString::fromStdString(face);
    gdi_face_target target;
    if (resolver_ && resolver_->resolve(face, target)) {
        if (!target.file.empty()) {
            int id = QFontDatabase::addApplicationFont(QString::fromStdString(target.file));
            QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            if (!names.isEmpty()) family = names.front();
        } else if (!target.family.empty()) {
            family = QString::fromStdString(target.family);
        }
    }
    families_.emplace(face, family);
    return family;
}

const gdi_qt_font_engine::entry& gdi_qt_font_engine::lookup(const gdi_device_font& df) {
    return entry_of(df);
}

gdi_qt_font_engine::entry& gdi_qt_font_engine::entry_of(const gdi_device_font& df) {
    if (last_entry_ && df.height == last_font_.height && df.width == last_font_.width && df.font == last_font_.font)
        return *last_entry_;
    const gdi_font& f = df.font;
    // Device fonts have whole-pixel heights.
    long h = std::lround(df.height), w = std::lround(std::fabs(df.width));
    std::string key = f.face + '\x1f' + std::to_string(h) + '/' + std::to_string(w) + '/' +
                      std::to_string(f.weight) + (f.italic ? "i" : "") + (f.underline ? "u" : "") +
                      (f.strikeout ? "s" : "");
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        last_font_ = df;
        last_entry_ = &it->second;
        return it->second;
    }
    // Pictures played at many sizes make many fonts; the cache starts over
    // rather than growing without end (callers hold no entry across calls).
    if (fonts_.size() >= 1024) {
        last_entry_ = nullptr;
        fonts_.clear();
    }

    entry e;
    QFont q(family_of(f.face));
    q.setKerning(false);
    q.setStyleStrategy(QFont::PreferAntialias);
    q.setWeight(QFont::Weight(std::clamp(f.weight > 0 ? f.weight : 400, 1, 1000)));
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeout);
    q.setPixelSize(100);
    QFontMetricsF ref(q);
    double per_em_cell = (ref.ascent() + ref.descent()) / 100.0;
    double em = h < 0 ? double(-h) : h > 0 ? h / (per_em_cell > 0 ? per_em_cell : 1) : 16;
    q.setPixelSize(std::max(1, int(std::lround(em))));
    if (w > 0) {
        QFontMetricsF natural(q);
        double ave = natural.averageCharWidth();
        if (ave > 0) q.setStretch(std::clamp(int(std::lround(w / ave * 100)), 1, 4000));
    }
    e.font = q;
    e.fm = std::make_unique<QFontMetricsF>(q);
    e.metrics.em = q.pixelSize();
    e.metrics.ascent = e.fm->ascent();
    e.metrics.descent = e.fm->descent();
    e.metrics.internal_leading = std::max(0.0, e.fm->ascent() + e.fm->descent() - q.pixelSize());
    e.metrics.external_leading = std::max(0.0, e.fm->leading());
    e.metrics.ave_char_width = e.fm->averageCharWidth();
    e.metrics.max_char_width = e.fm->maxWidth();
    QRawFont raw = QRawFont::fromFont(q);
    e.charset = raw.isValid() ? charset_of(raw) : GDI_SHIFTJIS_CHARSET;
    e.metrics.fixed_pitch = raw.isValid() && fixed_pitch_of(raw, q);
    e.raw = raw;
    if (raw.isValid()) e.glyph_count = be16(raw.fontTable("maxp"), 4);
    entry& held = fonts_.emplace(key, std::move(e)).first->second;
    last_font_ = df;
    last_entry_ = &held;
    return held;
}

const std::vector<QGlyphRun>& gdi_qt_font_engine::glyph_runs(const gdi_device_font& font, std::u16string_view text) {
    entry& e = entry_of(font);
    auto it = e.runs.find(std::u16string(text));
    if (it != e.runs.end()) return it->second;
    // A page draws a few thousand different texts per font; one that draws
    // many more starts over.
    if (e.runs.size() >= 8192) e.runs.clear();
    // One line of the text at its natural width, as a painter lays out a
    // text it draws at a point.
    QTextLayout layout(QString::fromUtf16(text.data(), qsizetype(text.size())), e.font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setNumColumns(int(text.size()));
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    std::vector<QGlyphRun> runs;
    if (line.isValid()) {
        const qreal ascent = line.ascent();
        for (QGlyphRun run : layout.glyphRuns()) {
            QList<QPointF> at = run.positions();
            for (QPointF& p : at) p.ry() -= ascent;
            run.setPositions(at);
            runs.push_back(std::move(run));
        }
    }
    return e.runs.emplace(std::u16string(text), std::move(runs)).first->second;
}

void gdi_qt_font_engine::clear() {
    last_entry_ = nullptr;
    fonts_.clear();
    families_.clear();
}

gdi_font_metrics gdi_qt_font_engine::metrics(const gdi_device_font& font) {
    return lookup(font).metrics;
}

uint8_t gdi_qt_font_engine::realised_charset(const gdi_device_font& font) {
    return lookup(font).charset;
}

void gdi_qt_font_engine::advances(const gdi_device_font& font, std::u16string_view text,
                                  std::vector<double>& out) {
    entry& e = entry_of(font);
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            QString pair = QString::fromUtf16(text.data() + i, 2);
            out.push_back(e.fm->horizontalAdvance(pair));
            out.push_back(0);
            ++i;
            continue;
        }
        auto held = e.advance_of.find(c);
        if (held == e.advance_of.end()) held = e.advance_of.emplace(c, e.fm->horizontalAdvance(QChar(c))).first;
        out.push_back(held->second);
    }
}

void gdi_qt_font_engine::glyph_advances(const gdi_device_font& font, std::u16string_view glyphs,
                                        std::vector<double>& out) {
    const entry& e = entry_of(font);
    out.assign(glyphs.size(), 0);
    if (!e.raw.isValid()) return;
    QList<quint32> indexes;
    for (char16_t g : glyphs)
        indexes.append(g);
    const QList<QPointF> at = e.raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
    // A stretched font widens its glyphs as it widens its characters.
    const int stretch = e.font.stretch();
    const double wide = stretch > 0 ? stretch / 100.0 : 1.0;
    for (qsizetype i = 0; i < at.size() && size_t(i) < out.size(); ++i)
        if (indexes[i] < e.glyph_count) out[size_t(i)] = at[i].x() * wide;
}

gdi_qt_font_engine& gdi_qt_default_font_engine() {
    static gdi_qt_font_engine engine;
    return engine;
}
