/*
 * Parses a copy of the document text, gathers the part names each top-level frame references, and
 * copies their files from the frame's source folder to the folder that mode and kind select.
 * CollectFrameParts drives this frame by frame: names first, then folders_of for both paths, then
 * folder creation, copy and check. The first failure ends the run with 0. A print position that
 * advances at each print title selects the print id used for worksheet head folders.
 * CollectOldPrintHeadParts stands apart: it only records references and touches no files.
 */
#include "main/document/parts_collect.h"

#include <tinyxml.h>

#include <cstdio>

#include "main/commands/core/block_core.h"
#include "main/compose/layout_access.h"
#include "main/compose/placement_info.h"
#include "main/document/files/file_tree.h"
#include "main/document/files/folder_delete.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/search/records/mondai.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// Pads to at least three digits: 7 gives "007", while 1234 stays "1234". The buffer holds the
// longest int32_t with its sign.
std::string parts_collect_three(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(n));
    return buf;
}

std::string eight(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(n));
    return buf;
}

bool eight_digit_id(std::string_view id) {
    if (id.size() != 8) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

// The part name of an object id: the text after its first "_" with the
// extension, when the id has the part-id form.
bool object_part_name(std::string_view id, std::string_view extension, std::string& name) {
    int32_t problem = 0, part = 0;
    // Called for its verdict; the two numbers are not used. The form guarantees the "_" that the
    // next step relies on, since a find without a match would wrap to 0 and take the whole id.
    // "00012345_frm001" with ".zqe" gives "frm001.zqe".
    if (!parse_formula_part_id(id, problem, part)) return false;
    name = std::string(id.substr(id.find('_') + 1)) + std::string(extension);
    return true;
}

// Where one frame's parts come from and go to.
struct frame_folders {
    fs::path source, destination;
    bool folderless = false;  // a page-number frame gets no folder
};

// The source and destination of a frame, or false when the combination
// cannot be collected.
bool folders_of(const parts_collect_env& env, int mode, int kind, std::string_view type, std::string_view mondai_id,
                int32_t current_print, int32_t caller_print, int32_t caller_problem, frame_folders& f) {
    const fs::path root = env.work / "vnxml";
    const bool head = type == "ptheader" || type == "zenkaito";
    // Sets the source for a frame that belongs to a problem. An empty mondai-id counts as
    // "00000000"; any other must be eight digits, because it becomes a folder name.
    auto problem_source = [&]() -> bool {
        if (!mondai_id.empty() && !eight_digit_id(mondai_id)) return false;
        const std::string id = mondai_id.empty() ? std::string("00000000") : std::string(mondai_id);
        // Decided before the problem array is consulted, so a folder name recorded there has no
        // effect on these ids.
        if (id.starts_with("90") || id.starts_with("91")) {
            f.source = env.work / "Original" / "Parts" / (id + "_D");
            return true;
        }
        // Stays empty without a problem array or when the id is not in it; the parts are then
        // looked for directly under the work folder, as in "Parts/00012345_D".
        std::string sub;
        if (env.problems) {
            const int32_t index = find_mondai(*env.problems, id);
            if (index >= 0) sub = env.problems->entries[static_cast<std::size_t>(index)].folder_name;
        }
        if (!sub.empty() && !is_bare_file_name(sub)) return false;
        f.source = (sub.empty() ? env.work : env.work / sub) / "Parts" / (id + "_D");
        return true;
    };
    // The worksheet id check below still applies to such a frame, but the caller ignores the paths
    // set for it.
    f.folderless = type == "nombre";
    if (mode == PARTS_TO_PACKAGE && kind == PARTS_OF_WORKSHEET) {
        if (type == "ptheader") {
            f.source = env.work / "Printhead" / parts_collect_three(current_print) / "QuestHead";
            f.destination = root / "Printhead" / parts_collect_three(current_print) / "QuestHead";
            return true;
        }
        if (type == "zenkaito") {
            f.source = env.work / "Printhead" / parts_collect_three(current_print) / "AnswerHead";
            f.destination = root / "Printhead" / parts_collect_three(current_print) / "AnswerHead";
            return true;
        }
        if (!problem_source()) return false;
        // The problem's subfolder is dropped here: in the package all problem folders stand side
        // by side. The id was already checked by problem_source.
        f.destination = root / ((mondai_id.empty() ? std::string("00000000") : std::string(mondai_id)) + "_D");
        return true;
    }
    if (mode == PARTS_TO_PACKAGE && kind == PARTS_OF_ANSWER_SHEET) {
        if (type == "zenkaito") return false;
        // An answer sheet belongs to the one print the caller names, so caller_print is used and
        // the mondai-id is not looked at.
        if (type == "ptheader") {
            f.source = env.work / "Printhead" / parts_collect_three(caller_print) / "AnswerSheetHead";
            f.destination = root / "Printhead" / parts_collect_three(caller_print) / "AnswerSheetHead";
            return true;
        }
        f.source = env.work / "AnswerPrint" / parts_collect_three(caller_print) / "Parts";
        f.destination = root / "AnswerPrint" / parts_collect_three(caller_print) / "Parts";
        return true;
    }
    if (env.user_root.empty() || head) return false;
    if (mode == PARTS_TO_NEW_OWN && kind == PARTS_OF_WORKSHEET) {
        if (!problem_source()) return false;
        // Named after the caller's new problem, not the frame's: parts of 90000001 stored as
        // 80000005 land in "80000005_D".
        const std::string id = eight(caller_problem);
        f.destination = env.user_root / "UserCreate" / "Question" / id / "Parts" / (id + "_D");
        return true;
    }
    if (mode == PARTS_TO_EDITED_OWN && kind == PARTS_OF_OWN_EDITOR) {
        // The id is checked before the callback sees it, so only an eight-digit id is ever asked
        // for.
        if (!eight_digit_id(mondai_id) || !env.problem_parts_folder) return false;
        f.source = env.problem_parts_folder(mondai_id);
        const std::string id(mondai_id);
        f.destination = env.user_root / "UserCreate" / "Question" / id / "Parts" / (id + "_D");
        return true;
    }
    return false;
}

bool is_folder(const fs::path& p) {
    return path_kind_nofollow(p) == PATH_FOLDER;
}

// Makes the destination and every level above it up to the package tree
// or the user root; a level that is a link or a file fails.
bool EnsurePartFolders(const fs::path& base, const fs::path& destination) {
    // Passed so that the filesystem calls do not throw. Its value is not read; looking at the path
    // again afterwards decides.
    std::error_code ec;
    if (path_kind_nofollow(base) != PATH_FOLDER) {
        fs::create_directories(base, ec);
        if (!is_folder(base)) return false;
    }
    fs::path at = base;
    // For a destination "Printhead/007/QuestHead" below the base, this visits those three levels
    // in turn. A destination outside the base yields ".." and one equal to it yields ".", and both
    // are refused.
    for (const fs::path& level : destination.lexically_relative(base)) {
        if (level.empty() || level == "." || level == "..") return false;
        at /= level;
        if (is_folder(at)) continue;
        if (path_kind_nofollow(at) != PATH_MISSING) return false;
        fs::create_directory(at, ec);
        if (!is_folder(at)) return false;
    }
    return true;
}

bool CopyPartFiles(const std::vector<std::string>& names, const fs::path& source, const fs::path& destination) {
    for (const std::string& name : names)
        for (const std::string& file : PartFilesOf(name)) {
            // All files of a part are required: a ".zqe" without its ".txt" fails, though its
            // ".emf" and ".zqe" have been copied by then.
            if (path_kind_nofollow(source / file) != PATH_FILE) return false;
            CFileTreeOperation op;
            if (!op.CopyTree(source / file, destination)) return false;
        }
    return true;
}

// Looks only for presence as a plain file; contents are not compared.
bool VerifyPartFiles(const std::vector<std::string>& names, const fs::path& destination) {
    for (const std::string& name : names)
        for (const std::string& file : PartFilesOf(name))
            if (path_kind_nofollow(destination / file) != PATH_FILE) return false;
    return true;
}

// A CR LF before each "<fctext>", "<frame " and "</fctext>" that has none.
void break_before_frames(std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 64);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = std::string_view(text).substr(i);
        // Tests the output built so far, so a tag at the very start also gets a break, and a
        // second run adds nothing. The space in "<frame " keeps longer tag names from matching.
        if ((rest.starts_with("<fctext>") || rest.starts_with("<frame ") || rest.starts_with("</fctext>")) &&
            !std::string_view(out).ends_with("\r\n"))
            out += "\r\n";
        out += text[i];
    }
    text = std::move(out);
}

}  // namespace

std::vector<std::string> PartFilesOf(std::string_view part_name) {
    const std::string name(part_name);
    // The length test leaves a bare ".zqe", which has no stem, as a single name.
    if (name.size() > 4 && (name.ends_with(".zqe") || name.ends_with(".zqd"))) {
        const std::string stem = name.substr(0, name.size() - 4);
        return {stem + ".emf", name, stem + ".txt"};
    }
    return {name};
}

bool CollectObjectPartNames(const TiXmlElement* element, std::vector<std::string>& names, std::string& bad) {
    // Names found before a failure stay in the list, and repeated references are kept as
    // duplicates.
    if (!element) return true;
    const std::string_view tag = element->Value() ? element->Value() : "";
    if (tag == "mobj" || tag == "dobj") {
        const char* id = element->Attribute("id");
        std::string name;
        if (!id || !object_part_name(id, tag == "mobj" ? ".zqe" : ".zqd", name)) {
            bad = id ? id : "";
            return false;
        }
        names.push_back(std::move(name));
    } else if (tag == "figure") {
        // A figure without src is accepted and adds nothing.
        if (const char* src = element->Attribute("src")) {
            if (!is_bare_file_name(src)) {
                bad = src;
                return false;
            }
            names.emplace_back(src);
        }
    }
    for (const TiXmlElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement())
        if (!CollectObjectPartNames(c, names, bad)) return false;
    return true;
}

int CollectFrameParts(int32_t print_position, int32_t print_id, int32_t problem_id, std::string& text, int mode,
                      int kind, const parts_collect_env& env) {
    if (env.work.empty()) return 0;
    // Restoring the space elements changes the string, so it works on a copy and the caller's text
    // survives a failure.
    std::string parsed = text, msg;
    if (RestoreSpaceElements(parsed, msg) != 0) return 0;
    TiXmlDocument doc;
    doc.Parse(parsed.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error()) return 0;
    const TiXmlElement* root = nullptr;
    // Takes the first fctext that has a child element. With none, no frame is visited and the
    // result is still 1.
    for (const TiXmlElement* e = doc.FirstChildElement("fctext"); e; e = e->NextSiblingElement("fctext"))
        if (e->FirstChildElement()) {
            root = e;
            break;
        }
    const fs::path base = mode == PARTS_TO_PACKAGE ? env.work / "vnxml" : env.user_root;
    if (mode != PARTS_TO_PACKAGE && !EnsurePartFolders(env.work, env.work / "vnxml")) return 0;
    // One less, because a title advances before its lookup: starting from 0, the first title reads
    // record 0.
    int32_t position = print_position - 1;
    int32_t current_print = 0;
    bool cleared = false;
    std::vector<std::string> names;
    for (const TiXmlElement* frame = root ? root->FirstChildElement() : nullptr; frame;
         frame = frame->NextSiblingElement()) {
        const char* type_attr = frame->Attribute("type");
        if (!type_attr) continue;
        const std::string type = type_attr;
        const char* id_attr = frame->Attribute("mondai-id");
        const std::string mondai_id = id_attr ? id_attr : "";
        if (kind != PARTS_OF_ANSWER_SHEET && type == "ptheader") {
            ++position;
            // Reset first, so a title beyond the table gives print 0 and not the id of the print
            // before it.
            current_print = 0;
            if (env.prints && position >= 0 && position < env.prints->count &&
                position < static_cast<int32_t>(env.prints->records.size()))
                current_print = env.prints->records[static_cast<std::size_t>(position)].print_id;
        }
        names.clear();
        std::string bad;
        if (!CollectObjectPartNames(frame, names, bad)) return 0;
        frame_folders f;
        if (!folders_of(env, mode, kind, type, mondai_id, current_print, print_id, problem_id, f)) return 0;
        if (f.folderless) {
            // With no folder to copy from, a page-number frame that references a part fails the
            // collection.
            if (!names.empty()) return 0;
            continue;
        }
        // Cleared once, at the first frame whose names and folders were accepted; clearing at each
        // frame would delete what earlier frames had just copied.
        if (mode == PARTS_TO_EDITED_OWN && !cleared) {
            DeleteFolderRecursive(f.destination);
            cleared = true;
        }
        if (!EnsurePartFolders(base, f.destination)) return 0;
        if (!CopyPartFiles(names, f.source, f.destination)) return 0;
        if (!VerifyPartFiles(names, f.destination)) return 0;
    }
    // Reached only after every frame has passed, which keeps the text unchanged on failure.
    break_before_frames(text);
    return 1;
}

void CollectOldPrintHeadParts(const TiXmlElement* frame, std::vector<OldPrintObj>& list, int32_t header) {
    if (!frame) return;
    for (const TiXmlElement* e = frame->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* id = e->Attribute("id");
        if (id) {
            const std::string_view v = id;
            // "00000000_frm001" has 15 characters and gives "frm001", without an extension. An id
            // of another form adds nothing, and its element's src is then not consulted.
            if (v.size() <= 16 && v.find("00000000_frm") != std::string_view::npos && v.size() > 9)
                list.push_back({header, utf8_to_ucs2(v.substr(9)).value_or(u"")});
        } else if (const char* src = e->Attribute("src")) {
            // A src that cannot be converted still adds a record, with empty text.
            list.push_back({header, utf8_to_ucs2(src).value_or(u"")});
        }
        // Descends whether or not the element gave a record, so nested references follow their
        // parent under the same header number.
        CollectOldPrintHeadParts(e, list, header);
    }
}
