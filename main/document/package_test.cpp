#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "main/document/package_files.h"
#include "main/document/package_test_support.h"
#include "main/document/records/scrambler.h"
#include "main/document/save_text.h"
#include "main/text/messages.h"
#include "main/zip/zip_archive.h"
#include "tests/support/legacy_save_files.h"

namespace {

// A data root of the test's own with a system database of one book.
struct package_env {
    scratch_folder dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    scoped_env vndb{"VNdb", dir.root.string()};
    fs::path root;

    package_env() {
        LoadDataRootOverride();
        use_built_catalogue();
        std::string msg;
        EXPECT_EQ(GetUserDataFolder(root, msg), 0) << msg;
        fs::create_directories(data_folder_of(root));
        sql_db db;
        make_schema_database(db, data_folder_of(root), kSystemDatabase);
        exec_sql(db.get(),
                 "INSERT INTO BookInfo (BookID, CategoryCode, BookName, BookSortNo) VALUES "
                 "('01010101', '01', '中学数学１年', 1);"
                 "INSERT INTO QuestInfo (QuestID, FolderName, QuestSortNo, SubQuestCount) VALUES "
                 "('10000001', '01010101', 1, 0);");
    }
};

std::set<std::string> entry_names(const fs::path& archive) {
    std::vector<zip_entry_info> entries;
    std::string msg;
    EXPECT_EQ(zip_list_entries(archive, entries, msg), 0) << msg;
    std::set<std::string> names;
    for (const zip_entry_info& e : entries)
        names.insert(e.name);
    return names;
}

bool unzip_test_passes(const fs::path& archive) {
    return std::system(("unzip -tqq '" + archive.string() + "' >/dev/null").c_str()) == 0;
}

std::string scrambled_entry(const fs::path& archive, const std::string& name) {
    std::string bytes, msg, text;
    EXPECT_EQ(zip_read_entry(archive, name, bytes, msg), 0) << name << msg;
    unscramble_text(bytes, text);
    return text;
}

TEST(PackageFiles, BackupNamesAndLocks) {
    EXPECT_EQ(BackupPathOf("/a/b/x.vnus"), fs::path("/a/b/.x.vnbk"));
    EXPECT_EQ(BackupPathOf("/a/b/.x.vnbk"), fs::path("/a/b/.x.vnbk"));
    EXPECT_TRUE(IsBackupPath("/a/.x.vnbk"));
    EXPECT_FALSE(IsBackupPath("/a/x.vnus"));
    scratch_folder dir("PackageFilesLocks");
    const fs::path f = dir.write("x.vnus", "PK");
    std::string msg;
    EXPECT_EQ(ProbePackageAlone(f, msg), 0);
    file_lock held;
    ASSERT_EQ(HoldPackage(held, f, msg), 0) << msg;
    EXPECT_EQ(ProbePackageAlone(f, msg), 1);  // a holder in this process counts
    held.close();
    EXPECT_EQ(ProbePackageAlone(f, msg), 0);
    EXPECT_EQ(ProbePackageAlone(dir.root / "none.vnus", msg), -1);
}

// A backup with work the package does not hold is a regular file written
// after the package; its stamp no longer holds once the backup is written
// anew or gone.
TEST(PackageFiles, ALaterBackupIsOneWrittenAfterThePackage) {
    scratch_folder dir("PackageFilesLaterBackup");
    const fs::path package = dir.write("x.vnus", "PK"), backup = BackupPathOf(package);
    const auto at = fs::last_write_time(package);
    const struct {
        const char* what;
        int backup_age_s;  // against the package; 0: no backup
        bool link;
        bool later;
    } cases[] = {
        {"none", 0, false, false},
        {"older", -60, false, false},
        {"later", 60, false, true},
        {"a link", 60, true, false},
    };
    for (const auto& c : cases) {
        fs::remove(backup);
        fs::remove(dir.root / "elsewhere");
        if (c.backup_age_s != 0) {
            const fs::path written = c.link ? dir.write("elsewhere", "PK") : dir.write(backup.filename(), "PK");
            if (c.link) fs::create_symlink(written, backup);
            fs::last_write_time(written, at + std::chrono::seconds(c.backup_age_s));
        }
        const backup_stamp stamp = LaterBackupOf(package);
        EXPECT_EQ(!stamp.empty(), c.later) << c.what;
        if (c.later) {
            EXPECT_EQ(stamp.path, backup);
            EXPECT_TRUE(BackupStillLies(stamp));
            EXPECT_EQ(BackupWrittenText(stamp).size(), 16u) << BackupWrittenText(stamp);
        }
    }
    // The package that is itself a backup has none; a stamped backup written
    // anew is another.
    EXPECT_TRUE(LaterBackupOf(backup).empty());
    fs::remove(backup);
    fs::last_write_time(dir.write(backup.filename(), "PK"), at + std::chrono::seconds(60));
    const backup_stamp stamp = LaterBackupOf(package);
    ASSERT_FALSE(stamp.empty());
    const fs::path again = dir.write("again", "PK2");
    fs::rename(again, backup);
    EXPECT_FALSE(BackupStillLies(stamp));
    fs::remove(backup);
    EXPECT_FALSE(BackupStillLies(stamp));
}

// The opening's caps on entries and bytes hold at their bounds: as many
// entries (bytes) as the cap opens, one more is refused with nothing
// written.
TEST(PackageFiles, UnpackingCapsHoldAtTheirBounds) {
    const zip_extract_options real = PackageExtractOptions();
    EXPECT_EQ(real.max_entries, 200000u);
    EXPECT_EQ(real.max_total_size, uint64_t(2) << 30);
    EXPECT_EQ(real.required_prefix, "vnxml/");
    EXPECT_TRUE(real.backslash_as_slash && real.fresh_files);

    scratch_folder dir("package_caps");
    auto archive = [&](int entries, int bytes_each) {
        const fs::path path = dir.root / "caps.zip";
        zip_writer w;
        w.allow_unsafe_names = true;  // the "\\" names another packer writes
        std::string msg;
        EXPECT_EQ(zip_writer_open(w, path, msg), 0) << msg;
        for (int i = 0; i < entries; ++i)
            EXPECT_EQ(zip_writer_add(w, "vnxml\\e" + std::to_string(i), std::string(bytes_each, 'x'), msg), 0) << msg;
        EXPECT_EQ(zip_writer_close(w, msg), 0) << msg;
        return path;
    };
    struct bound {
        uint64_t max_entries, max_size;
        int entries, bytes_each;
        bool opens;
    } cases[] = {{3, 0, 3, 1, true}, {3, 0, 4, 1, false}, {0, 12, 3, 4, true}, {0, 12, 3, 5, false}};
    for (const bound& c : cases) {
        zip_extract_options o = PackageExtractOptions();
        if (c.max_entries) o.max_entries = c.max_entries;
        if (c.max_size) o.max_total_size = c.max_size;
        const fs::path target = dir.root / "out";
        fs::remove_all(target);
        fs::create_directory(target);
        std::string msg;
        const int result = zip_extract_all(archive(c.entries, c.bytes_each), target, msg, {}, o);
        EXPECT_EQ(result >= 0, c.opens) << msg;
        if (!c.opens) {
            EXPECT_NE(msg.find("more than a package may"), std::string::npos) << msg;
            EXPECT_EQ(fs::directory_iterator(target), fs::directory_iterator());
        } else {
            EXPECT_TRUE(fs::exists(target / "vnxml" / "e0"));
        }
    }
}

// A package holds files only, in folders named without a "."; an entry that
// makes a folder named as a file (a folder entry, or a file below such a
// folder) refuses the package before anything is written.
TEST(PackageFiles, AFolderNamedAsAFileIsRefusedBeforeAnythingIsWritten) {
    scratch_folder dir("package_folders");
    const struct {
        const char* name;
        zip_entry_kind kind;
        bool opens;
    } rows[] = {
        {"vnxml/01000030_D/frm001.txt", ZIP_FOLDER, false},
        {"vnxml/01000030_D/frm001.txt/frm001.emf", ZIP_FILE, false},
        {"vnxml/other.vnus/x", ZIP_FILE, false},
        {"vnxml\\01000030_D\\pic.png\\frm001.emf", ZIP_FILE, false},
        {"vnxml/AnswerPrint/001/Parts/frm001.emf", ZIP_FILE, true},
        {"vnxml/Printhead/", ZIP_FOLDER, true},
        {"vnxml/01000030_D/.hidden/frm001.emf", ZIP_FILE, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path path = dir.root / "folders.zip", target = dir.root / "out";
        zip_writer w;
        w.allow_unsafe_names = true;
        std::string msg;
        ASSERT_EQ(zip_writer_open(w, path, msg), 0) << msg;
        ASSERT_EQ(zip_writer_add(w, "vnxml/other.vnus", "text", msg), 0) << msg;
        ASSERT_EQ(zip_writer_add(w, r.name, "part", msg, r.kind), 0) << msg;
        ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
        fs::remove_all(target);
        fs::create_directory(target);
        zip_extract_options o = PackageExtractOptions();
        const int result = zip_extract_all(path, target, msg, {}, o);
        if (r.opens) {
            EXPECT_EQ(result, 2) << msg;
            continue;
        }
        EXPECT_EQ(result, -1);
        EXPECT_NE(msg.find("does not belong in the archive"), std::string::npos) << msg;
        EXPECT_EQ(fs::directory_iterator(target), fs::directory_iterator());
    }
}

TEST(PackageSave, WorksheetRoundTripsThroughAPackage) {
    package_env e;
    package_worksheet w(e.root, "0001");
    fill_sample_worksheet(w);
    const std::string document = *w.doc.m_xmlText;
    ASSERT_NE(document.find("90000001_frm001"), std::string::npos);
    w.doc.m_modified = 1;
    const fs::path target = e.dir.root / "docs" / "sheet.vnus";
    fs::create_directories(target.parent_path());
    ASSERT_EQ(w.doc.SavePackage(target, false), 1) << (w.shown.empty() ? "" : w.shown.back());
    EXPECT_TRUE(w.shown.empty());
    EXPECT_EQ(w.doc.m_modified, 0);
    EXPECT_TRUE(unzip_test_passes(target));
    EXPECT_FALSE(fs::exists(w.work / "vnxml"));
    const std::set<std::string> names = entry_names(target);
    for (const char* n : {"vnxml/vnxmlmaster.vnus", "vnxml/vnxml.vnus", "vnxml/other.vnus", "vnxml/mydb.vnus",
                          "vnxml/AnswerPrint/answer001.vnus", "vnxml/AnswerPrint/ansother002.vnus",
                          "vnxml/90000001_D/frm001.zqe", "vnxml/90000001_D/frm001.emf", "vnxml/90000001_D/pic.png",
                          "vnxml/80100001_D/frm001.txt", "vnxml/90000002_D/frm001.zqd",
                          "vnxml/Printhead/002/QuestHead/frm001.zqe"})
        EXPECT_EQ(names.count(n), 1u) << n;
    for (const std::string& n : names)
        EXPECT_NE(n.back(), '/') << n;
    EXPECT_EQ(scrambled_entry(target, "vnxml/vnxmlmaster.vnus"), document);
    // A "," of an own-problem value would split its record.
    EXPECT_NE(scrambled_entry(target, "vnxml/mydb.vnus").find("QuestTitle:一次方程式，応用,"), std::string::npos);
    const std::string save = scrambled_entry(target, "vnxml/other.vnus");
    EXPECT_NE(save.find("00000000,90000001,1\r\n80000000,80100001,1\r\n00000000,90000002,2\r\n"), std::string::npos)
        << save;

    // While the first worksheet holds the file, another opening is refused.
    package_worksheet second(e.root, "0002");
    EXPECT_EQ(second.doc.Open(target), 0);
    EXPECT_EQ(second.shown, std::vector<std::string>{std::string(message_text(87))});
    w.doc.m_packageFile.close();
    second.shown.clear();
    ASSERT_EQ(second.doc.Open(target), 1) << (second.shown.empty() ? "" : second.shown.back());
    // The own problem is renumbered against the installed data, with its
    // record (the "，" stays) in its entry.
    const std::string& opened = *second.doc.m_xmlText;
    EXPECT_NE(opened.find("mondai-id=\"90000001\""), std::string::npos);
    EXPECT_NE(opened.find("<mobj id=\"80000001_frm001\""), std::string::npos);
    EXPECT_EQ(opened.find("80100001"), std::string::npos);
    ASSERT_EQ(second.doc.m_ownProblems.size(), 1u);
    EXPECT_EQ(second.doc.m_ownProblems[0].QuestID, "80000001");
    EXPECT_EQ(second.doc.m_ownProblems[0].QuestTitle, "一次方程式，応用");
    const int32_t own = find_mondai(second.problems, "80000001");
    ASSERT_GE(own, 0);
    EXPECT_EQ(second.problems.entries[size_t(own)].mydb.KindCode, 2);
    EXPECT_EQ(file_bytes(second.work / "80000000" / "Parts" / "80000001_D" / "frm001.zqe"),
              file_bytes(w.work / "80000000" / "Parts" / "80100001_D" / "frm001.zqe"));
    EXPECT_EQ(second.prints.count, 2);
    EXPECT_EQ(second.prints.records[1].print_id, 2);
    EXPECT_TRUE(second.doc.m_packageFile.is_open());
    EXPECT_EQ(second.doc.m_packagePathUtf8, target.string());
    EXPECT_EQ(file_bytes(second.work / "Original" / "Parts" / "90000001_D" / "pic.png"),
              file_bytes(w.work / "Original" / "Parts" / "90000001_D" / "pic.png"));
    EXPECT_TRUE(fs::exists(second.work / "Original" / "Parts" / "90000002_D" / "frm001.zqd"));
    EXPECT_TRUE(fs::exists(second.work / "Printhead" / "002" / "QuestHead" / "frm001.zqe"));
    // The extraction folder is gone.
    for (const fs::directory_entry& d : fs::directory_iterator(second.doc.env.package.data_folder))
        EXPECT_FALSE(d.is_directory()) << d.path();
}

TEST(PackageSave, BackupLeavesTheWorksheetAndGoesWithTheNextSave) {
    package_env e;
    package_worksheet w(e.root, "0001");
    fill_sample_worksheet(w);
    const fs::path target = e.dir.root / "sheet.vnus";
    ASSERT_EQ(w.doc.SavePackage(target, false), 1);
    const std::string saved = file_bytes(target);
    w.doc.m_modified = 1;
    ASSERT_EQ(w.doc.BackupPackage(), 1);
    const fs::path backup = e.dir.root / ".sheet.vnbk";
    EXPECT_TRUE(fs::exists(backup));
    EXPECT_TRUE(unzip_test_passes(backup));
    EXPECT_EQ(file_bytes(target), saved);
    EXPECT_EQ(w.doc.m_modified, 1);
    EXPECT_TRUE(w.doc.m_backupFile.is_open());
    ASSERT_EQ(w.doc.SavePackage(target, false), 1);
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_FALSE(w.doc.m_backupFile.is_open());
    // A worksheet that is itself a backup is not backed up.
    w.doc.m_packagePath = u"/x/.sheet.vnbk";
    EXPECT_EQ(w.doc.BackupPackage(), 0);
    EXPECT_EQ(w.shown.back(), message_text(253));
}

// A save that fails after it built a print's answer sheet anew leaves the
// sheet to be built again: the next save writes the whole sheet, not an
// empty one.
TEST(PackageSave, ASheetBuiltForAFailedSaveIsBuiltAgainByTheNext) {
    package_env e;
    package_worksheet w(e.root, "0001");
    fill_sample_worksheet(w);
    const fs::path target = e.dir.root / "sheet.vnus";
    // The package tree cannot take the first print's answer-sheet parts: a
    // file stands where their folder goes.
    auto build = w.doc.env.package.make_answer_sheet_xml;
    bool blocked = true;
    w.doc.env.package.make_answer_sheet_xml = [&](std::string& out, int32_t id, const varno_style& style,
                                                  std::string& msg) {
        const int r = build(out, id, style, msg);
        if (blocked && id == 1) std::ofstream(w.work / "vnxml" / "AnswerPrint" / "001" / "Parts") << "x";
        return r;
    };
    ASSERT_EQ(w.prints.records[0].answer_rebuild_flg, 1);
    EXPECT_EQ(w.doc.SavePackage(target, false), 0);
    EXPECT_EQ(w.shown.back(), message_text(440));
    EXPECT_EQ(w.prints.records[0].answer_rebuild_flg, 1);
    EXPECT_FALSE(w.prints.records[0].answer_text);

    blocked = false;
    w.shown.clear();
    ASSERT_EQ(w.doc.SavePackage(target, false), 1) << testing::PrintToString(w.shown);
    EXPECT_EQ(w.prints.records[0].answer_rebuild_flg, 0);
    ASSERT_TRUE(w.prints.records[0].answer_text);
    EXPECT_NE(w.prints.records[0].answer_text->find("type=\"ptheader\""), std::string::npos)
        << *w.prints.records[0].answer_text;
    EXPECT_NE(w.prints.records[0].answer_text->find("mondai-id=\"90000001\""), std::string::npos)
        << *w.prints.records[0].answer_text;
}

TEST(PackageSave, FailuresKeepTheOldFileAndTheFlags) {
    package_env e;
    package_worksheet w(e.root, "0001");
    fill_sample_worksheet(w);
    const fs::path target = e.dir.root / "sheet.vnus";
    ASSERT_EQ(w.doc.SavePackage(target, false), 1);
    const std::string saved = file_bytes(target);
    const varno_style style = w.doc.m_workingState.style;
    w.problems.entries[1].shown = 0;
    w.doc.m_modified = 1;

    // A missing part.
    fs::remove(w.work / "Original" / "Parts" / "90000002_D" / "frm001.emf");
    EXPECT_EQ(w.doc.SavePackage(target, false), 0);
    EXPECT_EQ(w.shown.back(), message_text(440));
    EXPECT_EQ(file_bytes(target), saved);
    EXPECT_EQ(w.doc.m_modified, 1);
    EXPECT_EQ(w.problems.entries[1].shown, 0);
    EXPECT_EQ(w.doc.m_workingState.style.order, style.order);
    EXPECT_EQ(w.doc.m_workingState.style.show_kotae, style.show_kotae);

    // An image whose name leaves its folder is neither copied nor saved.
    w.part(fs::path("Original") / "Parts" / "90000002_D", "frm001.emf");
    std::string text = *w.doc.m_xmlText;
    w.problems.entries[0].lines[5] = para("<figure src=\"../../secret.png\" />");
    EXPECT_EQ(w.doc.SavePackage(target, false), 0);
    EXPECT_EQ(w.shown.back(), message_text(440));
    EXPECT_EQ(file_bytes(target), saved);

    // A target that cannot be replaced.
    w.add("90000003", "00000000", "問");
    w.problems.entries[0].lines[5] = para("式");
    const fs::path folder_target = e.dir.root / "taken.vnus";
    fs::create_directories(folder_target / "inside");
    EXPECT_EQ(w.doc.SavePackage(folder_target, false), 0);
    EXPECT_EQ(w.shown.back(), message_text(75));
    EXPECT_TRUE(fs::is_directory(folder_target / "inside"));
    EXPECT_EQ(w.doc.m_modified, 1);
    EXPECT_EQ(file_bytes(target), saved);
    // No temporary file is left beside the targets.
    std::size_t files = 0;
    for (const fs::directory_entry& d : fs::directory_iterator(e.dir.root))
        files += d.is_regular_file();
    EXPECT_EQ(files, 1u);

    // Without text there is nothing to save, without a problem page neither.
    w.doc.SetXmlText("<fctext><frame type=\"ptheader\"><p>x</p></frame></fctext>");
    EXPECT_EQ(w.doc.SavePackage(target, false), 0);
    EXPECT_EQ(w.shown.back(), message_text(435));
    w.doc.env.package.tree = nullptr;
    EXPECT_EQ(w.doc.SavePackage(target, false), 0);
    EXPECT_EQ(w.shown.back(), message_text(430));
    EXPECT_EQ(file_bytes(target), saved);
}

}  // namespace
