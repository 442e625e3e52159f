// Compares a figure picture played from its metafile with the PNG of the
// same drawing: the inked pixels of each that have no ink within a pixel in
// the other (the picture's frame rounds to whole pixels differently).
#pragma once

#include <QImage>

#include <filesystem>
#include <string>

#include "editors/formula/formula_device.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_font_engine.h"

// The metafile read and played onto a white bitmap of a size, its face
// names ("ＭＳ 明朝" and its kin) drawn with the fonts that stand for them,
// as the editors and the worksheet's page draw it (a machine's other
// Japanese fonts never stand in); 0, or -1 with the reader's or player's
// message.
inline int play_picture(const std::filesystem::path& emf, int width, int height, gdi_bitmap& out, std::string& msg) {
    emf_file file;
    if (emf_read_file(emf, file, msg) != 0) return -1;
    out = gdi_bitmap(width, height);
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts(&resolver);
    gdi_qt_dc dc(out, &fonts);
    return emf_play(file, dc, {0, 0, width, height}, msg);
}

struct picture_match {
    int ink = 0;     // inked pixels of the PNG
    int differ = 0;  // inked pixels without a match, both ways
};

inline picture_match compare_pictures(const QImage& image, const gdi_bitmap& played) {
    auto inked = [](uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 600; };
    auto png_at = [&](int x, int y) { return uint32_t(image.pixel(x, y)); };
    auto played_at = [&](int x, int y) { return played.at(x, y); };
    auto misses = [&](auto from, auto to) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (!inked(from(x, y))) continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        int u = x + dx, v = y + dy;
                        near = u >= 0 && v >= 0 && u < image.width() && v < image.height() && inked(to(u, v));
                    }
                n += !near;
            }
        return n;
    };
    picture_match m;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            m.ink += inked(png_at(x, y));
    m.differ = misses(png_at, played_at) + misses(played_at, png_at);
    return m;
}
