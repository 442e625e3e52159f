#include "platform/emf/emf_reader.h"

#include <fstream>

#include "platform/gdi/gdi_bytes.h"

namespace {

// Checks one record's layout and object indexes.
bool record_is_valid(emf_bytes rec, uint16_t handles) {
    auto index_ok = [handles](uint32_t index, bool stock_allowed) {
        if (index & EMF_STOCK_FLAG) return stock_allowed;
        return index > 0 && index < handles;
    };
    uint32_t type = emf_record_type(rec);
    gdi_point p;
    gdi_rect r;
    gdi_color c;
    uint32_t v;
    switch (type) {
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYGON16:
        case EMR_POLYLINE16: {
            emr_points pts;
            return emf_decode_points(rec, pts);
        }
        case EMR_SETWINDOWEXTEX:
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTEXTEX:
        case EMR_SETVIEWPORTORGEX:
        case EMR_MOVETOEX:
        case EMR_LINETO:
            return emf_decode_point(rec, p);
        case EMR_SETPIXELV:
            return emf_decode_pixel(rec, p, c);
        case EMR_SETMAPMODE:
        case EMR_SETBKMODE:
        case EMR_SETTEXTCOLOR:
        case EMR_RESTOREDC:
        case EMR_SELECTPALETTE:
            return emf_decode_value(rec, v);
        case EMR_SELECTOBJECT:
            return emf_decode_value(rec, v) && index_ok(v, true);
        case EMR_DELETEOBJECT:
            return emf_decode_value(rec, v) && index_ok(v, false);
        case EMR_INTERSECTCLIPRECT:
        case EMR_ELLIPSE:
        case EMR_RECTANGLE:
            return emf_decode_rect(rec, r);
        case EMR_ARC: {
            emr_arc a;
            return emf_decode_arc(rec, a);
        }
        case EMR_CREATEPEN: {
            emr_create_pen cp;
            return emf_decode_create_pen(rec, cp) && index_ok(cp.index, false);
        }
        case EMR_CREATEBRUSHINDIRECT: {
            emr_create_brush cb;
            return emf_decode_create_brush(rec, cb) && index_ok(cb.index, false);
        }
        case EMR_CREATEMONOBRUSH:
            return emf_check_create_mono_brush(rec, v) && index_ok(v, false);
        case EMR_EXTCREATEFONTINDIRECTW: {
            emr_create_font cf;
            return emf_decode_create_font(rec, cf) && index_ok(cf.index, false);
        }
        case EMR_EXTTEXTOUTW: {
            emr_text t;
            return emf_decode_text(rec, t);
        }
        case EMR_PAINTRGN:
        case EMR_EXTSELECTCLIPRGN: {
            emr_region rg;
            return emf_decode_region(rec, rg);
        }
        case EMR_STRETCHDIBITS:
            return emf_check_bitmap(rec);
        case EMR_HEADER:
            return false;  // only the first record is a header
    }
    return true;  // records outside the set are passed over
}

}  // namespace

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
        if (at > 0 && !record_is_valid(rec, out.header.handles)) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        msg = "Cannot open metafile(emf_read_file)";
        return -1;
    }
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) {
        msg = "Cannot open metafile(emf_read_file)";
        return -1;
    }
    if (size_t(size) > EMF_MAX_FILE_SIZE) {
        msg = "Metafile is too large(emf_read_file)";
        return -1;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        msg = "Cannot open metafile(emf_read_file)";
        return -1;
    }
    return emf_read(std::move(bytes), out, msg);
}
