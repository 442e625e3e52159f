#include "platform/image/image_decode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/image/image_formats.h"

int image_broken(std::string& msg) {
    msg = "Broken image file(image_decode)";
    return -1;
}

int image_unsupported(std::string& msg) {
    msg = "Unsupported image format(image_decode)";
    return -1;
}

bool image_size_ok(int64_t width, int64_t height, std::string& msg) {
    if (width <= 0 || height <= 0) {
        image_broken(msg);
        return false;
    }
    if (width > IMAGE_MAX_PIXELS || height > IMAGE_MAX_PIXELS || width * height > IMAGE_MAX_PIXELS) {
        msg = "Image is too large(image_decode)";
        return false;
    }
    return true;
}

uint32_t image_over_white(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    auto mix = [a](uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return 0xFF000000u | mix(r) << 16 | mix(g) << 8 | mix(b);
}

int image_decode(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg) {
    out = {};
    auto starts = [&bytes](const char* sig, size_t n) {
        return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0;
    };
    int rc;
    if (starts("BM", 2))
        rc = image_decode_bmp(bytes, out, msg);
    else if (starts("\x89PNG\r\n\x1a\n", 8))
        rc = image_decode_png(bytes, out, msg);
    else if (starts("\xFF\xD8\xFF", 3))
        rc = image_decode_jpeg(bytes, out, msg);
    else if (starts("GIF87a", 6) || starts("GIF89a", 6))
        rc = image_decode_gif(bytes, out, msg);
    else {
        msg = "Unknown image format(image_decode)";
        rc = -1;
    }
    if (rc != 0) out = {};
    return rc;
}

int picture_file_bytes(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    int r = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) r = -1;
    else if (uint64_t(st.st_size) > limit) r = -2;
    // Read to the end, whatever the size said: a file may change under us.
    uint8_t buf[65536];
    while (r == 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) r = -1;
        else if (n == 0) break;
        else if (bytes.size() + size_t(n) > limit) r = -2;
        else bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    if (r != 0) bytes.clear();
    return r;
}

int image_load(const std::filesystem::path& path, gdi_bitmap& out, std::string& msg) {
    out = {};
    std::vector<uint8_t> bytes;
    const int r = picture_file_bytes(path, IMAGE_MAX_FILE_SIZE, bytes);
    if (r != 0) {
        msg = r == -2 ? "Image is too large(image_decode)" : "Cannot open image(image_load)";
        return -1;
    }
    return image_decode(bytes, out, msg);
}
