// The search engine's tests: a data root of its own (through the VNdb
// override, so that every reader of the data root sees it) with the sample
// problem book installed by the install tool, and the search state over it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/document/files/data_root.h"
#include "main/search/quest_main.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"
#include "tests/support/installed_book.h"
#include "tests/support/run_tool.h"

inline const std::filesystem::path kSearchBin = std::filesystem::path(VARNO_BINARY_DIR) / "bin";
inline const std::filesystem::path kSampleBookPackage = kSearchBin / "data" / "01000001.vnpkg";

struct search_root {
    scratch_folder dir;
    std::filesystem::path base, root, data, process;
    mondai_array problems;
    quest_state q;

    explicit search_root(const std::string& name) : dir("search_" + name) {
        sql_close_idle_connections();
        base = dir.root / "base";
        std::filesystem::create_directories(base);
        ::setenv("VNdb", base.c_str(), 1);
        LoadDataRootOverride();
        std::string msg;
        EXPECT_EQ(GetUserDataFolder(root, msg), 0) << msg;
        data = data_folder_of(root);
        process = root / "Temp" / "0042";
        set_program_folder(kSearchBin);
        set_sql_settings({});
        q.env.data_root = root;
        q.env.problems = &problems;
        init_mondai_array(problems, 100);
    }
    ~search_root() { sql_close_idle_connections(); }

    // Installs a package with the install tool; true when installed.
    bool install(const std::filesystem::path& package) {
        sql_close_idle_connections();
        const tool_run t = install_book_into(kSearchBin / "install-book", package, root, dir.root);
        EXPECT_EQ(t.status, 0) << t.out << t.err;
        return t.status == 0;
    }
    // A package made by the package tool (make-vnpkg with the arguments).
    std::filesystem::path make_package(const std::vector<std::string>& args, const std::string& name) {
        const std::filesystem::path out = dir.root / name;
        std::vector<std::string> a = args;
        a.push_back(out.string());
        const tool_run t = run_tool(kSearchBin / "make-vnpkg", a, dir.root);
        EXPECT_EQ(t.status, 0) << t.out << t.err;
        return out;
    }
    std::string shell(const std::string& sql) {
        const tool_run t = run_tool("/usr/bin/sqlite3", {(data / kSystemDatabase).string(), sql}, dir.root);
        EXPECT_EQ(t.status, 0) << t.err;
        return t.out;
    }
};
