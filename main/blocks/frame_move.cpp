// `MoveFrameRange`: the one primitive by which the move commands rewrite the
// worksheet text. The frames of a run of blocks (with the column and page
// breaks between them) go in front of the target's frame, moving up, or
// behind it, moving down; print breaks, page headers, all-answers headings,
// page-number frames and print heads never move.
#include <vector>

#include "main/blocks/block_operations.h"
#include "main/blocks/block_xml.h"
#include "main/document/records/print_style.h"

namespace {

// A boundary block: a print head, an all-answers heading, or a question
// frame without a problem.
bool boundary_block(const block_info& b) {
    return b.type == FRAME_PTHEADER || b.type == FRAME_ZENKAITO || (b.type == FRAME_MONDAI && b.mondai == 0);
}

bool never_moved(FrameKind k) {
    return k == FRAME_UNKNOWN || k == FRAME_HEADER || k == FRAME_ZENKAITO || k == FRAME_NOMBRE ||
           k == FRAME_PTHEADER;
}

bool named(const TiXmlNode* n, const char* name) {
    const TiXmlElement* e = n ? n->ToElement() : nullptr;
    return e && e->ValueStr() == name;
}

}  // namespace

int CBlockOperations::MoveFrameRange(int32_t target, std::string& text, int32_t start, int32_t end) {
    const block_index_walk w = blocks();
    const block_info S = w.at(start), E = w.at(end), T = w.at(target);
    if (S.none() || E.none() || T.none()) return -1;
    const block_info after = w.next(T);
    const bool target_boundary = boundary_block(T);
    const bool after_boundary = after.none() || boundary_block(after);
    const bool up = T.id < S.id;
    const bool show_mondai = style().show_mondai != 0;

    std::string msg;
    TiXmlDocument doc;
    TiXmlElement* root = parse_worksheet(text, doc, msg);
    if (!msg.empty()) show(43);
    if (!root) return -1;

    const frame_identity start_id = identity_of(S), end_id = identity_of(E), target_id = identity_of(T),
                         after_id = identity_of(after);
    bool in_range = false, end_seen = false, past_end = false, found = false, boundary_run = false,
         collected = false;
    TiXmlNode* previous = nullptr;
    TiXmlNode* insertion = nullptr;
    std::vector<TiXmlNode*> moved;

    for (TiXmlNode* child = root->FirstChild(); child; child = child->NextSibling()) {
        TiXmlElement* e = child->ToElement();
        if (!e || !e->Attribute("type")) {
            // Column and page breaks inside the range go with it.
            if (in_range && (named(child, "cbreak") || named(child, "pbreak"))) moved.push_back(child);
            continue;
        }
        const FrameKind kind = frame_kind_of(e);
        if (never_moved(kind)) {
            if (!up && end_seen &&
                ((!show_mondai && kind == FRAME_ZENKAITO) || (show_mondai && kind == FRAME_PTHEADER))) {
                // Moving down into a part that a boundary opens: behind the
                // boundary's run.
                if (target_boundary && after_boundary && !boundary_run) {
                    insertion = child;
                    if (kind == FRAME_ZENKAITO) found = true;
                }
                boundary_run = true;
            }
            previous = child;
            continue;
        }
        boundary_run = false;
        const frame_identity id = identity_of(e);
        if (id.mondai < 0 || (id.mondai == 0 && T.mondai != 0 && after.mondai != 0)) {
            previous = child;
            continue;
        }
        bool place = false;
        if (!target_boundary && id == target_id) {
            if (up) {
                place = true;
            } else {
                insertion = child;
                found = true;
            }
        } else if (target_boundary && id == after_id && (up || in_range)) {
            place = true;
        }
        if (place && !found) {
            TiXmlNode* candidate = target_boundary ? previous : child;
            if (candidate) {
                TiXmlNode* before = candidate->PreviousSibling();
                insertion = up && named(before, "ptbreak") ? before : candidate;
                found = true;
            }
        }
        if (!in_range && id == start_id) in_range = true;
        if (up && in_range && (kind == FRAME_MONDAI || kind == FRAME_TEXT) && target_boundary && after_boundary &&
            !found && previous && previous->PreviousSibling()) {
            insertion = previous->PreviousSibling();
            found = true;
        }
        if (in_range && !past_end) {
            if (end_seen) {
                past_end = true;
            } else {
                moved.push_back(child);
                collected = true;
                if (id == end_id) end_seen = true;
            }
        }
        if (past_end) {
            if (up) break;
            if (!(id == target_id) && found) break;
        }
        previous = child;
    }
    if (!collected || !insertion) return -1;
    for (TiXmlNode* n : moved)
        if (n == insertion) return -1;

    if (up) {
        for (TiXmlNode* n : moved) {
            root->InsertBeforeChild(insertion, *n);
            root->RemoveChild(n);
        }
    } else {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            root->InsertAfterChild(insertion, **it);
            root->RemoveChild(*it);
        }
    }
    if (print_worksheet(doc, text) != 0) {
        show(179);
        return -1;
    }
    return 0;
}
