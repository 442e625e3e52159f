#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "main/document/files/copy_info.h"
#include "main/document/files/figure_zoom.h"
#include "main/document/records/scrambler.h"
#include "main/text/messages.h"
#include "platform/files/file_io.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

// A private runtime folder of the test for the copy-info file.
struct copy_info_env {
    scratch_folder dir;
    scoped_env run;
    explicit copy_info_env(const std::string& name)
        : dir(name), run("XDG_RUNTIME_DIR", (dir.root / "run").string()) {
        fs::create_directories(dir.root / "run" / "varno");
        chmod((dir.root / "run").c_str(), 0700);
        chmod((dir.root / "run" / "varno").c_str(), 0700);
    }
    fs::path file() const { return dir.root / "run" / "varno" / "tmpappkind.dat"; }
};

TEST(CopyInfo, SameEditionAndProblemNumbers) {
    copy_info_env env("copyinfo_same");
    std::string msg;
    EXPECT_EQ(ReadCopyInfo(1, 1, msg), -1);  // no file yet: no message
    EXPECT_TRUE(msg.empty());
    ASSERT_EQ(WriteCopyInfo("11010001:7,1010001:5,", msg), 1) << msg;
    std::string text;
    ASSERT_EQ(read_scrambled_text(env.file(), text), 0);
    EXPECT_EQ(text, "APPKIND:ケルダ版\r\nAPPVER:VARNO Version 2.1.1\r\n11010001:7,1010001:5,");
    EXPECT_EQ(ReadCopyInfo(1, 0, msg), 1);
    // An id matches only as a whole pair: 1010001 is not the tail of 11010001.
    EXPECT_EQ(ReadCopyInfo(2, 1010001, msg), 5);
    EXPECT_EQ(ReadCopyInfo(2, 11010001, msg), 7);
    EXPECT_EQ(ReadCopyInfo(2, 10001, msg), 0);
    EXPECT_EQ(ReadCopyInfo(3, 1010001, msg), -1);
    // A copy of a range without problems carries the header only.
    ASSERT_EQ(WriteCopyInfo("", msg), 1);
    EXPECT_EQ(ReadCopyInfo(2, 1010001, msg), 0);
    EXPECT_EQ(ReadCopyInfo(1, 0, msg), 1);
}

TEST(CopyInfo, AnotherEditionAndAnotherProcess) {
    copy_info_env env("copyinfo_other");
    // A program of another edition writes the file in another process.
    const pid_t pid = fork();
    if (pid == 0) {
        std::string bytes, m;
        scramble_text("APPKIND:他社版\r\nAPPVER:X 1.0\r\n1000001:12,", bytes);
        _exit(write_file_atomic(env.file(), bytes, m) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string msg;
    EXPECT_EQ(ReadCopyInfo(1, 0, msg), 0);
    EXPECT_EQ(ReadCopyInfo(2, 1000001, msg), 12);
}

TEST(CopyInfo, ALinkPlantedAtTheNameIsNotFollowed) {
    copy_info_env env("copyinfo_link");
    const fs::path victim = env.dir.write("victim.txt", "victim");
    fs::create_symlink(victim, env.file());
    std::string msg;
    EXPECT_EQ(ReadCopyInfo(1, 0, msg), -1);
    EXPECT_EQ(msg, message_text(247));
    ASSERT_EQ(WriteCopyInfo("1:1,", msg), 1) << msg;
    EXPECT_EQ(file_bytes(victim), "victim");
    EXPECT_EQ(path_kind_nofollow(env.file()), PATH_FILE);
    struct stat st;
    ASSERT_EQ(stat(env.file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A file that is not in the scrambled form's byte range still reads, but
    // an empty one cannot be a copy-info file.
    env.dir.write("run/varno/tmpappkind.dat", "");
    EXPECT_EQ(ReadCopyInfo(1, 0, msg), -1);
    EXPECT_EQ(msg, message_text(247));
}

TEST(FigureZoom, ReadsTheFirstAndRewritesEveryZoomLine) {
    scratch_folder dir("figure_zoom");
    const fs::path p = dir.write("frm001.txt", "zoom=150\r\nschool=2\r\nzoom=80\r\n");
    EXPECT_EQ(ReadFigureZoom(p), 150);
    ASSERT_EQ(WriteFigureZoom(p, 120), 0);
    EXPECT_EQ(file_bytes(p), "zoom=120\r\nschool=2\r\nzoom=120\r\n");
    const fs::path q = dir.write("frm002.txt", "school=1\nother");
    EXPECT_EQ(ReadFigureZoom(q), -1);
    ASSERT_EQ(WriteFigureZoom(q, 100), 0);
    EXPECT_EQ(file_bytes(q), "school=1\r\nother\r\nzoom=100\r\n");
    EXPECT_EQ(ReadFigureZoom(q), 100);
    EXPECT_EQ(ReadFigureZoom(dir.root / "none.txt"), -1);
    ASSERT_EQ(WriteFigureZoom(dir.root / "none.txt", 90), 0);
    EXPECT_EQ(file_bytes(dir.root / "none.txt"), "zoom=90\r\n");
    EXPECT_EQ(WriteFigureZoom(dir.root / "no" / "folder.txt", 90), -1);
}

}  // namespace
