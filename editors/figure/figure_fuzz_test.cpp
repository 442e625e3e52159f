// Mutated figure documents and clipboard data through their readers: flips,
// cuts, inserted and dropped bytes, copied runs and large counts over a
// document of every core class. Each document loads a whole drawing, which
// is then drawn, stored and reloaded, or is refused and leaves the drawing
// as it was; each paste appends a whole list that draws and copies again,
// or nothing. The runs' length comes from FIGURE_FUZZ_ITERATIONS (a few
// thousand by default).
#include <cstdlib>
#include <random>

#include "editors/figure/figure_clipboard.h"
#include "editors/figure/figure_document.h"
#include "editors/figure/figure_ole_object.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/fuzz_mutate_test_support.h"

namespace {

class FigureFuzz : public FigureTest {};

using zm_fuzz::mutate;

int fuzz_iterations() {
    const char* env = std::getenv("FIGURE_FUZZ_ITERATIONS");
    return env ? std::atoi(env) : 3000;
}

}  // namespace

TEST_F(FigureFuzz, MutatedDocumentsLoadWholeOrChangeNothing) {
    figure_test_view view(200, 150);
    zm_set_view(&view);
    ZmDocument doc;
    auto* g = factory().CreateGroup(0);
    g->Add(test_polygon::Box(500, 500, 1000, 800));
    g->Add(figure_label({600, 2000}, "2x"));
    g->Update();
    auto* ole = new ZmOleObject;
    ole->SetRect({0, 0, 1000, 1000});
    auto* dashed = test_polygon::Make({{3000, 0}, {4000, 1000}, {3000, 1500}});
    dashed->SetLineStyle(2);
    dashed->SetFillPattern(570);
    dashed->SetFillColor(0x00FF00);
    for (ZmObject* o : std::initializer_list<ZmObject*>{g, ole, dashed, figure_label({100, 4000}, "31")})
        db().AddObject(o, 0);
    const std::vector<uint8_t> seed = zqd_contents(db().Root());

    int iterations = fuzz_iterations();
    std::mt19937 rng(55);
    int loaded = 0, refused = 0;
    for (int i = 0; i < iterations; ++i) {
        std::vector<uint8_t> before = zqd_contents(db().Root());
        std::string msg;
        if (doc.OpenContents(mutate(seed, rng), msg) == 1) {
            ++loaded;
            view.paint([](gdi_dc& dc) { ZmModelManager::GetObjectDatabase()->Draw(&dc, 1); });
            // What loaded stores again and reads back.
            ZmGroup back;
            int version = 0;
            std::vector<uint8_t> again = zqd_contents(db().Root());
            std::string why;
            ASSERT_EQ(zqd_read_contents(back, again, true, version, msg, &why), 0) << i << ": " << why;
            back.DestroyChildren();
        } else {
            ++refused;
            ASSERT_EQ(zqd_contents(db().Root()), before) << i;
        }
        factory().OnIdle();
    }
    std::printf("figure fuzz: %d documents, %d loaded, %d refused\n", iterations, loaded, refused);
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

TEST_F(FigureFuzz, MutatedClipboardDataPasteWholeOrNothing) {
    figure_test_view view(200, 150);
    zm_set_view(&view);
    zp_memory_clipboard port;
    zp_set_clipboard(&port);
    auto* g = factory().CreateGroup(0);
    g->Add(test_polygon::Box(500, 500, 1000, 800));
    g->Add(figure_label({600, 2000}, "2x"));
    g->Update();
    auto* dashed = test_polygon::Make({{3000, 0}, {4000, 1000}, {3000, 1500}});
    dashed->SetLineStyle(2);
    dashed->SetFillPattern(570);
    ZmGroup originals;
    for (ZmObject* o : std::initializer_list<ZmObject*>{g, dashed, figure_label({100, 4000}, "31")})
        originals.Add(o);
    ZpClipboard clip;
    clip.Register(kZpNeutralFormat);
    std::vector<uint8_t> seed;
    ASSERT_EQ(clip.FillDataSource(seed, originals.Children()), 1);
    originals.DestroyChildren();

    int iterations = fuzz_iterations();
    std::mt19937 rng(5555);
    int pasted = 0, refused = 0;
    for (int i = 0; i < iterations; ++i) {
        port.set(kZpNeutralFormat, mutate(seed, rng));
        std::unique_ptr<test_polygon> keep(test_polygon::Box(0, 0, 10, 10));
        std::vector<ZmObject*> got{keep.get()};
        if (clip.Paste(got) == 1) {
            ++pasted;
            std::vector<ZmObject*> read(got.begin() + 1, got.end());
            ZmGroup owner;  // the pasted objects die with it
            for (ZmObject* o : read)
                owner.Add(o);
            view.paint([&](gdi_dc& dc) {
                for (ZmObject* o : read)
                    o->Draw(&dc);
            });
            // What pasted copies again and pastes back whole.
            std::vector<uint8_t> again;
            if (!read.empty()) {
                ASSERT_EQ(clip.FillDataSource(again, read), 1) << i;
                port.set(kZpNeutralFormat, again);
                std::vector<ZmObject*> back;
                ASSERT_EQ(clip.Paste(back), 1) << i;
                EXPECT_EQ(back.size(), read.size()) << i;
                for (ZmObject* o : back)
                    owner.Add(o);
            }
            owner.DestroyChildren();
        } else {
            ++refused;
            ASSERT_EQ(got.size(), 1u) << i;
            ASSERT_EQ(got[0], keep.get()) << i;
        }
        factory().OnIdle();
    }
    zp_set_clipboard(nullptr);
    std::printf("figure clipboard fuzz: %d pastes, %d whole, %d refused\n", iterations, pasted, refused);
    EXPECT_GT(refused, 0);
    EXPECT_GT(pasted, 0);
}
