#include "main/app/clipboard_text.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "main/document/records/scrambler.h"
#include "main/editengine/markup_cursor.h"
#include "platform/text/encoding.h"

namespace {

// The buffer of the original paste: texts are cut to it.
constexpr std::size_t kPasteBuffer = 524288;

uint32_t read_le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

// The UTF-16 text cut so that its UTF-8 form stays within the buffer.
std::u16string cut_to_buffer(const std::u16string& text) {
    std::size_t bytes = 0, n = 0;
    for (; n < text.size(); ++n) {
        const char16_t c = text[n];
        const std::size_t len = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + len > kPasteBuffer - 1) break;
        bytes += len;
    }
    return text.substr(0, n);
}

}  // namespace

int is_own_text_block(const std::string& block) {
    const std::size_t nul = block.find('\0');
    if (nul == std::string::npos || block.size() < nul + 1 + 4 + kOwnBlockFieldSize) return 0;
    return read_le32(block.data() + nul + 1) == block.size() ? 1 : 0;
}

std::string make_own_text_block(const std::string& scrambled) {
    std::string block = scrambled;
    block.push_back('\0');
    const uint32_t size = uint32_t(block.size() + 4 + kOwnBlockFieldSize);
    for (int i = 0; i < 4; ++i) block.push_back(char((size >> (8 * i)) & 0xFF));
    block.append(kOwnBlockFieldSize, '\0');
    return block;
}

int clipboard_plain_text(const clipboard_content& clip, const std::filesystem::path& process_folder,
                         std::u16string& out) {
    out.clear();
    if (!clip.readable || !clip.text_block || clip.text_block->empty()) return 90;
    const std::string& block = *clip.text_block;
    const bool own = is_own_text_block(block) != 0;
    if (!own) {
        if (block.size() > kPasteBlockLimit) return 171;
        if (clip.unicode) {
            out = cut_to_buffer(*clip.unicode);
            return 0;
        }
        std::string text = block.substr(0, std::min(block.find('\0'), kPasteBuffer - 1));
        std::u16string wide;
        utf8_decode(text, wide);  // what decodes, up to a sequence it cannot
        out = wide;
        return 0;
    }
    // The own block's scrambled text goes through the work folder's
    // "tmpdec.dat" and the descrambler.
    const std::string scrambled = block.substr(0, std::min(block.find('\0'), kPasteBuffer - 1));
    const std::filesystem::path file = process_folder / "tmpdec.dat";
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        if (!f || !f.write(scrambled.data(), std::streamsize(scrambled.size()))) return 85;
    }
    std::string marked;
    const int read = read_scrambled_text(file, marked);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (read < 0) return 85;
    CMarkupCursor cursor;
    cursor.SetText(marked);
    cursor.Rewind();
    cursor.GetPlainText(out);
    return 0;
}
