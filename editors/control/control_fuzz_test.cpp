// Mutated part files through the control's open: each opens a whole
// formula that lays out, draws, hands back its pair and saves readable
// again, or is refused with a message (or none for a file that is no
// compound file at all and cannot be read) and leaves the teacher's
// formula as it was. The run's length comes from CONTROL_FUZZ_ITERATIONS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "editors/control/formula_control_document.h"
#include "editors/control/formula_handback.h"
#include "editors/control/formula_picture.h"
#include "editors/figure/fuzz_mutate_test_support.h"
#include "editors/formula/formula_test_support.h"
#include "platform/storage/storage.h"

TEST(ControlFuzz, MutatedPartFilesOpenWholeOrChangeNothing) {
    formula_test_app();
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "control_fuzz";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    formula_canvas canvas;
    // A seed of many constructs: the gallery's entries one after another
    // in turn.
    std::vector<gallery_formula> gallery = formula_gallery();
    std::vector<std::vector<uint8_t>> seeds;
    for (auto& g : gallery)
        seeds.push_back(zqe_contents(*g.doc));
    ZmControlDocument doc;
    doc.OnNewDocument();
    doc.OnInitialUpdate();
    formula_typist::type(static_cast<CNfContainer*>(doc.Formula()->TopBox()), "ab12");
    const std::vector<uint8_t> teacher = zqe_contents(doc.Content());
    const char* env = std::getenv("CONTROL_FUZZ_ITERATIONS");
    const int iterations = env ? std::atoi(env) : 1500;
    std::mt19937 rng(60);
    int opened = 0, refused = 0;
    const auto part = dir / "frm001.zqe";
    for (int i = 0; i < iterations; ++i) {
        std::vector<uint8_t> bytes = zm_fuzz::mutate(seeds[size_t(i) % seeds.size()], rng);
        std::string msg;
        std::filesystem::remove(part);
        if (i % 4 == 0) {
            // A plain file of the archive's bytes reads as the stream.
            std::ofstream(part, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        } else {
            ASSERT_EQ(stg_write_stream(part, "Contents", bytes, msg), 0) << msg;
        }
        const std::vector<uint8_t> before = zqe_contents(doc.Content());
        if (doc.OnOpenDocument(part, msg)) {
            ++opened;
            // A part without a formula gets a new one at the view's
            // initial update, as after every open.
            doc.OnInitialUpdate();
            ASSERT_NE(doc.Formula(), nullptr);
            doc.Formula()->Layout(canvas.dc.get());
            formula_draw_document(doc.Content(), *canvas.dc);
            ASSERT_EQ(WriteHandBackFiles(doc.Content(), canvas.dc.get(), dir / "frm001.emf", dir / "frm001.txt",
                                         msg),
                      0)
                << msg;
            formula_document again;
            ASSERT_EQ(zqe_read_contents(again, zqe_contents(doc.Content()), true, msg), 0) << i << ": " << msg;
            // Back to the teacher's formula for the next file.
            ASSERT_EQ(doc.ReplaceContents(teacher, msg), 0);
        } else {
            ++refused;
            EXPECT_EQ(zqe_contents(doc.Content()), before) << i;
        }
    }
    EXPECT_GT(refused, 0);
    std::printf("control fuzz: %d opened, %d refused\n", opened, refused);
}
