// The export driver on hand-built layouts: fonts the subsetters cannot take
// end the export with its message and leave the target as it was.
#include <gtest/gtest.h>

#include "main/pdf/output_pdf.h"
#include "main/pdf/pdf_test_support.h"
#include "main/text/messages.h"
#include "tests/support/segment_builder.h"

namespace {

// One page with a line of text in a face.
void one_page(fcmini_ctx& ctx, const char* face, std::u16string_view text) {
    segment_builder b(ctx);
    const int font = b.font(face);
    b.frame(5670, 5670, 48000, 3000, 2, 1);
    b.line(0, 0, 48000, 1500);
    b.text(text, 0, 225, 1050, font);
    b.end();
    b.finish();
}

TEST(OutputPdf, FontsTheSubsettersCannotTakeFailTheExportAndLeaveTheTarget) {
    test_folder scratch(current_test_name().c_str());
    const std::filesystem::path fonts = pdf_test_fonts();
    struct row {
        const char* face;
        const char* file;
        const char16_t* text;
        const char* detail;
    } rows[] = {
        {"Test Cut", "cut.ttf", u"A", "Broken \"glyf\" table"},
        {"Test Loop", "loop.ttf", u"A\u00e9", "Broken \"glyf\" table"},
        {"Test BadSubr", "badsubr.otf", u"\u3042", "Subroutine number out of range!"},
    };
    for (const row& r : rows) {
        const std::filesystem::path folder = scratch.root / r.file, out_folder = scratch.root / "out";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(out_folder);
        std::filesystem::copy_file(fonts / r.file, folder / r.file);
        const std::filesystem::path out = out_folder / "sheet.pdf";
        std::ofstream(out) << "old";
        fcmini_ctx ctx;
        one_page(ctx, r.face, r.text);
        FCAccess access(&ctx);
        pdf_export_settings settings;
        settings.font_folder = folder;
        COutputPdf pdf;
        int overflow = 0;
        std::string msg;
        EXPECT_EQ(pdf.OutputPdf(overflow, access, out, settings, msg), 0) << r.file;
        EXPECT_EQ(msg, message_text(89)) << r.file;
        EXPECT_NE(pdf.last_detail.find(r.detail), std::string::npos) << r.file << ": " << pdf.last_detail;
        EXPECT_EQ(read_whole(out), "old") << r.file;
        int files = 0;
        for (auto& e : std::filesystem::directory_iterator(out_folder))
            files += e.is_regular_file();
        EXPECT_EQ(files, 1) << r.file;
        std::filesystem::remove_all(out_folder);
    }
}

}  // namespace
