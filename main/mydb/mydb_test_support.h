// The own-problem tests' fixtures: a data root of its own with the system
// database made from the shipped schema and template rows (the keys and
// the search-form table) and the build's statement catalogue; own problems
// stored as a registration stores them; and our own writer of ".vnmydb"
// packages, which also writes the damaged and hostile ones the import must
// refuse.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/database/database_test_support.h"
#include "main/database/mydb_quest_access.h"
#include "main/document/files/data_root.h"
#include "main/document/records/scrambler.h"
#include "main/mydb/package_format.h"
#include "main/zip/zip_archive.h"

inline std::string template_rows_text() {
    std::ifstream in(std::string(VARNO_SOURCE_DIR) + "/resources/database/template_rows.sql");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A data root below the test's scratch folder: VNdb names it, its Data
// folder holds the system database.
struct own_data_root {
    scratch_folder dir;
    scoped_env vndb, config;
    std::filesystem::path root, data, work;
    sql_db db;
    explicit own_data_root(const std::string& name)
        : dir("mydb_" + name), vndb("VNdb", dir.root.string()), config("XDG_CONFIG_HOME", (dir.root / "config").string()) {
        use_built_catalogue();
        LoadDataRootOverride();
        std::string msg;
        GetUserDataFolder(root, msg);
        data = data_folder_of(root);
        std::filesystem::create_directories(data);
        make_schema_database(db, data, kSystemDatabase);
        exec_sql(db.get(), template_rows_text());  // the file is one transaction
        work = root / "Temp" / "0001" / "0001";
        std::filesystem::create_directories(work);
    }
    std::vector<std::string> rows(const std::string& sql) { return column0(db.get(), sql); }
    // The problem's folder with its file (the text scrambled) and parts.
    void write_problem(const std::string& id, const std::string& text,
                       const std::vector<std::pair<std::string, std::string>>& parts = {}) const {
        const std::filesystem::path folder = root / "UserCreate" / "Question" / id;
        std::filesystem::create_directories(folder / "Parts" / (id + "_D"));
        ASSERT_EQ(write_scrambled_text(text, folder / (id + ".vndat")), 0);
        for (const auto& [name, bytes] : parts) std::ofstream(folder / "Parts" / (id + "_D") / name, std::ios::binary) << bytes;
    }
    // A stored problem: its row, key bindings and folder.
    void store_problem(const std::string& id, const std::string& title, const std::vector<std::string>& keys,
                       int kind = 100, int minor = 0) {
        tagFcminiMydbQuestInfo q;
        q.QuestID = id;
        q.QuestTitle = title;
        q.QuestTitleSearch = title;
        q.LevelCode = "1";
        q.RegistrationName = "作成者";
        q.RegistrationNameSearch = "作成者";
        q.RegistrationDate = "20240401";
        q.RegistrationVer = "VARNO 2.0.0";
        q.KindCode = kind;
        q.SubjectCode = 100;
        q.MinorQuestNum = minor;
        for (std::size_t i = 0; i < keys.size() && i < 5; ++i) q.MydbKeyID[i] = keys[i];
        CMydbQuestDBAccess access;
        std::string msg;
        ASSERT_EQ(access.InsertQuest(q, msg), 1) << id;
        for (std::size_t i = 0; i < keys.size(); ++i)
            exec_sql(db.get(), "INSERT INTO MydbQuestKeyBSInfo VALUES ('" + next_binding() + "', '" + id + "', '" +
                                   keys[i] + "')");
        write_problem(id, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"" + id +
                              "\" type=\"normal\">\r\n<body>\r\n</body>\r\n</mondai>\r\n",
                      {{"frm001.emf", "emf"}, {"frm001.zqe", "zqe"}, {"frm001.txt", "txt"}});
    }
    std::string next_binding() {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08d", ++bindings_);
        return buf;
    }

  private:
    int bindings_ = 1000;
};

// The listing of a folder tree: every path below it with the bytes of its
// files, for comparing a tree before and after.
inline std::vector<std::string> tree_listing(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = std::filesystem::relative(it->path(), folder).string();
        out.push_back(it->is_directory() ? rel + "/" : rel + "=" + file_bytes(it->path()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// One entry of a package archive as the fixture writer stores it.
struct package_fixture_entry {
    std::string name;
    std::string bytes;
    zip_entry_kind kind = ZIP_FILE;
};

// Writes a package: the header (its fields as given), the archive of the
// entries and the trailer.
struct package_fixture {
    std::string magic = kPackageMagic;
    int scheme = 1;
    int count = -1;  // -1: the number of problem folders
    long long length_delta = 0;  // added to the true archive length in the header
    std::vector<package_fixture_entry> entries;

    // A problem's entries as the export writes them.
    void add_problem(const std::string& id, const std::string& info_line, const std::string& file_text = {}) {
        const std::string q = "vnmydb/Question/" + id + "/";
        if (entries.empty()) entries.push_back({"vnmydb/Question/", "", ZIP_FOLDER});
        entries.push_back({q, "", ZIP_FOLDER});
        std::string scrambled_file, scrambled_info;
        scramble_text(file_text.empty() ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"" + id +
                                              "\" type=\"normal\">\r\n</mondai>\r\n"
                                        : file_text,
                      scrambled_file);
        scramble_text(info_line, scrambled_info);
        entries.push_back({q + id + ".vndat", scrambled_file});
        entries.push_back({q + "MydbQuestInfo.vndat", scrambled_info});
        entries.push_back({q + "Parts/", "", ZIP_FOLDER});
        entries.push_back({q + "Parts/" + id + "_D/", "", ZIP_FOLDER});
        entries.push_back({q + "Parts/" + id + "_D/frm001.emf", "picture of " + id});
        ++problems_;
    }
    // The package file's bytes.
    std::string bytes(const std::filesystem::path& scratch) const {
        const std::filesystem::path zip = scratch / "fixture.zip";
        zip_writer w;
        w.allow_unsafe_names = true;
        std::string msg;
        EXPECT_EQ(zip_writer_open(w, zip, msg), 0) << msg;
        for (const package_fixture_entry& e : entries) EXPECT_EQ(zip_writer_add(w, e.name, e.bytes, msg, e.kind), 0) << msg;
        EXPECT_EQ(zip_writer_close(w, msg), 0) << msg;
        const std::string archive = file_bytes(zip);
        std::filesystem::remove(zip);
        std::string header = MakePackageHeader(count < 0 ? problems_ : count, 0,
                                               uint64_t((long long)archive.size() + length_delta));
        header.replace(0, 8, magic.substr(0, 8));
        char scheme_text[8];
        std::snprintf(scheme_text, sizeof scheme_text, "%04d", scheme);
        header.replace(12, 4, scheme_text);
        return header + archive + kPackageMagic;
    }
    std::filesystem::path write(const std::filesystem::path& path) const {
        std::filesystem::create_directories(path.parent_path());
        const std::string b = bytes(path.parent_path());
        std::ofstream(path, std::ios::binary) << b;
        return path;
    }

  private:
    int problems_ = 0;
};

// An info line of a problem of the kind with two keys.
inline std::string info_line(const std::string& id, const std::string& title, int kind,
                             const std::string& keys = "10101011,10101012", int minor = 0) {
    tagFcminiMydbQuestInfo r;
    r.QuestID = id;
    r.QuestTitle = title;
    r.QuestTitleSearch = title;
    r.LevelCode = "2";
    r.RegistrationName = "先生";
    r.RegistrationDate = "20240501";
    r.RegistrationVer = "VARNO 2.0.0";
    r.SubjectCode = 100;
    r.MinorQuestNum = minor;
    std::size_t slot = 0, from = 0;
    while (!keys.empty() && from <= keys.size() && slot < 5) {
        const std::size_t comma = keys.find(',', from);
        r.MydbKeyID[slot++] = keys.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return MakeMydbInfoLine(r, kind);
}
