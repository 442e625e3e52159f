// The instance locks between processes (record locks belong to a process, so
// the other instance is a forked child), the runtime folder's checks, the
// socket registry and the program start.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/instance/instance_registry.h"
#include "platform/instance/program_start.h"
#include "platform/instance/record_locks.h"
#include "platform/instance/runtime_folder.h"

namespace fs = std::filesystem;

namespace {

// How long a test waits for another thread or process: started under the
// sanitizers on a loaded machine, it takes its time.
constexpr auto kDeadline = std::chrono::seconds(120);

// Polls `done` every 10 ms until it holds or the deadline passes; whether it holds.
template <class Done>
bool wait_until(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct temp_dir {
    fs::path path;
    temp_dir() {
        char t[] = "/tmp/instance-test-XXXXXX";
        path = ::mkdtemp(t);
    }
    ~temp_dir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A child process that runs `start`, reports its result, waits until the
// parent lets it go, runs `finish` and ends.
class holder {
  public:
    template <typename S, typename F>
    holder(S&& start, F&& finish) {
        int up[2], down[2];
        EXPECT_EQ(::pipe(up), 0);
        EXPECT_EQ(::pipe(down), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            const char ok = start() ? 'y' : 'n';
            (void)!::write(up[1], &ok, 1);
            char c;
            (void)!::read(down[0], &c, 1);
            finish();
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        release_ = down[1];
        char c = 'n';
        EXPECT_EQ(::read(up[0], &c, 1), 1);
        ::close(up[0]);
        ok_ = c == 'y';
    }
    template <typename S>
    explicit holder(S&& start) : holder(std::forward<S>(start), [] {}) {}
    ~holder() { end(); }
    bool ok() const { return ok_; }
    void end() {
        if (pid_ <= 0) return;
        (void)!::write(release_, "x", 1);
        ::close(release_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

  private:
    pid_t pid_ = 0;
    int release_ = -1;
    bool ok_ = false;
};

int count_byte(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    char c = 0;
    return f.get(c) ? int(static_cast<signed char>(c)) : 0;
}

}  // namespace

TEST(InstanceMutex, ExistsWhileAnotherInstanceHoldsIt) {
    temp_dir dir;
    std::string msg;
    {
        holder other([&] {
            static instance_mutex kept;
            bool existed = true;
            return kept.create(dir.path, existed, msg) == 0 && !existed;
        });
        ASSERT_TRUE(other.ok());
        instance_mutex mine;
        bool existed = false;
        ASSERT_EQ(mine.create(dir.path, existed, msg), 0) << msg;
        EXPECT_TRUE(existed);
        // A third start sees it too, and ours keeps it held after the first ends.
        other.end();
        holder third([&] {
            instance_mutex m;
            bool e = false;
            return m.create(dir.path, e, msg) == 0 && e;
        });
        EXPECT_TRUE(third.ok());
    }
    instance_mutex again;
    bool existed = true;
    ASSERT_EQ(again.create(dir.path, existed, msg), 0) << msg;
    EXPECT_FALSE(existed);
}

TEST(DataFolderLock, PlainStartLocksSecondaryStartsCountAndTheLastDeletes) {
    temp_dir dir;
    const fs::path path = data_lock_path(dir.path);
    std::string msg;
    std::ofstream(path, std::ios::binary) << char(5);  // left by a run that crashed
    static DataFolderLock child_lock;                   // the forked instance's own
    auto join = [&] {
        std::string m;
        return child_lock.Join(path, m) == 0;
    };
    auto release = [] { child_lock.Release(); };

    DataFolderLock plain;
    // While this process holds the file it must not open it again: closing
    // that second descriptor would drop its lock. The count is read through
    // the holder's own descriptor.
    auto count = [&] { return plain.is_open() ? plain.read_count() : count_byte(path); };
    ASSERT_EQ(plain.Acquire(path, msg), 0) << msg;
    EXPECT_EQ(fs::file_size(path), 0u);
    holder a(join, release);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(count(), 1);

    // A second plain start is refused and leaves the file and the count.
    holder refused([&] {
        std::string m;
        const bool was_refused = child_lock.Acquire(path, m) < 0;
        child_lock.Release();
        return was_refused;
    });
    EXPECT_TRUE(refused.ok());
    refused.end();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(count(), 1);

    holder b(join, release);
    EXPECT_EQ(count(), 2);
    a.end();
    b.end();
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(fs::exists(path));
    plain.Release();
    EXPECT_FALSE(fs::exists(path));

    // The plain start ends first: the last secondary instance deletes the file.
    ASSERT_EQ(plain.Acquire(path, msg), 0) << msg;
    holder c(join, release);
    plain.Release();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(count(), 0);
    c.end();
    EXPECT_FALSE(fs::exists(path));
}

TEST(DataFolderLock, SecondaryStartWithoutFileIsNotCounted) {
    temp_dir dir;
    std::string msg;
    DataFolderLock s;
    EXPECT_EQ(s.Join(data_lock_path(dir.path), msg), 1);
    EXPECT_FALSE(s.is_open());
    s.Release();
    EXPECT_FALSE(fs::exists(data_lock_path(dir.path)));
}

TEST(RuntimeFolder, PrivateFolderOnlyAndFallsBackToTheTemporaryFolder) {
    temp_dir dir;
    const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* old_tmp = std::getenv("TMPDIR");
    const std::string saved_runtime = old_runtime ? old_runtime : "", saved_tmp = old_tmp ? old_tmp : "";
    std::string msg;
    fs::path out;

    const fs::path runtime = dir.path / "run";
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ASSERT_EQ(instance_runtime_folder(out, msg), 0) << msg;
    EXPECT_EQ(out, runtime / "varno");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A runtime folder others may enter is not used.
    ::chmod(runtime.c_str(), 0755);
    ::setenv("TMPDIR", dir.path.c_str(), 1);
    const fs::path fallback = dir.path / ("varno-" + std::to_string(::getuid()));
    ASSERT_EQ(instance_runtime_folder(out, msg), 0) << msg;
    EXPECT_EQ(out, fallback);

    // What stands there must be a private folder of ours: no link, no open mode.
    fs::remove(fallback);
    fs::create_directory_symlink(runtime, fallback);
    EXPECT_EQ(instance_runtime_folder(out, msg), -1);
    fs::remove(fallback);
    fs::create_directory(fallback);
    ::chmod(fallback.c_str(), 0755);
    EXPECT_EQ(instance_runtime_folder(out, msg), -1);
    EXPECT_NE(msg.find("open to other users"), std::string::npos) << msg;

    if (old_runtime) ::setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    if (old_tmp) ::setenv("TMPDIR", saved_tmp.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

TEST(InstanceRegistry, ListsLiveInstancesServesRequestsAndDropsStaleSockets) {
    temp_dir dir;
    std::string msg;
    instance_endpoint mine;
    ASSERT_EQ(mine.open(dir.path, msg), 0) << msg;
    EXPECT_EQ(CountRunningInstances(dir.path), 0);

    // A socket left by a process that has gone.
    const fs::path stale = dir.path / "999999.sock";
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, stale.c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    // Another instance, whose process ends without removing its socket.
    holder other([&] {
        static instance_endpoint kept;
        std::string m;
        return kept.open(dir.path, m) == 0;
    });
    ASSERT_TRUE(other.ok());
    const std::vector<int> pids = list_running_instances(dir.path);
    EXPECT_EQ(pids.size(), 2u);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(CountRunningInstances(dir.path), 1);
    // The listing's probe of this instance is no request.
    EXPECT_EQ(mine.serve_one([](std::string_view) { return std::string(); }, msg), 0);
    other.end();
    EXPECT_EQ(list_running_instances(dir.path), std::vector<int>{int(::getpid())});

    // A request and its answer, and a request over 4 KiB refused by the sender.
    std::string answer, send_msg;
    int sent = 1;
    std::thread sender([&] { sent = send_instance_request(dir.path, int(::getpid()), "open /a/b.vnus", answer, send_msg); });
    std::string got;
    int served = 0;
    wait_until([&] {
        served = mine.serve_one([&](std::string_view r) {
            got = std::string(r);
            return std::string("ok");
        }, msg);
        return served != 0;
    });
    sender.join();
    EXPECT_EQ(served, 1) << msg;
    EXPECT_EQ(got, "open /a/b.vnus");
    EXPECT_EQ(sent, 0) << send_msg;
    EXPECT_EQ(answer, "ok");
    EXPECT_EQ(send_instance_request(dir.path, int(::getpid()), std::string(4097, 'x'), answer, send_msg, 200), -1);
    EXPECT_EQ(send_instance_request(dir.path, 12345678, "x", answer, send_msg), -1);
    mine.close();
    EXPECT_TRUE(list_running_instances(dir.path).empty());
}

TEST(ProgramStart, AbsolutePathsOnlyAndReportsWhatCannotStart) {
    temp_dir dir;
    std::string msg;
    int pid = 0;
    const fs::path mark = dir.path / "started";
    ASSERT_EQ(start_program("/bin/sh", {"-c", "echo $0 > " + mark.string(), "arg"}, pid, msg), 0) << msg;
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(wait_until([&] { return fs::exists(mark); }));
    EXPECT_EQ(start_program("sh", {}, pid, msg), -1);
    EXPECT_NE(msg.find("not absolute"), std::string::npos);
    EXPECT_EQ(start_program(dir.path / "missing", {}, pid, msg), -1);
    EXPECT_NE(msg.find("No such file"), std::string::npos) << msg;
    EXPECT_EQ(running_program_path().is_absolute(), true);
}
