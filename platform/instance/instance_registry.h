// The registry of running instances: every instance listens on one local
// (AF_UNIX) socket "<process id>.sock" in the runtime folder. Another program
// of the user connects to hand over a request (a worksheet path to open) and
// reads the answer; the listener accepts only peers of the same user.
// Messages are length-prefixed (a 32-bit little-endian byte count) and hold at
// most 4 KiB. A socket whose process has gone answers no connection and is
// removed when the registry is listed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The largest message of either direction.
constexpr std::size_t kInstanceMessageLimit = 4096;

class instance_endpoint {
  public:
    instance_endpoint() = default;
    ~instance_endpoint();
    instance_endpoint(const instance_endpoint&) = delete;
    instance_endpoint& operator=(const instance_endpoint&) = delete;

    // Listens on "<pid>.sock" in the folder (a stale file of that name is
    // replaced). 0, or -1 with a message.
    int open(const std::filesystem::path& folder, std::string& msg);
    // The listening descriptor (non-blocking), for a socket notifier; -1
    // when closed.
    int fd() const { return fd_; }
    // Accepts one pending connection, reads its request and writes the
    // handler's answer. 1 when a request was served, 0 when none was
    // pending, -1 with a message for a peer of another user, a malformed or
    // oversized message or a peer that sent nothing in time.
    int serve_one(const std::function<std::string(std::string_view)>& handler, std::string& msg);
    // Stops listening and removes the socket file.
    void close();

  private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// The process ids of the running instances, ascending (this process
// included when it listens). Sockets nobody answers are removed.
std::vector<int> list_running_instances(const std::filesystem::path& folder);

// `CountRunningInstances`: 1 when more than one instance runs, else 0 (also
// when the folder cannot be read).
int CountRunningInstances(const std::filesystem::path& folder);

// Sends a request to the instance of that process and reads its answer
// (waiting at most timeout_ms for it). 0, or -1 with a message.
int send_instance_request(const std::filesystem::path& folder, int pid, std::string_view request,
                          std::string& answer, std::string& msg, int timeout_ms = 5000);
