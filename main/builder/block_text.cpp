/*
 * Builds small pieces of frame markup by plain string search, with no XML parser. The three frame
 * functions first strip the pend markers into a copy, then find the end of the frame start tag and
 * cut or insert behind it. Since out is assigned from that copy, frame may view out's own text.
 */
#include "main/builder/block_text.h"

#include "main/compose/id_set.h"
#include "main/document/records/print_style.h"
#include "main/text/text_helpers.h"

namespace {

constexpr std::string_view kPend = "<pend />";

// The index of the ">" that ends the frame start tag, or npos.
std::size_t frame_start_end(std::string_view text) {
    std::size_t frame = text.find("<frame");
    if (frame == std::string_view::npos) return frame;
    return text.find('>', frame + 5);
}

}  // namespace

std::string& make_blank_paragraphs(std::string& out, const id_set& ids) {
    out.clear();
    // size is bounded by the slot count as well, so a larger size can't read past the arrays.
    for (int i = 0; i < ids.size && i < kIdSetSlots; ++i) {
        if (ids.keys[i] != 0) continue;
        for (int j = 1; j <= ids.counts[i]; ++j)
            out += "</p><p id=\"0-" + std::to_string(j) + "\">";
        break;
    }
    return out;
}

float gap_before_pt(int spacing_state, const varno_style& style, int first) {
    float factor = 0;
    switch (spacing_state) {
        case 1:
            factor = first == 1 ? style.daimon_gap2 : style.daimon_gap1;
            break;
        case 2:
            factor = style.shomon_gap;
            break;
        case 3:
        case 4:
            factor = 0.5f;
            break;
        default:
            break;
    }
    // With size 10.5, gyokan 7 and daimon_gap1 2, state 1 gives 17.5 * 2 = 35 points.
    return (style.size + style.gyokan) * factor;
}

int remove_frame_lead(std::string_view frame, std::string& out, std::string_view lead) {
    const std::string copy = replace_str_all(frame, kPend, "");
    std::size_t gt = frame_start_end(copy);
    // An empty lead counts as not found; find would otherwise match it directly behind the start
    // tag.
    std::size_t at = gt == std::string::npos || lead.empty() ? std::string::npos : copy.find(lead, gt + 1);
    // Text between the lead and the next tag goes too, since the kept part starts at that tag.
    std::size_t lt = at == std::string::npos ? at : copy.find('<', at + lead.size());
    if (lt == std::string::npos) {
        out = copy;
        return -1;
    }
    out = copy.substr(0, gt + 1) + copy.substr(lt);
    return 0;
}

bool frame_lead_starts_with(std::string_view frame, std::string_view lead) {
    const std::string copy = replace_str_all(frame, kPend, "");
    const std::size_t gt = frame_start_end(copy);
    const std::size_t lt = gt == std::string::npos ? gt : copy.find('<', gt + 1);
    // compare shortens its range at the end of the copy, so a lead longer than the rest gives
    // false.
    return lt != std::string::npos && copy.compare(lt, lead.size(), lead) == 0;
}

int insert_frame_lead(std::string_view frame, std::string& out, std::string_view lead) {
    const std::string copy = replace_str_all(frame, kPend, "");
    std::size_t gt = frame_start_end(copy);
    std::size_t lt = gt == std::string::npos ? gt : copy.find('<', gt + 1);
    if (lt == std::string::npos) return -1;
    out = copy.substr(0, gt + 1) + std::string(lead) + copy.substr(lt);
    return 0;
}
