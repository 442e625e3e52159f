/*
 * These tests run both preparation functions on real files below a fresh temporary folder and
 * judge them by what is on disk afterwards. Archives are written with the zip writer, and a
 * teacher's problem is laid out as a plain folder. They cover the repeated call, refused names and
 * ids, and the entries a copy passes over.
 */
#include "main/view/view_parts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "main/zip/zip_archive.h"

namespace fs = std::filesystem;

namespace {

// A temporary tree for one test, removed with everything in it at the end. The data and process
// folders are only named here; the archive helper or the tested code makes them when needed.
// mkdtemp writes the final name into its argument, hence the local array.
struct roots {
    fs::path dir, data, process;
    roots() {
        char t[] = "/tmp/view-parts-XXXXXX";
        dir = ::mkdtemp(t);
        data = dir / "root";
        process = dir / "work" / "0042";
    }
    ~roots() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path archive(const std::string& folder, const std::string& id) const {
        const fs::path p = data / "Data" / folder / "Parts" / (id + "_D.vncab");
        fs::create_directories(p.parent_path());
        return p;
    }
};

// The unsafe switch lets the writer store names such as "../escape.emf", which the refusal test
// needs. A failed ASSERT leaves this helper only, and the calling test runs on.
void write_archive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                   bool unsafe = false) {
    zip_writer w;
    w.allow_unsafe_names = unsafe;
    std::string msg;
    ASSERT_EQ(zip_writer_open(w, path, msg), 0) << msg;
    for (const auto& [name, bytes] : entries) ASSERT_EQ(zip_writer_add(w, name, bytes, msg), 0) << msg;
    ASSERT_EQ(zip_writer_close(w, msg), 0) << msg;
}

// A missing file reads as an empty string, so a comparison with expected content fails for it as
// well.
std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

}  // namespace

TEST(ViewParts, PackagePartsUnpackedOnceIntoBothFolders) {
    roots r;
    write_archive(r.archive("01000001", "01000011"), {{"frm001.emf", "EMF1"}, {"frm001.txt", "TXT"}});
    std::string msg;
    ASSERT_EQ(prepare_package_parts(r.data, r.process, "01000001", "01000011", msg), 0) << msg;
    EXPECT_EQ(read(r.process / "01000001" / "Parts" / "frm001.emf"), "EMF1");
    EXPECT_EQ(read(r.process / "01000001" / "Parts2" / "frm001.txt"), "TXT");
    // The first entry is there: nothing is unpacked again.
    std::ofstream(r.process / "01000001" / "Parts" / "frm001.emf") << "edited";
    // The second file is taken away as a probe: it would come back if the repeated call went past
    // the first entry.
    fs::remove(r.process / "01000001" / "Parts" / "frm001.txt");
    ASSERT_EQ(prepare_package_parts(r.data, r.process, "01000001", "01000011", msg), 0);
    EXPECT_EQ(read(r.process / "01000001" / "Parts" / "frm001.emf"), "edited");
    EXPECT_FALSE(fs::exists(r.process / "01000001" / "Parts" / "frm001.txt"));
}

TEST(ViewParts, OutsideNamesAreRefused) {
    roots r;
    std::string msg;
    // Entry names that are no bare file name: the archive is refused whole.
    for (const std::string bad : {"../escape.emf", "sub/frm001.emf"}) {
        // The good entry stands before the bad one, so its absence afterwards shows that the names
        // are checked before anything is unpacked.
        write_archive(r.archive("01000001", "01000012"), {{"frm001.emf", "E"}, {bad, "X"}}, true);
        EXPECT_EQ(prepare_package_parts(r.data, r.process, "01000001", "01000012", msg), -1) << bad;
        EXPECT_FALSE(fs::exists(r.process / "01000001" / "Parts" / "frm001.emf")) << bad;
        EXPECT_FALSE(fs::exists(r.dir / "work" / "escape.emf"));
    }
    // Ids and folder texts that form paths are eight digits.
    EXPECT_EQ(prepare_package_parts(r.data, r.process, "../../x", "01000012", msg), -1);
    // Seven digits here, and below eight characters ending in a slash: both the length and the
    // digits count.
    EXPECT_EQ(prepare_package_parts(r.data, r.process, "01000001", "0100001", msg), -1);
    EXPECT_EQ(prepare_user_parts(r.data, r.process, "80000000", "8000001/", msg), -1);
    EXPECT_NE(msg.find("eight digits"), std::string::npos);
}

TEST(ViewParts, UserProblemCopiesRegularFilesOnly) {
    roots r;
    const fs::path source = r.data / "UserCreate" / "Question" / "80000001" / "Parts" / "80000001_D";
    fs::create_directories(source / "folder");
    std::ofstream(source / "frm001.emf") << "E";
    std::ofstream(r.dir / "secret") << "S";
    // The link leads to a regular file, and is_regular_file follows links, so it is the separate
    // link test that keeps this entry out.
    fs::create_symlink(r.dir / "secret", source / "link.emf");
    std::string msg;
    ASSERT_EQ(prepare_user_parts(r.data, r.process, "80000000", "80000001", msg), 0) << msg;
    // Parts2 is filled second, so finding the file here shows that the copy went through both
    // folders.
    const fs::path copied = r.process / "80000000" / "Parts2" / "80000001_D";
    EXPECT_EQ(read(copied / "frm001.emf"), "E");
    EXPECT_FALSE(fs::exists(copied / "link.emf"));
    EXPECT_FALSE(fs::exists(copied / "folder"));
}
