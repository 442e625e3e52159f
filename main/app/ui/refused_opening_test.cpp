// Worksheet packages opened through ファイル → 開く (offscreen, the
// program's own message boxes closed by a timer). One the program refuses
// (both copies of its document damaged, a folder where a part file
// belongs) is told as damaged, and the window is the one before the
// opening: its title, its view, its work mode, its bars and the commands it
// offers. One whose first document copy is damaged opens from the second.
// A sound one that the data folder cannot take is told as a work folder
// that cannot be written, never as a damaged file.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>

#include "main/app/command_ids.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/text/messages.h"

namespace fs = std::filesystem;

namespace {

// What the teacher sees of the window.
std::string refused_window(CMainFrame& frame) {
    frame.update_command_states();
    DummyView& view = *frame.view();
    std::string seen = "title " + frame.windowTitle().toStdString() + "\nmode " + std::to_string(view.work_mode) +
                       " display " + std::to_string(view.display_state()) + " editing " +
                       std::to_string(view.m_bEditEnabled) + "\nworksheet " +
                       (view.document_text() ? std::to_string(view.document_text()->size()) : std::string("none")) +
                       "\n";
    if (CToolBarEdit* bar = frame.character_bar())
        for (QComboBox* box : bar->findChildren<QComboBox*>()) seen += "bar " + box->currentText().toStdString() + "\n";
    seen += "enabled";
    for (const int id : frame.commands().ids())
        if (frame.commands().query(id).enabled) seen += " " + std::to_string(id);
    return seen;
}

// A package of the entries given: (name, bytes, kind), stored as they
// come (level 0, so that a flipped byte of an entry's data fails its
// checksum).
void write_laid_out(const fs::path& package,
                    const std::vector<std::tuple<std::string, std::string, zip_entry_kind>>& entries) {
    zip_writer w;
    w.level = 0;
    std::string msg;
    ASSERT_EQ(zip_writer_open(w, package, msg), 0) << msg;
    for (const auto& [name, bytes, kind] : entries) ASSERT_EQ(zip_writer_add(w, name, bytes, msg, kind), 0) << msg;
    ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
}

std::vector<std::tuple<std::string, std::string, zip_entry_kind>> file_entries(const fs::path& package) {
    std::vector<std::tuple<std::string, std::string, zip_entry_kind>> out;
    for (const auto& [name, bytes] : package_entries(package)) out.emplace_back(name, bytes, ZIP_FILE);
    return out;
}

// Flips a byte of a stored entry's data, which then fails its checksum.
void damage_entry(const fs::path& package, const std::string& name) {
    std::string bytes, msg;
    ASSERT_EQ(read_file_nofollow(package, bytes, msg), 0) << msg;
    const std::size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    const std::size_t extra = std::size_t(uint8_t(bytes[at - 2])) | std::size_t(uint8_t(bytes[at - 1])) << 8;
    bytes[at + name.size() + extra + 40] ^= 0x55;
    ASSERT_EQ(write_file_atomic(package, bytes, msg), 0) << msg;
}

constexpr const char* kFormula = "<mobj id=\"01000030_frm001\"";
constexpr const char* kFormulaParts = "vnxml/01000030_D/";

// A program of a new user with the sample book installed and nothing open;
// its package opened through ファイル → 開く as the teacher opens it.
struct opening_program {
    scratch_folder& out;
    program p;
    explicit opening_program(scratch_folder& scratch) : out(scratch), p(scratch) {}
    ~opening_program() { FileDialogHooks().open_file = {}; }
    void start() {
        ASSERT_NO_FATAL_FAILURE(p.start());
        ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
        p.view().repaint();
        QApplication::processEvents();
    }
    // The sound package of two problems, the second with the sample book's
    // formula part (problem 30, the third chapter's second), saved by the
    // program.
    fs::path saved(const std::string& name) {
        const fs::path package = out.root / name;
        EXPECT_NO_FATAL_FAILURE(p.start());
        const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 2, true, 2);
        EXPECT_TRUE(why.empty()) << why;
        EXPECT_EQ(p.save_as(package), 1);
        p.stop();
        return package;
    }
    void open(const fs::path& package) {
        FileDialogHooks().open_file = [package](const std::string&) { return package.string(); };
        p.run(CMD_FILE_OPEN);
        FileDialogHooks().open_file = {};
    }
    bool opened(const fs::path& package) {
        return p.files().holds_worksheet() && ucs2_to_utf8(p.files().document().m_packagePath) == package.string() &&
               p.view().document_text() && p.view().document_text()->find(kFormula) != std::string::npos;
    }
};

// Writes larger than the limit fail (EFBIG) while it lives, as they fail
// on a full disk, for whoever runs the test.
struct file_size_limit {
    rlimit before{};
    struct sigaction ignored {}, kept {};
    explicit file_size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before);
        ignored.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignored, &kept);
        const rlimit now{std::min(bytes, before.rlim_max), before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &before);
        sigaction(SIGXFSZ, &kept, nullptr);
    }
};

}  // namespace

TEST(RefusedOpening, BothDocumentCopiesDamagedLeavesTheWindowAsItWas) {
    scratch_folder out{"refused_opening"};
    program p(out);
    ASSERT_NO_FATAL_FAILURE(p.start());
    const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    const fs::path package = out.root / "damaged.vnus";
    ASSERT_EQ(p.save_as(package), 1);
    p.stop();
    // Both copies of the document hold a text that is no worksheet.
    std::map<std::string, std::string> entries = package_entries(package);
    for (const char* copy : {"vnxml/vnxmlmaster.vnus", "vnxml/vnxml.vnus"})
        entries[copy] = scrambled("<?xml version=\"1.0\"?><fctext><frame type=\"mondai\"><p>壊れ");
    ASSERT_NO_FATAL_FAILURE(write_entries(package, entries));

    ASSERT_NO_FATAL_FAILURE(p.start());
    ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
    p.view().repaint();
    QApplication::processEvents();
    const std::string before = refused_window(p.frame());
    const QImage shown = p.view().grab().toImage();
    timed_message_boxes boxes;
    EXPECT_FALSE(p.files().OpenWorksheet(package));
    p.view().repaint();
    QApplication::processEvents();
    EXPECT_EQ(boxes.numbers(), (std::vector<int>{115, 249}));
    EXPECT_EQ(refused_window(p.frame()), before);
    // The view shows what it showed, not a grey page.
    EXPECT_TRUE(p.view().grab().toImage() == shown);
    EXPECT_FALSE(p.files().holds_worksheet());
    EXPECT_TRUE(p.frame().session().settings.history.empty() ||
                p.frame().session().settings.history[0].path != package.string());
}

// A folder stored where a formula's placement file belongs: the opening is
// refused as a damaged worksheet, the program goes on with the window as it
// was, and a sound package opens after it.
TEST(RefusedOpening, AFolderWhereAPartFileBelongsIsRefusedAndTheProgramGoesOn) {
    scratch_folder out{"refused_opening_folder_part"};
    opening_program o(out);
    const fs::path sound = o.saved("sound.vnus"), package = out.root / "folder_part.vnus";
    auto entries = file_entries(sound);
    bool replaced = false;
    for (auto& [name, bytes, kind] : entries)
        if (name == std::string(kFormulaParts) + "frm001.txt") {
            name += "/";
            kind = ZIP_FOLDER;
            replaced = true;
        }
    ASSERT_TRUE(replaced);
    ASSERT_NO_FATAL_FAILURE(write_laid_out(package, entries));

    ASSERT_NO_FATAL_FAILURE(o.start());
    const std::string before = refused_window(o.p.frame());
    timed_message_boxes boxes;
    o.open(package);
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_EQ(boxes.numbers().back(), 249);
    EXPECT_EQ(refused_window(o.p.frame()), before);
    EXPECT_FALSE(o.p.files().holds_worksheet());
    boxes.messages.clear();
    o.open(sound);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0].text;
    EXPECT_TRUE(o.opened(sound));
}

// The package's first copy of the document damaged (its bytes failing the
// archive's checksum, no text, a text cut short): the worksheet opens from
// the second copy without a word; the second copy damaged, from the first.
TEST(RefusedOpening, ADamagedDocumentCopyOpensFromTheOther) {
    scratch_folder out{"refused_opening_copies"};
    opening_program o(out);
    const fs::path sound = o.saved("sound.vnus");
    const std::string master = "vnxml/vnxmlmaster.vnus", second = "vnxml/vnxml.vnus";
    const std::string text = unscrambled(package_entries(sound)[master]);
    const struct {
        const char* name;
        std::string copy;      // the copy damaged
        std::string bytes;     // its bytes, or empty to fail its checksum
    } rows[] = {
        {"the first copy fails its checksum", master, ""},
        {"the first copy is no text", master, std::string("\x93\x00\xff\x10 noise", 10)},
        {"the first copy is cut short", master, scrambled(text.substr(0, text.size() / 2))},
        {"the second copy fails its checksum", second, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path package = out.root / (std::string(r.name) + ".vnus");
        auto entries = file_entries(sound);
        for (auto& [name, bytes, kind] : entries)
            if (name == r.copy && !r.bytes.empty()) bytes = r.bytes;
        ASSERT_NO_FATAL_FAILURE(write_laid_out(package, entries));
        if (r.bytes.empty()) ASSERT_NO_FATAL_FAILURE(damage_entry(package, r.copy));
        ASSERT_NO_FATAL_FAILURE(o.start());
        timed_message_boxes boxes;
        o.open(package);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0].text;
        EXPECT_TRUE(o.opened(package));
        EXPECT_EQ(o.p.view().work_mode, WORK_MODE_PRINT_EDIT);
        EXPECT_EQ(frame_keys(o.p.text()), frame_keys(text));
        o.p.stop();
    }
}

// A sound package that the data folder cannot take (the copy of the package,
// or the unpacking of a large picture, fails as on a full disk): the teacher
// is told that the work folder cannot be written and why, not that the file
// is damaged; the window stays as it was, and the package opens once there
// is room.
TEST(RefusedOpening, AWorkFolderThatCannotBeWrittenIsNotADamagedFile) {
    scratch_folder out{"refused_opening_full"};
    opening_program o(out);
    const fs::path sound = o.saved("sound.vnus"), large = out.root / "large.vnus";
    auto entries = file_entries(sound);
    entries.emplace_back(std::string(kFormulaParts) + "pic.bmp", std::string(4 << 20, '\0'), ZIP_FILE);
    {
        zip_writer w;
        std::string msg;
        ASSERT_EQ(zip_writer_open(w, large, msg), 0) << msg;
        for (const auto& [name, bytes, kind] : entries) ASSERT_EQ(zip_writer_add(w, name, bytes, msg, kind), 0) << msg;
        ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
    }
    const std::uintmax_t sound_size = fs::file_size(sound), large_size = fs::file_size(large);
    ASSERT_LT(large_size, std::uintmax_t(1) << 20);
    const struct {
        const char* name;
        fs::path package;
        rlim_t limit;
    } rows[] = {
        {"the package's copy", sound, rlim_t(sound_size / 2)},
        {"the unpacking", large, rlim_t(std::uintmax_t(1) << 20)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(o.start());
        const std::string before = refused_window(o.p.frame());
        timed_message_boxes boxes;
        {
            file_size_limit full(r.limit);
            o.open(r.package);
        }
        ASSERT_EQ(boxes.numbers(), std::vector<int>{75});
        const std::string& told = boxes.messages[0].text;
        EXPECT_TRUE(told.starts_with(std::string(message_text(75)) + "\n作業フォルダに書き込めません。\n")) << told;
        EXPECT_NE(told.find(std::strerror(EFBIG)), std::string::npos) << told;
        EXPECT_EQ(refused_window(o.p.frame()), before);
        boxes.messages.clear();
        o.open(r.package);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.messages[0].text;
        EXPECT_TRUE(o.opened(r.package));
        o.p.stop();
    }
}
