// Problem parts collection: before a worksheet is zipped, or a problem is
// stored as the teacher's own, the part files that its frames really
// reference (formula parts of `mobj`, figure parts of `dobj`, images of
// `figure src`) are copied from the frames' folders in the work folder into
// the folder the purpose asks for, and checked there afterwards.
//
// Names come from the document, so they never choose a path: an object id
// must have the part-id form ("00012345_frm001") and an image name must be
// a bare file name; a frame that names anything else fails the collection
// and nothing of it is copied.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct mondai_array;
struct PrintTable;
struct OldPrintObj;
class TiXmlElement;

// Destination modes and source kinds in use: (1, 1) the whole worksheet into
// the package tree, (1, 2) one print's answer sheet into the package tree,
// (2, 1) a new own problem into the user area, (3, 3) an edited own problem
// again into the user area.
enum : int { PARTS_TO_PACKAGE = 1, PARTS_TO_NEW_OWN = 2, PARTS_TO_EDITED_OWN = 3 };
enum : int { PARTS_OF_WORKSHEET = 1, PARTS_OF_ANSWER_SHEET = 2, PARTS_OF_OWN_EDITOR = 3 };

struct parts_collect_env {
    std::filesystem::path work;       // the work folder; the package tree is its "vnxml"
    std::filesystem::path user_root;  // the data root, for the own-problem modes
    const mondai_array* problems = nullptr;
    const PrintTable* prints = nullptr;
    // Mode 3: the view's parts folder of a problem (by its mondai-id).
    std::function<std::filesystem::path(std::string_view mondai_id)> problem_parts_folder;
};

// The files of one part name, in the order they are copied and looked for:
// a formula part (".zqe") and a figure part (".zqd") are three files each
// (".emf", their own, ".txt"), anything else is the name itself.
std::vector<std::string> PartFilesOf(std::string_view part_name);

// Adds the part names below the element (and its own) to the list, depth
// first in document order. False when an object id or image name is not
// one the collection may follow (the name is then in bad).
bool CollectObjectPartNames(const TiXmlElement* element, std::vector<std::string>& names, std::string& bad);

// Collects the parts of every frame of the document text. print_position:
// the print-table position before the first frame (a "ptheader" frame moves
// on by one); print_id: the caller's print for kind 2; problem_id: the
// caller's problem for mode 2. 1 when every frame's parts were copied and
// found, 0 otherwise (the folders and files copied before stay; the text
// is then left as it was). On success a CR LF stands before each
// "<fctext>", "<frame " and "</fctext>" of the text that had none.
int CollectFrameParts(int32_t print_position, int32_t print_id, int32_t problem_id, std::string& text, int mode,
                      int kind, const parts_collect_env& env);

// Adds one record per part reference below the print-header frame: an id
// of at most 16 characters holding "00000000_frm" gives the id after its
// first nine characters, an element without id but with src the src.
// Records carry the header number as value and the name as text.
void CollectOldPrintHeadParts(const TiXmlElement* frame, std::vector<OldPrintObj>& list, int32_t header);
