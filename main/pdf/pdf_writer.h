// Writing a PDF file: the bytes with their running offset, the byte offset
// of every object for the cross-reference table (a table that grows with
// the objects), and zlib compression of the streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Largest compressed stream, as the export allows it.
constexpr std::size_t kMaxDeflatedStream = 6000000;

struct pdf_writer {
    std::FILE* file = nullptr;
    // When set, the bytes go here instead of the file (objects written
    // ahead of their place in the file, copied there with write_held).
    std::vector<uint8_t>* held = nullptr;
    uint64_t offset = 0;            // bytes written so far
    std::vector<uint64_t> objects;  // byte offset by object number (0 when not written)
    bool failed = false;

    void write(std::string_view text);
    void write(std::span<const uint8_t> data);
    // Records object n at the current offset.
    void begin_object(int n);
    // "%d 0 obj <</Length %d…%s>>stream\n", the bytes, "\nendstream\nendobj\n".
    void stream_object(int n, std::string_view dict_before_length, std::span<const uint8_t> data,
                       std::string_view dict_after_length = "/Filter/FlateDecode");
};

// Writes what held (a writer into memory, whose offset began at 0) holds at
// the current offset, with the offsets of its objects first to last - 1.
void write_held(pdf_writer& w, const pdf_writer& held, int first, int last);

// "xref", every object's offset, the trailer with Root, Info and Size, and
// "startxref".
void write_xref(pdf_writer& w, int root, int info, int size);

// zlib level 6. Returns the compressed length, or -1 with "deflate
// failed(capacity over)" past kMaxDeflatedStream, or a zlib message.
long zlib_deflate(std::vector<uint8_t>& out, std::span<const uint8_t> in, std::string& msg);
// The compressed size alone, without keeping the output: the same codes and
// messages as the image check gives them (-999 past the capacity).
long deflated_size(std::span<const uint8_t> in, std::string& msg);
