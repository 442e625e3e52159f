/*
 * Makes one pass over the top-level elements of a worksheet and rebuilds print_header_index for
 * the whole problem array from the order of print heads and problem frames.
 */
#include "main/blocks/print_starts.h"

#include <string>

#include "main/blocks/block_xml.h"
#include "main/search/records/mondai.h"

void RestorePrintStarts(std::string_view document, mondai_array& problems) {
    if (document.find("type=\"ptheader\"") == std::string_view::npos) return;
    std::string text(document), msg;
    TiXmlDocument doc;
    const TiXmlElement* root = parse_worksheet(text, doc, msg);
    if (!root) return;
    // Reset only after the parse has succeeded, so an unreadable text cannot wipe the starts
    // already held.
    for (Mondai& m : problems.entries) m.print_header_index = -1;
    int32_t heads = 0;
    bool behind_head = false;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* type = e->Attribute("type");
        if (!type) continue;
        if (std::string_view(type) == "ptheader") {
            ++heads;
            behind_head = true;
            continue;
        }
        const char* id = e->Attribute("mondai-id");
        const char* deleted = e->Attribute("delete-flg");
        if (!behind_head || !id || !*id || (deleted && std::string_view(deleted) == "1")) continue;
        const int32_t entry = find_mondai(problems, id);
        if (entry >= 0) problems.entries[std::size_t(entry)].print_header_index = heads - 1;
        // Cleared even when find_mondai gives no entry: a frame with an unknown id still uses up
        // its head, and the problem after it stays at -1.
        behind_head = false;
    }
}
