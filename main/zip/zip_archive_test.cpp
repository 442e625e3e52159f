#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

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

// What an unpacking leaves in a folder: each path below it, with a file's
// bytes or "/" for a folder.
std::map<std::string, std::string> tree_of(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        std::string bytes = "/", msg;
        if (!e.is_directory()) read_file_nofollow(e.path(), bytes, msg);
        out[fs::relative(e.path(), root).string()] = bytes;
    }
    return out;
}

struct unpacking {
    int result = 0;
    std::string msg;
    int system_error = 0;
    std::vector<int> told;  // the progress, one call after another
    std::map<std::string, std::string> tree;
};

// Unpacks an archive into a new folder by the given threads.
unpacking unpack_by(const fs::path& archive, const fs::path& folder, int threads, zip_extract_options o,
                    const std::function<void(const fs::path&)>& prepare = {}) {
    fs::create_directories(folder);
    if (prepare) prepare(folder);
    unpacking u;
    o.threads = threads;
    u.result = zip_extract_all(
        archive, folder, u.msg,
        [&](int done, int total) {
            u.told.push_back(done);
            EXPECT_GE(total, done);
        },
        o);
    u.system_error = o.system_error;
    u.tree = tree_of(folder);
    return u;
}

// A file the caller keeps a second copy of is left out when its bytes are
// damaged, and the archive goes on; a damaged file of any other name, or a
// spared one that cannot be written, still fails the archive.
TEST(ZipArchive, ADamagedSparedFileIsLeftOutAndTheRestUnpacked) {
    scratch_folder dir("zip_spared");
    auto write_stored = [&](const std::string& name, const std::vector<std::string>& damaged) {
        zip_writer w;
        w.level = 0;  // stored, so that a flipped byte of an entry's data fails its checksum
        std::string msg;
        EXPECT_EQ(zip_writer_open(w, dir.root / name, msg), 0) << msg;
        EXPECT_EQ(zip_writer_add(w, "v/", "", msg, ZIP_FOLDER), 0) << msg;
        for (const char* n : {"v/a.txt", "v/master.txt", "v/copy.txt", "v/z.txt"})
            EXPECT_EQ(zip_writer_add(w, n, std::string(300, n[2]), msg), 0) << msg;
        EXPECT_EQ(zip_writer_close(w, msg), 0) << msg;
        std::string bytes = file_bytes(dir.root / name);
        for (const std::string& entry : damaged) {
            const std::size_t at = bytes.find(entry);
            const std::size_t extra = std::size_t(uint8_t(bytes[at - 2])) | std::size_t(uint8_t(bytes[at - 1])) << 8;
            bytes[at + entry.size() + extra + 100] ^= 0x55;
        }
        dir.write(name, bytes);
        return dir.root / name;
    };
    const fs::path master = write_stored("master.zip", {"v/master.txt"});
    const fs::path both = write_stored("both.zip", {"v/master.txt", "v/z.txt"});
    const fs::path sound = write_stored("sound.zip", {});
    struct row {
        const char* name;
        fs::path archive;
        std::vector<std::string> spared;
        int threads;
        int entries;  // -1: refused
        std::vector<std::string> left_out, files;
    } rows[] = {
        {"the spared file damaged", master, {"v/master.txt", "v/copy.txt"}, 4, 5, {"v/master.txt"},
         {"a.txt", "copy.txt", "z.txt"}},
        {"nothing spared", master, {}, 1, -1, {}, {}},
        {"another file damaged too", both, {"v/master.txt"}, 1, -1, {"v/master.txt"}, {}},
        {"a sound archive", sound, {"v/master.txt"}, 1, 5, {}, {"a.txt", "copy.txt", "master.txt", "z.txt"}},
    };
    int n = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path out = dir.root / ("out" + std::to_string(n++));
        fs::create_directories(out);
        zip_extract_options options;
        options.fresh_files = true;
        options.spared = r.spared;
        options.threads = r.threads;
        std::string msg;
        EXPECT_EQ(zip_extract_all(r.archive, out, msg, {}, options), r.entries) << msg;
        EXPECT_EQ(options.left_out, r.left_out);
        if (r.entries < 0) continue;
        std::vector<std::string> files;
        for (const fs::directory_entry& e : fs::directory_iterator(out / "v")) files.push_back(e.path().filename());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, r.files);
    }
    // A spared file that cannot be written fails the archive all the same.
    const fs::path out = dir.root / "written";
    fs::create_directories(out / "v" / "master.txt");
    zip_extract_options options;
    options.fresh_files = true;
    options.spared = {"v/master.txt"};
    std::string msg;
    EXPECT_EQ(zip_extract_all(sound, out, msg, {}, options), -1);
    EXPECT_NE(options.system_error, 0) << msg;
}

// Unpacking by several threads, each writing the files of its folders and
// then helping with the folders left, leaves the files one thread leaves and
// reports what it reports: for archives of files in several folders, of one
// folder only, and of a file named as another entry's folder, and for
// failures (a damaged entry, two in different folders, a repeated entry, a
// file standing where a folder goes) the first failing entry in the
// archive's order, after which later files may stand too. The same holds for the archive read where it lies
// inside a larger file (as in a package after its header), with or without
// two of its files written ahead of the others (which then stand after a
// failure too; one of them failing unpacks all in the archive's order).
TEST(ZipArchive, UnpackingByThreadsLeavesWhatOneThreadLeaves) {
    scratch_folder dir("zip_threads");
    using entries = std::vector<std::tuple<std::string, std::string, zip_entry_kind>>;
    auto write_stored = [&](const std::string& name, const entries& list) {
        zip_writer w;
        w.allow_unsafe_names = true;
        w.level = 0;  // stored, so that a flipped byte of an entry's data fails its checksum
        std::string msg;
        EXPECT_EQ(zip_writer_open(w, dir.root / name, msg), 0) << msg;
        for (const auto& [n, bytes, kind] : list)
            EXPECT_EQ(zip_writer_add(w, n, bytes, msg, kind), 0) << msg;
        EXPECT_EQ(zip_writer_close(w, msg), 0) << msg;
        return dir.root / name;
    };
    // Flips a byte of an entry's stored data.
    auto damage = [&](const fs::path& archive, const std::string& entry) {
        std::string bytes = file_bytes(archive);
        const std::size_t at = bytes.find(entry);
        const std::size_t extra = std::size_t(uint8_t(bytes[at - 2])) | std::size_t(uint8_t(bytes[at - 1])) << 8;
        bytes[at + entry.size() + extra + 1] ^= 0x55;
        dir.write(archive.filename(), bytes);
    };
    entries many = {{"b/", "", ZIP_FOLDER}, {"b/01/", "", ZIP_FOLDER}, {"top.txt", "top", ZIP_FILE}};
    for (int i = 0; i < 400; ++i) {
        const std::string body = std::string(std::size_t(i % 37), char('a' + i % 26)) + std::to_string(i);
        many.push_back({(i < 150 ? "b/01/" : i < 300 ? "b/01/Parts/" : "c/d/") + std::to_string(i) + ".vndat",
                        body, ZIP_FILE});
        if (i == 200) many.push_back({"e/", "", ZIP_FOLDER});
    }
    const fs::path good = write_stored("good.zip", many);
    entries one_folder;
    for (int i = 0; i < 50; ++i)
        one_folder.push_back({"f/" + std::to_string(i), std::to_string(i), ZIP_FILE});
    const fs::path single = write_stored("single.zip", one_folder);
    entries crossing = many;
    crossing.insert(crossing.begin() + 100, {"c/d/301.vndat/x", "x", ZIP_FILE});
    const fs::path crossed = write_stored("crossed.zip", crossing);
    const fs::path damaged = write_stored("damaged.zip", many);
    damage(damaged, "b/01/Parts/220.vndat");
    const fs::path damaged_twice = write_stored("damaged_twice.zip", many);
    damage(damaged_twice, "b/01/Parts/220.vndat");
    damage(damaged_twice, "c/d/350.vndat");
    damage(damaged_twice, "b/01/40.vndat");
    entries repeated = many;
    repeated.insert(repeated.begin() + 250, {"c/d/320.vndat", "again", ZIP_FILE});
    const fs::path twice = write_stored("repeated.zip", repeated);
    // Folders too small to share, whose files written ahead come first.
    entries few = {{"b/", "", ZIP_FOLDER}, {"top.txt", "top", ZIP_FILE}};
    for (int i = 0; i < 400; ++i)
        if (i < 50 || (i >= 150 && i < 200) || (i >= 330 && i < 380))
            few.push_back({(i < 150 ? "b/01/" : i < 300 ? "b/01/Parts/" : "c/d/") + std::to_string(i) + ".vndat",
                           std::string(std::size_t(i % 37), char('a' + i % 26)) + std::to_string(i), ZIP_FILE});
    const fs::path small = write_stored("small.zip", few);
    const fs::path small_damaged = write_stored("small_damaged.zip", few);
    damage(small_damaged, "b/01/Parts/160.vndat");
    const fs::path small_ahead_damaged = write_stored("small_ahead_damaged.zip", few);
    damage(small_ahead_damaged, "c/d/350.vndat");

    zip_extract_options fresh;
    fresh.fresh_files = true;
    zip_extract_options capped;
    capped.max_total_size = 1 << 20;
    const std::function<void(const fs::path&)> file_for_folder = [](const fs::path& f) {
        std::ofstream(f / "c") << "in the way";
    };
    struct one_case {
        const char* what;
        fs::path archive;
        zip_extract_options options;
        std::function<void(const fs::path&)> prepare;
        bool fails;
    } cases[] = {
        {"files in several folders", good, {}, {}, false},
        {"files in several folders, within a size cap", good, capped, {}, false},
        {"files in one folder", single, {}, {}, false},
        {"a file named as a folder", crossed, {}, {}, true},
        {"a damaged entry", damaged, capped, {}, true},
        {"damaged entries in two folders", damaged_twice, {}, {}, true},
        {"a repeated entry", twice, fresh, {}, true},
        {"a file where a folder goes", good, {}, file_for_folder, true},
        {"files in small folders", small, {}, {}, false},
        {"a damaged entry in small folders", small_damaged, {}, {}, true},
        {"a damaged file to go ahead in small folders", small_ahead_damaged, {}, {}, true},
    };
    int n = 0;
    for (const one_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string k = std::to_string(n++);
        const unpacking one = unpack_by(c.archive, dir.root / ("one" + k), 1, c.options, c.prepare);
        const unpacking four = unpack_by(c.archive, dir.root / ("four" + k), 4, c.options, c.prepare);
        EXPECT_EQ(four.result, one.result);
        EXPECT_EQ(four.msg, one.msg);
        EXPECT_EQ(four.system_error, one.system_error);
        EXPECT_EQ(one.result < 0, c.fails) << one.msg;
        if (!c.fails) {
            EXPECT_EQ(four.tree, one.tree);
            EXPECT_EQ(four.told, one.told);
            EXPECT_EQ(int(one.told.size()), one.result);
            continue;
        }
        // What one thread made before the failure is all there.
        for (const auto& [path, bytes] : one.tree) {
            ASSERT_TRUE(four.tree.contains(path)) << path;
            EXPECT_EQ(four.tree.at(path), bytes) << path;
        }
    }
    // The archive between other bytes, read where it lies.
    n = 0;
    for (const one_case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", inside a larger file");
        const std::string k = std::to_string(n++);
        const std::string bytes = file_bytes(c.archive);
        const std::string before(1000 + std::size_t(n), 'h');
        dir.write("wrapped" + k, before + bytes + "trailing bytes");
        const fs::path wrapped = dir.root / ("wrapped" + k);
        const unpacking one = unpack_by(c.archive, dir.root / ("alone" + k), 1, c.options, c.prepare);
        for (const int threads : {1, 4})
            for (const bool ahead : {false, true}) {
                SCOPED_TRACE(std::to_string(threads) + (ahead ? " threads, two files ahead" : " threads"));
                zip_extract_options o = c.options;
                o.offset = before.size();
                o.length = bytes.size();
                int ready = 0;
                const std::string to = "in" + k + "_" + std::to_string(threads) + (ahead ? "a" : "");
                // The files standing when the caller is told.
                std::size_t files_when_ready = 0;
                if (ahead) {
                    o.ahead = {"c/d/350.vndat", "b/01/40.vndat"};
                    o.ahead_done = [&] {
                        ++ready;
                        for (const auto& e : fs::recursive_directory_iterator(dir.root / to))
                            files_when_ready += e.is_regular_file();
                    };
                }
                const unpacking u = unpack_by(wrapped, dir.root / to, threads, o, c.prepare);
                std::string msg = u.msg;
                if (const std::size_t at = msg.find(wrapped.string()); at != std::string::npos)
                    msg.replace(at, wrapped.string().size(), c.archive.string());
                EXPECT_EQ(u.result, one.result);
                EXPECT_EQ(msg, one.msg);
                EXPECT_EQ(u.system_error, one.system_error);
                if (!c.fails) {
                    EXPECT_EQ(u.tree, one.tree);
                    EXPECT_EQ(int(u.told.size()), one.result);
                    EXPECT_TRUE(std::is_sorted(u.told.begin(), u.told.end()));
                }
                for (const auto& [path, file] : one.tree) {
                    ASSERT_TRUE(u.tree.contains(path)) << path;
                    EXPECT_EQ(u.tree.at(path), file) << path;
                }
                // Ahead, unless the archive lacks the files, a file is named
                // as a folder, the files are made anew, or a file written
                // ahead fails.
                const bool went_ahead = ahead && c.archive != single && c.archive != crossed && !c.options.fresh_files &&
                                        c.archive != damaged_twice && c.archive != small_ahead_damaged && !c.prepare;
                EXPECT_EQ(ready, went_ahead ? 1 : 0);
                // Where no folder is big enough to share, the files ahead
                // are written before any other.
                if (went_ahead && (c.archive == small || c.archive == small_damaged))
                    EXPECT_EQ(files_when_ready, 2u);
            }
    }
}

}  // namespace

namespace {

// Threads that have written their own folders help with another folder
// only when its file names all differ: a folder that names files again a
// few entries later (as a packer appending newer copies may) is written in
// the archive's order, so that every later copy wins, with as many threads
// as there are and however the helpers would have taken its entries.
TEST(ZipArchive, AFolderThatNamesAFileTwiceIsWrittenInTheArchivesOrder) {
    scratch_folder dir("zip_repeats");
    zip_writer w;
    w.level = 0;
    std::string msg;
    ASSERT_EQ(zip_writer_open(w, dir.root / "repeats.zip", msg), 0) << msg;
    std::map<std::string, std::string> last;
    // Runs of 8, 16 and 32 names, each followed by the same names again.
    int n = 0;
    for (int run = 0; run < 90; ++run) {
        const int length = 8 << (run % 3);
        for (const char* copy : {"older ", "newer "})
            for (int i = 0; i < length; ++i) {
                const std::string name = "d/" + std::to_string(n + i) + ".vndat";
                last[name] = copy + std::to_string(run);
                ASSERT_EQ(zip_writer_add(w, name, last[name], msg), 0) << msg;
            }
        n += length;
    }
    for (int i = 0; i < 10; ++i) {
        const std::string name = "e/" + std::to_string(i) + ".vndat";
        last[name] = name;
        ASSERT_EQ(zip_writer_add(w, name, name, msg), 0) << msg;
    }
    ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
    for (const int threads : {2, 4}) {
        SCOPED_TRACE(threads);
        const fs::path out = dir.root / ("out" + std::to_string(threads));
        fs::create_directories(out);
        zip_extract_options o;
        o.threads = threads;
        ASSERT_EQ(zip_extract_all(dir.root / "repeats.zip", out, msg, {}, o), int(2 * n + 10)) << msg;
        for (const auto& [name, bytes] : last)
            ASSERT_EQ(file_bytes(out / name), bytes) << name;
    }
}

}  // namespace
