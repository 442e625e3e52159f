#include "main/builder/worksheet_doc_check.h"

#include "main/builder/worksheet_doc.h"
#include "main/compose/frame_types.h"
#include "main/compose/xml_parser.h"

namespace {

struct parse_pools {
    element_pool epool;
    attribute_pool apool;
    xml_document doc;
    parse_pools() {
        wf_initEbt(epool, kElementPoolSize);
        wf_initAbt(apool, kAttributePoolSize);
    }
    ~parse_pools() {
        free_document(doc, epool, apool);
        free_element_pool(epool);
        free_attribute_pool(apool);
    }
    parse_pools(const parse_pools&) = delete;
    parse_pools& operator=(const parse_pools&) = delete;
};

bool blank_text(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string attribute(const xml_element* e, std::string_view name, bool& present) {
    std::string value;
    present = get_attribute(e, name, value);
    return value;
}

// An empty text, or the message of the frame's first fault.
std::string frame_fault(const xml_element* frame) {
    bool present = false;
    const std::string type = attribute(frame, "type", present);
    if (!present) return "frame without type";
    const int code = frame_type_code(type);
    if (frame_type_name(code) != type) return "unknown frame type \"" + type + "\"";
    const std::string show = attribute(frame, "show", present);
    if (present && show != "0" && show != "1") return "show \"" + show + "\"";
    const std::string id = attribute(frame, "mondai-id", present);
    if (present && (id.size() != 8 || id.find_first_not_of("0123456789") != std::string::npos))
        return "mondai-id \"" + id + "\"";
    for (const xml_element* c = frame->first_child; c; c = c->next_sibling)
        if (c->name == "p" || c->name == "table") return {};
    return "frame without paragraph";
}

}  // namespace

int check_worksheet_blocks(std::string_view document, std::string& msg) {
    if (document.substr(0, kXmlDeclaration.size()) != kXmlDeclaration) {
        msg = "no XML declaration";
        return -1;
    }
    parse_pools parsed;
    int encoding = XML_ENC_UNKNOWN;
    if (loadDocument(parsed.doc, parsed.epool, parsed.apool, document, encoding, msg) != 0) return -1;
    const xml_element* root = parsed.doc.root;
    if (!root || root->name != "fctext" || root->first_attr) {
        msg = "the root is not a bare fctext";
        return -1;
    }
    int block = 0;
    for (const xml_element* e = root->first_child; e; e = e->next_sibling) {
        if (e->name == "#PCDATA") {
            if (!blank_text(e->text)) {
                msg = "text between blocks";
                return -1;
            }
            continue;
        }
        ++block;
        std::string fault;
        if (e->name == "frame") {
            fault = frame_fault(e);
        } else if (e->name == "ptbreak") {
            bool page = false, daimon = false;
            attribute(e, "reset-page", page);
            attribute(e, "reset-daimon", daimon);
            if (!page || !daimon) fault = "print break without its reset settings";
        } else if (break_kind(e->name) == 0) {
            fault = "element " + e->name + " in the root";
        }
        if (!fault.empty()) {
            msg = "block " + std::to_string(block) + ": " + fault;
            return -1;
        }
    }
    return 0;
}
