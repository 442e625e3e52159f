// Mutated documents of the second gallery (points, texts, solids, strokes,
// sprays, a paint and a rotation symbol) through the document reader:
// each loads a whole drawing that draws, stores and reads back, or is
// refused and leaves the drawing as it was. The run's length comes from
// SHAPES_FUZZ_ITERATIONS (120 by default; a longer run by hand).
#include <cstdlib>
#include <random>

#include "editors/figure/fuzz_mutate_test_support.h"
#include "editors/figure/shapes/shapes_gallery_test_support.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using ShapesFuzz = ShapesTest;

int fuzz_iterations() {
    const char* env = std::getenv("SHAPES_FUZZ_ITERATIONS");
    return env ? std::atoi(env) : 120;
}

}  // namespace

TEST_F(ShapesFuzz, MutatedDocumentsLoadWholeOrChangeNothing) {
    ZmDocument doc;
    for (ZmObject* o : shapes_gallery::make_second())
        db().AddObject(o, 0);
    const std::vector<uint8_t> seed = zqd_contents(db().Root());
    std::mt19937 rng(57);
    int loaded = 0, refused = 0, iterations = fuzz_iterations();
    for (int i = 0; i < iterations; ++i) {
        std::vector<uint8_t> before = zqd_contents(db().Root());
        std::string msg;
        if (doc.OpenContents(zm_fuzz::mutate(seed, rng), msg) == 1) {
            ++loaded;
            view->paint([](gdi_dc& dc) { ZmModelManager::GetObjectDatabase()->Draw(&dc, 1); });
            loaded_group back;
            int version = 0;
            std::string why;
            ASSERT_EQ(zqd_read_contents(back, zqd_contents(db().Root()), true, version, msg, &why), 0)
                << i << ": " << why;
        } else {
            ++refused;
            ASSERT_EQ(zqd_contents(db().Root()), before) << i;
        }
        factory().OnIdle();
    }
    std::printf("shapes fuzz: %d documents, %d loaded, %d refused\n", iterations, loaded, refused);
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
