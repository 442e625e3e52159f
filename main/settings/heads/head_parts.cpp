/*
 * Turns a print head's text into the list of part files it refers to and copies those files into a
 * template's folder. The names are checked as a whole before any copy starts; each name is then
 * widened to its files, and these are copied one by one, so a missing or failing file costs only
 * itself.
 */
#include "main/settings/heads/head_parts.h"

#include <tinyxml.h>

#include <algorithm>
#include <system_error>

#include "main/document/parts_collect.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

bool HeadPartNames(const std::string& head_text, std::vector<std::string>& names, std::string& bad) {
    TiXmlDocument doc;
    doc.Parse(head_text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error() || !doc.RootElement()) return false;
    std::vector<std::string> all;
    if (!CollectObjectPartNames(doc.RootElement(), all, bad)) return false;
    // Reached only when the whole head was accepted, so a refusal leaves names as the caller
    // passed it.
    for (std::string& n : all)
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
    return true;
}

std::vector<std::string> HeadPartFiles(const std::string& part_name) {
    std::vector<std::string> files = PartFilesOf(part_name);
    // The last four characters are the extension: frm002.zqd gives frm002.wmf. An image has one
    // file and gets no metafile beside it.
    if (files.size() > 1) files.push_back(part_name.substr(0, part_name.size() - 4) + ".wmf");
    return files;
}

int CopyHeadPartsToTemplate(const std::string& head_text, const fs::path& head_folder, const fs::path& parts_folder) {
    std::vector<std::string> names;
    std::string bad;
    if (!HeadPartNames(head_text, names, bad)) return -1;
    int copied = 0;
    for (const std::string& name : names)
        for (const std::string& file : HeadPartFiles(name)) {
            if (path_kind_nofollow(head_folder / file) != PATH_FILE) continue;
            std::error_code ec;
            // A link standing where the copy goes is replaced, never written through.
            if (path_kind_nofollow(parts_folder / file) == PATH_LINK) fs::remove(parts_folder / file, ec);
            fs::copy_file(head_folder / file, parts_folder / file, fs::copy_options::overwrite_existing, ec);
            if (!ec) ++copied;
        }
    return copied;
}
