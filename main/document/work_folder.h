// The work folder tree: the per-process folder (MakeProcessFolderPath) in
// which the formula and figure parts of the worksheet's problems, the answer
// prints and the print heads live while a worksheet is open. Opening a
// package brings the pieces of its unpacked tree in here; the package
// writer lists the tree.
//
//   <work>/<book folder>/Parts/<id>_D        the parts of a book's problems
//   <work>/00000000/Parts                     the worksheet's own parts
//   <work>/Original/Parts/90<id from 3>_D     problems written in the worksheet
//   <work>/80000000/Parts/<id>_D              the teacher's own problems
//   <work>/AnswerPrint/<print "%03d">         the answer prints
//   <work>/Printhead/<print "%03d">/QuestHead, /AnswerSheetHead   the print heads
//
// Each folder has the one spelling the part paths use. Files and folders
// are moved and copied entry by entry through CFileTreeOperation; a symbolic
// link is never followed, neither in what is brought in (links stay behind)
// nor in the work folder (a level that is a link fails the operation, so
// nothing lands outside the tree). Every operation returns 0, or -1 when
// something could not be made or moved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CPrintDoc;

// The work folder of the document's process.
std::filesystem::path DocumentWorkFolder(const CPrintDoc& doc);

// Brings one problem's part folder (<parts root>/<id>_D) into the work
// folder and records the problem's book folder in the document's book list.
// With the id change flag the problem goes on under the new id (its part
// folder in the work folder takes the new id).
int PreparePartsFolder(CPrintDoc& doc, std::string_view problem_id, const std::filesystem::path& parts_root,
                       bool original, bool id_change, std::string_view new_id);
// <work>/AnswerPrint/<number>: a copy of <folder>/<number>.
int CopyAnswerPrintFolder(const CPrintDoc& doc, const std::filesystem::path& folder, std::string_view number);
// <folder>/<number>/Parts/* into <work>/Printhead/<number "%03d">/AnswerSheetHead.
int MoveAnswerSheetHeadParts(const CPrintDoc& doc, const std::filesystem::path& folder, std::string_view number);
// <folder>/* into <work>/Printhead.
int MovePrintheadFolder(const CPrintDoc& doc, const std::filesystem::path& folder);
// <folder>/00000000_D/* into <work>/Printhead/001/QuestHead.
int MoveDefaultQuestHeadParts(const CPrintDoc& doc, const std::filesystem::path& folder);
// <folder>/00000000_D/<file> into <work>/Printhead/<print "%03d">/QuestHead;
// a file name without "." moves every file of that name with any extension.
int MoveOldQuestHeadParts(const CPrintDoc& doc, const std::filesystem::path& folder, std::string_view file_name,
                          int32_t print_number);

// Lists the folder's tree into the path list from first on: a folder as its
// name, then its own tree; a file whose name holds a "." after its first
// character as its full path. Links are passed over. Returns the next free
// index.
std::size_t ListFolderTree(const std::filesystem::path& folder, std::size_t first,
                           std::vector<std::string>& g_pathList);
