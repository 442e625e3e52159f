#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/file_io.h"
#include "platform/files/file_lock.h"
#include "platform/files/files_test_support.h"
#include "platform/files/shared_settings.h"
#include "platform/files/user_folders.h"

namespace fs = std::filesystem;

namespace {

// Tries a lock in a child process and reports its result as the exit code.
int lock_in_child(const fs::path& path, file_lock_kind kind) {
    const pid_t pid = fork();
    if (pid == 0) {
        file_lock lock;
        std::string msg;
        _exit(file_lock_open(lock, path, kind, 0, msg) + 10);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) - 10 : -99;
}

TEST(FileLock, SharedHoldersExcludeAnExclusiveOneAndCloseReleases) {
    scratch_folder dir("files_lock");
    const fs::path p = dir.write("package.vnus", "zip");
    std::string msg;
    file_lock a, b, c;
    ASSERT_EQ(file_lock_open(a, p, FILE_LOCK_SHARED, 0, msg), 0) << msg;
    EXPECT_EQ(file_lock_open(b, p, FILE_LOCK_SHARED, 0, msg), 0) << msg;
    // Another open of the same process is refused as another process is.
    EXPECT_EQ(file_lock_open(c, p, FILE_LOCK_EXCLUSIVE, 0, msg), FILE_LOCK_BUSY);
    EXPECT_FALSE(c.is_open());
    EXPECT_EQ(lock_in_child(p, FILE_LOCK_EXCLUSIVE), FILE_LOCK_BUSY);
    EXPECT_EQ(lock_in_child(p, FILE_LOCK_SHARED), 0);
    a.close();
    b = file_lock();
    EXPECT_EQ(file_lock_open(c, p, FILE_LOCK_EXCLUSIVE, 0, msg), 0) << msg;
    EXPECT_EQ(lock_in_child(p, FILE_LOCK_SHARED), FILE_LOCK_BUSY);
}

TEST(FileLock, LockFileIsCreatedReadAndRewritten) {
    scratch_folder dir("files_lockfile");
    const fs::path p = dir.root / "LockFile.txt";
    std::string msg, bytes;
    file_lock lock;
    EXPECT_EQ(file_lock_open(lock, p, FILE_LOCK_EXCLUSIVE, 0, msg), -1);  // missing, not created
    ASSERT_EQ(file_lock_open(lock, p, FILE_LOCK_EXCLUSIVE, FILE_LOCK_CREATE, msg), 0) << msg;
    ASSERT_EQ(file_lock_rewrite(lock, "2\r\n", msg), 0) << msg;
    ASSERT_EQ(file_lock_rewrite(lock, "1", msg), 0) << msg;
    ASSERT_EQ(file_lock_read(lock, bytes, msg), 0) << msg;
    EXPECT_EQ(bytes, "1");
    EXPECT_EQ(file_bytes(p), "1");
}

TEST(FileLock, ALinkAtTheNameIsRefused) {
    scratch_folder dir("files_locklink");
    const fs::path target = dir.write("outside.txt", "keep");
    fs::create_symlink(target, dir.root / "LockFile.txt");
    file_lock lock;
    std::string msg;
    EXPECT_EQ(file_lock_open(lock, dir.root / "LockFile.txt", FILE_LOCK_EXCLUSIVE, FILE_LOCK_CREATE, msg), -1);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(file_bytes(target), "keep");
}

TEST(AtomicWrite, ReplacesTheFileAndNeverFollowsALink) {
    scratch_folder dir("files_atomic");
    const fs::path p = dir.write("a.txt", "old");
    std::string msg;
    ASSERT_EQ(write_file_atomic(p, "new text", msg), 0) << msg;
    EXPECT_EQ(file_bytes(p), "new text");
    // A link planted at the name is replaced by the file; its target stays.
    const fs::path outside = dir.write("outside/secret", "secret");
    fs::create_symlink(outside, dir.root / "link.dat");
    ASSERT_EQ(write_file_atomic(dir.root / "link.dat", "mine", msg, true), 0) << msg;
    EXPECT_EQ(file_bytes(outside), "secret");
    EXPECT_EQ(path_kind_nofollow(dir.root / "link.dat"), PATH_FILE);
    struct stat st;
    ASSERT_EQ(stat((dir.root / "link.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A folder that cannot be written keeps the old file and leaves nothing.
    EXPECT_EQ(write_file_atomic(dir.root / "missing" / "b.txt", "x", msg), -1);
    EXPECT_NE(msg.find("missing"), std::string::npos) << msg;
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.root))
        ++entries;
    EXPECT_EQ(entries, 3);  // a.txt, outside, link.dat
}

TEST(AtomicWrite, NoFollowReadRefusesLinksAndReportsMissingFiles) {
    scratch_folder dir("files_read");
    const fs::path real = dir.write("real", "bytes");
    fs::create_symlink(real, dir.root / "link");
    std::string bytes, msg;
    EXPECT_EQ(read_file_nofollow(real, bytes, msg), 0);
    EXPECT_EQ(bytes, "bytes");
    EXPECT_EQ(read_file_nofollow(dir.root / "link", bytes, msg), -1);
    EXPECT_EQ(read_file_nofollow(dir.root / "none", bytes, msg), 1);
    EXPECT_EQ(read_file_nofollow(dir.root, bytes, msg), -1);  // a folder
    EXPECT_EQ(path_kind_nofollow(dir.root / "link"), PATH_LINK);
    EXPECT_EQ(path_kind_nofollow(dir.root / "none"), PATH_MISSING);
    EXPECT_EQ(path_kind_nofollow(dir.root), PATH_FOLDER);
}

TEST(UserFolders, TemporaryFolderIsPrivateAndFallsBackBelowTheCache) {
    scratch_folder dir("files_userdirs");
    std::string msg;
    fs::path out;
    const fs::path run = dir.root / "run";
    fs::create_directory(run);
    chmod(run.c_str(), 0700);
    {
        scoped_env r("XDG_RUNTIME_DIR", run.string());
        ASSERT_EQ(user_temp_folder(out, msg), 0) << msg;
        EXPECT_EQ(out, run / "varno");
    }
    // A runtime folder others may enter is not used.
    chmod(run.c_str(), 0755);
    {
        scoped_env r("XDG_RUNTIME_DIR", run.string());
        scoped_env c("XDG_CACHE_HOME", (dir.root / "cache").string());
        ASSERT_EQ(user_temp_folder(out, msg), 0) << msg;
        EXPECT_EQ(out, dir.root / "cache" / "varno-tmp");
        struct stat st;
        ASSERT_EQ(lstat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // A link planted where the private folder belongs is refused.
    fs::create_directory(dir.root / "elsewhere");
    fs::create_directories(dir.root / "cache2");
    fs::create_directory_symlink(dir.root / "elsewhere", dir.root / "cache2" / "varno-tmp");
    {
        scoped_env r("XDG_RUNTIME_DIR", std::nullopt);
        scoped_env c("XDG_CACHE_HOME", (dir.root / "cache2").string());
        EXPECT_EQ(user_temp_folder(out, msg), -1);
    }
}

TEST(UserFolders, ProgramFolderIsTheExecutablesFolder) {
    EXPECT_EQ(program_folder(), fs::read_symlink("/proc/self/exe").parent_path());
    set_program_folder("/opt/elsewhere/bin");
    EXPECT_EQ(program_folder(), fs::path("/opt/elsewhere/bin"));
    set_program_folder({});
    EXPECT_EQ(program_folder(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST(SharedSettings, WritesReadsAndKeepsOtherLines) {
    scratch_folder dir("files_settings");
    scoped_env c("XDG_CONFIG_HOME", dir.root.string());
    std::string value, msg;
    EXPECT_EQ(read_shared_setting("VNdb", value, msg), 0);
    dir.write("varno/varno.conf", "# shared by varno, Plexa and Zentrel\nOther=1\nVNdb=/old\nVNdb=/older\n");
    EXPECT_EQ(read_shared_setting("VNdb", value, msg), 1);
    EXPECT_EQ(value, "/old");
    ASSERT_EQ(write_shared_setting("VNdb", "/home/teacher/データ", msg), 0) << msg;
    EXPECT_EQ(file_bytes(dir.root / "varno" / "varno.conf"),
              "# shared by varno, Plexa and Zentrel\nOther=1\nVNdb=/home/teacher/データ\n");
    ASSERT_EQ(write_shared_setting("Added", "", msg), 0) << msg;
    EXPECT_EQ(read_shared_setting("Added", value, msg), 1);
    EXPECT_EQ(value, "");
    EXPECT_EQ(read_shared_setting("Other", value, msg), 1);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(write_shared_setting("VNdb", "a\nb", msg), -1);
    EXPECT_EQ(write_shared_setting("bad key", "x", msg), -1);
    EXPECT_EQ(read_shared_setting("VNd", value, msg), 0);  // a prefix of a key is not the key
}

}  // namespace
