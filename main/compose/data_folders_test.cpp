#include "main/compose/data_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Points the environment at temporary folders and restores it afterwards.
// Each test has a folder of its own: ctest runs the tests side by side.
struct environment {
    fs::path root = fs::path(VARNO_BINARY_DIR) / "test_work" / "data_folders" /
                    (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
                     std::to_string(::getpid()));
    std::string saved_vndb, saved_xdg;
    bool had_vndb = false, had_xdg = false;
    environment() {
        fs::remove_all(root);
        fs::create_directories(root);
        if (const char* v = std::getenv("VNdb")) had_vndb = true, saved_vndb = v;
        if (const char* v = std::getenv("XDG_DATA_HOME")) had_xdg = true, saved_xdg = v;
        unsetenv("VNdb");
        setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    }
    ~environment() {
        had_vndb ? setenv("VNdb", saved_vndb.c_str(), 1) : unsetenv("VNdb");
        had_xdg ? setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
    }
};

TEST(DataFolders, BaseFromTheEnvironment) {
    environment env;
    fs::path base;
    bool missing = true;
    ASSERT_EQ(data_root_base(base, missing), 0);
    EXPECT_EQ(base, env.root / "xdg");
    EXPECT_FALSE(missing);
    setenv("VNdb", (env.root / "absent").c_str(), 1);
    ASSERT_EQ(data_root_base(base, missing), 0);
    EXPECT_EQ(base, env.root / "xdg");
    EXPECT_TRUE(missing);
    fs::create_directories(env.root / "moved");
    setenv("VNdb", (env.root / "moved").c_str(), 1);
    ASSERT_EQ(data_root_base(base, missing), 0);
    EXPECT_EQ(base, env.root / "moved");
    EXPECT_FALSE(missing);
}

TEST(DataFolders, CreatesTheLevels) {
    environment env;
    fs::path out;
    std::string msg;
    ASSERT_EQ(make_user_data_dir(out, env.root / "xdg", msg), 0) << msg;
    EXPECT_EQ(out, env.root / "xdg" / "Brennholt" / "VARNO" / "1.1");
    EXPECT_EQ(::is_directory(out), 1);
    ASSERT_EQ(make_temp_work_dir(out, env.root / "xdg", msg), 0) << msg;
    char pid[16];
    std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
    EXPECT_EQ(out, env.root / "xdg" / "Brennholt" / "VARNO" / "1.1" / "Temp" / pid);
    EXPECT_EQ(::is_directory(out), 1);
    EXPECT_EQ(std::string(pid).size() >= 4, true);
}

TEST(DataFolders, FailuresAreReported) {
    environment env;
    // A file where the maker folder should be.
    fs::create_directories(env.root / "base");
    std::ofstream(env.root / "base" / "Brennholt") << "x";
    fs::path out = "untouched";
    std::string msg;
    EXPECT_EQ(make_user_data_dir(out, env.root / "base", msg), -1);
    EXPECT_EQ(msg, "Can't create folder \"" + (env.root / "base" / "Brennholt").string() + "\"");
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(::is_directory(env.root / "base" / "Brennholt"), 0);
}

}  // namespace
