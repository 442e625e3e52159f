// The PDF export of the composition corpus (40 problems) as a process,
// export-pdf with the one-column A4 print style, against LuaLaTeX with
// LuaTeX-ja setting the same text on the same page (A4, 20 mm margins,
// 10.5 pt, page numbers "- n -") in the same fonts (IPA Mincho for the
// Japanese text, the program's Kelda Roman for the Latin). Counters: the
// pages and bytes of both files, LuaLaTeX's time, how many times faster
// the export is and the size of its file against LuaLaTeX's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>

#include "main/document/records/print_style.h"
#include "main/pdf/pdf_bench_test_support.h"
#include "tests/support/worksheet_corpus.h"
#include "tests/support/worksheet_samples.h"

namespace {

const std::filesystem::path kBin = std::filesystem::path(VARNO_BINARY_DIR) / "bin";

// The corpus's frames as LaTeX paragraphs: the markup of its runs becomes
// the LaTeX commands of the same looks (bold, underline, a boxed word, a
// tab as a quad, an indented paragraph).
std::string latex_of_frames(const std::string& frames) {
    static const std::map<std::string, std::string> kTags = {
        {"<tab />", "\\quad{}"},        {"<bold-s />", "\\textbf{"}, {"<bold-e />", "}"},
        {"<ul-s />", "\\underline{"},   {"<ul-e />", "}"},           {"<kakomi>", "\\fbox{"},
        {"</kakomi>", "}"},             {"<p indent=\"1em\">", "\\noindent\\hspace*{1\\zw}"},
        {"<p>", "\\noindent{}"},        {"</p>", "\n\n"},
    };
    std::string out;
    for (std::size_t i = 0; i < frames.size();) {
        if (frames[i] != '<') {
            if (frames[i] != '\r' && frames[i] != '\n') out += frames[i];
            ++i;
            continue;
        }
        const std::size_t end = frames.find('>', i);
        if (end == std::string::npos) break;
        const auto tag = kTags.find(frames.substr(i, end + 1 - i));
        if (tag != kTags.end()) out += tag->second;  // frames and numbers leave no mark
        i = end + 1;
    }
    return out;
}

std::string latex_document(const std::string& frames) {
    return "\\documentclass{article}\n"
           "\\usepackage[a4paper,margin=20mm]{geometry}\n"
           "\\usepackage{luatexja-fontspec}\n"
           "\\setmainfont{font7.ttf}[Path=" +
           (kBin / "fonts").string() +
           "/,BoldFont=font5.ttf]\n"
           "\\setmainjfont{ipam.ttf}[Path=/usr/share/fonts/opentype/ipafont-mincho/,BoldFont=ipam.ttf]\n"
           "\\pagestyle{plain}\\renewcommand{\\thepage}{- \\arabic{page} -}\n"
           "\\begin{document}\n\\fontsize{10.5pt}{15.5pt}\\selectfont\n" +
           latex_of_frames(frames) + "\\end{document}\n";
}

struct corpus_files {
    bench_folder folder{"pdf_export"};
    std::filesystem::path doc = folder.root / "corpus.xml", style = folder.root / "style.vnsty",
                          pdf = folder.root / "corpus.pdf", tex_pdf = folder.root / "corpus-tex.pdf";
    std::string msg;

    bool write() {
        std::ofstream(doc, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n"
                                             << nombre_frame() << "\r\n"
                                             << corpus_frames() << "</fctext>\r\n";
        std::ofstream(folder.root / "corpus-tex.tex", std::ios::binary) << latex_document(corpus_frames());
        varno_style s;
        return reda_varno_style_from_str(s, one_column_style_text(), msg) == 1 &&
               write_varno_style(s, folder.root, u"style", false, nullptr, msg) == 1;
    }
};

void BM_ExportCorpusAgainstLuaLatex(benchmark::State& state) {
    if (!installed("lualatex") || !installed("pdfinfo")) {
        state.SkipWithError("lualatex or pdfinfo is missing: make bench installs them (scripts/setup-bench)");
        return;
    }
    corpus_files f;
    if (!f.write()) {
        state.SkipWithError(f.msg.c_str());
        return;
    }
    tool_run run;
    const std::vector<std::string> tex_args{"-interaction=batchmode", "-output-directory=" + f.folder.root.string(),
                                            (f.folder.root / "corpus-tex.tex").string()};
    // The first run fills LuaTeX's font caches; the timed runs find them.
    if (timed_run("/usr/bin/lualatex", tex_args, f.folder.root, run) < 0) {
        const std::string log = read_whole(f.folder.root / "corpus-tex.log");
        state.SkipWithError(("lualatex failed: " + log.substr(log.size() > 1500 ? log.size() - 1500 : 0)).c_str());
        return;
    }
    // The two programs take turns, so that both meet the same load of the
    // machine; the ratio is that of the medians.
    std::vector<double> tex_times;
    const std::vector<std::string> args{"--style", f.style.string(), f.doc.string(), f.pdf.string()};
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        const double t = timed_run("/usr/bin/lualatex", tex_args, f.folder.root, run);
        state.ResumeTiming();
        if (t < 0) {
            state.SkipWithError("lualatex failed");
            return;
        }
        tex_times.push_back(t);
        const double s = timed_run(kBin / "export-pdf", args, f.folder.root, run);
        if (s < 0) {
            state.SkipWithError(("export-pdf failed: " + run.err).c_str());
            return;
        }
        state.SetIterationTime(s);
        times.push_back(s);
    }
    const double ours = median(times), theirs = median(tex_times);
    const double bytes = double(std::filesystem::file_size(f.pdf)),
                 tex_bytes = double(std::filesystem::file_size(f.tex_pdf));
    state.counters["pages"] = pdf_page_count(f.pdf, f.folder.root);
    state.counters["pdf_bytes"] = bytes;
    state.counters["lualatex_pages"] = pdf_page_count(f.tex_pdf, f.folder.root);
    state.counters["lualatex_bytes"] = tex_bytes;
    state.counters["lualatex_s"] = theirs;
    state.counters["times_faster"] = ours > 0 ? theirs / ours : 0;
    state.counters["size_ratio"] = tex_bytes > 0 ? bytes / tex_bytes : 0;
    state.counters["export_min_ms"] = 1000 * *std::min_element(times.begin(), times.end());
    state.counters["export_max_ms"] = 1000 * *std::max_element(times.begin(), times.end());
    state.counters["export_median_ms"] = 1000 * ours;
}
BENCHMARK(BM_ExportCorpusAgainstLuaLatex)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
