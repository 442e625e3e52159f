// Package headers and the listing rules of the new-book list, on package
// files written here: only their headers are read.
#include <gtest/gtest.h>

#include "main/database/database_test_support.h"
#include "main/database/package_header.h"
#include "main/document/records/scrambler.h"

namespace fs = std::filesystem;

namespace {

// The pieces before the title add up to 5 + 2 + 2 + 4 + 4 + 8 = 25 characters, and the edition
// after it takes 8. The title carries no length of its own, so an empty one gives a header of 33
// characters.
std::string header(const std::string& kind, const std::string& version, const std::string& id,
                   const std::string& title, const std::string& edition, const std::string& mark = "VNPKG") {
    return mark + "01" + kind + version + "0000" + id + title + edition;
}

// A package file: N, the scrambled header, M and an archive of M bytes.
fs::path write_package(const scratch_folder& dir, const std::string& name, const std::string& text,
                       const std::string& archive = "PK\x05\x06" + std::string(18, '\0')) {
    // The default archive is the 22-byte end record of a zip without entries: four signature bytes
    // and eighteen zeros. The zeros go in as a counted string, because a plain literal would end
    // at the first one.
    std::string scrambled;
    EXPECT_EQ(scramble_text(text, scrambled), 0);
    char n[8], m[24];
    // N counts the bytes after scrambling, padded to four digits, and M takes sixteen. The archive
    // therefore starts at 4 + N + 16 in the file.
    std::snprintf(n, sizeof n, "%04zu", scrambled.size());
    std::snprintf(m, sizeof m, "%016zu", archive.size());
    return dir.write(name, n + scrambled + m + archive);
}

TEST(PackageHeader, FieldsStandAtTheirPositions) {
    PackageRecord r;
    ASSERT_TRUE(parse_package_header(header("00", "2.00", "01000001", "中学数学１年", "20120401"), r));
    EXPECT_EQ(r.book_id, "01000001");
    EXPECT_EQ(r.title, "中学数学１年");
    EXPECT_EQ(r.edition, "20120401");
    EXPECT_EQ(r.version, "2.00");
    EXPECT_EQ(r.kind, "00");
    EXPECT_FALSE(package_is_update(r));
    // The label keeps the year and month and drops the day: 20120401 becomes 2012 and 04, with a
    // space in front.
    EXPECT_EQ(edition_label(r), " 2012 年 04 月版");
    r.kind = "01";
    EXPECT_EQ(edition_label(r), "更新版： 2012 年 04 月版");

    // Apart from the last entry, each text spoils one part of a header that would otherwise parse.
    // The seven-digit edition with an empty title gives 25 + 7 = 32 characters, one less than the
    // shortest header.
    const std::pair<std::string, const char*> refused[] = {
        {header("00", "2.00", "01000001", "t", "20120401", "VNPKX"), "wrong mark"},
        {header("00", "2.00", "0100000A", "t", "20120401"), "id not digits"},
        {header("0x", "2.00", "01000001", "t", "20120401"), "kind not digits"},
        {header("00", "2.00", "01000001", "t", "2012040x"), "edition not digits"},
        {header("00", "2.00", "01000001", "", "2012040"), "32 characters"},
        {"VNPKG", "short"},
    };
    for (const auto& [text, why] : refused)
        EXPECT_FALSE(parse_package_header(text, r)) << why;
    // 33 characters: an empty title.
    EXPECT_TRUE(parse_package_header(header("00", "2.00", "01000001", "", "20120401"), r));
    // The id ends at character 25 and the edition takes the last eight, so of 33 characters none
    // is left for the title.
    EXPECT_EQ(r.title, "");
}

TEST(PackageHeader, FilesWithBrokenLengthsAreNoPackages) {
    scratch_folder dir("package_header_files");
    const std::string text = header("00", "2.00", "01000001", "本", "20120401");
    PackageRecord r;
    package_layout at;
    std::string msg;
    // These eight bytes are no zip archive, yet the read succeeds: it checks the lengths and
    // leaves the archive's contents to the unpacking.
    const fs::path good = write_package(dir, "good.vnpkg", text, "archive!");
    ASSERT_EQ(read_package_header(good, r, &at, msg), 0) << msg;
    EXPECT_EQ(at.archive_size, 8u);
    // The offset counts from the start of the package file, not from the end of the header.
    // Nothing follows the archive, so the rest of the file must equal it.
    EXPECT_EQ(file_bytes(good).substr(at.archive_offset), "archive!");

    const std::string bytes = file_bytes(good);
    // The second text keeps the four digits of N and six bytes of the header. The third leaves
    // five archive bytes where M still says 8. The last ends with sixteen characters in the place
    // of M, five of them letters.
    const std::pair<std::string, const char*> broken[] = {
        {"12x4" + bytes.substr(4), "N not digits"},
        {bytes.substr(0, 10), "header cut short"},
        {bytes.substr(0, bytes.size() - 3), "archive cut short"},
        {bytes.substr(0, 4 + std::stoul(bytes.substr(0, 4))) + "00000000000abcde", "M not digits"},
    };
    // Every case is written under the same name, so the last one, with the bad M, is the file that
    // the check after the loop reads. A case added at the end would change what that check tests.
    for (const auto& [content, why] : broken) {
        const fs::path p = dir.write("broken.vnpkg", content);
        EXPECT_EQ(read_package_header(p, r, &at, msg), 1) << why;
    }
    // A header whose archive length is broken is still listed: only the
    // install reads the archive.
    EXPECT_EQ(read_package_header(dir.root / "broken.vnpkg", r, nullptr, msg), 0);
    // A file that cannot be read gives -1, while one that is read but malformed gives 1.
    // unpack_package relies on the difference to choose its message.
    EXPECT_EQ(read_package_header(dir.root / "missing.vnpkg", r, nullptr, msg), -1);
}

// The number follows the last word of the name. "2.1.1" loses its third part and gives 2.1,
// "10.25" has one dot and stays whole, and a name without a number gives 0.
TEST(PackageHeader, ProgramVersionIsCutAfterItsSecondDot) {
    EXPECT_DOUBLE_EQ(program_version_number("VARNO Version 2.1.1"), 2.1);
    EXPECT_DOUBLE_EQ(program_version_number("VARNO Version 10.25"), 10.25);
    EXPECT_DOUBLE_EQ(program_version_number("VARNO"), 0);
}

// One run of the listing: packages on disk and installed books go in, the listed ids and the
// number returned by list_new_packages come out.
struct listing_case {
    const char* what;
    std::vector<std::string> headers;  // the packages found
    std::vector<PackageRecord> installed;
    std::vector<std::string> listed;   // their ids
    int message;
};

TEST(PackageListing, RulesOfTheNewBookList) {
    scratch_folder dir("package_listing");
    // The cases measure their editions against this one: 20130401 is newer, 20120401 is equal.
    const PackageRecord book{"01000001", "本", "20120401", "", ""};
    // An empty list has three outcomes. A file with a wrong mark is no package and gives 0, a
    // valid package that is not offered gives 224, and an update gives 380 when other books are
    // installed but not its own. Required versions compare as numbers with 2.1, so "2.10" passes
    // and "2.20" does not. Ids do too: "01000001" and "1000001" are the same book.
    const listing_case cases[] = {
        {"wrong mark", {header("00", "2.00", "01000001", "t", "20120401", "XNPKG")}, {}, {}, 0},
        {"full, nothing installed", {header("00", "2.00", "01000001", "t", "20120401")}, {}, {"01000001"}, 0},
        {"kind 1 without a book", {header("01", "2.00", "01000001", "t", "20120401")}, {}, {}, 224},
        {"kind 2 without any book", {header("02", "2.00", "01000001", "t", "20120401")}, {}, {"01000001"}, 0},
        {"update of an older edition",
         {header("01", "2.00", "01000001", "t", "20130401")}, {book}, {"01000001"}, 0},
        {"update of an equal edition", {header("01", "2.00", "01000001", "t", "20120401")}, {book}, {}, 224},
        {"full of a newer edition", {header("00", "2.00", "01000001", "t", "20130401")}, {book}, {"01000001"}, 0},
        {"update whose book is missing",
         {header("01", "2.00", "01000002", "t", "20130401")}, {book}, {}, 380},
        {"needs version 2.2", {header("00", "2.20", "01000002", "t", "20130401")}, {}, {}, 224},
        {"needs version 2.1", {header("00", "2.10", "01000002", "t", "20130401")}, {}, {"01000002"}, 0},
        {"ids compared as numbers",
         {header("01", "2.00", "01000001", "t", "20130401")}, {{"1000001", "本", "20120401", "", ""}}, {"01000001"}, 0},
    };
    for (const listing_case& c : cases) {
        package_listing l;
        for (std::size_t i = 0; i < c.headers.size(); ++i)
            add_found_package(l, write_package(dir, std::to_string(i) + ".vnpkg", c.headers[i]));
        // The steps build on each other: the headers of the found files are read first, then the
        // new list is built against the installed books. Those are set by hand here, so no system
        // database is needed.
        ReadPackageHeaders(l);
        l.installed = c.installed;
        BuildNewPackageList(l);
        EXPECT_EQ(list_new_packages(l, 2.1), c.message) << c.what;
        std::vector<std::string> ids;
        for (const PackageRecord& r : l.listed)
            ids.push_back(r.book_id);
        EXPECT_EQ(ids, c.listed) << c.what;
        // The two vectors run in parallel: the path at an index belongs to the record at the same
        // index.
        EXPECT_EQ(l.listed_paths.size(), l.listed.size());
    }
}

TEST(PackageListing, AFolderOffersItsFirstHundredPackages) {
    scratch_folder dir("package_listing_folder");
    // One package more than the limit, with ids 01000001 to 01000101. The last valid record is
    // 01000100, so the files are taken in the order of their names and the 101st is left out.
    for (int i = 0; i < 101; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%08d", 1000001 + i);
        write_package(dir, "data/" + std::string(id) + ".VNPKG", header("00", "2.00", id, "t", "20120401"));
    }
    dir.write("data/readme.txt", "not a package");
    package_listing l;
    EXPECT_EQ(list_folder_packages(l, dir.root / "data"), 100);
    std::vector<std::string> statuses;
    ReadPackageHeaders(l, [&](const std::string& s) { statuses.push_back(s); });
    EXPECT_EQ(l.valid.size(), 100u);
    EXPECT_EQ(l.valid.back().book_id, "01000100");
    // One status for each of the hundred packages, then an empty one that clears the display.
    ASSERT_EQ(statuses.size(), 101u);
    EXPECT_EQ(statuses[0], "1 / 100 : 問題D.B.を読み込んでいます");
    EXPECT_EQ(statuses.back(), "");

    // On a disc: the first folder VARNO, its folder "Data" in any case.
    fs::create_directories(dir.root / "disc" / "a" / "VARNO");
    // The packages are moved, not copied, so the paths listed above no longer exist and only the
    // new search may be used from here on.
    fs::rename(dir.root / "data", dir.root / "disc" / "a" / "VARNO" / "Data");
    EXPECT_TRUE(FindCdromPackages(l, dir.root / "disc"));
    EXPECT_EQ(l.found.size(), 100u);
    EXPECT_TRUE(l.already_listed);
    // The search starts inside the package folder, which has no VARNO below it. It fails and also
    // empties the list, so the disc's packages from the call before do not linger.
    EXPECT_FALSE(FindCdromPackages(l, dir.root / "disc" / "a" / "VARNO" / "Data"));
    EXPECT_TRUE(l.found.empty());
    EXPECT_EQ(list_folder_packages(l, dir.root / "nowhere"), 0);
}

TEST(PackageListing, InstalledBooksComeFromTheSystemDatabase) {
    use_built_catalogue();
    scratch_folder dir("package_installed");
    package_listing l;
    // Without a system database there are no installed books, and the read must not create the
    // file as a side effect.
    ReadInstalledBooks(l, dir.root);
    EXPECT_TRUE(l.installed.empty());
    EXPECT_FALSE(fs::exists(dir.root / kSystemDatabase));
    sql_db db;
    make_schema_database(db, dir.root, kSystemDatabase);
    // The rows go in with the higher sort number first, and one has no edition. They must come
    // back in the other order, with the NULL edition read as one space.
    exec_sql(db.get(), "INSERT INTO BookInfo (BookID, BookName, Edition, BookSortNo) VALUES "
                       "('01000002', '二', '20120401', 2), ('01000001', '一', NULL, 1);");
    ReadInstalledBooks(l, dir.root);
    ASSERT_EQ(l.installed.size(), 2u);
    EXPECT_EQ(l.installed[0].book_id, "01000001");
    EXPECT_EQ(l.installed[0].edition, " ");
    EXPECT_EQ(l.installed[1].title, "二");
}

}  // namespace
