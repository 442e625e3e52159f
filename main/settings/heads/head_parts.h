// The part files of a print head kept with its template: the images,
// formula parts and figure parts the head text names, copied between the
// print's head folder in the work folder and the template's "Parts" folder.
//
// Names come from the head text, so they never choose a path: an object id
// must have the part-id form ("92100001_frm001") and an image name must be
// a bare file name; a head that names anything else copies nothing. Each
// file is copied on its own, from inside one folder into the other, and
// only when it is a plain file (a link is never followed).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The part names the head text refers to, in order, each once: image file
// names and the formula ("frm001.zqe") and figure ("frm002.zqd") part
// documents. False when the text cannot be read or names a part the
// templates may not follow (the name then in bad).
bool HeadPartNames(const std::string& head_text, std::vector<std::string>& names, std::string& bad);

// The files of one part name that are copied: a formula or figure part's
// picture, document and text, and a metafile picture beside them; an image
// is its own name.
std::vector<std::string> HeadPartFiles(const std::string& part_name);

// Copies the part files of the head text that exist in the head folder into
// the parts folder (a file of the same name there is replaced). The number
// of files copied; -1 when the names were refused (nothing copied).
int CopyHeadPartsToTemplate(const std::string& head_text, const std::filesystem::path& head_folder,
                            const std::filesystem::path& parts_folder);
