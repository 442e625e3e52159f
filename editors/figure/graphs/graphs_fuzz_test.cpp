// Mutated documents of graph figures through the document reader: flips,
// cuts, inserted and dropped bytes, copied runs and large counts over an
// axis with a parabola and a point and a number line with its domains. Each
// loads whole, draws, calculates its graphs again, stores and reads back, or
// is refused; none hangs or reaches outside its memory. The run's length
// comes from GRAPHS_FUZZ_ITERATIONS (a few hundred by default).
#include <cstdlib>
#include <random>

#include "editors/figure/fuzz_mutate_test_support.h"
#include "editors/figure/graphs/graphs_test_support.h"

namespace {

class GraphsFuzz : public GraphsTest {
  protected:
    // Reads document bytes; false when they are refused.
    static bool read(ZmGroup& into, const std::vector<uint8_t>& bytes) {
        std::string msg;
        return load(into, bytes, msg) == 0;
    }
};

int fuzz_iterations() {
    const char* env = std::getenv("GRAPHS_FUZZ_ITERATIONS");
    return env ? std::atoi(env) : 300;
}

}  // namespace

TEST_F(GraphsFuzz, MutatedDocumentsLoadWholeOrAreRefused) {
    ZmAxisRange r = graphs_range(5, 6);
    r.showNumbers = r.showTicks = r.showArrows = r.showLetters = 1;
    r.xGridStep = r.yGridStep = 1;
    r.gridChoice = 0;
    ZmAxis* axis = graphs_axis(r);
    ZmFunctionGroup* square = graphs_group(axis, 1, [](CNfContainer* b) { graphs_power(b, "x", "2"); });
    ASSERT_EQ(square->UpdateFunction(axis), 1);
    axis->AddFunctionGroup(square);
    ZmFunctionGroup* point = graphs_group(axis, 9, {});
    graphs_type(graphs_member(point, 22)->Body(), "2");
    graphs_type(graphs_member(point, 23)->Body(), "3");
    ASSERT_EQ(point->UpdateFunction(axis), 1);
    axis->AddFunctionGroup(point);
    static_cast<ZmFunctionPoint*>(point->GetFunction(9))->SetShowXGuide(true);
    auto* line = static_cast<ZmNumberLine*>(zm_factory().CreateFigure(ZmNumberLine::kTypeId));
    line->SetShowTicks(1);
    line->SetDomain(0, 2, 5, 1, 0);
    line->SetDomainOn(0, 1);
    const std::vector<uint8_t> seed = store({axis, line});
    delete axis;
    delete line;

    std::mt19937 rng(58);
    int loaded = 0, refused = 0;
    const int iterations = fuzz_iterations();
    for (int i = 0; i < iterations; ++i) {
        loaded_group back;
        if (!read(back, zm_fuzz::mutate(seed, rng))) {
            ++refused;
            continue;
        }
        ++loaded;
        for (ZmObject* o : back.Children())
            if (auto* f = dynamic_cast<ZmFigure*>(o)) trace(*f, kZmRenderScreen);
        // Its graphs calculated again from the texts and values read.
        for (ZmObject* o : back.Children())
            if (auto* a = dynamic_cast<ZmAxis*>(o))
                for (ZmFunctionGroup* g : a->GetFunctionGroups())
                    g->UpdateFunction(a);
        // What loaded stores again and reads back.
        loaded_group again;
        ASSERT_TRUE(read(again, store(back.Children()))) << i;
    }
    std::printf("graphs fuzz: %d documents, %d loaded, %d refused\n", iterations, loaded, refused);
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
