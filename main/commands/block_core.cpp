/*
 * Holds two text helpers: one turns a frame type name into its numeric code, the other rewrites
 * spaces that follow an empty element as w elements.
 */
#include "main/commands/block_core.h"

#include <new>

namespace {

constexpr std::string_view kNoMemory = "[M0043] メモリ不足で実行できません。";
constexpr std::size_t kKindCompareLength = 16;

}  // namespace

FrameKind ParseFrameKind(std::string_view type) {
    // Compared like strncmp over 16 characters: every name is shorter, so
    // its end takes part in the comparison and only exact names match.
    for (int code = FRAME_HEADER; code <= FRAME_PTHEADER; ++code) {
        const std::string_view name = frame_type_name(code);
        if (type.substr(0, kKindCompareLength) == name && type.size() == name.size()) return code;
    }
    // Reached when no known name matches exactly, the empty string included unless a code has an
    // empty name.
    return FRAME_UNKNOWN;
}

int RestoreSpaceElements(std::string& text, std::string& msg) {
    constexpr std::string_view kEmptyEnd = " /> ";
    constexpr std::string_view kJidoriEnd = " </jidori>";
    try {
        std::string out;
        out.reserve(text.size() * 2);
        std::size_t at = 0;
        for (;;) {
            const std::size_t hit = text.find(kEmptyEnd, at);
            // The search pattern ends in a space, so an empty element without a space behind it is
            // copied unchanged.
            if (hit == std::string::npos) break;
            std::size_t p = hit + 3;  // behind " />"
            out.append(text, at, p - at);
            while (p < text.size() && text[p] == ' ') {
                // One w element per space: two spaces after an element give two.
                out += "<w />";
                ++p;
                const std::size_t j = text.find(kJidoriEnd, p);
                // At most one byte may stand between this space and the one before the closing
                // jidori tag.
                if (j != std::string::npos && j <= p + 1) {
                    out.append(text, p, j - p);
                    out += "<w /></jidori>";
                    p = j + kJidoriEnd.size();
                }
            }
            at = p;
        }
        out.append(text, at, std::string::npos);
        // Swapped in last, so running out of memory earlier leaves text as it was.
        text.swap(out);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = kNoMemory;
        return -1;
    }
}
