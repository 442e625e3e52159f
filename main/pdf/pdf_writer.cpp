#include "main/pdf/pdf_writer.h"

#include <zlib.h>

#include <algorithm>

namespace {

// An object of a writer into memory not written (0 is an offset there).
constexpr uint64_t kNotWritten = ~uint64_t(0);

}  // namespace

void pdf_writer::write(std::string_view text) {
    write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void pdf_writer::write(std::span<const uint8_t> data) {
    if (data.empty()) return;
    if (held) {
        held->insert(held->end(), data.begin(), data.end());
        offset += data.size();
        return;
    }
    if (!file || std::fwrite(data.data(), 1, data.size(), file) != data.size()) failed = true;
    offset += data.size();
}

void pdf_writer::begin_object(int n) {
    if (n < 0) return;
    if (std::size_t(n) >= objects.size()) objects.resize(std::size_t(n) + 1, held ? kNotWritten : 0);
    objects[std::size_t(n)] = offset;
}

void pdf_writer::stream_object(int n, std::string_view before, std::span<const uint8_t> data,
                               std::string_view after) {
    begin_object(n);
    write(std::to_string(n) + " 0 obj <<" + std::string(before) + "/Length " + std::to_string(data.size()) +
          std::string(after) + ">>stream\n");
    write(data);
    write("\nendstream\nendobj\n");
}

void write_held(pdf_writer& w, const pdf_writer& held, int first, int last) {
    for (int n = std::max(first, 0); n < last && std::size_t(n) < held.objects.size(); ++n)
        if (held.objects[std::size_t(n)] != kNotWritten) {
            w.begin_object(n);
            w.objects[std::size_t(n)] += held.objects[std::size_t(n)];
        }
    if (held.held) w.write(std::span<const uint8_t>(held.held->data(), held.held->size()));
    if (held.failed) w.failed = true;
}

void write_xref(pdf_writer& w, int root, int info, int size) {
    const uint64_t start = w.offset;
    std::string x = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    char line[32];
    for (int n = 1; n < size; ++n) {
        uint64_t off = std::size_t(n) < w.objects.size() ? w.objects[std::size_t(n)] : 0;
        std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(off));
        x += line;
    }
    x += "trailer\n<</Root " + std::to_string(root) + " 0 R/Info " + std::to_string(info) + " 0 R/Size " +
         std::to_string(size) + ">>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
    w.write(x);
}

namespace {

std::string zlib_message(const char* what, const z_stream& z) {
    return std::string(what) + " failed(" + (z.msg ? z.msg : "Unknown error") + ")";
}

// Deflates through a 32 KB output buffer, handing each piece to keep;
// keep returns false to stop (capacity over).
template <class Keep>
long deflate_chunks(std::span<const uint8_t> in, std::string& msg, Keep keep) {
    z_stream z{};
    if (deflateInit(&z, 6) != Z_OK) {
        msg = zlib_message("deflateInit", z);
        return -8;
    }
    uint8_t buf[32768];
    long total = 0;
    std::size_t pos = 0;
    int flush = Z_NO_FLUSH;
    do {
        std::size_t chunk = std::min<std::size_t>(32768, in.size() - pos);
        z.next_in = const_cast<Bytef*>(in.data() + pos);
        z.avail_in = uInt(chunk);
        pos += chunk;
        flush = pos >= in.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = buf;
            z.avail_out = sizeof buf;
            if (deflate(&z, flush) == Z_STREAM_ERROR) {
                msg = zlib_message("deflate", z);
                deflateEnd(&z);
                return -2;
            }
            std::size_t got = sizeof buf - z.avail_out;
            total += long(got);
            if (!keep(buf, got, total)) {
                msg = "deflate failed(capacity over)";
                deflateEnd(&z);
                return -999;
            }
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    if (deflateEnd(&z) != Z_OK) {
        msg = zlib_message("deflateEnd", z);
        return -5;
    }
    return total;
}

}  // namespace

long zlib_deflate(std::vector<uint8_t>& out, std::span<const uint8_t> in, std::string& msg) {
    out.clear();
    long r = deflate_chunks(in, msg, [&](const uint8_t* b, std::size_t n, long total) {
        if (std::size_t(total) > kMaxDeflatedStream) return false;
        out.insert(out.end(), b, b + n);
        return true;
    });
    return r < 0 ? -1 : r;
}

long deflated_size(std::span<const uint8_t> in, std::string& msg) {
    return deflate_chunks(in, msg,
                          [](const uint8_t*, std::size_t, long total) { return std::size_t(total) <= kMaxDeflatedStream; });
}
