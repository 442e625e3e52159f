// Pictures of other programs in the PDF: each small picture of the player's
// table exported on a page as the page command writer places it, drawn by
// pdftoppm and set against the page's own drawing of it.
#include <gtest/gtest.h>

#include <fstream>

#include "main/pdf/emf_page_dc.h"
#include "main/pdf/page_store.h"
#include "main/pdf/pdf_commands.h"
#include "main/pdf/pdf_test_support.h"
#include "platform/emf/emf_sample_pictures.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "platform/image/image_decode.h"

namespace {

using namespace emf_test;

// Pixels whose colours differ clearly.
int differing(const gdi_bitmap& a, const gdi_bitmap& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        for (int s = 0; s < 24; s += 8)
            if (std::abs(int((a.pixels[i] >> s) & 0xFF) - int((b.pixels[i] >> s) & 0xFF)) > 96) {
                ++n;
                break;
            }
    return n;
}

// Pixels clearly not white (a smoothed edge's light grey is not ink).
int ink_of(const gdi_bitmap& b) {
    int n = 0;
    for (uint32_t px : b.pixels)
        n += ((px >> 16) & 0xFF) < 160 || ((px >> 8) & 0xFF) < 160 || (px & 0xFF) < 160;
    return n;
}

// The picture placed on a page of 90 x 90 pt at (7.5, 7.5) in a box of
// 75 x 75 pt, so that at 96 dpi it covers the page pixels of the table.
std::string page_of(const std::filesystem::path& picture) {
    return "moveto\t7.50\t7.50\r\nplace\t75.00\t75.00\t" + picture.string() + "\t1\r\n";
}

}  // namespace

TEST(EmfPageCommands, ThePdfShowsWhatThePageShows) {
    gdi_qt_test_app();
    test_folder files{current_test_name().c_str()};
    for (const picture_case& c : picture_cases()) {
        if (!c.compare_pdf) continue;
        writer w;
        c.draw(w);
        const std::vector<uint8_t> bytes = w.finish();
        const std::filesystem::path picture = files.root / "picture.emf", pdf = files.root / "page.pdf";
        {
            std::ofstream out(picture, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        emf_file file;
        std::string msg;
        ASSERT_EQ(emf_read(bytes, file, msg), 0) << c.what;
        EXPECT_FALSE(emf_converted_by_records(file)) << c.what;
        gdi_bitmap page(kPage, kPage);
        {
            gdi_qt_dc dc(page);
            emf_play(file, dc, {kAt, kAt, kAt + kSize, kAt + kSize}, msg);
        }
        folioset_ctx ctx;
        init_pdf_context(ctx, pdf);
        ctx.faces.font_files = fc_list_font_files();
        ASSERT_EQ(CreatePage(ctx, 90, 90, page_of(picture), msg), 1) << c.what << ": " << msg;
        ASSERT_EQ(FinishPdfFile(ctx, msg), 1) << c.what << ": " << msg;
        tool_run check = run_outside("qpdf", {"--check", pdf.string()}, files.root);
        EXPECT_EQ(check.status, 0) << c.what << ": " << check.out;
        const std::string stem = (files.root / "page").string();
        tool_run raster = run_outside("pdftoppm", {"-r", "96", "-singlefile", "-png", pdf.string(), stem}, files.root);
        ASSERT_EQ(raster.status, 0) << c.what << ": " << raster.err;
        gdi_bitmap printed;
        ASSERT_EQ(image_load(stem + ".png", printed, msg), 0) << c.what << ": " << msg;
        ASSERT_EQ(printed.width, kPage) << c.what;
        ASSERT_EQ(printed.height, kPage) << c.what;
        const int ink = ink_of(page), printed_ink = ink_of(printed);
        EXPECT_NEAR(printed_ink, ink, 60 + ink / 5) << c.what;
        // Edges may fall a pixel apart and the PDF's are smoothed.
        if (c.pdf_pixels) {
            EXPECT_LE(differing(page, printed), 60 + ink / 5) << c.what << " (ink " << ink << ")";
        }
        for (const probe& p : c.probes) {
            const gdi_color want = gdi_pixel_to_color(page.at(p.x + kAt, p.y + kAt));
            const gdi_color got = gdi_pixel_to_color(printed.at(p.x + kAt, p.y + kAt));
            EXPECT_LE(std::max({std::abs(gdi_red(want) - gdi_red(got)), std::abs(gdi_green(want) - gdi_green(got)),
                                std::abs(gdi_blue(want) - gdi_blue(got))}),
                      p.tolerance + 40)
                << c.what << " at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST(EmfPageCommands, OurOwnPartsKeepTheirRecordByRecordConversion) {
    writer outside;
    outside.fill_with(kRed);
    outside.rect(EMR_RECTANGLE, 0, 0, 10, 10);
    emf_file file;
    std::string msg;
    ASSERT_EQ(emf_read(outside.finish(), file, msg), 0) << msg;
    EXPECT_FALSE(emf_converted_by_records(file)) << "the reference device of a screen";
    // The same records in our recorder's units are converted record by
    // record: only what that conversion reads, on our reference device.
    file.header.device = {29700, 42000};
    file.header.millimeters = {297, 420};
    EXPECT_TRUE(emf_converted_by_records(file));
    file.records.insert(file.records.begin() + 1, {EMR_SETWORLDTRANSFORM, 0, 32});
    EXPECT_FALSE(emf_converted_by_records(file)) << "a record that conversion does not read";
}

TEST(EmfPageCommands, ATurnedTextLeavesTheFontSetForTheTextAfterIt) {
    // A turned character is shown in a saved state of its own; the page's
    // next characters still name their font.
    test_folder files{current_test_name().c_str()};
    const std::filesystem::path pdf = files.root / "turned.pdf";
    std::string msg;
    const std::string text =
        "setfont\tIPAexGothic\t12\r\nmoveto\t20\t40\r\nshow\tA\t90\r\nmoveto\t40\t40\r\nshow\tB\r\nmoveto\t60\t40\r\nshow\tC\r\n";
    ASSERT_EQ(export_pages({text}, pdf, msg), 1) << msg;
    tool_run words = run_outside("pdftotext", {pdf.string(), "-"}, files.root);
    EXPECT_EQ(words.err.find("No font"), std::string::npos) << words.err;
    EXPECT_NE(words.out.find("B"), std::string::npos) << words.out;
    EXPECT_NE(words.out.find("C"), std::string::npos) << words.out;
}
