#include "main/text/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/file_io.h"

namespace {

std::string quoted_message(const char* before, const std::filesystem::path& path, const char* after) {
    return std::string(before) + path.string() + after;
}

struct fd_closer {
    int fd = -1;
    ~fd_closer() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

int read_text_file(std::string& text, const std::filesystem::path& path, std::string& newline, int& bom,
                   std::string& msg) {
    // Only a regular file is a text: a folder opens but does not read, and a
    // pipe or a device standing at the name is refused at once, never waited
    // on.
    fd_closer file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    const bool opened = file.fd >= 0 && ::fstat(file.fd, &st) == 0;
    if (!opened || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) {
        msg = quoted_message("(5)Can't open \"", path, "\" as input!(1)");
        return -1;
    }
    std::string data, why;
    if (S_ISDIR(st.st_mode) || read_fd(file.fd, data, why) != 0) {
        msg = quoted_message("Can't read \"", path, "\"\n");
        return -1;
    }
    if (data.empty()) {
        msg = quoted_message("File \"", path, "\" is empty!");
        return -1;
    }
    if (data.find('\0') != std::string::npos) {
        msg = quoted_message("File \"", path, "\" is a binary file!");
        return -1;
    }
    bom = 0;
    if (data.starts_with("\xEF\xBB\xBF") || data.starts_with("\xEF\xBF\xBE")) {
        data.erase(0, 3);
        bom = 1;
    }
    if (data.find("\r\n") != std::string::npos) {
        newline = "\r\n";
    } else if (data.find('\n') != std::string::npos) {
        newline = "\n";
    } else if (data.find('\r') != std::string::npos) {
        newline = "\r";
    } else {
        newline.clear();
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) {
        msg = quoted_message("Can't close \"", path, "\"!");
        return -1;
    }
    text = std::move(data);
    return 0;
}
