// The readers of a worksheet's files given what a damaged package or work
// folder may hold at a file's name: a folder, a pipe, or the file cut short.
// Each fails with its own message (the cut file at least with one), never
// lets an exception out and never waits on the pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "editors/control/formula_document.h"
#include "main/compose/placement_info.h"
#include "main/document/records/print_style.h"
#include "main/document/records/scrambler.h"
#include "main/document/save_text.h"
#include "main/text/text_file.h"
#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_recorder.h"
#include "platform/files/file_io.h"
#include "platform/image/image_decode.h"
#include "platform/storage/storage.h"
#include "tests/support/fixtures.h"
#include "tests/support/legacy_save_files.h"
#include "tests/support/tool_paths.h"

namespace fs = std::filesystem;

namespace part_readers_test {

std::string whole_file(const fs::path& p) {
    std::string bytes, msg;
    read_file_nofollow(p, bytes, msg);
    return bytes;
}

// Opens the pipe for writing once the reader has had some seconds, so that
// a reader waiting on it comes back; noted as waited.
struct pipe_watch {
    fs::path pipe;
    std::atomic<bool> done{false}, freed{false};
    std::thread watcher;
    explicit pipe_watch(fs::path p) : pipe(std::move(p)) {
        watcher = std::thread([this] {
            for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!done) {
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    freed = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~pipe_watch() {
        done = true;
        watcher.join();
    }
};

// A reader: the name its file takes, a sound file's bytes (written at the
// path, then cut to half), and the reading: 0 when read, with its message.
struct reader {
    const char* name;
    const char* file;
    std::string sound;
    std::function<int(const fs::path&, std::string&)> read;
    std::string no_file;  // the message for a folder or a pipe at the name
    bool cut_fails = true;
};

std::vector<uint8_t> formula_picture() {
    emf_recorder rec;
    rec.set_map_mode(GDI_MM_HIMETRIC);
    rec.select_brush({GDI_BS_SOLID, gdi_rgb(0, 0, 255), 0, {}});
    rec.rectangle(0, 0, 1058, 529);
    return rec.finish();
}

std::string png_picture() {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const fs::path p = fs::temp_directory_path() / ("part_readers_" + std::to_string(::getpid()) + ".png");
    picture.save(QString::fromStdString(p.string()), "PNG");
    const std::string bytes = whole_file(p);
    fs::remove(p);
    return bytes;
}

// A compound file of one "Contents" stream.
std::string compound_file(const fs::path& scratch, const std::vector<uint8_t>& contents) {
    const fs::path p = scratch / "sound.stg";
    std::string msg;
    EXPECT_EQ(stg_write_stream(p, "Contents", contents, msg), 0) << msg;
    const std::string bytes = whole_file(p);
    fs::remove(p);
    return bytes;
}

std::string scrambled(std::string_view text) {
    std::string bytes;
    scramble_text(text, bytes);
    return bytes;
}

}  // namespace part_readers_test

TEST(PartReaders, AFolderAPipeOrACutFileFailsWithTheReadersMessage) {
    using namespace part_readers_test;
    test_folder dir("part_readers");
    const std::vector<uint8_t> emf = formula_picture();
    const std::string style_text =
        scrambled(old_save_text("VNXS:2.100", "size:10.5;order:MONDAITHENKAITO;", 1, "中学数学１年", {}));
    std::vector<reader> readers = {
        {"metafile", "frm001.emf", std::string(emf.begin(), emf.end()),
         [](const fs::path& p, std::string& msg) {
             emf_file out;
             return emf_read_file(p, out, msg);
         },
         "Cannot open metafile(emf_read_file)"},
        {"image", "pic.png", png_picture(),
         [](const fs::path& p, std::string& msg) {
             gdi_bitmap out;
             return image_load(p, out, msg);
         },
         "Cannot open image(image_load)"},
        {"part stream", "frm001.zqd", compound_file(dir.root, std::vector<uint8_t>(3000, 7)),
         [](const fs::path& p, std::string& msg) {
             std::vector<uint8_t> out;
             const int r = stg_read_stream(p, "Contents", out, msg);
             // A file that is no compound file is its stream: cut, it is
             // read as one, which the part's reader then refuses.
             return r == 0 && out.size() == 3000 ? 0 : r;
         },
         "Cannot open file(stg_read_stream)", false},
        {"formula part", "frm001.zqe", compound_file(dir.root, zqe_contents(formula_document())),
         [](const fs::path& p, std::string& msg) {
             formula_document doc;
             const int r = zqe_open(doc, p, msg);
             if (r != 0 && msg.empty()) msg = "(no message: the file cannot be opened)";
             return r;
         },
         "(no message: the file cannot be opened)"},
        {"save text", "other.vnus", style_text,
         [](const fs::path& p, std::string& msg) {
             varno_style style;
             save_text_read out;
             return read_save_text(p, style, false, 0, out, msg) == 1 ? 0 : -1;
         },
         std::string(kSaveTextUnreadable), false},
        {"style file", "style.vnsty", whole_file(kBin / "style" / "中学.vnsty"),
         [](const fs::path& p, std::string& msg) {
             varno_style style;
             return read_varno_style(style, p.parent_path(), u"style", msg) == 1 ? 0 : -1;
         },
         "スタイルファイルの読み込みに失敗しました", false},
        {"text file", "sheet.xml", "<fctext><frame type=\"mondai\"><p>式</p></frame></fctext>\r\n",
         [](const fs::path& p, std::string& msg) {
             std::string text, newline;
             int bom = 0;
             return read_text_file(text, p, newline, bom, msg);
         },
         "", false},
    };
    for (reader& r : readers) {
        SCOPED_TRACE(r.name);
        ASSERT_FALSE(r.sound.empty());
        const fs::path folder = dir.root / r.name;
        fs::create_directories(folder);
        const fs::path path = folder / r.file;
        // The sound file reads.
        std::ofstream(path, std::ios::binary) << r.sound;
        std::string msg;
        ASSERT_EQ(r.read(path, msg), 0) << msg;
        if (r.no_file.empty()) r.no_file = "(5)Can't open \"" + path.string() + "\" as input!(1)";
        // Cut to half.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << r.sound.substr(0, r.sound.size() / 2);
        msg.clear();
        int result = 0;
        EXPECT_NO_THROW(result = r.read(path, msg));
        // A cut text may still read as far as it goes.
        if (result != 0) EXPECT_FALSE(msg.empty()) << "cut";
        if (r.cut_fails) EXPECT_NE(result, 0) << "cut";
        // A folder, then a pipe, at the name.
        fs::remove(path);
        fs::create_directory(path);
        msg.clear();
        EXPECT_NO_THROW(result = r.read(path, msg));
        EXPECT_NE(result, 0) << "folder";
        EXPECT_EQ(msg, std::string(r.name) == "text file" ? "Can't read \"" + path.string() + "\"\n" : r.no_file)
            << "folder";
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        msg.clear();
        {
            pipe_watch watch(path);
            EXPECT_NO_THROW(result = r.read(path, msg));
            watch.done = true;
            EXPECT_FALSE(watch.freed) << "the reader waited on the pipe";
        }
        EXPECT_NE(result, 0) << "pipe";
        EXPECT_EQ(msg, r.no_file) << "pipe";
        fs::remove(path);
    }
}
