#include "main/commands/core/clipboard_block.h"

#include <cstdio>

#include "main/document/records/scrambler.h"
#include "main/text/messages.h"

namespace {

uint32_t read_le32(std::string_view bytes, std::size_t at) {
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

void append_le32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

std::string entry(std::string_view tag, int32_t problem_id, std::string_view path) {
    char head[48];
    std::snprintf(head, sizeof head, "<%.*s mondai=%08d>", int(tag.size()), tag.data(), int(problem_id));
    return std::string(head) + std::string(path) + "</" + std::string(tag) + ">";
}

}  // namespace

namespace {

// The block of the fragment: the scrambled text, its zero, the size, the
// folder field and, for the text clipboard block, the part lists.
int build_block(std::string_view fragment, std::string_view source_folder, const std::string_view* part_lists,
                std::string& block, std::string& msg) {
    std::string scrambled;
    // An empty fragment is not scrambled: the block then starts with its zero.
    if (!fragment.empty() &&
        (scramble_text(fragment, scrambled) != 0 || scrambled.find('\0') != std::string::npos)) {
        msg = message_text(85);
        return -1;
    }
    const std::string_view lists = part_lists ? part_lists->substr(0, part_lists->find('\0')) : std::string_view{};
    const std::size_t u = part_lists ? lists.size() + 1 : 0;
    block.clear();
    block.reserve(scrambled.size() + kBlockFixedSize + u);
    block = scrambled;
    block.push_back('\0');
    append_le32(block, uint32_t(scrambled.size() + u + kBlockFixedSize));
    // A folder that does not fit its field would name another folder.
    std::string_view folder = source_folder.substr(0, source_folder.find('\0'));
    if (folder.size() >= kBlockFolderField) folder = {};
    block.append(folder);
    block.append(kBlockFolderField - folder.size(), '\0');
    if (part_lists) {
        block.append(lists);
        block.push_back('\0');
    }
    return 0;
}

}  // namespace

int BuildClipboardBlock(std::string_view fragment, std::string_view source_folder,
                        std::string_view part_lists, std::string& block, std::string& msg) {
    return build_block(fragment, source_folder, &part_lists, block, msg);
}

int BuildBlockClipboardText(std::string_view fragment, std::string_view source_folder, std::string& block,
                            std::string& msg) {
    return build_block(fragment, source_folder, nullptr, block, msg);
}

int ReadClipboardBlock(std::string_view bytes, text_clipboard_block& out) {
    const std::size_t s = bytes.size();
    if (s == 0 || s > 0x7FFFFFFF) return 0;
    const std::size_t n = bytes.substr(0, s - 1).find('\0');
    if (n == std::string_view::npos || n + 5 > s || read_le32(bytes, n + 1) != s) return 0;
    out.scrambled = std::string(bytes.substr(0, n));
    std::string_view folder = bytes.substr(n + 5, kBlockFolderField);
    out.source_folder = std::string(folder.substr(0, folder.find('\0')));
    out.has_lists = s > n + kBlockFixedSize;
    std::string_view lists = out.has_lists ? bytes.substr(n + kBlockFixedSize) : std::string_view{};
    out.part_lists = std::string(lists.substr(0, lists.find('\0')));
    return 1;
}

std::string_view BlockPlainText(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

int UnscrambleBlockText(std::string_view scrambled, std::string& fragment, std::string& msg) {
    // The same refusals as reading the scrambled form back from a file.
    if (scrambled.empty() || scrambled.find('\0') != std::string_view::npos) {
        msg = message_text(85);
        return -1;
    }
    unscramble_text(scrambled, fragment);
    return 0;
}

std::vector<part_list_entry> ParsePartLists(std::string_view lists) {
    std::vector<part_list_entry> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t cp = lists.find("<cp mondai=", at), cf = lists.find("<cf mondai=", at);
        const std::size_t start = std::min(cp, cf);
        if (start == std::string_view::npos) break;
        part_list_entry e;
        e.image = start == cp;
        const std::size_t gt = lists.find('>', start);
        const std::size_t close =
            gt == std::string_view::npos ? gt : lists.find(e.image ? "</cp>" : "</cf>", gt + 1);
        if (close == std::string_view::npos) break;
        e.problem = std::string(lists.substr(start + 11, gt - start - 11));
        e.path = std::string(lists.substr(gt + 1, close - gt - 1));
        out.push_back(std::move(e));
        at = close + 5;
    }
    return out;
}

std::string MakeImageEntry(int32_t problem_id, std::string_view path) {
    return entry("cp", problem_id, path);
}

std::string MakePartEntry(int32_t problem_id, std::string_view path) {
    return entry("cf", problem_id, path);
}
