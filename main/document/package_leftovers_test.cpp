// What killed saves leave beside a worksheet package, settled: a leftover is
// removed only when it holds no save or its target holds the same save or a
// later one; the only copy of a save, or a later save than its target,
// becomes the target. The notes that name a save's target while it is
// under way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>

#include "main/document/package_files.h"
#include "main/document/package_leftovers.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/files/file_lock.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that ran and is gone.
int gone_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return int(child);
}

// A package whose save text says which save it is. Each save's bytes are
// made once: the archive stamps its entries with the time of day to two
// seconds, so the same save made again across such a step would differ.
std::string package_bytes(const fs::path& scratch, const std::string& which) {
    static std::map<std::string, std::string> made;
    if (const auto it = made.find(which); it != made.end()) return it->second;
    const fs::path file = scratch / ("made-" + which + ".zip");
    zip_writer w;
    std::string msg;
    EXPECT_EQ(zip_writer_open(w, file, msg), 0) << msg;
    EXPECT_EQ(zip_writer_add(w, "vnxml/other.vnus", "VNXS:" + which, msg), 0) << msg;
    EXPECT_EQ(zip_writer_add(w, "vnxml/vnxmlmaster.vnus", "<fctext>" + which + "</fctext>", msg), 0) << msg;
    EXPECT_EQ(zip_writer_close(w, msg), 0) << msg;
    std::string bytes;
    EXPECT_EQ(read_file_nofollow(file, bytes, msg), 0) << msg;
    fs::remove(file);
    return made[which] = bytes;
}

void write_at(const fs::path& file, const std::string& bytes, int seconds_ago) {
    std::ofstream(file, std::ios::binary) << bytes;
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds_ago));
}

std::string bytes_of(const fs::path& file) {
    std::string bytes, msg;
    read_file_nofollow(file, bytes, msg);
    return bytes;
}

struct leftover_case {
    const char* name;
    const char* target;    // the target's save ("" none), written 60 s ago
    const char* leftover;  // the leftover's save ("cut" a write cut short), written 30 s ago unless older
    bool leftover_older;   // written 90 s ago: before the target
    bool live_owner;       // written by a process that still runs (this one)
    const char* after;     // the target's save after ("" none)
    bool leftover_stays;
};

}  // namespace

TEST(SaveLeftovers, OnlyALeftoverWithoutASaveOrWithAnEarlierOneGoes) {
    const leftover_case cases[] = {
        {"the only copy of a save to a new name", "", "new", false, false, "new", false},
        {"a write cut short, no target", "", "cut", false, false, "", false},
        {"a write cut short beside its target", "old", "cut", false, false, "old", false},
        {"the same save as the target", "same", "same", false, false, "same", false},
        {"an earlier save than the target", "later", "earlier", true, false, "later", false},
        {"a later save than the target", "old", "new", false, false, "new", false},
        {"a save under way in a running program", "old", "new", false, true, "old", true},
    };
    scratch_folder out{"save_leftovers"};
    for (const leftover_case& c : cases) {
        const fs::path folder = out.root / c.name;
        fs::create_directories(folder);
        const fs::path target = folder / "sheet2.vnus";
        if (*c.target) write_at(target, package_bytes(out.root, c.target), 60);
        const int owner = c.live_owner ? int(::getpid()) : gone_process();
        const fs::path leftover = folder / ("sheet2.vnus.tmp" + std::to_string(owner) + "-12345");
        const std::string saved = std::string(c.leftover) == "cut" ? package_bytes(out.root, "cut").substr(0, 40)
                                                                   : package_bytes(out.root, c.leftover);
        write_at(leftover, saved, c.leftover_older ? 90 : 30);
        const save_leftovers_settled r = SettleSaveLeftovers(target);
        if (*c.after)
            EXPECT_EQ(bytes_of(target), package_bytes(out.root, c.after)) << c.name;
        else
            EXPECT_FALSE(fs::exists(target)) << c.name;
        EXPECT_EQ(fs::exists(leftover), c.leftover_stays) << c.name;
        EXPECT_EQ(r.restored, std::string(c.after) != c.target) << c.name;
    }
}

// A leftover never goes while it is the only copy: a later save than a
// target another program holds waits for a later clean-up.
TEST(SaveLeftovers, ALaterSaveThanAHeldTargetIsKept) {
    scratch_folder out{"save_leftovers_held"};
    const fs::path target = out.root / "held.vnus";
    write_at(target, package_bytes(out.root, "old"), 60);
    const fs::path leftover = out.root / ("held.vnus.tmp" + std::to_string(gone_process()) + "-1");
    write_at(leftover, package_bytes(out.root, "new"), 30);
    {
        // Another program of the user holds the worksheet open.
        const pid_t holder = ::fork();
        if (holder == 0) {
            file_lock lock;
            std::string msg;
            if (HoldPackage(lock, target, msg) != 0) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        std::string msg;
        for (int i = 0; i < 200 && ProbePackageAlone(target, msg) == 0; ++i) ::usleep(10000);
        const save_leftovers_settled r = SettleSaveLeftovers(target);
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        EXPECT_EQ(r.kept, 1);
        EXPECT_TRUE(fs::exists(leftover));
        EXPECT_EQ(bytes_of(target), package_bytes(out.root, "old"));
    }
    // Free again: the later save becomes the file.
    EXPECT_TRUE(SettleSaveLeftovers(target).restored);
    EXPECT_EQ(bytes_of(target), package_bytes(out.root, "new"));
    EXPECT_FALSE(fs::exists(leftover));
}

TEST(SaveLeftovers, NotesNameTheTargetsOfSavesThatDidNotEnd) {
    scratch_folder out{"save_notes"};
    const fs::path data = out.root / "Data";
    // A save of this program: its note while it runs, gone when it ends.
    NoteSaveUnderWay(data, out.root / "a.vnus");
    EXPECT_FALSE(fs::is_empty(data));
    EXPECT_TRUE(TakeOrphanedSaveNotes(data).empty());
    ClearSaveNote(data);
    EXPECT_TRUE(fs::is_empty(data));
    // A program killed in its save left its note; other files stay.
    const int gone = gone_process();
    const fs::path note = data / ("SaveNote" + std::to_string(gone) + ".txt");
    std::ofstream(note) << (out.root / "b.vnus").string();
    std::ofstream(data / "SaveNotes.txt") << "/x";
    std::ofstream(data / "varno.ini") << "/x";
    EXPECT_EQ(TakeOrphanedSaveNotes(data), std::vector<fs::path>{out.root / "b.vnus"});
    EXPECT_FALSE(fs::exists(note));
    EXPECT_TRUE(fs::exists(data / "SaveNotes.txt"));
    EXPECT_TRUE(TakeOrphanedSaveNotes(data).empty());
}
