/*
 * Turns a formula document into a metafile and a text file that describes it, then puts both on
 * disk. WriteHandBackFiles drives the work: it starts the text with placement_first_line, has
 * WritePicture append the size line and record the picture, then has formula_placement_lines read
 * that picture back, one PlacementRecordProc call per record. Each step appends to the same
 * string, so the order of the calls is the order of the lines in the file. What one record leaves
 * for later ones, such as the fonts still alive, is kept in the placement_walk.
 */
#include "editors/control/formula_handback.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editors/control/formula_picture.h"
#include "editors/formula/formula_attribute.h"
#include "platform/emf/emf_reader.h"
#include "platform/files/file_io.h"
#include "platform/gdi/gdi_bytes.h"

namespace {

// The face of a font creation record: UTF-16 units from byte 40 up to the
// first zero unit, at most `limit` of them and never past the record.
std::string face_hex(emf_bytes r, size_t limit) {
    std::string out;
    char buf[8];
    for (size_t i = 0; i < limit && 40 + 2 * i + 1 < r.size(); ++i) {
        const unsigned u = gdi_le16(r, 40 + 2 * i);
        if (u == 0) break;
        std::snprintf(buf, sizeof buf, "%04X", u);
        out += buf;
    }
    return out;
}

// Widens each byte to one four-digit unit, so 'R' (0x52) becomes 0052. The loop variable is
// unsigned char so that a byte above 7F is not sign-extended into eight digits.
std::string face_hex(std::string_view face) {
    std::string out;
    char buf[8];
    for (unsigned char c : face) {
        std::snprintf(buf, sizeof buf, "%04X", unsigned(c));
        out += buf;
    }
    return out;
}

// Metafile units to 96-dpi pixels from the picture's corner.
int pixels(int32_t units, int32_t origin) {
    // Subtracts in double, so units and origin far apart cannot overflow int32_t. Halves round
    // away from zero.
    return int(std::lround((double(units) - origin) / EMF_UNITS_PER_PIXEL));
}

// Keeps an index at most once and reuses a freed slot before growing: with {0, -1, 2}, entering 3
// gives {0, 3, 2}. When the table is full the index is dropped, and a later selection of that font
// writes no "Fnrf" line.
void enter_font(placement_font_table& t, int32_t index) {
    auto& e = t.entries;
    if (std::find(e.begin(), e.end(), index) != e.end()) return;
    auto freed = std::find(e.begin(), e.end(), -1);
    if (freed != e.end())
        *freed = index;
    else if (int(e.size()) < kPlacementMaxFonts)
        e.push_back(index);
}

// Writes the bytes to a temporary name beside the path; the name, or empty
// with a message.
std::filesystem::path write_temp(const std::filesystem::path& path, std::string_view bytes,
                                 std::string& msg) {
    std::filesystem::path temp = temp_name_beside(path);
    // The "x" makes fopen fail if the name already exists, so another file is never overwritten.
    FILE* f = std::fopen(temp.c_str(), "wbx");
    if (!f) {
        msg = errno_text("Cannot create", temp, errno);
        return {};
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int error = errno;
    // fclose comes first in the condition so the file is closed even after a short write. Its
    // result counts too, because buffered bytes may reach the disk only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        msg = errno_text("Cannot write", temp, error ? error : errno);
        std::filesystem::remove(temp);
        return {};
    }
    return temp;
}

}  // namespace

std::string placement_first_line() {
    return "Fndf 0 " + face_hex(kFaceRoman) + "\r\n";
}

int PlacementRecordProc(emf_bytes r, placement_walk& walk) {
    if (r.size() < 8) return 1;
    const uint32_t type = gdi_le32(r, 0);
    // n is the length the record claims, in 32-bit words rounded up (78 bytes give 20); have is
    // the number of whole words present. The cases check have before reading at fixed offsets.
    const size_t n = (size_t(gdi_le32(r, 4)) + 3) / 4;
    const size_t have = r.size() / 4;
    char buf[96];
    switch (type) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            if (n < 9 || have < 9) break;
            const int32_t index = int32_t(gdi_le32(r, 8) & 0xFFFF);
            std::snprintf(buf, sizeof buf, "Fndf %d ", index);
            walk.text += buf + face_hex(r, 2 * (n - 8)) + "\r\n";
            enter_font(walk.fonts, index);
            break;
        }
        case EMR_SELECTOBJECT: {
            if (have < 3) break;
            uint32_t v = gdi_le32(r, 8);
            int32_t index;
            // The stock system font stands for entry 0, the face of the first line. Other stock
            // objects have no entry and are skipped.
            if (v == EMF_STOCK_SYSTEM_FONT)
                index = 0;
            else if (v & EMF_STOCK_FLAG)
                break;
            else
                index = int32_t(v);
            auto& e = walk.fonts.entries;
            // Pens, brushes and other objects are selected by the same record type; only indexes
            // in the font table produce a line.
            if (std::find(e.begin(), e.end(), index) == e.end()) break;
            std::snprintf(buf, sizeof buf, "Fnrf %d\r\n", index);
            walk.text += buf;
            break;
        }
        case EMR_DELETEOBJECT: {
            if (have < 3) break;
            const int32_t index = int32_t(gdi_le32(r, 8) & 0xFFFF);
            // Marks the slot as free instead of erasing it, so enter_font can fill it again.
            // Deleting an object that is not in the table changes nothing.
            for (int32_t& e : walk.fonts.entries)
                if (e == index) e = -1;
            break;
        }
        case EMR_EXTTEXTOUTW: {
            // Twenty words are 80 bytes, which covers the highest bytes read below, 76 and 77. The
            // code is little-endian: 41 00 gives 0041.
            if (n < 18 || have < 20) break;
            const unsigned code = unsigned(r[76]) | unsigned(r[77]) << 8;
            const auto at = [&](size_t o) { return int32_t(gdi_le32(r, o)); };
            std::snprintf(buf, sizeof buf, "Char %04X %d,%d,%d,%d\r\n", code, pixels(at(8), walk.origin.x),
                          pixels(at(12), walk.origin.y), pixels(at(16), walk.origin.x),
                          pixels(at(20), walk.origin.y));
            walk.text += buf;
            break;
        }
        default:
            break;
    }
    return 1;
}

int WritePicture(formula_document& doc, gdi_dc* reference, double scale, std::string& text,
                 std::vector<uint8_t>& picture, std::string& msg) {
    const auto& objects = doc.root.Children();
    // An empty document gets no "Rect" line at all, whereas the later return of 0 comes after the
    // line has been appended.
    if (objects.empty()) return 0;
    // The formula's box is known once it is laid out on the device.
    if (reference && doc.Formula()) doc.Formula()->Layout(reference);
    gdi_rect first = objects.front()->BoundingRect();
    char buf[64];
    // The casts truncate toward zero: a width of 1001 at scale 0.5 is written as 500.
    std::snprintf(buf, sizeof buf, "Rect %d,%d\r\n", int(first.width() * scale), int(first.height() * scale));
    text += buf;
    if (!reference || !doc.Formula()) return 0;
    if (formula_record_emf(doc, *reference, picture, msg) != 0) return -1;
    return 1;
}

int formula_placement_lines(const std::vector<uint8_t>& picture, std::string& text, std::string& msg) {
    emf_file file;
    if (emf_read(picture, file, msg) != 0) return -1;
    placement_walk walk;
    walk.origin = {file.header.frame.left, file.header.frame.top};
    for (size_t i = 0; i < file.records.size(); ++i)
        if (!PlacementRecordProc(file.record(i), walk)) break;
    // Appended only after the whole walk, so a picture that cannot be read leaves text unchanged.
    text += walk.text;
    return 0;
}

int WriteHandBackFiles(formula_document& doc, gdi_dc* reference, const std::filesystem::path& emf_path,
                       const std::filesystem::path& txt_path, std::string& msg) {
    std::string text = placement_first_line();
    std::vector<uint8_t> picture;
    const int recorded = WritePicture(doc, reference, 1.0, text, picture, msg);
    if (recorded < 0) return -1;
    if (recorded == 1 && formula_placement_lines(picture, text, msg) != 0) return -1;
    // Stays empty when no picture was recorded; the steps below test it to know whether there is a
    // picture to clean up or move into place.
    std::filesystem::path emf_temp;
    if (recorded == 1) {
        emf_temp = write_temp(emf_path, {reinterpret_cast<const char*>(picture.data()), picture.size()}, msg);
        if (emf_temp.empty()) return -1;
    }
    std::filesystem::path txt_temp = write_temp(txt_path, text, msg);
    if (txt_temp.empty()) {
        if (!emf_temp.empty()) std::filesystem::remove(emf_temp);
        return -1;
    }
    // Renaming starts only once both temporaries are fully written, so a failed write leaves both
    // existing files as they were. If the picture cannot be moved into place, the text is not
    // replaced either and its temporary is removed.
    if (!emf_temp.empty() && replace_with_temp(emf_temp, emf_path, msg) != 0) {
        std::filesystem::remove(txt_temp);
        return -1;
    }
    return replace_with_temp(txt_temp, txt_path, msg);
}
