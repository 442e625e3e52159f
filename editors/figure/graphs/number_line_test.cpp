// The number line: the line at program start, ticks and their numbers,
// plus signs, the origin character, the domains with their circles, slants
// and rays, scaling along the line, the remembered settings, and intervals
// that stored values may hold.
#include <algorithm>
#include <cstring>
#include <regex>

#include "editors/figure/figure_transfer.h"
#include "editors/figure/graphs/graphs_test_support.h"

namespace {

class NumberLine : public GraphsTest {
  protected:
    static std::unique_ptr<ZmNumberLine> line() {
        auto l = std::make_unique<ZmNumberLine>();
        l->SetPosition(1000, 2000);
        return l;
    }
    static std::string shown(ZmNumberLine& l) {
        std::string out;
        for (const std::string& t : texts(trace(l, kZmRenderScreen)))
            out += t;
        return out;
    }
    static int count(ZmNumberLine& l, const std::string& pattern) {
        std::regex re(pattern);
        int n = 0;
        for (const std::string& s : trace(l, kZmRenderScreen))
            n += std::regex_search(s, re);
        return n;
    }
};

}  // namespace

TEST_F(NumberLine, AtProgramStart) {
    std::unique_ptr<ZmNumberLine> l = line();
    int32_t lower = 0, upper = 0;
    l->GetRange(lower, upper);
    EXPECT_EQ(lower, -10);
    EXPECT_EQ(upper, 10);
    EXPECT_EQ(l->GetUnitLength(), 5.0);
    EXPECT_EQ(l->StoredKinds(), (std::vector<int32_t>{0, ZmArrowHead::TriangleSmall}));
    EXPECT_EQ(count(*l, "^line 1000,2000 11000,2000 pen=0/20/000000$"), 1);
    EXPECT_EQ(count(*l, "^line 6000,1800 6000,2200 "), 1);  // the origin tick, 2 mm each way
    EXPECT_EQ(count(*l, "^polygons .*11000,2000"), 1);     // the filled head at the right end
    EXPECT_EQ(shown(*l), "x0");
}

TEST_F(NumberLine, TicksNumbersAndPlusSigns) {
    const struct {
        int32_t lower, upper, plus;
        double interval;
        const char* shown;
        int ticks;
    } table[] = {
        {-10, 10, 0, 1, "x0123456789-1-2-3-4-5-6-7-8-9", 19},
        {-10, 10, 1, 1, "x0+1+2+3+4+5+6+7+8+9-1-2-3-4-5-6-7-8-9", 19},
        // No tick stands on a bound, the lower one included.
        {2, 10, 0, 1, "x3456789", 7},
        {-10, -2, 0, 1, "x-3-4-5-6-7-8-9", 7},
        // Steps of a tenth counted, not summed: ten of them end on the bound.
        {0, 1, 0, 0.1, "x00.10.20.30.40.50.60.70.80.9", 9},
        {0, 1, 0, 0.2, "x00.20.40.60.8", 4},
        {-1, 1, 0, 0.1, "x00.10.20.30.40.50.60.70.80.9-0.1-0.2-0.3-0.4-0.5-0.6-0.7-0.8-0.9", 19},
        {-1, 1, 0, 0.2, "x00.20.40.60.8-0.2-0.4-0.6-0.8", 9},
        {0, 7, 0, 0.7, "x00.71.42.12.83.54.24.95.66.3", 9},
    };
    for (const auto& c : table) {
        std::unique_ptr<ZmNumberLine> l = line();
        l->SetRange(c.lower, c.upper);
        l->SetShowTicks(1);
        l->SetShowPlusSigns(c.plus);
        l->SetTickInterval(c.interval);
        EXPECT_EQ(shown(*l), c.shown) << c.lower << " " << c.interval;
        EXPECT_EQ(count(*l, "^line [0-9]+,1900 [0-9]+,2100 "), c.ticks) << c.lower << " " << c.interval;
        EXPECT_EQ(count(*l, "^line [0-9]+,1800 [0-9]+,2200 "), c.lower <= 0 && 0 <= c.upper ? 1 : 0);
    }
}

TEST_F(NumberLine, WideBoundsDrawTheTicksInView) {
    // A line of a kilometre: the view shows 200 mm of it from 0 on, and only
    // the ticks there (and within a number's reach) are drawn.
    std::unique_ptr<ZmNumberLine> l = line();
    l->SetRange(-100000, 100000);
    l->SetShowTicks(1);
    const int32_t zero = 1000 + 100000 * 500;
    gdi_trace_dc dc;
    dc.intersect_clip_rect(zero, 0, zero + 20000, 5000);
    l->RenderPlain(kZmRenderScreen, &dc);
    std::regex tick("^line ([0-9]+),1900 ");
    int inside = 0, all = 0;
    std::string numbers;
    for (const std::string& s : dc.lines) {
        std::smatch m;
        if (std::regex_search(s, m, tick)) {
            ++all;
            int64_t x = std::stoll(m[1]);
            inside += x >= zero && x <= zero + 20000;
        }
    }
    EXPECT_EQ(inside, 41);  // 0 to 40
    EXPECT_LT(all, 60);
    for (const std::string& t : texts(dc.lines))
        numbers += t + " ";
    EXPECT_NE(numbers.find("4 0 "), std::string::npos) << numbers;
    EXPECT_EQ(numbers.find("9 9 9 9 9"), std::string::npos);
    // The bounds still reach both ends.
    gdi_rect b;
    l->GetBoundingRect(b);
    EXPECT_LE(b.left, 1000);
    EXPECT_GE(b.right, 1000 + 200000 * 500);

    // Bounds whose far end lies past the coordinate limit: the ticks at the
    // near end stand at their places, none piles up at the limit.
    l->SetRange(-130000000, 130000000);
    gdi_trace_dc near_end;
    near_end.intersect_clip_rect(0, 0, 21000, 5000);
    l->RenderPlain(kZmRenderScreen, &near_end);
    std::vector<int64_t> xs;
    for (const std::string& s : near_end.lines) {
        std::smatch m;
        if (std::regex_search(s, m, tick)) xs.push_back(std::stoll(m[1]));
    }
    ASSERT_GE(xs.size(), 40u);
    EXPECT_LT(xs.size(), 60u);
    EXPECT_EQ(std::count(xs.begin(), xs.end(), int64_t(1500)), 1);  // -129999999, a step from the bound
    EXPECT_EQ(std::count(xs.begin(), xs.end(), int64_t(1000)), 0);  // none on the bound
}

TEST_F(NumberLine, APictureOfWideBoundsHoldsTheTicksOverAPage) {
    std::regex tick("^line ([0-9-]+),1900 ");
    auto tick_places = [&](ZmNumberLine& l, int mode) {
        gdi_trace_dc dc;
        l.RenderPlain(mode, &dc);
        std::vector<int64_t> xs;
        for (const std::string& s : dc.lines) {
            std::smatch m;
            if (std::regex_search(s, m, tick)) xs.push_back(std::stoll(m[1]));
        }
        return xs;
    };
    // A line that fits a page: the picture draws every tick the screen
    // draws with the whole line in view.
    std::unique_ptr<ZmNumberLine> l = line();
    l->SetShowTicks(1);
    EXPECT_EQ(tick_places(*l, kZmRenderPicture).size(), 19u);
    EXPECT_EQ(trace(*l, kZmRenderPicture).size(), trace(*l, kZmRenderScreen).size());
    // Bounds far past the coordinate limit: the ticks over the widest page
    // (420 mm from the page's edge, a number's reach more), every 5 mm from
    // a step past the lower bound at the line's start.
    l->SetRange(-130000000, 130000000);
    const std::vector<int64_t> xs = tick_places(*l, kZmRenderPicture);
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 1500);
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 42000 + 3000);
    EXPECT_EQ(xs.size(), size_t((42000 + 3000 - 1500) / 500 + 1));
}

TEST_F(NumberLine, DomainsCirclesSlantsAndRays) {
    std::unique_ptr<ZmNumberLine> l = line();
    l->SetDomainColour(0xFF0000);
    // 2 ≦ x < 5: a filled circle at 2, an open one at 5, raised 8 mm.
    l->SetDomain(0, 2, 5, 1, 0);
    l->SetDomainOn(0, 1);
    EXPECT_EQ(count(*l, "^ellipse 6900,1900 7100,2100 brush=0/0000ff"), 1);
    EXPECT_EQ(count(*l, "^ellipse 8400,1900 8600,2100 brush=0/ffffff"), 1);
    EXPECT_EQ(count(*l, "^line 7000,2000 7000,1200 "), 1);
    EXPECT_EQ(count(*l, "^line 8500,2000 8500,1200 "), 1);
    EXPECT_EQ(count(*l, "^line 7000,1200 8500,1200 "), 1);
    EXPECT_EQ(shown(*l), "x025");
    // Slanted ends lean 4 mm inward when there is room for both.
    l->SetDomainSlants(0, 1, 1);
    EXPECT_EQ(count(*l, "^line 7000,2000 7400,1200 "), 1);
    EXPECT_EQ(count(*l, "^line 8500,2000 8100,1200 "), 1);
    l->SetDomain(0, 2, 3, 1, 0);
    EXPECT_EQ(count(*l, "^line 7000,2000 7000,1200 "), 1);
    // x < -1 runs from the left end; the rays 2 < x, x < -2 run outwards.
    l->SetDomainSlants(0, 0, 0);
    l->SetDomain(0, 0, -1, 2, 0);
    EXPECT_EQ(count(*l, "^line 1000,1200 5500,1200 "), 1);
    EXPECT_EQ(count(*l, "^ellipse"), 1);
    l->SetDomain(0, 2, -2, 0, 0);
    EXPECT_EQ(count(*l, "^line 7000,1200 11000,1200 "), 1);
    EXPECT_EQ(count(*l, "^line 5000,1200 1000,1200 "), 1);
    // The second domain stands 4 mm higher.
    l->SetDomain(1, 3, 4, 1, 1);
    l->SetDomainOn(1, 1);
    EXPECT_EQ(count(*l, "^line 7500,2000 7500,800 "), 1);
    // A domain end at 0 is labelled with the origin character, once, even
    // with the origin off.
    std::unique_ptr<ZmNumberLine> z = line();
    z->SetShowOrigin(0);
    z->SetDomain(0, 0, 3, 1, 1);
    z->SetDomainOn(0, 1);
    EXPECT_EQ(shown(*z), "x03");
    // Each domain's area is a part of its own.
    gdi_region region;
    EXPECT_EQ(l->GetRegion(1, region, nullptr), 1);
    EXPECT_FALSE(region.empty());
    EXPECT_EQ(l->GetRegion(4, region, nullptr), 1);
    EXPECT_TRUE(region.empty());
}

TEST_F(NumberLine, SettingsAreRememberedAndScaledAlongTheLine) {
    std::unique_ptr<ZmNumberLine> l = line();
    EXPECT_EQ(l->SetUnitLength(0.5), 0);
    EXPECT_EQ(l->SetTickInterval(0.05), 0);
    l->SetRange(5, 5);
    int32_t lower = 0, upper = 0;
    l->GetRange(lower, upper);
    EXPECT_EQ(lower, -10);
    EXPECT_EQ(l->SetUnitLength(4.57), 1);
    EXPECT_EQ(l->GetUnitLength(), 4.5);
    l->SetGuideText("t");
    // From a right handle, about the left side: 1.5 times.
    l->SetUnitLength(5);
    l->Scale(1000 - 25, 2000, 1.5f, 1.0f);
    EXPECT_EQ(l->GetUnitLength(), 7.5);
    l->Scale(1000 - 25, 2000, 0.1f, 1.0f);
    EXPECT_NEAR(l->GetUnitLength(), 0.75, 1e-6);
    l->Scale(5000, 2000, 2.0f, 1.0f);  // not about the left side: no change
    EXPECT_NEAR(l->GetUnitLength(), 0.75, 1e-6);
    ZmNumberLine next;
    EXPECT_EQ(next.GetUnitLength(), 7.5);  // 0.75 was not remembered
    EXPECT_EQ(next.GetGuideText(), "t");
    // The school type sets the origin character of the next lines.
    db().SetSchoolType(3);
    EXPECT_EQ(ZmNumberLine().GetOriginCharacter(), 1);
    SetCurrentSchoolType(2);
    db().SetSchoolType(2);
    EXPECT_EQ(ZmNumberLine().GetOriginCharacter(), 0);
    SetCurrentSchoolType(3);
}

TEST_F(NumberLine, StoredIntervalsThatCannotWalkDrawNoTicks) {
    std::unique_ptr<ZmNumberLine> l = line();
    l->SetShowTicks(1);
    ASSERT_EQ(l->SetTickInterval(0.7), 1);
    std::vector<uint8_t> bytes = zm_store_object(*l, zm_store_context{});
    double seven = 0.7;
    auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(&seven),
                          reinterpret_cast<uint8_t*>(&seven) + 8);
    ASSERT_NE(at, bytes.end());
    for (double bad : {0.0, -1.0, 0.05, std::nan("")}) {
        std::memcpy(&*at, &bad, 8);
        ZmNumberLine loaded;
        ASSERT_TRUE(zm_load_object(loaded, bytes, zm_store_context{}));
        EXPECT_EQ(count(loaded, "^line [0-9]+,1900 [0-9]+,2100 "), 0) << bad;
        EXPECT_EQ(shown(loaded), "x0") << bad;
    }
}
