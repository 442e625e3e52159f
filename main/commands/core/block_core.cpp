#include "main/commands/core/block_core.h"

#include <new>

namespace {

constexpr std::string_view kNoMemory = "[M0043] メモリ不足で実行できません。";

}  // namespace

FrameKind ParseFrameKind(std::string_view type) {
    // Only exact names match (every name is shorter than 16 characters, so
    // a comparison over the first 16 takes in its end).
    for (int code = FRAME_HEADER; code <= FRAME_PTHEADER; ++code) {
        const std::string_view name = frame_type_name(code);
        if (type == name) return code;
    }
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
            if (hit == std::string::npos) break;
            std::size_t p = hit + 3;  // behind " />"
            out.append(text, at, p - at);
            while (p < text.size() && text[p] == ' ') {
                out += "<w />";
                ++p;
                // A jidori end right here or one character on; only those
                // two places are looked at, so a long text is not searched
                // again for every blank.
                const std::string_view ahead = std::string_view(text).substr(p);
                std::size_t j = std::string::npos;
                if (ahead.starts_with(kJidoriEnd))
                    j = p;
                else if (ahead.size() > 1 && ahead.substr(1).starts_with(kJidoriEnd))
                    j = p + 1;
                if (j != std::string::npos) {
                    out.append(text, p, j - p);
                    out += "<w /></jidori>";
                    p = j + kJidoriEnd.size();
                }
            }
            at = p;
        }
        out.append(text, at, std::string::npos);
        text.swap(out);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = kNoMemory;
        return -1;
    }
}

int32_t FrameKindGroup(FrameKind kind) {
    switch (kind) {
        case FRAME_MONDAI:
        case FRAME_B_QU_HEADER:
        case FRAME_B_QU_FOOTER:
        case FRAME_S_QU_HEADER:
        case FRAME_S_QU_FOOTER: return FRAME_MONDAI;
        case FRAME_KAITO:
        case FRAME_B_AN_HEADER:
        case FRAME_B_AN_FOOTER:
        case FRAME_S_AN_HEADER:
        case FRAME_S_AN_FOOTER: return FRAME_KAITO;
        case FRAME_KOTAE:
        case FRAME_B_KO_HEADER:
        case FRAME_B_KO_FOOTER:
        case FRAME_S_KO_HEADER:
        case FRAME_S_KO_FOOTER: return FRAME_KOTAE;
        case FRAME_TEXT: return FRAME_TEXT;
        default: return 0;
    }
}

void ReplaceAllInPlace(std::string& text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return;
    std::size_t at = text.find(find);
    if (at == std::string::npos) return;
    // One pass into a new string: a long document with many hits is not
    // shifted once per hit.
    std::string out;
    out.reserve(text.size() + (replacement.size() > find.size() ? text.size() / 8 : 0));
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out.append(replacement);
        from = at + find.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}
