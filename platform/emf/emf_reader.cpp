#include "platform/emf/emf_reader.h"

#include "platform/emf/emf_picture_records.h"
#include "platform/gdi/gdi_bytes.h"
#include "platform/image/image_decode.h"

int emf_read(std::vector<uint8_t> bytes, emf_file& result, std::string& msg) {
    result = {};
    emf_file out;
    if (bytes.size() < 88 || gdi_le32(bytes, 0) != EMR_HEADER || gdi_le32(bytes, 40) != EMF_SIGNATURE) {
        msg = "Not an enhanced metafile(emf_read)";
        return -1;
    }
    uint32_t header_size = gdi_le32(bytes, 4);
    if (header_size < 88 || header_size % 4 || header_size > bytes.size() ||
        !emf_decode_header({bytes.data(), header_size}, out.header)) {
        msg = "Broken metafile header(emf_read)";
        return -1;
    }
    if (out.header.bytes > bytes.size()) {
        msg = "Metafile is truncated(emf_read)";
        return -1;
    }
    // Bytes after the size the header gives are not part of the picture.
    size_t end = out.header.bytes >= header_size ? out.header.bytes : bytes.size();
    size_t at = 0;
    bool ended = false;
    while (at < end) {
        if (end - at < 8) {
            msg = "Metafile is truncated(emf_read)";
            return -1;
        }
        uint32_t type = gdi_le32(bytes, at), size = gdi_le32(bytes, at + 4);
        if (size < 8 || size % 4 || size > end - at) {
            // A whole-word size that runs past the end is a cut file; any
            // other size is a broken record.
            bool cut = size >= 8 && size % 4 == 0;
            msg = cut ? "Metafile is truncated(emf_read)"
                      : "Broken metafile record at byte " + std::to_string(at) + "(emf_read)";
            return -1;
        }
        emf_bytes rec{bytes.data() + at, size};
        if (at > 0 && !emf_record_layout_ok(rec)) {
            msg = "Broken metafile record at byte " + std::to_string(at) + "(emf_read)";
            return -1;
        }
        out.records.push_back({type, uint32_t(at), size});
        at += size;
        if (type == EMR_EOF) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        msg = "Metafile is truncated(emf_read)";
        return -1;
    }
    out.bytes = std::move(bytes);
    result = std::move(out);
    return 0;
}

int emf_read_file(const std::filesystem::path& path, emf_file& out, std::string& msg) {
    std::vector<uint8_t> bytes;
    const int r = picture_file_bytes(path, EMF_MAX_FILE_SIZE, bytes);
    if (r != 0) {
        msg = r == -2 ? "Metafile is too large(emf_read_file)" : "Cannot open metafile(emf_read_file)";
        return -1;
    }
    return emf_read(std::move(bytes), out, msg);
}
