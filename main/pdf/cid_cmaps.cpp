/*
 * Unpacks two zlib-compressed byte arrays linked into the program into tables of 65,536 16-bit
 * values. load_cid_cmaps fills the horizontal table and then the vertical one through load_one,
 * which inflates into a temporary buffer and joins the bytes into values. The capacity given to
 * zlib_inflate is the exact table size, so a longer stream fails there and a shorter one at
 * load_one's length check.
 */
#include "main/pdf/cid_cmaps.h"

#include <zlib.h>

extern const unsigned char cid_cmap_h_deflated[];
extern const unsigned long cid_cmap_h_deflated_size;
extern const unsigned char cid_cmap_v_deflated[];
extern const unsigned long cid_cmap_v_deflated_size;

namespace {

std::string zlib_error(const char* what, const z_stream& z) {
    // zlib may leave msg null, which must not reach the string append.
    return std::string(what) + " failed(" + (z.msg ? z.msg : "Unknown error") + ")";
}

int load_one(std::vector<uint16_t>& table, const char* name, const unsigned char* data, unsigned long size,
             std::string& msg) {
    std::vector<uint8_t> bytes;
    std::string inner;
    long n = zlib_inflate(bytes, 131072, {data, size}, inner);
    if (n < 0) {
        msg = std::string("Cmap restruct error(") + name + " : " + inner + ")";
        return -1;
    }
    if (n != 131072) {
        msg = std::string("Incorrect cmap inflate length(") + name + " : inflate_len=" + std::to_string(n) + ")";
        return -1;
    }
    table.resize(65536);
    // The values are stored low byte first, whatever the byte order of the machine: the bytes 34
    // 12 (hex) become 0x1234.
    for (std::size_t i = 0; i < 65536; ++i)
        table[i] = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return 0;
}

}  // namespace

long zlib_inflate(std::vector<uint8_t>& out, std::size_t capacity, std::span<const uint8_t> in,
                  std::string& msg) {
    out.clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        msg = zlib_error("inflateInit", z);
        return -1;
    }
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    uint8_t buf[32768];
    int r = Z_OK;
    while (r != Z_STREAM_END) {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) {
            msg = zlib_error("inflate", z);
            inflateEnd(&z);
            return -1;
        }
        std::size_t got = sizeof buf - z.avail_out;
        // Checked before the append, so out never grows past capacity, however much the stream
        // would inflate to.
        if (out.size() + got > capacity) {
            msg = "inflate failed(capacity over)";
            inflateEnd(&z);
            return -1;
        }
        out.insert(out.end(), buf, buf + got);
        // A pass that writes nothing and has no input left cannot reach the end of the stream, so
        // the loop must stop here.
        if (got == 0 && z.avail_in == 0 && r != Z_STREAM_END) {
            msg = "inflate failed(Unknown error)";
            inflateEnd(&z);
            return -1;
        }
    }
    if (inflateEnd(&z) != Z_OK) {
        msg = zlib_error("inflateEnd", z);
        return -1;
    }
    return long(out.size());
}

int load_cid_cmaps(std::vector<uint16_t>& cmap_h, std::vector<uint16_t>& cmap_v, std::string& msg) {
    if (load_one(cmap_h, "cmap_h", cid_cmap_h_deflated, cid_cmap_h_deflated_size, msg) < 0) return -1;
    return load_one(cmap_v, "cmap_v", cid_cmap_v_deflated, cid_cmap_v_deflated_size, msg);
}
