// Pictures of other programs in the PDF: each small picture of the player's
// table exported on a page as the page command writer places it, drawn by
// pdftoppm and set against the page's own drawing of it.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QRawFont>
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

// A picture exported on such a page (with the system's fonts and those of
// a font folder), checked by qpdf and drawn by pdftoppm at 96 dpi into
// printed, its text as pdftotext reads it into words. False when a step
// failed.
bool export_picture(const std::vector<uint8_t>& bytes, const test_folder& files, gdi_bitmap& printed,
                    std::string* words = nullptr, const std::filesystem::path& font_folder = {}) {
    const std::filesystem::path picture = files.root / "picture.emf", pdf = files.root / "page.pdf";
    {
        std::ofstream out(picture, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string msg;
    folioset_ctx ctx;
    init_pdf_context(ctx, pdf);
    ctx.faces.font_files = fc_list_font_files();
    ctx.faces.font_folder = font_folder;
    if (CreatePage(ctx, 90, 90, page_of(picture), msg) != 1 || FinishPdfFile(ctx, msg) != 1) {
        ADD_FAILURE() << msg;
        return false;
    }
    tool_run check = run_outside("qpdf", {"--check", pdf.string()}, files.root);
    EXPECT_EQ(check.status, 0) << check.out;
    const std::string stem = (files.root / "page").string();
    tool_run raster = run_outside("pdftoppm", {"-r", "96", "-singlefile", "-png", pdf.string(), stem}, files.root);
    if (raster.status != 0 || image_load(stem + ".png", printed, msg) != 0) {
        ADD_FAILURE() << raster.err << msg;
        return false;
    }
    if (words) *words = run_outside("pdftotext", {pdf.string(), "-"}, files.root).out;
    return true;
}

// The page's drawing of a picture.
gdi_bitmap drawn_page(const std::vector<uint8_t>& bytes) {
    emf_file file;
    std::string msg;
    EXPECT_EQ(emf_read(bytes, file, msg), 0) << msg;
    gdi_bitmap page(kPage, kPage);
    gdi_qt_dc dc(page);
    emf_play(file, dc, {kAt, kAt, kAt + kSize, kAt + kSize}, msg);
    return page;
}

}  // namespace

TEST(EmfPageCommands, ThePdfShowsWhatThePageShows) {
    gdi_qt_test_app();
    test_folder files{current_test_name().c_str()};
    for (const picture_case& c : picture_cases()) {
        if (!c.compare_pdf) continue;
        SCOPED_TRACE(c.what);
        writer w;
        c.draw(w);
        const std::vector<uint8_t> bytes = w.finish();
        emf_file file;
        std::string msg;
        ASSERT_EQ(emf_read(bytes, file, msg), 0) << c.what;
        EXPECT_FALSE(emf_converted_by_records(file)) << c.what;
        const gdi_bitmap page = drawn_page(bytes);
        gdi_bitmap printed;
        ASSERT_TRUE(export_picture(bytes, files, printed));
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

namespace {

// The program's roman face, known to the page's drawing as a font of the
// program and to the export through the program's font folder.
std::filesystem::path program_fonts() {
    return std::filesystem::path(VARNO_BIN_DIR) / "fonts";
}
const QString& roman_face() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString((program_fonts() / "font7.ttf").string()));
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        return names.isEmpty() ? QString() : names.front();
    }();
    return family;
}

std::vector<uint8_t> text_picture(const std::u16string& text, const std::vector<int32_t>& dx, uint32_t options) {
    writer w;
    w.font(1, -24, 0, roman_face().toStdU16String());
    w.select(1);
    w.value(EMR_SETBKMODE, GDI_TRANSPARENT);
    w.value(EMR_SETTEXTALIGN, int32_t(GDI_TA_BASELINE));
    w.text(10, 60, text, dx, options | EMF_ETO_NO_RECT);
    return w.finish();
}

}  // namespace

// A text of glyph numbers prints the glyphs the page draws: the roman
// face's subset carries them, they copy out as the characters that name
// them, and they print where the same text given as characters prints.
TEST(EmfPageCommands, ATextOfGlyphNumbersPrintsTheGlyphsThePageDraws) {
    gdi_qt_test_app();
    ASSERT_EQ(roman_face(), "Kelda Roman");
    test_folder files{current_test_name().c_str()};
    const QRawFont raw(QString::fromStdString((program_fonts() / "font7.ttf").string()), 24);
    const std::u16string chars = u"HIHW";
    std::u16string glyphs;
    for (quint32 g : raw.glyphIndexesForString(QString::fromStdU16String(chars))) glyphs.push_back(char16_t(g));
    ASSERT_EQ(glyphs.size(), chars.size());
    const std::vector<int32_t> dx{20, 20, 20, 20};
    const std::vector<uint8_t> by_glyph = text_picture(glyphs, dx, EMF_ETO_GLYPH_INDEX);
    gdi_bitmap printed, printed_chars;
    std::string words;
    ASSERT_TRUE(export_picture(by_glyph, files, printed, &words, program_fonts()));
    std::erase(words, ' ');
    EXPECT_NE(words.find("HIHW"), std::string::npos) << words;
    ASSERT_TRUE(export_picture(text_picture(chars, dx, 0), files, printed_chars, nullptr, program_fonts()));
    const int ink = ink_of(printed);
    EXPECT_GT(ink, 100);
    EXPECT_EQ(differing(printed, printed_chars), 0);
    const gdi_bitmap page = drawn_page(by_glyph);
    EXPECT_NEAR(ink, ink_of(page), 20 + ink / 5);
    const gdi_rect on_page = gdi_ink_box(page), on_paper = gdi_ink_box(printed);
    EXPECT_NEAR(on_paper.left, on_page.left, 1);
    EXPECT_NEAR(on_paper.right, on_page.right, 2);
    EXPECT_NEAR(on_paper.top, on_page.top, 2);
    EXPECT_NEAR(on_paper.bottom, on_page.bottom, 2);
}

// Text without spacing advances by the face's own widths, as on the page
// (narrow letters close together), and text with spacing keeps it.
TEST(EmfPageCommands, TextWithoutSpacingAdvancesByItsFacesOwnWidthsAsOnThePage) {
    gdi_qt_test_app();
    ASSERT_EQ(roman_face(), "Kelda Roman");
    test_folder files{current_test_name().c_str()};
    for (const auto& [text, dx] : std::vector<std::pair<std::u16string, std::vector<int32_t>>>{
             {u"iiiiiiii", {}}, {u"WiWi", {}}, {u"iiii", {22, 22, 22, 22}}}) {
        SCOPED_TRACE(QString::fromStdU16String(text).toStdString() + (dx.empty() ? "" : " spaced"));
        const std::vector<uint8_t> bytes = text_picture(text, dx, 0);
        gdi_bitmap printed;
        ASSERT_TRUE(export_picture(bytes, files, printed, nullptr, program_fonts()));
        const gdi_rect on_page = gdi_ink_box(drawn_page(bytes)), on_paper = gdi_ink_box(printed);
        EXPECT_GT(on_page.right - on_page.left, 20);
        EXPECT_NEAR(on_paper.left, on_page.left, 1);
        EXPECT_NEAR(on_paper.right, on_page.right, 2);
    }
}
