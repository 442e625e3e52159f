// A large picture of another program placed on a PDF page: the chart of
// the metafile player's benchmark turned into page commands through the
// player, as page storing places it, and the page's file written.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "main/pdf/emf_page_dc.h"
#include "main/pdf/page_store.h"
#include "main/pdf/pdf_file.h"
#include "platform/emf/emf_outside_chart_test_support.h"
#include "platform/fonts/font_config.h"

namespace {

void BM_ExportOutsideChart(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("emf_page_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path picture = folder / "chart.emf", pdf = folder / "chart.pdf";
    {
        const std::vector<uint8_t> bytes = emf_outside_chart();
        std::ofstream out(picture, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    pdf_faces faces;
    faces.font_files = fc_list_font_files();
    const std::string text = "moveto\t20.00\t20.00\r\nplace\t450.00\t337.50\t" + picture.string() + "\t1\r\n";
    for (auto _ : state) {
        folioset_ctx ctx;
        init_pdf_context(ctx, pdf);
        ctx.faces = faces;
        std::string msg;
        if (CreatePage(ctx, 595, 842, text, msg) != 1 || FinishPdfFile(ctx, msg) != 1) state.SkipWithError(msg.c_str());
        faces = ctx.faces;  // the fonts read once
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportOutsideChart)->Unit(benchmark::kMillisecond);

}  // namespace
