/*
 * Parses one frame and edits it in a callback: attributes first, then the object ids inside its
 * children, with a false return leaving the frame out.
 */
#include "main/blocks/problem_rewrite.h"

#include <tinyxml.h>

#include <cstdio>

#include "main/blocks/block_operations.h"
#include "main/blocks/block_xml.h"
#include "main/blocks/object_ids.h"
#include "main/builder/number_frames.h"

std::u16string RewriteFrameForProblem(const CBlockOperations& ops, std::u16string_view frame, int32_t new_id,
                                      int32_t base_id, int32_t sequence) {
    return RewriteFrameText(frame, true, [&](TiXmlElement& f) {
        // Read before the attribute is overwritten, since the seq lookup and the renumbering below
        // both need the old id.
        const int32_t old_id = attribute_int(&f, "mondai-id", 8);
        char id[16];
        std::snprintf(id, sizeof id, "%08d", int(new_id));
        f.SetAttribute("mondai-id", id);
        const char* show = f.Attribute("show");
        // Tested before seq is changed below; a hidden frame that has a seq goes on and ends up
        // shown.
        if (show && std::string_view(show) == "0" && !f.Attribute("seq")) return false;
        if (sequence == 0) {
            f.RemoveAttribute("seq");
        } else if (old_id == base_id) {
            f.SetAttribute("seq", sequence);
        } else {
            // Old problem 12 with sequence 3 looks up key 12003.
            const auto it = ops.seqMap.find(int64_t(old_id) * 1000 + sequence);
            if (it == ops.seqMap.end()) return false;
            f.SetAttribute("seq", it->second);
        }
        // TinyXML updates an existing attribute in place, so only removing it first lets it be
        // appended behind the others.
        f.RemoveAttribute("original-flg");
        f.SetAttribute("mode", "new");
        f.SetAttribute("original-flg", "1");
        f.SetAttribute("show", "1");
        char old_text[16];
        std::snprintf(old_text, sizeof old_text, "%08d", int(old_id));
        for (TiXmlElement* c = f.FirstChildElement(); c; c = c->NextSiblingElement())
            if (c->FirstChildElement()) RenumberObjectIds(ops, c, old_text, new_id, old_id != base_id, old_id);
        return true;
    });
}
