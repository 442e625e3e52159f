// ブロックをコピー: whole problems (their question, answer and explanation
// frames wherever the worksheet holds them, with their headers and footers)
// and text blocks as the block clipboard text: a small worksheet document
// of those frames, scrambled, with the work folder from which a paste in
// this or another running program fetches the problems' part files. Parts
// of a copied problem that the worksheet does not show are built from the
// problem array and follow the copied frames.
#include <string>
#include <unordered_set>
#include <vector>

#include "main/blocks/block_operations.h"
#include "main/blocks/block_xml.h"
#include "main/blocks/missing_parts.h"
#include "main/commands/core/clipboard_block.h"
#include "main/document/print_doc.h"
#include "main/document/records/doc_limits.h"
#include "platform/text/encoding.h"

namespace {

// The part a frame kind belongs to for the three part marks of a copy: 0
// question (with text blocks), 1 answer, 2 explanation; -1 none.
int copy_part_of(FrameKind kind) {
    switch (FrameKindGroup(kind)) {
        case FRAME_MONDAI:
        case FRAME_TEXT:
            return MISSING_QUESTION;
        case FRAME_KOTAE:
            return MISSING_ANSWER;
        case FRAME_KAITO:
            return MISSING_EXPLANATION;
        default:
            return -1;
    }
}

// The breaks of the fragment: a column or page break between two
// paragraphs of a frame joins them ("</p>" break "<p…>" becomes nothing);
// any other break (between frames, at a frame's end) is only removed.
void join_across_breaks(std::string& text) {
    for (std::string_view mark : {std::string_view("<cbreak />"), std::string_view("<pgbreak />")}) {
        std::size_t from = 0;
        for (std::size_t at = text.find(mark, from); at != std::string::npos; at = text.find(mark, from)) {
            const std::size_t after = at + mark.size();
            const bool joins = at >= 4 && text.compare(at - 4, 4, "</p>") == 0 &&
                               (text.compare(after, 3, "<p>") == 0 || text.compare(after, 3, "<p ") == 0);
            const std::size_t close = joins ? text.find('>', after) : std::string::npos;
            if (close != std::string::npos) {
                text.erase(at - 4, close + 1 - (at - 4));
                from = at - 4;
            } else {
                text.erase(at, mark.size());
                from = at;
            }
        }
    }
}

}  // namespace

int CBlockOperations::CopyBlock(int32_t first, int32_t last) {
    clipboardBlock.clear();
    if (!env_ || !env_->doc) return -1;
    const block_index_walk w = blocks();
    if (w.at(first).none() || w.at(last).none()) return -1;
    if (first > last) std::swap(first, last);

    // The copied problems in order of their blocks, each run once.
    std::unordered_set<int32_t> copied;
    std::vector<int32_t> order;
    int32_t previous = 0;
    for (int32_t id = first; id <= last; ++id) {
        const block_info b = w.at(id);
        if (b.mondai >= 1 && b.mondai != previous) {
            copied.insert(b.mondai);
            order.push_back(b.mondai);
        }
        if (!b.none()) previous = b.mondai;
    }
    if (!load_document_text()) return -1;
    if (blockText.size() > kDocumentCapacity) {
        show(179);
        return -1;
    }

    std::string msg;
    TiXmlDocument doc;
    TiXmlElement* root = parse_worksheet(blockText, doc, msg);
    if (!msg.empty()) show(43);
    if (!root) return -1;
    // Every frame of a copied problem, wherever it stands; the part marks
    // over the whole worksheet.
    bool held[3] = {false, false, false};
    std::vector<TiXmlNode*> clones;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (!e->Attribute("mondai-id")) continue;
        const int32_t id = attribute_int(e, "mondai-id", 8);
        if (id < 1) continue;
        if (const int part = copy_part_of(frame_kind_of(e)); part >= 0) held[part] = true;
        if (copied.count(id)) clones.push_back(e->Clone());
    }
    if (clones.empty()) return -1;
    root->Clear();
    for (TiXmlNode* c : clones) root->LinkEndChild(c);

    if (!held[0] || !held[1] || !held[2]) {
        missing_parts_request req;
        req.problems = order;
        for (int k = 0; k < 3; ++k) req.wanted[k] = !held[k];
        const std::u16string frames = BuildMissingParts(*this, req);
        if (!frames.empty()) {
            std::string generated =
                ucs2_to_utf8(u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?><fctext>" + frames + u"</fctext>");
            TiXmlDocument gdoc;
            const TiXmlElement* groot = parse_worksheet(generated, gdoc, msg);
            if (groot)
                for (const TiXmlNode* n = groot->FirstChild(); n; n = n->NextSibling()) root->InsertEndChild(*n);
        }
    }

    std::string fragment;
    if (print_worksheet(doc, fragment) != 0) {
        show(179);
        return -1;
    }
    join_across_breaks(fragment);
    if (fragment.empty()) return -1;

    // The block, scrambled in memory; paste takes no more than its buffer.
    std::string block;
    if (BuildBlockClipboardText(fragment, env_->work_folder.string(), block, msg) != 0) {
        show(85);
        return -1;
    }
    if (block.size() > kClipboardTextCapacity) {
        show(171);
        return -1;
    }
    clipboardBlock.swap(block);
    return 0;
}
