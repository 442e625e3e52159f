// part-fuzz formula|figure SECONDS [SEED [FOLDER]]
// part-fuzz formula|figure replay FILE...
// part-fuzz formula|figure sweep FILE [FOLDER]
//
// Mutation runs over the editors' part readers for as long as asked: part
// files of every formula construct, or figure documents of every figure
// class (shapes, graphs and statistics, with formulas in them), with bytes
// flipped, cut, inserted, dropped, copied and overwritten by large counts,
// each file a few steps from a seed or from a mutated file that opened.
// Each file is opened as the editor opens it. A formula part that opens is
// laid out, drawn and handed back (its picture and placement written as the
// edit's close writes them), then saved and opened again; a figure document
// that opens has its picture made as the batch export makes it, is drawn
// on a view, then saved and opened again. A file that is refused must
// leave the part being edited as it was, and every formula's picture must
// stay within the lengths a layout reaches.
//
// A file that breaks a rule, or whose opening and picture take longer than
// the time limit (PART_FUZZ_SLOW seconds, 5 by default), is kept in the
// folder (default /tmp/part-fuzz) and the run ends with status 1. The file
// being tried is always kept there as current.zqe or current.zqd, so that
// a crash or a sanitizer's report leaves it behind. The counts are printed
// at the end. Replaying runs kept files (their archive bytes) through the
// same checks once each; a sweep runs every file one byte away from one
// file (each bit flipped, the byte 0x00, 0x7F, 0x80, 0xFF). A kept file
// holds the archive's bytes; a part file named is read from its stream.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editors/control/formula_control_document.h"
#include "editors/control/formula_handback.h"
#include "editors/control/formula_picture.h"
#include "editors/figure/figure_document.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/fuzz_mutate_test_support.h"
#include "editors/figure/graphs/graphs_gallery_test_support.h"
#include "editors/figure/shapes/shapes_classes.h"
#include "editors/figure/shapes/shapes_gallery_test_support.h"
#include "editors/figure/statistics/statistics_gallery_test_support.h"
#include "editors/formula/formula_part.h"
#include "editors/formula/formula_test_support.h"
#include "platform/emf/emf_reader.h"
#include "platform/storage/storage.h"

namespace fs = std::filesystem;

namespace {

using clock_type = std::chrono::steady_clock;

struct run_counts {
    int tried = 0, opened = 0, refused = 0, broken = 0, slow = 0;
    double slowest = 0;
};

struct fuzz_run {
    fs::path folder;
    std::string extension;
    double slow_limit = 5;
    run_counts counts;

    fs::path Current() const { return folder / ("current" + extension); }
    // The file kept under a name of its kind and number.
    void Keep(const std::vector<uint8_t>& bytes, const std::string& kind, const std::string& why) {
        const fs::path kept = folder / (kind + "-" + std::to_string(counts.tried) + extension);
        std::ofstream(kept, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::printf("%s: %s\n", kept.string().c_str(), why.c_str());
        std::fflush(stdout);
    }
    void Broken(const std::vector<uint8_t>& bytes, const std::string& why) {
        ++counts.broken;
        Keep(bytes, "broken", why);
    }
    void Timed(const std::vector<uint8_t>& bytes, double seconds) {
        counts.slowest = std::max(counts.slowest, seconds);
        if (seconds <= slow_limit) return;
        ++counts.slow;
        Keep(bytes, "slow", std::to_string(seconds) + " s");
    }
};

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Whether a picture's frame stays within the lengths a layout reaches.
bool frame_in_range(const gdi_rect& r) {
    for (int32_t v : {r.left, r.top, r.right, r.bottom})
        if (v <= -kFormulaLayoutLimit || v >= kFormulaLayoutLimit) return false;
    return true;
}

// The mutated files: most a few steps from a seed, some from the last file
// that opened, so that the runs reach past the first check a reader makes.
class mutator {
  public:
    mutator(std::vector<std::vector<uint8_t>> seeds, unsigned seed) : seeds_(std::move(seeds)), rng_(seed) {}
    std::vector<uint8_t> Next() {
        const bool deeper = !opened_.empty() && rng_() % 4 == 0;
        const std::vector<uint8_t>& from = deeper ? opened_ : seeds_[rng_() % seeds_.size()];
        return zm_fuzz::mutate(from, rng_);
    }
    void Opened(const std::vector<uint8_t>& bytes) { opened_ = bytes; }

  private:
    std::vector<std::vector<uint8_t>> seeds_;
    std::vector<uint8_t> opened_;
    std::mt19937 rng_;
};

// The archive bytes of a kept file, or of a part file's "Contents" stream.
std::vector<uint8_t> read_archive(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t kCompound[4] = {0xD0, 0xCF, 0x11, 0xE0};
    std::string msg;
    std::vector<uint8_t> contents;
    if (bytes.size() >= 4 && std::equal(kCompound, kCompound + 4, bytes.begin()) &&
        stg_read_stream(path, "Contents", contents, msg) == 0)
        return contents;
    return bytes;
}

// The files of a run: mutated ones until the time is up, or (replaying)
// the files named, once each.
class file_source {
  public:
    file_source(std::vector<std::vector<uint8_t>> seeds, unsigned seed, clock_type::time_point end)
        : mutations_(std::make_unique<mutator>(std::move(seeds), seed)), end_(end) {}
    explicit file_source(std::vector<fs::path> files) : files_(std::move(files)) {}
    // Every file one byte from the given one: each bit flipped, and the
    // byte set to 0x00, 0x7F, 0x80 and 0xFF.
    static std::unique_ptr<file_source> Sweep(const fs::path& file) {
        auto s = std::make_unique<file_source>(std::vector<fs::path>{});
        s->sweep_ = read_archive(file);
        s->sweeping_ = true;
        return s;
    }
    bool Next(std::vector<uint8_t>& out) {
        if (mutations_) {
            if (clock_type::now() >= end_) return false;
            out = mutations_->Next();
            return true;
        }
        if (sweeping_) {
            static constexpr uint8_t kValues[4] = {0x00, 0x7F, 0x80, 0xFF};
            if (at_ >= sweep_.size() * 12) return false;
            out = sweep_;
            const size_t byte = at_ / 12, step = at_ % 12;
            ++at_;
            out[byte] = step < 8 ? uint8_t(out[byte] ^ (1u << step)) : kValues[step - 8];
            return true;
        }
        while (at_ < files_.size() && !fs::is_regular_file(files_[at_])) {
            std::fprintf(stderr, "part-fuzz: %s is no file\n", files_[at_].string().c_str());
            ++at_;
        }
        if (at_ >= files_.size()) return false;
        out = read_archive(files_[at_++]);
        return true;
    }
    void Opened(const std::vector<uint8_t>& bytes) {
        if (mutations_) mutations_->Opened(bytes);
    }

  private:
    std::unique_ptr<mutator> mutations_;
    clock_type::time_point end_;
    std::vector<fs::path> files_;
    std::vector<uint8_t> sweep_;
    bool sweeping_ = false;
    size_t at_ = 0;
};

// ---- formula parts ----

std::vector<std::vector<uint8_t>> formula_seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (gallery_formula& g : formula_gallery())
        seeds.push_back(zqe_contents(*g.doc));
    return seeds;
}

void run_formulas(fuzz_run& run, file_source& files) {
    formula_canvas canvas;
    ZmControlDocument doc;
    doc.OnNewDocument();
    doc.OnInitialUpdate();
    formula_typist::type(static_cast<CNfContainer*>(doc.Formula()->TopBox()), "ab12");
    const std::vector<uint8_t> teacher = zqe_contents(doc.Content());
    const fs::path emf = run.folder / "frm001.emf", txt = run.folder / "frm001.txt";
    std::vector<uint8_t> bytes;
    while (files.Next(bytes)) {
        ++run.counts.tried;
        std::string msg;
        // A plain file of the archive's bytes reads as the stream too.
        fs::remove(run.Current());
        if (run.counts.tried % 4 == 0) write_bytes(run.Current(), bytes);
        else if (stg_write_stream(run.Current(), "Contents", bytes, msg) != 0) continue;
        const std::vector<uint8_t> before = zqe_contents(doc.Content());
        const auto start = clock_type::now();
        if (!doc.OnOpenDocument(run.Current(), msg)) {
            ++run.counts.refused;
            if (zqe_contents(doc.Content()) != before) run.Broken(bytes, "a refused file changed the formula");
            if (doc.ReplaceContents(teacher, msg) != 0) return;
            continue;
        }
        ++run.counts.opened;
        doc.OnInitialUpdate();
        if (!doc.Formula()) {
            run.Broken(bytes, "opened without a formula");
            continue;
        }
        doc.Formula()->Layout(canvas.dc.get());
        formula_draw_document(doc.Content(), *canvas.dc);
        if (WriteHandBackFiles(doc.Content(), canvas.dc.get(), emf, txt, msg) != 0) {
            run.Broken(bytes, "the hand-back failed: " + msg);
        } else {
            emf_file picture;
            if (emf_read_file(emf, picture, msg) != 0) run.Broken(bytes, "the picture does not read: " + msg);
            else if (!frame_in_range(picture.header.frame)) run.Broken(bytes, "the picture's frame is out of range");
        }
        run.Timed(bytes, std::chrono::duration<double>(clock_type::now() - start).count());
        const std::vector<uint8_t> saved = zqe_contents(doc.Content());
        formula_document again;
        if (zqe_read_contents(again, saved, true, msg) != 0) run.Broken(bytes, "the saved part does not open: " + msg);
        else files.Opened(bytes);
        if (doc.ReplaceContents(teacher, msg) != 0) return;
    }
}

// ---- figure documents ----

std::vector<uint8_t> gallery_contents(const std::vector<ZmObject*>& figures) {
    ZmObjectDatabase& db = *ZmModelManager::GetObjectDatabase();
    for (ZmObject* o : figures)
        db.AddObject(o, 0);
    std::vector<uint8_t> out = zqd_contents(db.Root());
    ZmModelManager::GetInstance()->DeleteAllObjects();
    return out;
}

std::vector<std::vector<uint8_t>> figure_seeds() {
    return {gallery_contents(shapes_gallery::make()), gallery_contents(shapes_gallery::make_second()),
            gallery_contents(graphs_gallery::make().figures), gallery_contents(statistics_gallery::make().figures())};
}

void run_figures(fuzz_run& run, file_source& files) {
    ZmDocument doc;
    doc.OnNewDocument();
    ZmObjectDatabase& db = *ZmModelManager::GetObjectDatabase();
    std::vector<uint8_t> bytes;
    while (files.Next(bytes)) {
        ++run.counts.tried;
        std::string msg;
        fs::remove(run.Current());
        if (stg_write_stream(run.Current(), "Contents", bytes, msg) != 0) continue;
        const std::vector<uint8_t> before = zqd_contents(db.Root());
        const auto start = clock_type::now();
        if (doc.OnOpenDocument(run.Current(), msg) != 1) {
            ++run.counts.refused;
            if (zqd_contents(db.Root()) != before) run.Broken(bytes, "a refused document changed the drawing");
            continue;
        }
        ++run.counts.opened;
        std::vector<uint8_t> picture;
        if (ExportFigureMetafile(picture) == 1) {
            emf_file emf;
            if (emf_read(picture, emf, msg) != 0) run.Broken(bytes, "the picture does not read: " + msg);
        }
        static_cast<figure_test_view&>(zm_view()).paint([&](gdi_dc& dc) { db.Draw(&dc, 1); });
        run.Timed(bytes, std::chrono::duration<double>(clock_type::now() - start).count());
        ZmGroup back;
        int version = 0;
        std::string why;
        if (zqd_read_contents(back, zqd_contents(db.Root()), true, version, msg, &why) != 0)
            run.Broken(bytes, "the saved document does not open: " + why);
        else files.Opened(bytes);
        back.DestroyChildren();
        ZmModelManager::GetInstance()->GetFactory()->OnIdle();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    const bool replay = argc > 3 && std::string(argv[2]) == "replay";
    const bool sweep = (argc == 4 || argc == 5) && std::string(argv[2]) == "sweep";
    if ((kind != "formula" && kind != "figure") || argc < 3) {
        std::fprintf(stderr,
                     "usage: part-fuzz formula|figure SECONDS [SEED [FOLDER]]\n"
                     "       part-fuzz formula|figure replay FILE...\n"
                     "       part-fuzz formula|figure sweep FILE [FOLDER]\n");
        return 2;
    }
    fuzz_run run;
    run.folder = !replay && argc > 4 ? fs::path(argv[4]) : fs::path("/tmp/part-fuzz");
    run.extension = kind == "formula" ? ".zqe" : ".zqd";
    if (const char* slow = std::getenv("PART_FUZZ_SLOW")) run.slow_limit = std::atof(slow);
    std::error_code ec;
    fs::create_directories(run.folder, ec);
    figure_bench_app();
    formula_register_fonts();
    figure_register_all();
    SetCurrentSchoolType(3);
    zm_headless_graph_host host;
    zm_set_graph_host(&host);
    figure_test_view view(800, 600);
    zm_set_view(&view);
    std::unique_ptr<file_source> files;
    if (replay) {
        files = std::make_unique<file_source>(std::vector<fs::path>(argv + 3, argv + argc));
    } else if (sweep) {
        files = file_source::Sweep(argv[3]);
    } else {
        const double seconds = std::atof(argv[2]);
        const unsigned seed = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 1;
        const auto end = clock_type::now() + std::chrono::duration_cast<clock_type::duration>(
                                                 std::chrono::duration<double>(seconds));
        files = std::make_unique<file_source>(kind == "formula" ? formula_seeds() : figure_seeds(), seed, end);
    }
    if (kind == "formula") run_formulas(run, *files);
    else run_figures(run, *files);
    zm_set_view(nullptr);
    zm_set_graph_host(nullptr);
    std::printf("part-fuzz %s: %d files, %d opened, %d refused, %d broken, %d slow (slowest %.2f s)\n",
                kind.c_str(), run.counts.tried, run.counts.opened, run.counts.refused, run.counts.broken,
                run.counts.slow, run.counts.slowest);
    return run.counts.broken || run.counts.slow ? 1 : 0;
}
