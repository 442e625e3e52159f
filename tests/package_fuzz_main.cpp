// package-fuzz SECONDS [SEED [FOLDER]]
// package-fuzz runs N [SEED [FOLDER]]
// package-fuzz replay FILE...
//
// Mutation runs over the opening of worksheet packages that change the
// archive's layout rather than its bytes: a file stored as a folder entry
// and a folder as a file, entries renamed (a character or a part of the name
// changed, dropped or repeated, "..", ".", an empty part, a drive, a
// backslash, a control character, a long part, moved into another folder,
// named as another entry), entries repeated, dropped, moved, emptied or
// given another's bytes, links and devices, entries cut short, and the
// archive's bytes damaged or cut. The seeds are packages of the layout the
// package writer gives: the document's two copies, the save text, an answer
// print and a formula part with its placement file and picture beside an
// image.
//
// Each package is opened as the program opens one (unpacking, conversions,
// renumbering, tidying and the work folder's parts), with the composition
// deciding as the view's does; one that opens has its first pages drawn as
// the view draws them and, now and then, is exported as PDF. The rules: a
// refused package leaves the worksheet before it as it was, the extraction
// folder is gone after every opening, and nothing is written outside the
// data root. A package that breaks one, or whose opening and drawing take
// longer than the time limit (PACKAGE_FUZZ_SLOW seconds, 5 by default), is
// kept in the folder (default /tmp/package-fuzz) and the run ends with
// status 1. The package being tried is always kept there as current.vnus,
// so that an abort or a sanitizer's report leaves it behind. Replaying runs
// kept packages through the same checks once each.
#include <QGuiApplication>
#include <QImage>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "main/builder/worksheet_repair.h"
#include "main/compose/fonts.h"
#include "main/compose/layout_access.h"
#include "main/compose/part_paths.h"
#include "main/document/files/data_root.h"
#include "main/document/files/folder_delete.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/document/records/scrambler.h"
#include "main/document/save_text.h"
#include "main/pdf/output_pdf.h"
#include "main/search/records/mondai.h"
#include "main/zip/zip_archive.h"
#include "platform/emf/emf_recorder.h"
#include "platform/files/file_io.h"
#include "tests/support/legacy_save_files.h"
#include "tests/support/worksheet_samples.h"
#include "tools/sheet_render.h"
#include "tools/sheet_tool.h"

namespace fs = std::filesystem;

namespace {

using clock_type = std::chrono::steady_clock;

struct entry {
    std::string name, bytes;
    zip_entry_kind kind = ZIP_FILE;
};
using layout = std::vector<entry>;

std::string scrambled(std::string_view text) {
    std::string bytes;
    scramble_text(text, bytes);
    return bytes;
}

std::string file_bytes(const fs::path& p) {
    std::string bytes, msg;
    read_file_nofollow(p, bytes, msg);
    return bytes;
}

std::string formula_picture() {
    emf_recorder rec;
    rec.set_map_mode(GDI_MM_HIMETRIC);
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(0, 0, 255), 0, {}});
    rec.rectangle(0, 0, 1058, 529);
    const std::vector<uint8_t> bytes = rec.finish();
    return std::string(bytes.begin(), bytes.end());
}

std::string png_picture(const fs::path& scratch) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const fs::path p = scratch / "seed.png";
    picture.save(QString::fromStdString(p.string()), "PNG");
    std::string bytes = file_bytes(p);
    fs::remove(p);
    return bytes;
}

// The seeds: a package of this version with an answer print, and one of an
// older version that holds its document once and no answer prints. Each
// holds a problem written in the worksheet, whose part files the opening
// moves one by one, and a problem of a book, whose parts folder it moves
// whole; both with a formula part.
std::vector<layout> seed_layouts(const fs::path& scratch) {
    const std::string question =
        sample_question(1, {"【1】 方程式 " + sample_formula(1) + " を解け。",
                            "図 <figure src=\"pic.png\" width=\"40pt\" height=\"20pt\" /> を見よ。"});
    const std::string book_question =
        sheet_frame("mondai-id=\"01000030\" type=\"mondai\" show=\"1\"",
                    {"【2】 方程式 <mobj id=\"01000030_frm001\" fw=\"3000\" fh=\"1500\" /> を解きなさい。",
                     sample_text(80)});
    const std::string document = worksheet_text({nombre_frame(), title_frame(), question, book_question});
    const std::string parts = "vnxml/" + sample_problem_id(1) + "_D/", book_parts = "vnxml/01000030_D/";
    const std::vector<std::string> tree = {"00000000," + sample_problem_id(1) + ",1", "01000001,01000030,1"};
    const std::string style = one_column_style_text();
    PrintRecord print;
    print.print_id = 1;
    print.print_name = "print1";
    std::string msg;
    write_answer_print_text(scratch / "ansother001.vnus", "", print, msg);
    layout current = {
        {"vnxml/vnxmlmaster.vnus", scrambled(document)},
        {parts + "frm001.txt", sample_placement_text()},
        {parts + "frm001.emf", formula_picture()},
        {parts + "pic.png", png_picture(scratch)},
        {book_parts + "frm001.txt", sample_placement_text()},
        {book_parts + "frm001.emf", formula_picture()},
        {"vnxml/AnswerPrint/answer001.vnus", scrambled(document)},
        {"vnxml/AnswerPrint/ansother001.vnus", file_bytes(scratch / "ansother001.vnus")},
        {"vnxml/other.vnus", scrambled(old_save_text("VNXS:2.100", style, 1, "中学数学１年", tree))},
        {"vnxml/vnxml.vnus", scrambled(document)},
    };
    layout older = {
        {"vnxml/other.vnus", scrambled(old_save_text("VNXS:2.000", style, 1, "中学数学１年", tree))},
        {"vnxml/vnxml.vnus", scrambled(document)},
        {parts + "frm001.txt", sample_placement_text()},
        {parts + "frm001.emf", formula_picture()},
        {book_parts + "frm001.txt", sample_placement_text()},
        {book_parts + "frm001.emf", formula_picture()},
    };
    return {current, older};
}

// ---- the layout's mutations ----

// The folders the entries' names make, each once.
std::vector<std::string> folders_of(const layout& l) {
    std::vector<std::string> folders;
    for (const entry& e : l) {
        std::string_view name = e.name;
        if (e.kind == ZIP_FOLDER && name.ends_with('/')) name.remove_suffix(1);
        for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1))
            folders.emplace_back(name.substr(0, slash));
        if (e.kind == ZIP_FOLDER) folders.emplace_back(name);
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

std::vector<std::string> parts_of(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', from)) {
        parts.push_back(name.substr(from, slash - from));
        from = slash + 1;
    }
    parts.push_back(name.substr(from));
    return parts;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Flips a byte of an entry's data in a stored archive (its checksum then
// fails).
void damage_entry(std::string& archive, const entry& e, std::size_t offset) {
    const std::size_t at = archive.find(e.name);
    if (at == std::string::npos || at < 2 || e.bytes.empty()) return;
    const std::size_t extra = std::size_t(uint8_t(archive[at - 2])) | std::size_t(uint8_t(archive[at - 1])) << 8;
    const std::size_t data = at + e.name.size() + extra + offset % e.bytes.size();
    if (data < archive.size()) archive[data] = char(archive[data] ^ 0x55);
}

// Every change of one entry's kind or presence, one at a time: each file
// stored as a folder entry, as a link, as a device, twice, cut to half,
// emptied, dropped, its data damaged; a file at each folder's name; a link
// standing for each folder. The first layouts of every run, so that a short
// run meets each of them.
struct swept {
    layout l;
    int damaged = -1;  // the entry whose data is damaged in the archive
};
std::vector<swept> layout_sweep(const layout& seed) {
    std::vector<swept> out;
    for (std::size_t i = 0; i < seed.size(); ++i) {
        const entry& e = seed[i];
        auto with = [&](const std::function<void(layout&)>& change) {
            layout l = seed;
            change(l);
            out.push_back({std::move(l)});
        };
        with([&](layout& l) { l[i] = {e.name + "/", "", ZIP_FOLDER}; });
        with([&](layout& l) { l[i] = {e.name, "../../escaped.txt", ZIP_LINK}; });
        with([&](layout& l) { l[i] = {e.name, "", ZIP_DEVICE}; });
        with([&](layout& l) { l.insert(l.begin() + long(i), e); });
        with([&](layout& l) { l[i].bytes.resize(e.bytes.size() / 2); });
        with([&](layout& l) { l[i].bytes.clear(); });
        with([&](layout& l) { l.erase(l.begin() + long(i)); });
        out.push_back({seed, int(i)});
    }
    for (const std::string& folder : folders_of(seed)) {
        layout l = seed;
        l.insert(l.begin(), entry{folder, "a file where a folder belongs"});
        out.push_back({std::move(l)});
        l = seed;
        l.insert(l.begin(), entry{folder, ".", ZIP_LINK});
        out.push_back({std::move(l)});
    }
    return out;
}

class mutator {
  public:
    mutator(std::vector<layout> seeds, unsigned seed) : seeds_(std::move(seeds)), rng_(seed) {}

    // A mutated package's layout and how its archive is written: stored or
    // deflated, then some of its bytes damaged.
    layout Next() {
        layout l = seeds_[pick(seeds_.size())];
        const int steps = 1 + int(pick(3));
        for (int i = 0; i < steps; ++i) step(l);
        return l;
    }
    bool Stored() { return pick(2) == 0; }
    // Damages the written archive now and then: a byte of an entry's data
    // (its checksum then fails), the archive cut, or bytes added after it.
    void Damage(std::string& archive, const layout& l) {
        switch (pick(8)) {
        case 0:
            if (!l.empty()) damage_entry(archive, l[pick(l.size())], pick(1u << 20));
            return;
        case 1:
            archive.resize(pick(archive.size()));
            return;
        case 2:
            archive += std::string(1 + pick(64), char(pick(256)));
            return;
        default:
            return;
        }
    }

  private:
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::size_t(rng_() % n); }

    void step(layout& l) {
        if (l.empty()) {
            l = seeds_[0];
            return;
        }
        entry& e = l[pick(l.size())];
        switch (pick(14)) {
        case 0:  // a file stored as a folder entry
            if (e.kind == ZIP_FILE) e = {e.name + "/", "", ZIP_FOLDER};
            return;
        case 1: {  // a folder stored as a file, before or after what it holds
            const std::vector<std::string> folders = folders_of(l);
            if (folders.empty()) return;
            const entry file{folders[pick(folders.size())], l[pick(l.size())].bytes, ZIP_FILE};
            l.insert(l.begin() + long(pick(l.size() + 1)), file);
            return;
        }
        case 2: {  // a character of the name changed
            static const char kCharacters[] = {'.', '_', '/', '\\', ':', 'a', '0', ' ', 'X', '\x01', '*'};
            if (e.name.empty()) return;
            e.name[pick(e.name.size())] = kCharacters[pick(sizeof kCharacters)];
            return;
        }
        case 3: {  // a part of the name dropped, repeated or replaced
            std::vector<std::string> parts = parts_of(e.name);
            const std::size_t at = pick(parts.size());
            static const char* const kParts[] = {"..", ".", "", "C:", "vnxml", "Original", "Parts", "frm001.txt"};
            switch (pick(4)) {
            case 0:
                if (parts.size() > 1) parts.erase(parts.begin() + long(at));
                break;
            case 1:
                parts.insert(parts.begin() + long(at), parts[at]);
                break;
            case 2:
                parts.insert(parts.begin() + long(at), kParts[pick(std::size(kParts))]);
                break;
            default:
                parts[at] = pick(2) ? std::string(300, 'a') : kParts[pick(std::size(kParts))];
                break;
            }
            e.name = joined(parts);
            return;
        }
        case 4: {  // moved into the folder of another entry
            const std::vector<std::string> folders = folders_of(l);
            if (folders.empty()) return;
            const std::string base = e.name.substr(e.name.rfind('/', e.name.size() - 2) + 1);
            e.name = folders[pick(folders.size())] + "/" + base;
            return;
        }
        case 5:  // named as another entry
            e.name = l[pick(l.size())].name;
            return;
        case 6: {  // repeated, as it is or cut
            entry copy = e;
            if (pick(2)) copy.bytes.resize(pick(copy.bytes.size() + 1));
            l.insert(l.begin() + long(pick(l.size() + 1)), copy);
            return;
        }
        case 7: {  // a link
            static const char* const kTargets[] = {"../../../escaped.txt", "/etc/passwd", "frm001.emf", ".", ".."};
            e.kind = ZIP_LINK;
            e.bytes = kTargets[pick(std::size(kTargets))];
            if (e.name.ends_with('/')) e.name.pop_back();
            return;
        }
        case 8:  // a device
            e.kind = ZIP_DEVICE;
            e.bytes.clear();
            if (e.name.ends_with('/')) e.name.pop_back();
            return;
        case 9:  // cut short or emptied
            e.bytes.resize(pick(e.bytes.size() + 1) / (pick(4) ? 1 : e.bytes.size() + 1));
            return;
        case 10:  // another entry's bytes
            e.bytes = l[pick(l.size())].bytes;
            return;
        case 11:  // dropped
            l.erase(l.begin() + long(&e - l.data()));
            return;
        case 12: {  // moved in the archive's order
            const entry moved = e;
            l.erase(l.begin() + long(&e - l.data()));
            l.insert(l.begin() + long(pick(l.size() + 1)), moved);
            return;
        }
        default: {  // a folder entry of its own, before what it holds or in it
            const std::vector<std::string> folders = folders_of(l);
            if (folders.empty()) return;
            std::string folder = folders[pick(folders.size())] + "/";
            if (pick(2)) folder += "sub/";
            l.insert(l.begin() + long(pick(l.size() + 1)), entry{folder, "", ZIP_FOLDER});
            return;
        }
        }
    }

    std::vector<layout> seeds_;
    std::mt19937 rng_;
};

// ---- the opening ----

struct run_counts {
    int tried = 0, unwritable = 0, opened = 0, drawn = 0, refused = 0, broken = 0, slow = 0;
    double slowest = 0;
};

struct fuzz_run {
    fs::path folder;  // where packages are kept
    fs::path root;    // the data root the openings work in
    double slow_limit = 5;
    run_counts counts;
    composed_sheet fonts;  // the font lists, built once
    std::vector<std::string> shown;  // the last opening's messages

    fs::path Current() const { return folder / "current.vnus"; }
    void Keep(const std::string& bytes, const std::string& kind, const std::string& why) {
        const fs::path kept = folder / (kind + "-" + std::to_string(counts.tried) + ".vnus");
        std::string msg;
        write_file_atomic(kept, bytes, msg);
        std::printf("%s: %s\n", kept.string().c_str(), why.c_str());
        std::fflush(stdout);
    }
};

// The process's folder name as the program forms it: "%04d", and the
// extraction folder's, the id's last four digits.
std::string four_digits(int n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

// What lies outside the data root that an entry could have written: any
// name with "escaped" in the folders above it, up to the run's folder.
bool escaped(const fuzz_run& run) {
    for (fs::path at = run.root; !at.empty() && at != run.root.root_path(); at = at.parent_path()) {
        std::error_code ec;
        for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().find("escaped") != std::string::npos) return true;
        if (at == run.folder) break;
    }
    return false;
}

// Opens the package as the program does, the composition deciding; an
// opened worksheet's first pages are drawn and, every third time, exported.
void try_package(fuzz_run& run, const std::string& bytes) {
    ++run.counts.tried;
    std::string msg;
    if (write_file_atomic(run.Current(), bytes, msg) != 0) {
        std::fprintf(stderr, "package-fuzz: %s\n", msg.c_str());
        std::exit(2);
    }
    const fs::path temp = run.root / "Temp", work = temp / four_digits(int(::getpid()));
    const fs::path data = data_folder_of(run.root), extraction = data / four_digits(int(::getpid() % 10000));
    DeleteFolderRecursive(temp);
    std::error_code ec;
    fs::create_directories(work, ec);
    fs::create_directories(data, ec);

    mondai_array problems;
    init_mondai_array(problems, 16);
    PrintTable prints;
    worksheet_view_state view;
    CPrintDoc doc;
    std::vector<std::string>& shown = run.shown;
    shown.clear();
    doc.env.problems = &problems;
    doc.env.prints = &prints;
    doc.env.view = &view;
    doc.env.work_folder = work;
    doc.env.package.data_folder = data;
    doc.env.show_message = [&](const std::string& t) { shown.push_back(t); };
    doc.env.package.prepare_opened = PrepareOpenedText;
    auto sheet = std::make_unique<composed_sheet>();
    doc.env.package.try_opened = [&](const std::string& text, const varno_style& style, mondai_array& opened) {
        sheet = std::make_unique<composed_sheet>();
        sheet->ctx.jfont_list = run.fonts.ctx.jfont_list;
        sheet->ctx.lfont_list = run.fonts.ctx.lfont_list;
        sheet->ctx.jfont_count = run.fonts.ctx.jfont_count;
        sheet->ctx.lfont_count = run.fonts.ctx.lfont_count;
        sheet->ctx.temp_root = temp.string();
        std::string why;
        copy_varno_style(sheet->style, style, why);
        sheet->styled = true;
        sheet->problems = opened;
        if (compose_sheet_text(*sheet, text, why) == 0) return 0;
        shown.push_back("(the composition) " + why);
        return -1;
    };
    const std::string before = "<fctext>前</fctext>";
    doc.SetXmlText(before);
    prints.count = 1;
    prints.records[0].print_id = 7;

    const auto start = clock_type::now();
    const int opened = doc.Open(run.Current());
    if (opened) {
        ++run.counts.opened;
        sheet_renderer renderer(*sheet);
        gdi_bitmap page;
        for (int n = 1; n <= 2 && renderer.page(n, 25, page); ++n) ++run.counts.drawn;
        if (run.counts.opened % 3 == 1) {
            part_path_view paths;
            paths.problems = &sheet->problems;
            FCAccess access(&sheet->ctx, &paths);
            pdf_export_settings settings;
            settings.font_folder = get_fonts_folder().empty() ? get_program_fonts_folder() : get_fonts_folder();
            settings.log_folder = MakeProcessFolderPath(sheet->ctx, paths);
            COutputPdf pdf;
            int overflow = 1;
            pdf.OutputPdf(overflow, access, run.folder / "current.pdf", settings, msg);
        }
    } else {
        ++run.counts.refused;
        if (!doc.m_xmlText || *doc.m_xmlText != before || prints.count != 1 || prints.records[0].print_id != 7) {
            ++run.counts.broken;
            run.Keep(bytes, "broken", "a refused package changed the worksheet");
        }
    }
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    run.counts.slowest = std::max(run.counts.slowest, seconds);
    if (seconds > run.slow_limit) {
        ++run.counts.slow;
        run.Keep(bytes, "slow", std::to_string(seconds) + " s");
    }
    if (path_kind_nofollow(extraction) != PATH_MISSING) {
        ++run.counts.broken;
        run.Keep(bytes, "broken", std::string("the extraction folder was left (") + (opened ? "opened" : "refused") + ")");
        DeleteFolderRecursive(extraction);
    }
    if (escaped(run)) {
        ++run.counts.broken;
        run.Keep(bytes, "broken", "an entry was written outside the data root");
        for (fs::path at = run.root; at != run.folder.parent_path(); at = at.parent_path())
            for (const fs::directory_entry& d : fs::directory_iterator(at, ec))
                if (d.path().filename().string().find("escaped") != std::string::npos) fs::remove_all(d.path(), ec);
    }
}

// The archive of a layout; false when the writer refuses an entry.
bool write_layout(const layout& l, bool stored, const fs::path& scratch, std::string& archive) {
    const fs::path path = scratch / "written.zip";
    zip_writer w;
    w.allow_unsafe_names = true;
    w.level = stored ? 0 : 6;
    std::string msg;
    if (zip_writer_open(w, path, msg) != 0) return false;
    for (const entry& e : l)
        if (zip_writer_add(w, e.name, e.bytes, msg, e.kind) != 0) return false;
    if (zip_writer_close(w, msg) != 0) return false;
    archive = file_bytes(path);
    fs::remove(path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool replay = mode == "replay" && argc > 2;
    const bool by_runs = mode == "runs" && argc > 2;
    if (argc < 2 || (!replay && !by_runs && std::atof(mode.c_str()) <= 0)) {
        std::fprintf(stderr,
                     "usage: package-fuzz SECONDS [SEED [FOLDER]]\n"
                     "       package-fuzz runs N [SEED [FOLDER]]\n"
                     "       package-fuzz replay FILE...\n");
        return 2;
    }
    const int first = by_runs ? 3 : 2;  // the seed's argument
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    fuzz_run run;
    run.folder = !replay && argc > first + 1 ? fs::path(argv[first + 1]) : fs::path("/tmp/package-fuzz");
    if (const char* slow = std::getenv("PACKAGE_FUZZ_SLOW")) run.slow_limit = std::atof(slow);
    std::error_code ec;
    fs::create_directories(run.folder, ec);
    run.folder = fs::absolute(run.folder);
    // The openings' data root lies in the run's folder, never the user's.
    const fs::path base = run.folder / "user";
    DeleteFolderRecursive(base);
    fs::create_directories(base, ec);
    ::setenv("VNdb", base.c_str(), 1);
    LoadDataRootOverride();
    std::string msg;
    if (GetUserDataFolder(run.root, msg) != 0) {
        std::fprintf(stderr, "package-fuzz: %s\n", msg.c_str());
        return 2;
    }
    set_program_fonts_folder(fs::path(VARNO_BIN_DIR) / "fonts");
    if (load_sheet_fonts(run.fonts, msg) != 0) {
        std::fprintf(stderr, "package-fuzz: %s\n", msg.c_str());
        return 2;
    }

    if (replay) {
        for (int i = 2; i < argc; ++i) try_package(run, file_bytes(argv[i]));
    } else {
        const std::vector<layout> seeds = seed_layouts(run.folder);
        // Every seed opens: else the mutations would test nothing.
        for (const layout& l : seeds) {
            std::string archive;
            const int opened = run.counts.opened;
            if (!write_layout(l, false, run.folder, archive)) return 2;
            try_package(run, archive);
            if (run.counts.opened == opened) {
                std::fprintf(stderr, "package-fuzz: a seed package does not open\n");
                for (const std::string& m : run.shown) std::fprintf(stderr, "%s\n", m.c_str());
                return 2;
            }
        }
        for (const swept& v : layout_sweep(seeds[0])) {
            std::string archive;
            if (!write_layout(v.l, true, run.folder, archive)) {
                ++run.counts.unwritable;
                continue;
            }
            if (v.damaged >= 0) damage_entry(archive, v.l[std::size_t(v.damaged)], 40);
            try_package(run, archive);
        }
        const unsigned seed = argc > first ? unsigned(std::strtoul(argv[first], nullptr, 10)) : 1;
        const long runs = by_runs ? std::atol(argv[2]) : 0;
        const auto end = clock_type::now() + std::chrono::duration_cast<clock_type::duration>(
                                                 std::chrono::duration<double>(by_runs ? 0 : std::atof(argv[1])));
        mutator mutations(seeds, seed);
        for (long n = 0; by_runs ? n < runs : clock_type::now() < end; ++n) {
            const layout l = mutations.Next();
            std::string archive;
            if (!write_layout(l, mutations.Stored(), run.folder, archive)) {
                ++run.counts.unwritable;
                continue;
            }
            mutations.Damage(archive, l);
            try_package(run, archive);
        }
    }
    DeleteFolderRecursive(base);
    fs::remove(run.folder / "current.pdf", ec);
    std::printf("package-fuzz: %d packages, %d opened (%d pages drawn), %d refused, %d broken, %d slow (slowest "
                "%.2f s); %d layouts the writer refused\n",
                run.counts.tried, run.counts.opened, run.counts.drawn, run.counts.refused, run.counts.broken,
                run.counts.slow, run.counts.slowest, run.counts.unwritable);
    return run.counts.broken || run.counts.slow ? 1 : 0;
}
