#include "tools/picture_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A page as grey levels (0 black, 255 white) blurred over 5 x 5 pixels: two
// rasterisers place the same glyph a part of a pixel apart and spread its
// stems over one pixel or two, which the blur evens out; what one draws and
// the other does not stays.
struct grey_page {
    int width = 0, height = 0;
    std::vector<double> v;
    double at(int x, int y) const { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

grey_page blurred(const QImage& picture, int width, int height) {
    constexpr int r = 2;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    grey_page g{width, height, std::vector<double>(std::size_t(width) * std::size_t(height))};
    // Sums of the three channels over each pixel's row window, and how many
    // pixels the window holds (fewer at the edges): whole numbers, so the
    // running sums are exact and each level is the mean of the window.
    std::vector<int> across(g.v.size()), count(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        count[std::size_t(x)] = std::min(width - 1, x + r) - std::max(0, x - r) + 1;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int* row = across.data() + std::size_t(y) * std::size_t(width);
        int sum = 0;
        for (int k = 0; k < r && k < width; ++k)
            sum += qRed(line[k]) + qGreen(line[k]) + qBlue(line[k]);
        for (int x = 0; x < width; ++x) {
            if (x + r < width) sum += qRed(line[x + r]) + qGreen(line[x + r]) + qBlue(line[x + r]);
            if (x - r - 1 >= 0)
                sum -= qRed(line[x - r - 1]) + qGreen(line[x - r - 1]) + qBlue(line[x - r - 1]);
            row[x] = sum;
        }
    }
    std::vector<long> column(static_cast<std::size_t>(width), 0);
    for (int k = 0; k < r && k < height; ++k)
        for (int x = 0; x < width; ++x)
            column[std::size_t(x)] += across[std::size_t(k) * std::size_t(width) + std::size_t(x)];
    for (int y = 0; y < height; ++y) {
        if (y + r < height) {
            const int* add = across.data() + std::size_t(y + r) * std::size_t(width);
            for (int x = 0; x < width; ++x)
                column[std::size_t(x)] += add[x];
        }
        if (y - r - 1 >= 0) {
            const int* drop = across.data() + std::size_t(y - r - 1) * std::size_t(width);
            for (int x = 0; x < width; ++x)
                column[std::size_t(x)] -= drop[x];
        }
        const int rows = std::min(height - 1, y + r) - std::max(0, y - r) + 1;
        double* out = g.v.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            out[x] = double(column[std::size_t(x)]) / (3.0 * count[std::size_t(x)] * rows);
    }
    return g;
}

constexpr int kBlock = 16, kBlockStep = 8;

// Whether a block of 16 x 16 pixels at (x, y) of the drawn page matches
// the PDF's: however the PDF's block is moved by up to a pixel each way
// (the two place a glyph or a line a part of a pixel apart and round it
// differently), its mean ink differs by at most 4 levels or a quarter of
// the darker block's ink, and no pixel by more than 80 levels. The best
// ink difference and peak are left in ink and peak.
bool block_matches(const grey_page& a, const grey_page& b, int x, int y, double& ink, double& peak) {
    const auto row = [](const grey_page& g, int j) {
        return g.v.data() + std::size_t(j) * std::size_t(g.width);
    };
    double ia = 0;
    for (int j = y; j < y + kBlock; ++j) {
        const double* ra = row(a, j);
        for (int i = x; i < x + kBlock; ++i)
            ia += 255 - ra[i];
    }
    ia /= kBlock * kBlock;
    static const int kShifts[9][2] = {{0, 0},   {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                      {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& shift : kShifts) {
        const int dx = shift[0], dy = shift[1];
        double ib = 0, p = 0;
        for (int j = y; j < y + kBlock; ++j) {
            const double* ra = row(a, j);
            const double* rb = row(b, j + dy) + dx;
            for (int i = x; i < x + kBlock; ++i) {
                ib += 255 - rb[i];
                const double d = std::fabs(ra[i] - rb[i]);
                if (d > p) p = d;
            }
        }
        ib /= kBlock * kBlock;
        const double d = std::fabs(ia - ib);
        if (d < std::fabs(ia - ink)) ink = ib;
        peak = std::min(peak, p);
        if (!(d > 4 && d > 0.25 * std::max(ia, ib)) && p <= 80) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> ink_differences(const QImage& drawn, const std::vector<QImage>& pdf) {
    int w = drawn.width(), h = drawn.height();
    for (const QImage& p : pdf)
        w = std::min(w, p.width()), h = std::min(h, p.height());
    const grey_page a = blurred(drawn, w, h);
    std::vector<grey_page> b;
    for (const QImage& p : pdf)
        b.push_back(blurred(p, w, h));
    std::vector<std::string> out;
    char line[112];
    for (int y = 1; y + kBlock + 1 <= h; y += kBlockStep)
        for (int x = 1; x + kBlock + 1 <= w; x += kBlockStep) {
            double ink = 1e9, peak = 1e9;
            bool same = false;
            for (const grey_page& g : b)
                same = same || block_matches(a, g, x, y, ink, peak);
            if (!same) {
                double ia = 0;
                for (int j = y; j < y + kBlock; ++j)
                    for (int i = x; i < x + kBlock; ++i)
                        ia += 255 - a.at(i, j);
                std::snprintf(line, sizeof line,
                              "block at (%d, %d): ink drawn %.1f, pdf %.1f, largest difference %.0f", x, y,
                              ia / (kBlock * kBlock), ink, peak);
                out.push_back(line);
            }
        }
    return out;
}
