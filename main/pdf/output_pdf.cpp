// The PDF export driver: every composed page through the page command
// writer into page storing, then the file; each failure becomes one of the
// export's messages.
#include "main/pdf/output_pdf.h"

#include "main/pdf/page_store.h"
#include "main/pdf/pdf_file.h"
#include "main/text/messages.h"
#include "platform/fonts/font_config.h"

namespace {

// The export's messages, in one place.
enum : int {
    MSG_IMAGE_NOT_EXPORTABLE = 282,  // an image of the page cannot be embedded
    MSG_PAGE_TOO_LARGE = 256,        // a page's command text exceeds its limit
    MSG_CREATE_PAGE_FAILED = 113,    // page storing failed
    MSG_FINISH_FAILED = 89,          // the file could not be written
    MSG_LINE_OVERFLOW = 114,         // after the export: a line of the layout overflows
};

// The note on a worksheet the composer cut at its page limit (the export
// writes the pages that were composed).
constexpr const char* kPageLimitNote = "ページ数が100ページを超えたため、101ページ目以降はPDFに書き出されていません。";

// The note on a picture that neither the page nor the PDF can draw.
constexpr const char* kPictureNotDrawnNote = "表示できない画像はPDFに書き出されていません: ";

struct log_file {
    std::FILE* f = nullptr;
    ~log_file() {
        if (f) std::fclose(f);
    }
};

}  // namespace

int COutputPdf::OutputPdf(int& overflow_warning, FCAccess& access, const std::filesystem::path& output,
                          const pdf_export_settings& settings, std::string& msg) {
    msg.clear();
    note.clear();
    folioset_ctx ctx;
    init_pdf_context(ctx, output);
    log_file log;
    if (!settings.log_folder.empty()) log.f = std::fopen((settings.log_folder / "folioset.log").c_str(), "w");
    ctx.log = log.f;
    // The fonts are known before the pages: the pictures' text is sized by
    // its faces' metrics.
    ctx.faces.font_folder = settings.font_folder;
    ctx.faces.font_files = fc_list_font_files();
    ctx.draw_picture = settings.draw_picture;
    start_face_directory(ctx.faces);
    if (const fcmini_ctx* c = access.context(); c && c->page_limit_cut)
        note = kPageLimitNote;

    int32_t width = 0, height = 0;
    access.GetPageSize(width, height);
    // The pages' first segments in one walk over the segments.
    const std::vector<int> starts = access.PageStartIndices();
    std::vector<int> pages;
    for (int i = 1; i <= int(starts.size()); ++i) pages.push_back(i);
    std::string text, detail;
    for (int i : ShownPages(access, pages, settings)) {
        const int first = starts[std::size_t(i - 1)];
        text.clear();
        const int r = WritePageCommands(text, access, first, 0, 0, settings, 0, 0, 0);
        if (r == PDF_IMAGE_TOO_LARGE || r == PDF_IMAGE_NO_MEMORY) {
            msg = message_text(MSG_IMAGE_NOT_EXPORTABLE);
            return 0;
        }
        if (r == PDF_PAGE_OVERFLOW) {
            msg = message_text(MSG_PAGE_TOO_LARGE);
            return 0;
        }
        if (CreatePage(ctx, float(width / 100), float(height / 100), text, detail) != 1) {
            msg = message_text(MSG_CREATE_PAGE_FAILED);
            return 0;
        }
    }
    if (FinishPdfFile(ctx, detail) != 1) {
        msg = message_text(MSG_FINISH_FAILED);
        if (log.f) std::fprintf(log.f, "%s\n", detail.c_str());
        last_detail = detail;
        return 0;
    }
    // Pictures the page cannot draw either are left out: said in the note
    // and the log.
    for (const std::string& file : ctx.not_drawn) {
        if (log.f) std::fprintf(log.f, "書き出せない画像 → \"%s\"\n", file.c_str());
        note += (note.empty() ? "" : "\n") + std::string(kPictureNotDrawnNote) + file;
    }
    if (overflow_warning) {
        if (access.HasOverflowLine()) msg = message_text(MSG_LINE_OVERFLOW);
        overflow_warning = 0;
    }
    return 1;
}
