// Putting an unpacked book's files in place: what the work folder keeps,
// and the archives the installed book folder is then unpacked from.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <map>

#include "main/database/book_files.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

// Makes a file undeletable (or deletable again); false where the file
// system or the user's rights do not allow it.
bool set_immutable(const fs::path& file, bool on) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The archives the installed book folder is unpacked from, as a scan of
// the folder finds them: its plain files "*.zip", in sorted order.
std::vector<std::string> archives_scanned(const fs::path& folder) {
    std::vector<std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".zip" && path_kind_nofollow(e.path()) == PATH_FILE)
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Every path below the folder, with a file's bytes or "/" for a folder and
// "->" for a link.
std::map<std::string, std::string> book_tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        std::string bytes = e.is_symlink() ? "->" : e.is_directory() ? "/" : file_bytes(e.path());
        out[fs::relative(e.path(), root).string()] = bytes;
    }
    return out;
}

// A work folder of awkward names: problem files and parts archives, names
// whose first or last extension misleads, a lone ".zip", a folder and a
// link named as archives, an archive in a subfolder, and (where the file
// system allows) an archive that cannot be deleted.
struct awkward_work {
    fs::path folder;
    bool undeletable = false;
    awkward_work(const scratch_folder& dir, const std::string& name) : folder(dir.root / name / "01000001") {
        std::string msg;
        for (const char* f : {"10000001.vndat", "10000002.vncab", "a.vndat.zip", "b.zip", ".zip", "..zip",
                              "c.ZIP", "d.zip.vndat", "01000001.db", "noext", "e.vncab.txt"})
            dir.write(fs::path(name) / "01000001" / f, f);
        fs::create_directories(folder / "folder.zip");
        dir.write(fs::path(name) / "01000001" / "Parts" / "in.zip", "in");
        fs::create_symlink("10000001.vndat", folder / "link.zip");
        // An archive that stays, holding a problem file.
        zip_writer w;
        EXPECT_EQ(zip_writer_open(w, folder / "kept.zip", msg), 0) << msg;
        EXPECT_EQ(zip_writer_add(w, "10000009.vndat", "from the archive", msg), 0) << msg;
        EXPECT_EQ(zip_writer_close(w, msg), 0) << msg;
        undeletable = set_immutable(folder / "kept.zip", true);
    }
    // The archive kept, wherever the folder went, can go with the scratch
    // folder.
    ~awkward_work() { set_immutable(folder / "kept.zip", false); }
    awkward_work(const awkward_work&) = delete;
    awkward_work& operator=(const awkward_work&) = delete;
};

// The archives DeleteNonProblemFiles says stay are those a scan of the
// folder finds after it, and a work folder moved into place with them
// unpacks as one scanned again: for a folder of awkward names, with an
// archive that could not be deleted where the file system can keep one.
TEST(BookFiles, TheArchivesLeftAreThoseAScanFinds) {
    scratch_folder dir("book_files_archives");
    awkward_work known(dir, "known"), scanned(dir, "scanned");
    const std::optional<std::vector<std::string>> left = DeleteNonProblemFiles(known.folder);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, archives_scanned(known.folder));
    if (known.undeletable) EXPECT_EQ(*left, std::vector<std::string>{"kept.zip"});
    EXPECT_TRUE(DeleteNonProblemFiles(scanned.folder).has_value());
    EXPECT_EQ(book_tree(known.folder), book_tree(scanned.folder));
    EXPECT_FALSE(fs::exists(known.folder / "b.zip"));
    EXPECT_FALSE(fs::exists(known.folder / "..zip"));
    EXPECT_TRUE(fs::exists(known.folder / "10000001.vndat"));

    std::map<std::string, std::string> trees[2];
    int i = 0;
    for (awkward_work* w : {&known, &scanned}) {
        const fs::path data = dir.root / ("data" + std::to_string(i));
        fs::create_directories(data);
        bool disk_full = false;
        std::string msg;
        EXPECT_EQ(place_book_files(w->folder, data, "01000001", {}, disk_full, msg, nullptr, {},
                                   w == &known ? left : std::nullopt),
                  0)
            << msg;
        w->folder = data / "01000001";
        trees[i++] = book_tree(data);
    }
    EXPECT_EQ(trees[0], trees[1]);
    if (known.undeletable) EXPECT_EQ(trees[0]["01000001/10000009.vndat"], "from the archive");
    EXPECT_EQ(DeleteNonProblemFiles(dir.root / "no such folder"), std::nullopt);
}

}  // namespace
