#include "main/pdf/font_use.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

bool is_cid_font(uint16_t language, const std::string& font_name, int32_t symbol_cmap) {
    if (language == 11 || language == 1028 || language == 1041 || language == 1042 || language == 2052)
        return true;
    return font_name.starts_with("Kelda Kigou") || symbol_cmap != 0;
}

bool is_cid_font(const pdf_font_use& font) {
    if (is_cid_font(font.language, font.font_name, font.symbol_cmap)) return true;
    for (std::size_t i = 1; i < font.chars.size(); ++i) {
        uint16_t c = font.chars[i].code;
        if (!((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF))) return true;
    }
    return false;
}

bool shown_by_glyph(const pdf_font_use& font) {
    if (font.kind == FONT_KIND_CFF) return true;
    return is_cid_font(font);
}

long read_binary_file(const std::filesystem::path& path, std::vector<uint8_t>& data, std::string& msg) {
    data.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::error_code ec;
    if (!f || !std::filesystem::is_regular_file(path, ec)) {
        if (f) std::fclose(f);
        msg = "Can't open \"" + path.string() + "\" as input!";
        return -1;
    }
    // Read in one piece at the size the file has (fonts run to megabytes),
    // then on in case it grew meanwhile.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) data.resize(std::size_t(size));
    std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
    data.resize(got);
    uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.insert(data.end(), buf, buf + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        msg = "Can't read \"" + path.string() + "\"";
        return -1;
    }
    if (data.empty()) {
        msg = "File \"" + path.string() + "\" is empty";
        return -1;
    }
    return long(data.size());
}

mapped_file::~mapped_file() {
    if (data_) munmap(const_cast<uint8_t*>(data_), size_);
}

long mapped_file::open(const std::filesystem::path& path, std::string& msg) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        msg = "Can't open \"" + path.string() + "\" as input!";
        return -1;
    }
    if (st.st_size == 0) {
        ::close(fd);
        msg = "File \"" + path.string() + "\" is empty";
        return -1;
    }
    void* p = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) {
        msg = "Can't read \"" + path.string() + "\"";
        return -1;
    }
    data_ = static_cast<const uint8_t*>(p);
    size_ = std::size_t(st.st_size);
    return long(size_);
}
