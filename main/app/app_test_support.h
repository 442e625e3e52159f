// A fresh user for the start-up tests: HOME, the XDG folders and the
// temporary folder in a folder of its own, VNdb unset; the environment is
// put back at the end. The data root is then <home>/.local/share/Brennholt/
// VARNO/1.1.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

class fresh_user {
  public:
    fresh_user() {
        char t[] = "/tmp/varno-user-XXXXXX";
        root_ = ::mkdtemp(t);
        set("HOME", root_.string());
        set("XDG_DATA_HOME", (root_ / ".local" / "share").string());
        set("XDG_CONFIG_HOME", (root_ / ".config").string());
        set("XDG_CACHE_HOME", (root_ / ".cache").string());
        const std::filesystem::path run = root_ / "run";
        std::filesystem::create_directories(run);
        ::chmod(run.c_str(), 0700);
        set("XDG_RUNTIME_DIR", run.string());
        set("TMPDIR", root_.string());
        set("VNdb", "");
    }
    ~fresh_user() {
        for (const auto& [name, value] : saved_) {
            if (value.first) ::setenv(name.c_str(), value.second.c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path data_root() const { return root_ / ".local" / "share" / "Brennholt" / "VARNO" / "1.1"; }
    void set(const std::string& name, const std::string& value) {
        if (!saved_.count(name)) {
            const char* v = std::getenv(name.c_str());
            saved_[name] = {v != nullptr, v ? v : ""};
        }
        if (value.empty()) ::unsetenv(name.c_str());
        else ::setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    std::filesystem::path root_;
    std::map<std::string, std::pair<bool, std::string>> saved_;
};

// Runs f in a child process and returns its exit code: record locks belong
// to a process, so a second instance must be another process.
inline int in_child(const std::function<int()>& f) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}
