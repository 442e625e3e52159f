#include <gtest/gtest.h>

#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"

namespace fs = std::filesystem;

namespace {

// Writes an archive of (name, bytes, kind) entries; unsafe names allowed.
fs::path write_archive(const fs::path& path, const std::vector<std::tuple<std::string, std::string, zip_entry_kind>>& entries) {
    zip_writer w;
    w.allow_unsafe_names = true;
    std::string msg;
    EXPECT_EQ(zip_writer_open(w, path, msg), 0) << msg;
    for (const auto& [name, bytes, kind] : entries)
        EXPECT_EQ(zip_writer_add(w, name, bytes, msg, kind), 0) << msg;
    EXPECT_EQ(zip_writer_close(w, msg), 0) << msg;
    return path;
}

TEST(ZipArchive, RoundTripPassesUnzipAndReadsBack) {
    scratch_folder dir("zip_round");
    const std::string big(200000, 'x');
    const fs::path a = write_archive(dir.root / "book.zip", {{"01000001/", "", ZIP_FOLDER},
                                                             {"01000001/01000001.db", big, ZIP_FILE},
                                                             {"01000001/問題/01000002.vndat", "本文", ZIP_FILE},
                                                             {"empty.txt", "", ZIP_FILE}});
    tool_run t = run_tool("/usr/bin/unzip", {"-tq", a.string()}, dir.root);
    EXPECT_EQ(t.status, 0) << t.out << t.err;

    std::vector<zip_entry_info> entries;
    std::string msg;
    ASSERT_EQ(zip_list_entries(a, entries, msg), 0) << msg;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].folder);
    EXPECT_EQ(entries[1].size, big.size());
    EXPECT_EQ(entries[1].method, 8);
    EXPECT_LT(entries[1].compressed_size, 10000u);
    EXPECT_EQ(entries[2].name, "01000001/問題/01000002.vndat");

    std::string bytes;
    EXPECT_EQ(zip_read_entry(a, "01000001/問題/01000002.vndat", bytes, msg), 0) << msg;
    EXPECT_EQ(bytes, "本文");
    EXPECT_EQ(zip_read_entry(a, "missing", bytes, msg), 1);

    const fs::path out = dir.root / "out";
    fs::create_directory(out);
    int calls = 0;
    EXPECT_EQ(zip_extract_all(a, out, msg, [&](int done, int total) {
                  ++calls;
                  EXPECT_EQ(total, 4);
                  EXPECT_EQ(done, calls);
              }),
              4)
        << msg;
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(file_bytes(out / "01000001" / "01000001.db"), big);
    EXPECT_EQ(file_bytes(out / "01000001" / "問題" / "01000002.vndat"), "本文");
    EXPECT_TRUE(fs::is_regular_file(out / "empty.txt"));

    // An archive without entries unpacks none.
    const fs::path none = write_archive(dir.root / "none.zip", {});
    EXPECT_EQ(zip_extract_all(none, out, msg), 0) << msg;
}

// A book of many problems holds more entries than the classic end record
// counts; the archive then carries the zip64 end records.
TEST(ZipArchive, ArchivesOfMoreThan65535EntriesReadBack) {
    scratch_folder dir("zip_many");
    std::string msg;
    for (const int n : {65534, 65535, 70000}) {
        SCOPED_TRACE(n);
        const fs::path a = dir.root / ("many" + std::to_string(n) + ".zip");
        zip_writer w;
        w.level = 0;
        ASSERT_EQ(zip_writer_open(w, a, msg), 0) << msg;
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(zip_writer_add(w, "d/" + std::to_string(i), std::to_string(i), msg), 0) << msg;
        ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
        const tool_run t = run_tool("/usr/bin/unzip", {"-tq", a.string()}, dir.root);
        EXPECT_EQ(t.status, 0) << t.out << t.err;
        std::vector<zip_entry_info> entries;
        ASSERT_EQ(zip_list_entries(a, entries, msg), 0) << msg;
        ASSERT_EQ(entries.size(), std::size_t(n));
        EXPECT_EQ(entries.back().name, "d/" + std::to_string(n - 1));
        std::string bytes;
        EXPECT_EQ(zip_read_entry(a, "d/" + std::to_string(n - 1), bytes, msg), 0) << msg;
        EXPECT_EQ(bytes, std::to_string(n - 1));
    }
}

// An archive whose directory and data outgrow the reader's windows, with
// entries of every size about a window's and folders left and entered
// again: every file unpacks as the unzip tool unpacks it.
TEST(ZipArchive, LargeArchivesUnpackAsUnzipUnpacksThem) {
    scratch_folder dir("zip_large");
    std::string msg;
    const fs::path a = dir.root / "large.zip";
    zip_writer w;
    ASSERT_EQ(zip_writer_open(w, a, msg), 0) << msg;
    std::vector<std::pair<std::string, std::string>> files;
    // Bytes that deflate little, and bytes that deflate much.
    std::string noise(8192, '\0');
    uint32_t seed = 7;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char((seed >> 16) & 0xFF);
    }
    for (int i = 0; i < 3000; ++i) {
        const char* folder = i % 7 == 0 ? "問題/Parts/" : i % 3 == 0 ? "b/" : "a/deep/";
        const std::size_t sizes[] = {0, 1, 2101, 131071, 131072, 131073, 300000};
        const std::size_t size = i % 50 == 0 ? sizes[std::size_t(i / 50) % 7] : std::size_t(i % 200);
        std::string bytes;
        while (bytes.size() < size)
            bytes += i % 2 ? noise.substr(std::size_t(i) % 100) : std::string(std::size_t(i % 13) + 1, char('a' + i % 26));
        bytes.resize(size);
        files.push_back({std::string(folder) + "f" + std::to_string(i) + ".vndat", bytes});
        ASSERT_EQ(zip_writer_add(w, files.back().first, bytes, msg), 0) << msg;
    }
    ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
    fs::create_directories(dir.root / "ours");
    fs::create_directories(dir.root / "unzip");
    ASSERT_EQ(zip_extract_all(a, dir.root / "ours", msg, {}), int(files.size())) << msg;
    const tool_run t = run_tool("/usr/bin/unzip", {"-q", a.string(), "-d", (dir.root / "unzip").string()}, dir.root);
    ASSERT_EQ(t.status, 0) << t.out << t.err;
    for (const auto& [name, bytes] : files) {
        std::string ours, theirs;
        ASSERT_EQ(read_file_nofollow(dir.root / "ours" / name, ours, msg), 0) << name;
        ASSERT_EQ(read_file_nofollow(dir.root / "unzip" / name, theirs, msg), 0) << name;
        EXPECT_EQ(ours, bytes) << name;
        EXPECT_EQ(theirs, bytes) << name;
    }
}

TEST(ZipArchive, EntryNamesMustStayInsideTheirFolder) {
    const std::pair<const char*, bool> cases[] = {
        {"a.txt", true},         {"Parts/01000001_D/frm001.emf", true}, {"Parts/", true},
        {"日本語/名前.txt", true}, {"..", false},                        {"../evil", false},
        {"a/../../evil", false}, {"a/./b", false},                      {"/etc/passwd", false},
        {"C:evil", false},       {"C:/evil", false},                    {"..\\evil", false},
        {"a\\b", false},         {"a//b", false},                       {"", false},
        {"/", false},            {"a\nb", false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(zip_entry_name_safe(name), safe) << name;
}

TEST(ZipArchive, HostileArchivesWriteNothing) {
    scratch_folder dir("zip_hostile");
    const fs::path out = dir.root / "out";
    fs::create_directory(out);
    std::string msg;
    for (const char* name : {"../escaped.txt", "/tmp/absolute.txt", "C:/drive.txt", "..\\back.txt"}) {
        const fs::path a = write_archive(dir.root / "bad.zip", {{"good.txt", "g", ZIP_FILE}, {name, "x", ZIP_FILE}});
        EXPECT_EQ(zip_extract_all(a, out, msg), -1) << name;
        EXPECT_NE(msg.find("would leave its folder"), std::string::npos) << msg;
        EXPECT_FALSE(fs::exists(out / "good.txt")) << name;  // checked before anything is written
    }
    EXPECT_FALSE(fs::exists(dir.root / "escaped.txt"));
    const fs::path link = write_archive(dir.root / "link.zip", {{"l", "/etc/passwd", ZIP_LINK}});
    EXPECT_EQ(zip_extract_all(link, out, msg), -1);
    EXPECT_NE(msg.find("is a link"), std::string::npos) << msg;
    EXPECT_EQ(fs::directory_iterator(out), fs::directory_iterator());
}

TEST(ZipArchive, PackageUnpackingReadsBackslashesAndHoldsItsCaps) {
    scratch_folder dir("zip_package_options");
    const fs::path out = dir.root / "out";
    fs::create_directory(out);
    std::string msg;
    const fs::path a = write_archive(dir.root / "a.zip", {{"01000001\\01000001\\01000002.vndat", "p", ZIP_FILE},
                                                          {"01000001/Parts/x.vncab", "cab", ZIP_FILE}});
    zip_extract_options o;
    o.backslash_as_slash = true;
    o.required_prefix = "01000001/";
    EXPECT_EQ(zip_extract_all(a, out, msg, {}, o), 2) << msg;
    EXPECT_EQ(file_bytes(out / "01000001" / "01000001" / "01000002.vndat"), "p");
    // Without the option the same name is refused.
    EXPECT_EQ(zip_extract_all(a, out, msg), -1);

    struct refusal {
        std::vector<std::tuple<std::string, std::string, zip_entry_kind>> entries;
        zip_extract_options options;
        const char* why;
    };
    zip_extract_options slash;
    slash.backslash_as_slash = true;
    zip_extract_options prefix = slash, few = slash, small = slash;
    prefix.required_prefix = "01000001/";
    few.max_entries = 1;
    small.max_total_size = 3;
    const refusal cases[] = {
        {{{"01000001\\..\\..\\up.txt", "x", ZIP_FILE}}, slash, "would leave its folder"},
        {{{"\\abs.txt", "x", ZIP_FILE}}, slash, "would leave its folder"},
        {{{"01000001\\\\twice.txt", "x", ZIP_FILE}}, slash, "would leave its folder"},
        {{{"01000001/dev", "", ZIP_DEVICE}}, slash, "is a device"},
        {{{"01000002/other.txt", "x", ZIP_FILE}}, prefix, "lies outside"},
        {{{"a.txt", "x", ZIP_FILE}, {"b.txt", "x", ZIP_FILE}}, few, "more than a package may"},
        {{{"a.txt", "xxxx", ZIP_FILE}}, small, "more than a package may"},
    };
    for (const refusal& c : cases) {
        zip_extract_options o2 = c.options;
        const fs::path bad = write_archive(dir.root / "bad.zip", c.entries);
        const fs::path target = dir.root / "target";
        fs::remove_all(target);
        fs::create_directory(target);
        EXPECT_EQ(zip_extract_all(bad, target, msg, {}, o2), -1) << c.why;
        EXPECT_NE(msg.find(c.why), std::string::npos) << msg;
        EXPECT_EQ(o2.system_error, 0);
        EXPECT_EQ(fs::directory_iterator(target), fs::directory_iterator()) << c.why;
    }
    EXPECT_FALSE(fs::exists(dir.root / "up.txt"));
}

TEST(ZipArchive, LinksStandingInTheTargetAreNotFollowed) {
    scratch_folder dir("zip_targetlinks");
    const fs::path outside = dir.root / "outside";
    fs::create_directory(outside);
    const fs::path out = dir.root / "out";
    fs::create_directory(out);
    fs::create_directory_symlink(outside, out / "Parts");
    fs::create_symlink(outside / "file.txt", out / "file.txt");
    std::string msg;
    const fs::path a = write_archive(dir.root / "a.zip", {{"Parts/x.emf", "x", ZIP_FILE}});
    EXPECT_EQ(zip_extract_all(a, out, msg), -1);
    const fs::path b = write_archive(dir.root / "b.zip", {{"file.txt", "x", ZIP_FILE}});
    EXPECT_EQ(zip_extract_all(b, out, msg), -1);
    EXPECT_EQ(fs::directory_iterator(outside), fs::directory_iterator());
}

TEST(ZipArchive, DamagedArchivesAreRefused) {
    scratch_folder dir("zip_damaged");
    const fs::path a = write_archive(dir.root / "a.zip", {{"a.txt", std::string(5000, 'a') + "end", ZIP_FILE}});
    std::string bytes = file_bytes(a), msg, content;
    // A flipped byte in the compressed data fails the checksum or the inflate.
    std::string flipped = bytes;
    flipped[40] = char(flipped[40] ^ 0x55);
    dir.write("flipped.zip", flipped);
    EXPECT_EQ(zip_read_entry(dir.root / "flipped.zip", "a.txt", content, msg), -1);
    int seen = 0;
    EXPECT_EQ(zip_read_all_entries(dir.root / "flipped.zip", [&](const zip_entry_info&, const std::string&) {
        ++seen;
        return 0;
    }, msg), -1);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(zip_read_all_entries(a, [&](const zip_entry_info& e, const std::string& b) {
        EXPECT_EQ(e.name, "a.txt");
        EXPECT_EQ(b, std::string(5000, 'a') + "end");
        return ++seen == 1 ? 7 : 0;
    }, msg), 7);
    // A cut archive has no central directory.
    dir.write("cut.zip", bytes.substr(0, bytes.size() / 2));
    std::vector<zip_entry_info> entries;
    EXPECT_EQ(zip_list_entries(dir.root / "cut.zip", entries, msg), -1);
    EXPECT_EQ(zip_extract_all(dir.root / "cut.zip", dir.root, msg), -1);
    dir.write("noise.zip", "not an archive at all");
    EXPECT_EQ(zip_list_entries(dir.root / "noise.zip", entries, msg), -1);
}

TEST(ZipArchive, TreesAreAddedFolderFirstWithoutLinks) {
    scratch_folder dir("zip_tree");
    dir.write("tree/b.txt", "b");
    dir.write("tree/a/inner.emf", "emf");
    dir.write("secret", "secret");
    fs::create_symlink(dir.root / "secret", dir.root / "tree" / "link.txt");
    zip_writer w;
    std::string msg;
    ASSERT_EQ(zip_writer_open(w, dir.root / "tree.vnus", msg), 0) << msg;
    ASSERT_EQ(zip_writer_add_tree(w, "vnxml", dir.root / "tree", msg), 0) << msg;
    EXPECT_EQ(zip_writer_add(w, "../x", "x", msg), -1);  // the writer refuses unsafe names too
    ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
    std::vector<zip_entry_info> entries;
    ASSERT_EQ(zip_list_entries(dir.root / "tree.vnus", entries, msg), 0) << msg;
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"vnxml/a/", "vnxml/a/inner.emf", "vnxml/b.txt"}));
    // No temporary file is left beside the archive.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.root))
        ++files;
    EXPECT_EQ(files, 3);  // tree, secret, tree.vnus
}

}  // namespace
