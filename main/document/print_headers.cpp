#include "main/document/print_headers.h"

#include "main/compose/frame_types.h"
#include "main/editengine/wide_text.h"

namespace {

// The trimmed value of the first name="…" of a frame text; empty when absent.
std::u16string attribute_value(std::u16string_view frame, std::u16string_view name) {
    const std::u16string pattern = std::u16string(name) + u"=\"";
    int at = wfind(frame, pattern);
    if (at < 0) return {};
    int begin = at + static_cast<int>(pattern.size());
    int end = wfind(frame, u'"', begin);
    if (end < 0) return {};
    return trim_white(frame.substr(begin, end - begin));
}

}  // namespace

int FrameKindFromName(std::u16string_view name) {
    std::string ascii;
    for (char16_t c : name) {
        if (c >= 0x80) return FRAME_MONDAI;
        ascii += static_cast<char>(c);
    }
    return frame_type_code(ascii);
}

int GetFrameKind(std::u16string_view frame) {
    std::u16string type = attribute_value(frame, u"type");
    return type.empty() ? 0 : FrameKindFromName(type);
}

int GetFrameMondaiId(std::u16string_view frame) {
    return leading_int(attribute_value(frame, u"mondai-id"));
}

int GetFrameSeq(std::u16string_view frame) {
    return leading_int(attribute_value(frame, u"seq"));
}

void CollectDocumentFrames(PrintHeaderSet& set, std::string_view document) {
    set.frames.clear();
    const std::u16string text = to_wide(document);
    std::u16string_view rest(text);
    for (;;) {
        int s = wfind(rest, u"<frame ");
        int e = wfind(rest, u"</frame>");
        if (s < 0 || e < 0) break;
        int taken = 8;
        // A break written right behind the frame goes with it.
        const std::u16string_view end = rest.substr(static_cast<std::size_t>(e));
        if (end.starts_with(u"</frame><cbreak />"))
            taken = 18;
        else if (end.starts_with(u"</frame><pgbreak />"))
            taken = 19;
        std::u16string frame;
        if (e + taken - s > 0) frame = rest.substr(s, e + taken - s);
        set.frames.push_back({frame, GetFrameKind(frame), GetFrameMondaiId(frame), GetFrameSeq(frame)});
        rest.remove_prefix(static_cast<std::size_t>(e + taken));
    }
}
