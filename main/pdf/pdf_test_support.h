// What the PDF tests share: the test fonts made by our fontTools script,
// outside programs run with an argument vector, and stored pages exported
// to a file.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/pdf/pdf_file.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/gdi_types.h"
#include "tests/support/fixtures.h"
#include "tests/support/run_tool.h"

// The test fonts (cid.otf, badsubr.otf, plain.otf, pair.otc, nohint.ttf,
// loop.ttf, cut.ttf),
// made once per test process and removed at its exit.
inline const std::filesystem::path& pdf_test_fonts() {
    static const std::filesystem::path dir = [] {
        // One folder a test process: the tests run side by side.
        std::filesystem::path d = std::filesystem::path(VARNO_BINARY_DIR) / "test_work" /
                                  ("pdf_fonts_" + std::to_string(getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        tool_run r = run_tool(VARNO_FONTTOOLS_PYTHON,
                              {std::string(VARNO_SOURCE_DIR) + "/main/pdf/testdata/make_test_fonts.py", d.string()}, d);
        EXPECT_EQ(r.status, 0) << r.err;
        return d;
    }();
    static const struct remover {
        ~remover() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } remove_at_exit;
    return dir;
}

inline std::vector<uint8_t> file_byte_vector(const std::filesystem::path& p) {
    std::string s = read_whole(p);
    return {s.begin(), s.end()};
}

// fontTools' reading of a font as TTX text; empty when it cannot read it.
inline std::string ttx_of(const std::vector<uint8_t>& font, const std::filesystem::path& scratch,
                          const char* ext = ".ttf") {
    const std::filesystem::path in = scratch / (std::string("subset") + ext), out = scratch / "subset.ttx";
    std::filesystem::remove(out);
    {
        std::ofstream f(in, std::ios::binary);
        f.write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
    }
    tool_run r = run_tool(VARNO_FONTTOOLS_PYTHON, {"-m", "fontTools.ttx", "-q", "-o", out.string(), in.string()}, scratch);
    return r.status == 0 ? read_whole(out) : std::string();
}

// Runs an outside program found in /usr/bin.
inline tool_run run_outside(const char* program, const std::vector<std::string>& args,
                            const std::filesystem::path& scratch) {
    return run_tool(std::filesystem::path("/usr/bin") / program, args, scratch);
}

// Stores the page texts (A4) and finishes the file with the system's fonts
// and the test fonts. Returns FinishPdfFile's result.
inline int export_pages(const std::vector<std::string>& pages, const std::filesystem::path& out, std::string& msg,
                        const std::filesystem::path& font_folder = {}) {
    folioset_ctx ctx;
    init_pdf_context(ctx, out);
    ctx.faces.font_files = fc_list_font_files();
    ctx.faces.font_folder = font_folder;
    for (const std::string& p : pages)
        if (CreatePage(ctx, 595, 842, p, msg) != 1) return 0;
    return FinishPdfFile(ctx, msg);
}

// The name of the running test, for folders that must not collide when
// tests run side by side.
inline std::string current_test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "_" + info->name();
}

// An 8 x 8 brush pattern with a falling diagonal of foreground pixels.
inline std::shared_ptr<gdi_pattern> diagonal_hatch() {
    auto p = std::make_shared<gdi_pattern>();
    p->width = p->height = 8;
    p->bits.assign(64, 1);
    for (int k = 0; k < 8; ++k)
        p->bits[std::size_t(k * 8 + k)] = 0;
    return p;
}

// How often a text holds another.
inline int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
