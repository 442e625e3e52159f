/*
 * Keeps formula and figure ids and image file names consistent when frames move to another
 * problem. Ids are rewritten directly in the XML tree, while image names go through the
 * figure-name table held by the block operations. AddFigureName has to register a name before
 * RenameFigureSources can find it, since the renaming leaves any source without an entry
 * unchanged. Two small lookups, on a problem's category and on a frame's place in its group, stand
 * beside these.
 */
#include "main/blocks/object_ids.h"

#include <charconv>
#include <cstdio>

#include "main/blocks/block_operations.h"
#include "main/editengine/block_update.h"
#include "main/search/records/mondai.h"

namespace {

// Names are compared and kept within the 259 characters a file name has.
std::string_view name_part(std::string_view name) {
    return name.substr(0, std::min<std::size_t>(name.size(), 259));
}

}  // namespace

void RenumberObjectIds(const CBlockOperations& ops, TiXmlElement* element, std::string_view old_id, int32_t new_id,
                       int map_flag, int32_t key_base) {
    if (!element) return;
    const std::string marker = std::string(old_id) + "_frm";
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (const char* id = child->Attribute("id")) {
            const std::string_view text(id);
            // Eight digits and "_frm" fill the first 12 characters, so a longer text has something
            // to read as the number: "00001234_frm007" gives 7.
            if (text.size() > 12 && text.find(marker) != std::string_view::npos) {
                int32_t number = 0;
                std::from_chars(text.data() + 12, text.data() + text.size(), number);
                bool known = true;
                if (map_flag) {
                    // The key is widened to 64 bits before multiplying; key_base 12 and number 7
                    // look up 12007.
                    const auto it = ops.partNumberMap.find(int64_t(key_base) * 1000 + number);
                    known = it != ops.partNumberMap.end();
                    if (known) number = it->second;
                }
                if (known) {
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%08d_frm%03d", int(new_id), int(number));
                    child->SetAttribute("id", buf);
                }
            }
        }
        // Descends whether or not this child's own id changed, so nested parts are still reached.
        RenumberObjectIds(ops, child, old_id, new_id, map_flag, key_base);
    }
}

int AddFigureName(CBlockOperations& ops, std::string_view name, int32_t key) {
    return RegisterFigureName(ops.figureNames, name_part(name), key);
}

// Shortens the name just as AddFigureName does, otherwise an overlong name would never match its
// entry.
std::optional<std::string> FindFigureName(const CBlockOperations& ops, int32_t key, std::string_view name) {
    return FindFigureNewName(ops.figureNames, key, name_part(name));
}

void RenameFigureSources(const CBlockOperations& ops, TiXmlElement* element, int32_t key) {
    if (!element) return;
    for (TiXmlElement* child = element->FirstChildElement("figure"); child;
         child = child->NextSiblingElement("figure")) {
        if (const char* src = child->Attribute("src"))
            if (const std::optional<std::string> renamed = FindFigureName(ops, key, src))
                child->SetAttribute("src", *renamed);
        RenameFigureSources(ops, child, key);
    }
}

int32_t GetProblemCategory(const mondai_array& problems, std::string_view id) {
    for (const Mondai& m : problems.entries) {
        if (m.id != id) continue;
        const std::string& code = m.search.category_code;
        int32_t value = 0;
        // A code without leading digits leaves 0, which stays distinct from the -1 for an unknown
        // id.
        std::from_chars(code.data(), code.data() + code.size(), value);
        return value;
    }
    return -1;
}

int IsFirstSmallProblemFrame(const fcmini_ctx& segs, int32_t frame_number) {
    return IsFirstFrameOfProblemGroup(segs, frame_number);
}
