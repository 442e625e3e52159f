// The program of a new user started as varno's main starts it, its window
// shown, for the tests that take a worksheet round the file commands: the
// sample book installed, problems issued, the worksheet saved as a package,
// a package's texts rewritten, a package opened with the program's own
// message boxes (closed by a timer), and the checks every stored worksheet
// must pass.
#pragma once

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/app/app_folders.h"
#include "main/app/block_move_commands.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/file_paths.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/document/package_files.h"
#include "main/document/print_headers.h"
#include "main/document/records/scrambler.h"
#include "main/editengine/edit_validate.h"
#include "main/zip/zip_archive.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"
#include "platform/instance/program_start.h"
#include "tests/support/run_tool.h"

// Drops the trailing zeros of the decimal written last into `out`, the
// number in front of a "pt\"" that comes next: "16.50pt" is "16.5pt" and
// "33.00pt" is "33pt", so that the same size written two ways compares alike.
inline void drop_point_trailing_zeros(std::string& out) {
    std::size_t digits = out.size();
    while (digits > 0 && (std::isdigit(static_cast<unsigned char>(out[digits - 1])) || out[digits - 1] == '.')) --digits;
    if (out.find('.', digits) == std::string::npos) return;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
}

namespace round_trip {

namespace fs = std::filesystem;

inline const fs::path kBin = fs::path(VARNO_BINARY_DIR) / "bin";

// The problem and small-problem numbers ("kind id:seq") of a worksheet's
// frames, in order: kind 2 questions, 3 explanations, 14 answers.
inline std::vector<std::string> frame_keys(const std::string& text) {
    PrintHeaderSet set;
    CollectDocumentFrames(set, text);
    std::vector<std::string> keys;
    for (const ProcessXML& f : set.frames)
        if (f.kind == 2 || f.kind == 3 || f.kind == 14)
            keys.push_back(std::to_string(f.kind) + " " + std::to_string(f.mondaiId) + ":" + std::to_string(f.seq));
    return keys;
}

// The entries of a package, by name.
inline std::map<std::string, std::string> package_entries(const fs::path& package) {
    std::map<std::string, std::string> out;
    std::string msg;
    zip_read_all_entries(
        package,
        [&](const zip_entry_info& e, const std::string& bytes) {
            if (!e.folder) out[e.name] = bytes;
            return 0;
        },
        msg);
    return out;
}

inline void write_entries(const fs::path& package, const std::map<std::string, std::string>& entries) {
    zip_writer w;
    std::string msg;
    ASSERT_EQ(zip_writer_open(w, package, msg), 0) << msg;
    for (const auto& [name, bytes] : entries) ASSERT_EQ(zip_writer_add(w, name, bytes, msg), 0) << msg;
    ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
}

inline std::string unscrambled(const std::string& bytes) {
    std::string text;
    unscramble_text(bytes, text);
    return text;
}

inline std::string scrambled(const std::string& text) {
    std::string bytes;
    scramble_text(text, bytes);
    return bytes;
}

// The document text a package holds.
inline std::string package_document(const fs::path& package) {
    return unscrambled(package_entries(package)["vnxml/vnxmlmaster.vnus"]);
}

// The checks of a stored worksheet: the engine's invariants (with the carets
// it holds) and nothing of the engine's markers left.
inline std::string unsound(const std::string& doc) {
    std::size_t carets = 0;
    for (std::size_t at = doc.find("<caret />"); at != std::string::npos; at = doc.find("<caret />", at + 1)) ++carets;
    std::string why;
    if (validate_edited_document(doc, why, int(carets)) != 0) return why;
    return {};
}

// A new user's program, started and shown.
struct program {
    scratch_folder& out;
    std::unique_ptr<started> s;
    std::string save_to;

    explicit program(scratch_folder& scratch) : out(scratch) {
        StartInstanceHook() = [](const fs::path&, std::string&) { return 0; };
        FileDialogHooks().save_file = [this](const std::string&, const std::string&) { return save_to; };
    }
    ~program() {
        stop();
        StartInstanceHook() = {};
        FileDialogHooks() = {};
    }
    void start() {
        start_program(s, kBin);
        if (::testing::Test::HasFatalFailure()) return;
        frame().resize(1200, 900);
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    }
    void stop() {
        if (s) s->app.ExitInstance();
        s.reset();
    }
    CMainFrame& frame() { return s->frame(); }
    DummyView& view() { return s->view(); }
    file_commands& files() { return frame().files(); }
    const std::string& text() { return *view().document_text(); }
    // The sample book installed into this start's user, nothing ticked.
    void install_sample_book() {
        ASSERT_EQ(install_book_package(kBin, kBin / "data" / "01000001.vnpkg", s->user.data_root(), out.root), "");
    }
    // Saves as the path; 1 when written.
    int save_as(const fs::path& path) {
        save_to = path.string();
        return files().SaveWorksheetAs();
    }
    CPrintDoc& doc() { return frame().edit().document(); }
    // The block of a frame kind, problem and small problem; -1 for none.
    int32_t block(int32_t type, int32_t mondai, int32_t seq = 0) {
        return block_of_frame(doc(), type, mondai, seq);
    }
    bool caret_in(int32_t type, int32_t mondai, int32_t seq = 0) {
        if (frame().edit().host().sync) frame().edit().host().sync();
        const int32_t b = block(type, mondai, seq);
        return b > 0 && PlaceCaretInBlock(view().context(), b);
    }
    bool enabled(int id) { return frame().commands().query(id).enabled; }
    void run(int id) {
        frame().commands().execute(id);
        view().repaint();
        QApplication::processEvents();
    }
};

}  // namespace round_trip

using namespace round_trip;
