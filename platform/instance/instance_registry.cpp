#include "platform/instance/instance_registry.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Time a peer gets to send its whole request or read the answer.
constexpr int kPeerTimeoutMs = 2000;

std::filesystem::path socket_path(const std::filesystem::path& folder, int pid) {
    return folder / (std::to_string(pid) + ".sock");
}

bool fill_address(sockaddr_un& addr, const std::filesystem::path& path) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string s = path.string();
    if (s.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
    return true;
}

// Waits until the descriptor is ready for the events; false on timeout.
bool wait_ready(int fd, short events, int timeout_ms) {
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeout_ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

bool read_all(int fd, char* data, std::size_t n, int timeout_ms) {
    while (n > 0) {
        if (!wait_ready(fd, POLLIN, timeout_ms)) return false;
        const ssize_t r = ::recv(fd, data, n, 0);
        if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (r <= 0) return false;
        data += r;
        n -= std::size_t(r);
    }
    return true;
}

bool write_all(int fd, const char* data, std::size_t n, int timeout_ms) {
    while (n > 0) {
        if (!wait_ready(fd, POLLOUT, timeout_ms)) return false;
        const ssize_t r = ::send(fd, data, n, MSG_NOSIGNAL);
        if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (r <= 0) return false;
        data += r;
        n -= std::size_t(r);
    }
    return true;
}

// One length-prefixed message.
int read_message(int fd, std::string& out, int timeout_ms, std::string& msg) {
    unsigned char head[4];
    if (!read_all(fd, reinterpret_cast<char*>(head), 4, timeout_ms)) {
        msg = "The other instance sent no message";
        return -1;
    }
    const uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                       uint32_t(head[3]) << 24;
    if (n > kInstanceMessageLimit) {
        msg = "The other instance's message is longer than 4 KiB";
        return -1;
    }
    out.assign(n, '\0');
    if (n > 0 && !read_all(fd, out.data(), n, timeout_ms)) {
        msg = "The other instance's message ended early";
        return -1;
    }
    return 0;
}

int write_message(int fd, std::string_view data, int timeout_ms, std::string& msg) {
    if (data.size() > kInstanceMessageLimit) {
        msg = "A message to another instance may hold at most 4 KiB";
        return -1;
    }
    const uint32_t n = uint32_t(data.size());
    const unsigned char head[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                   static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    if (!write_all(fd, reinterpret_cast<const char*>(head), 4, timeout_ms) ||
        !write_all(fd, data.data(), data.size(), timeout_ms)) {
        msg = "The message could not be sent to the other instance";
        return -1;
    }
    return 0;
}

bool peer_is_our_user(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// A connected socket to the instance's endpoint, or -1.
int connect_to(const std::filesystem::path& path) {
    sockaddr_un addr;
    if (!fill_address(addr, path)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The process id of a registry file name "<digits>.sock", or -1.
int pid_of_name(const std::string& name) {
    if (name.size() < 6 || name.size() > 15 || name.compare(name.size() - 5, 5, ".sock") != 0) return -1;
    int pid = 0;
    for (std::size_t i = 0; i + 5 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid > 0 ? pid : -1;
}

bool is_our_socket(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

instance_endpoint::~instance_endpoint() {
    close();
}

int instance_endpoint::open(const std::filesystem::path& folder, std::string& msg) {
    close();
    const std::filesystem::path path = socket_path(folder, int(::getpid()));
    sockaddr_un addr;
    if (!fill_address(addr, path)) {
        msg = "The socket path \"" + path.string() + "\" is too long";
        return -1;
    }
    // A file left by an earlier process of the same id.
    if (is_our_socket(path)) ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        msg = std::string("Can't create a socket: ") + std::strerror(errno);
        return -1;
    }
    const mode_t old = ::umask(077);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (bound != 0 || ::listen(fd, 8) != 0) {
        msg = "Can't listen on \"" + path.string() + "\": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    fd_ = fd;
    path_ = path;
    return 0;
}

int instance_endpoint::serve_one(const std::function<std::string(std::string_view)>& handler,
                                 std::string& msg) {
    if (fd_ < 0) return 0;
    const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) return 0;
    int result = 1;
    std::string request;
    char first = 0;
    if (wait_ready(conn, POLLIN, kPeerTimeoutMs) && ::recv(conn, &first, 1, MSG_PEEK) == 0) {
        // A liveness probe of the registry listing: connected and closed.
        ::close(conn);
        return 0;
    }
    if (!peer_is_our_user(conn)) {
        msg = "A program of another user tried to reach this instance";
        result = -1;
    } else if (read_message(conn, request, kPeerTimeoutMs, msg) < 0) {
        result = -1;
    } else {
        std::string answer = handler(request);
        if (answer.size() > kInstanceMessageLimit) answer.resize(kInstanceMessageLimit);
        if (write_message(conn, answer, kPeerTimeoutMs, msg) < 0) result = -1;
    }
    ::close(conn);
    return result;
}

void instance_endpoint::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    fd_ = -1;
    path_.clear();
}

std::vector<int> list_running_instances(const std::filesystem::path& folder) {
    std::vector<int> pids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const int pid = pid_of_name(entry.path().filename().string());
        if (pid < 0 || !is_our_socket(entry.path())) continue;
        const int fd = connect_to(entry.path());
        if (fd < 0) {
            if (errno == ECONNREFUSED) ::unlink(entry.path().c_str());
            continue;
        }
        // A connection that sends nothing is closed by the listener.
        ::close(fd);
        pids.push_back(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

int CountRunningInstances(const std::filesystem::path& folder) {
    return list_running_instances(folder).size() > 1 ? 1 : 0;
}

int send_instance_request(const std::filesystem::path& folder, int pid, std::string_view request,
                          std::string& answer, std::string& msg, int timeout_ms) {
    const std::filesystem::path path = socket_path(folder, pid);
    if (!is_our_socket(path)) {
        msg = "No instance of process " + std::to_string(pid) + " is running";
        return -1;
    }
    const int fd = connect_to(path);
    if (fd < 0) {
        msg = "The instance of process " + std::to_string(pid) + " does not answer";
        return -1;
    }
    int r = peer_is_our_user(fd) ? 0 : -1;
    if (r < 0) msg = "The instance belongs to another user";
    if (r == 0) r = write_message(fd, request, timeout_ms, msg);
    if (r == 0) r = read_message(fd, answer, timeout_ms, msg);
    ::close(fd);
    return r;
}
