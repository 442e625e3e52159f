/*
 * Checks how the data root is chosen and made by playing program starts inside one test process.
 * Each case builds a start_env, which points the data, settings and VNdb variables at a scratch
 * setting, and then loads the override as start-up does. The override itself lives in the process
 * and outlasts a start_env, so a case cannot take it to be empty at its beginning.
 */
#include <gtest/gtest.h>

#include "main/document/files/data_root.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

// The environment of one start of the program: VNdb, the user's data and
// settings folders.
struct start_env {
    // dir has to stay first: members are initialized in the order of declaration, and data and
    // config take their paths from dir.root.
    scratch_folder dir;
    scoped_env data, config, vndb;
    start_env(const std::string& name, const std::optional<std::string>& vndb_value)
        : dir(name),
          data("XDG_DATA_HOME", (dir.root / "share").string()),
          config("XDG_CONFIG_HOME", (dir.root / "config").string()),
          vndb("VNdb", vndb_value) {}
};

fs::path base_after_start() {
    LoadDataRootOverride();
    fs::path base;
    EXPECT_EQ(GetDataRootBase(base), 0);
    return base;
}

TEST(DataRoot, EnvironmentThenSettingsFileThenTheUsersDataFolder) {
    {
        start_env env("dataroot_env", std::nullopt);
        fs::create_directories(env.dir.root / "chosen");
        // Set by hand after the environment is built, because the chosen folder lies in the
        // scratch folder, whose path is known only then.
        setenv("VNdb", (env.dir.root / "chosen").c_str(), 1);
        EXPECT_EQ(base_after_start(), env.dir.root / "chosen");
        EXPECT_FALSE(DataRootOverrideMissing());
    }
    {
        start_env env("dataroot_file", std::nullopt);
        fs::create_directories(env.dir.root / "moved");
        env.dir.write("config/varno/varno.conf", "VNdb=" + (env.dir.root / "moved").string() + "/\n");
        EXPECT_EQ(base_after_start(), env.dir.root / "moved");
        EXPECT_EQ(DataRootOverride(), (env.dir.root / "moved").string());  // one "/" removed
    }
    {
        start_env env("dataroot_none", std::nullopt);
        EXPECT_FALSE(LoadDataRootOverride());
        fs::path base;
        ASSERT_EQ(GetDataRootBase(base), 0);
        EXPECT_EQ(base, env.dir.root / "share");
    }
    {
        // The override names no folder, so the base falls back to share, while the override itself
        // stays set and lets DataRootOverrideMissing report it.
        start_env env("dataroot_missing", std::string("/no/such/folder"));
        EXPECT_EQ(base_after_start(), env.dir.root / "share");
        EXPECT_TRUE(DataRootOverrideMissing());
        fs::path root;
        std::string msg;
        ASSERT_EQ(GetUserDataFolder(root, msg), 0) << msg;
        EXPECT_EQ(root, env.dir.root / "share" / "Brennholt" / "VARNO" / "1.1");
        EXPECT_TRUE(fs::is_directory(root));
    }
}

TEST(DataRoot, StoredFolderServesFromTheNextStart) {
    start_env env("dataroot_store", std::nullopt);
    LoadDataRootOverride();
    // Kept as found, not compared with an empty text: a load that finds no value leaves the
    // previous override in place.
    const std::string running = DataRootOverride();
    fs::path running_base;
    ASSERT_EQ(GetDataRootBase(running_base), 0);
    const fs::path chosen = env.dir.root / "area";
    fs::create_directories(chosen);
    std::string msg;
    ASSERT_EQ(StoreDataRootOverride(chosen.string() + "//", msg), 0) << msg;
    EXPECT_EQ(file_bytes(env.dir.root / "config" / "varno" / "varno.conf"), "VNdb=" + chosen.string() + "//\n");
    // The running program keeps its data root.
    EXPECT_EQ(DataRootOverride(), running);
    EXPECT_EQ(std::getenv("VNdb"), nullptr);
    fs::path base;
    ASSERT_EQ(GetDataRootBase(base), 0);
    EXPECT_EQ(base, running_base);
    // The next start reads it (only the last "/" goes).
    EXPECT_TRUE(LoadDataRootOverride());
    EXPECT_EQ(DataRootOverride(), chosen.string() + "/");
    ASSERT_EQ(GetDataRootBase(base), 0);
    // The base ends in "/", which counts as an empty last element when paths are compared; chosen
    // / "" has the same element, plain chosen does not.
    EXPECT_EQ(fs::path(base).lexically_normal(), chosen / "");
    // An empty folder clears it for the start after.
    unsetenv("VNdb");
    // VNdb had to be removed first: the load above set it, and it would win over the cleared
    // settings file.
    ASSERT_EQ(StoreDataRootOverride("", msg), 0) << msg;
    EXPECT_EQ(DataRootOverride(), chosen.string() + "/");
    EXPECT_FALSE(LoadDataRootOverride());
}

TEST(DataRoot, WorkFolderCarriesTheProcessIdInFourDigits) {
    start_env env("dataroot_work", std::nullopt);
    LoadDataRootOverride();
    fs::path work;
    std::string msg;
    ASSERT_EQ(GetWorkFolder(work, msg, 123), 0) << msg;
    EXPECT_EQ(work, env.dir.root / "share" / "Brennholt" / "VARNO" / "1.1" / "Temp" / "0123");
    EXPECT_TRUE(fs::is_directory(work));
    // Four digits are the least width, not a limit: 123 is padded to "0123", 123456 keeps its six
    // digits.
    ASSERT_EQ(GetWorkFolder(work, msg, 123456), 0) << msg;
    EXPECT_EQ(work.filename(), "123456");
    EXPECT_EQ(data_folder_of(work.parent_path().parent_path()).filename(), "Data");
    // A base that is a file cannot hold the data root.
    env.dir.write("file", "x");
    fs::path root;
    EXPECT_EQ(GetUserDataFolderFromBase(root, env.dir.root / "file", msg), -1);
    EXPECT_NE(msg.find("Can't create folder"), std::string::npos) << msg;
}

}  // namespace
