#include "main/text/text_file.h"

#include <cstdio>
#include <memory>

namespace {

std::string quoted_message(const char* before, const std::filesystem::path& path, const char* after) {
    return std::string(before) + path.string() + after;
}

struct file_closer {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

}  // namespace

int read_text_file(std::string& text, const std::filesystem::path& path, std::string& newline, int& bom,
                   std::string& msg) {
    std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        msg = quoted_message("(5)Can't open \"", path, "\" as input!(1)");
        return -1;
    }
    std::string data;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0)
        data.append(buf, n);
    if (std::ferror(file.get())) {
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
    if (std::fclose(file.release()) != 0) {
        msg = quoted_message("Can't close \"", path, "\"!");
        return -1;
    }
    text = std::move(data);
    return 0;
}
