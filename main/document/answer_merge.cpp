/*
 * Joins the answer print of one record to the one before it, in text and in files.
 * MergeAnswerPrintParts takes the question frames of the second text, gives its parts and the
 * images of both prints new names, copies the files into the first print's Parts folder and
 * inserts the renamed content into the first text. The second folder is then set aside under
 * Released, from where BringBackReleasedParts can return it. File names and text references must
 * change together, so both follow the same number and name tables.
 */
#include "main/document/answer_merge.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "main/compose/frame_types.h"
#include "main/compose/layout_access.h"
#include "main/document/files/folder_delete.h"
#include "main/document/print_headers.h"
#include "main/document/print_table.h"
#include "main/editengine/wide_text.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartExtensions[] = {".emf", ".zqe", ".txt", ".wmf", ".zqd"};
// In the text a three-digit part number follows this, as in "90000001_frm002".
constexpr std::string_view kPartRef = "90000001_frm";

bool part_extension(std::string_view ext) {
    for (std::string_view e : kPartExtensions)
        if (ext == e) return true;
    return false;
}

// The extension from the last "." when that is not the first character.
std::string_view extension_of(std::string_view name) {
    // The result is a view into name, so the string behind it must live as long as the extension
    // is used.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

std::string three(int32_t n) {
    char buf[16];
    // Pads to at least three digits: 7 becomes "007", while 1000 keeps its four.
    std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(n));
    return buf;
}

// The largest part number of the folder's "frmNNN.zq?" files.
int32_t largest_part(const fs::path& folder) {
    int32_t most = 0;
    std::error_code ec;
    // A missing folder sets ec and the loop does not run, which gives 0: numbering then starts at
    // 1.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        const std::string_view ext = extension_of(name);
        if (!name.starts_with("frm") || ext.size() != 4 || !ext.starts_with(".zq")) continue;
        // The digits end at the first ".": "frm012.zqe" gives "012" and so 12.
        most = std::max(most, static_cast<int32_t>(std::atoi(name.substr(3, name.find('.') - 3).c_str())));
    }
    return most;
}

bool copy_file_to(const fs::path& from, const fs::path& to) {
    std::string bytes, msg;
    return read_file_nofollow(from, bytes, msg) == 0 && write_file_atomic(to, bytes, msg) == 0;
}

// The image names of "<figure src=\"…\"" references in order.
std::vector<std::string> figure_names(std::string_view text) {
    std::vector<std::string> names;
    constexpr std::string_view key = "<figure src=\"";
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        const std::size_t end = text.find('"', at + key.size());
        // A reference without its closing quote ends the search; the names found so far are kept.
        if (end == std::string_view::npos) break;
        names.emplace_back(text.substr(at + key.size(), end - at - key.size()));
    }
    return names;
}

// Every reference to the image renamed once, in one pass.
void rename_figures(std::string& text, const std::map<std::string, std::string>& renamed) {
    constexpr std::string_view key = "<figure src=\"";
    std::string out;
    std::size_t from = 0;
    // A single pass matters because old and new names can overlap. If a.png becomes figure001.png
    // and figure001.png becomes figure002.png, replacing one name after the other would turn both
    // into figure002.png.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, from)) {
        const std::size_t start = at + key.size(), end = text.find('"', start);
        if (end == std::string::npos) break;
        out.append(text, from, start - from);
        const std::string name = text.substr(start, end - start);
        auto it = renamed.find(name);
        out += it == renamed.end() ? name : it->second;
        // Continues at the closing quote, so a name just written is not looked at again.
        from = end;
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

// The content of the question frames of the frame list: after the start
// tag's ">" (without a leading CR LF) up to "</frame>".
std::string question_content(const PrintHeaderSet& headers) {
    std::string content;
    for (const ProcessXML& f : headers.frames) {
        if (f.kind != FRAME_MONDAI) continue;
        const std::string text = to_utf8(f.frameXml);
        const std::size_t close = text.find('>');
        // A frame whose start tag or end tag is incomplete adds nothing; the others are still
        // joined in list order.
        if (close == std::string::npos) continue;
        std::size_t body = close + 1;
        if (std::string_view(text).substr(body).starts_with("\r\n")) body += 2;
        const std::size_t end = text.find("</frame>", body);
        if (end == std::string::npos) continue;
        content += text.substr(body, end - body);
    }
    return content;
}

fs::path released_folder(const fs::path& work) {
    return work / "AnswerPrint" / "Released";
}

// Moves the parts folder aside under the next free "NNN_k".
void keep_released_parts(const fs::path& work, int32_t print_id, const fs::path& parts) {
    if (path_kind_nofollow(parts) != PATH_FOLDER) return;
    std::error_code ec;
    const fs::path aside = released_folder(work);
    fs::create_directories(aside, ec);
    // The first release of print 7 becomes "007_1", the next "007_2"; the highest number is the
    // one brought back.
    for (int k = 1; k < 100000; ++k) {
        const fs::path to = aside / (three(print_id) + "_" + std::to_string(k));
        if (path_kind_nofollow(to) != PATH_MISSING) continue;
        fs::rename(parts, to, ec);
        // If the folder cannot be moved it is deleted, so that the parts do not stay in the
        // print's own folder.
        if (ec) DeleteFolderRecursive(parts);
        return;
    }
    DeleteFolderRecursive(parts);
}

}  // namespace

void BringBackReleasedParts(const PrintTable& table, const fs::path& work) {
    const fs::path aside = released_folder(work);
    if (work.empty() || path_kind_nofollow(aside) != PATH_FOLDER) return;
    for (int32_t i = 0; i < table.count && i < static_cast<int32_t>(table.records.size()); ++i) {
        const int32_t id = table.records[static_cast<std::size_t>(i)].print_id;
        const fs::path parts = work / "AnswerPrint" / three(id) / "Parts";
        // A print that still has its Parts folder keeps it; the folder set aside does not replace
        // it.
        if (id <= 0 || path_kind_nofollow(parts) != PATH_MISSING) continue;
        int newest = 0;
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(aside, ec)) {
            const std::string name = e.path().filename().string();
            // Offset 4 skips the three digits and the "_": "012_3" gives 3.
            if (name.starts_with(three(id) + "_")) newest = std::max(newest, std::atoi(name.c_str() + 4));
        }
        if (newest == 0) continue;
        fs::create_directories(parts.parent_path(), ec);
        // The folder is moved, not copied, so an older one such as "012_2" becomes the newest for
        // the next time.
        fs::rename(aside / (three(id) + "_" + std::to_string(newest)), parts, ec);
    }
}

// An image is known by print and name together, so the same name in both prints gets two entries.
// Returns 1 for a new entry and 0 for a known one.
int RegisterFigureName(FigureRenameTable& table, std::string_view name, int32_t print_index) {
    for (const tagFigureNameItem& e : table)
        if (e.print_index == print_index && e.src_name == name) return 0;
    // The number follows the size of the table, so it is not given twice: with three entries
    // "a.png" becomes "figure004.png".
    const std::string new_name = "figure" + three(static_cast<int32_t>(table.size()) + 1) +
                                 std::string(extension_of(name));
    table.push_back({print_index, std::string(name), new_name});
    return 1;
}

std::optional<std::string> FindFigureNewName(const FigureRenameTable& table, int32_t print_index,
                                             std::string_view name) {
    for (const tagFigureNameItem& e : table)
        if (e.print_index == print_index && e.src_name == name) return e.new_name;
    return std::nullopt;
}

int MergeAnswerPrintParts(PrintTable& table, int32_t index, const fs::path& work, PrintHeaderSet& headers) {
    // index is the zero-based second print and index - 1 the first, so it runs from 1 to count -
    // 1. Outside that range there is nothing to join and the answer is 0.
    if (index < 1 || index >= table.count || index >= static_cast<int32_t>(table.records.size())) return 0;
    PrintRecord& a = table.records[static_cast<std::size_t>(index - 1)];
    PrintRecord& b = table.records[static_cast<std::size_t>(index)];
    if (!b.answer_text) return 0;
    CollectDocumentFrames(headers, *b.answer_text);
    std::string content = question_content(headers);
    if (content.empty()) return 0;
    // A copy: the table keeps the old text until SetPrintAnswerText stores the finished one.
    std::string first = a.answer_text.value_or("");
    // The names are collected and checked before any file or the table is changed, so the return
    // with 1 leaves both as they were.
    const std::vector<std::string> first_images = figure_names(first), second_images = figure_names(content);
    // Names come from the texts: only bare names inside their folder.
    for (const auto* list : {&first_images, &second_images})
        for (const std::string& n : *list)
            if (!is_bare_file_name(n)) return 1;

    const fs::path dst = work / "AnswerPrint" / three(a.print_id) / "Parts";
    const fs::path src = work / "AnswerPrint" / three(b.print_id) / "Parts";
    std::error_code ec;
    fs::create_directories(dst, ec);
    // Both numbers are taken before copying, since the copies raise the largest number in dst.
    // With 4 in dst, part 2 of the second print becomes part 6.
    const int32_t max_dst = largest_part(dst), max_src = largest_part(src);

    // Part files under the numbers after the first print's.
    std::map<int32_t, int32_t> number_of;
    // Only regular files are collected; folders and links are left out.
    std::vector<fs::path> src_files;
    for (const fs::directory_entry& e : fs::directory_iterator(src, ec))
        if (path_kind_nofollow(e.path()) == PATH_FILE) src_files.push_back(e.path());
    for (int32_t n = 1; n <= max_src; ++n) {
        // Entered even if no file has this number, so references to a gap move by the same amount.
        number_of[n] = max_dst + n;
        for (const fs::path& f : src_files) {
            const std::string name = f.filename().string();
            const std::string_view ext = extension_of(name);
            // The "." after the number keeps "frm0011.zqe" from being taken for part 1.
            if (name.starts_with("frm" + three(n) + ".") && part_extension(ext))
                copy_file_to(f, dst / ("frm" + three(max_dst + n) + std::string(ext)));
        }
    }

    // Images of both prints from one numbering, staged in "tmp".
    FigureRenameTable figures;
    // Each image is entered once, however often the text shows it. A second turn would no longer
    // find its file, because the first one removes it.
    std::vector<std::pair<int32_t, std::string>> pairs;
    for (const std::string& n : first_images)
        if (RegisterFigureName(figures, n, index - 1)) pairs.emplace_back(index - 1, n);
    for (const std::string& n : second_images)
        if (RegisterFigureName(figures, n, index)) pairs.emplace_back(index, n);
    std::map<std::string, std::string> first_renamed, second_renamed;
    // New names can equal old ones still waiting in dst. If b.png becomes figure001.png while an
    // old figure001.png has yet to be moved, writing straight into dst would overwrite it.
    const fs::path tmp = dst / "tmp";
    for (const auto& [print, name] : pairs) {
        // Each pair was registered above, so the lookup finds a name.
        const std::string new_name = *FindFigureNewName(figures, print, name);
        fs::create_directories(tmp, ec);
        const fs::path from = (print == index - 1 ? dst : src) / name;
        copy_file_to(from, tmp / new_name);
        fs::remove(from, ec);
        (print == index - 1 ? first_renamed : second_renamed)[name] = new_name;
    }
    rename_figures(first, first_renamed);
    rename_figures(content, second_renamed);
    if (path_kind_nofollow(tmp) == PATH_FOLDER) {
        for (const fs::directory_entry& e : fs::directory_iterator(tmp, ec))
            if (path_kind_nofollow(e.path()) == PATH_FILE) copy_file_to(e.path(), dst / e.path().filename());
        DeleteFolderRecursive(tmp);
    }
    // Other files under their own names.
    for (const fs::path& f : src_files) {
        const std::string name = f.filename().string();
        const std::string_view ext = extension_of(name);
        // The list of files was made before the images were moved, so those already removed are
        // passed over here.
        if (ext.empty() || part_extension(ext) || path_kind_nofollow(f) != PATH_FILE) continue;
        copy_file_to(f, dst / name);
    }

    // Part references renumbered once each, in one pass.
    std::string renumbered;
    std::size_t from = 0;
    for (std::size_t at = content.find(kPartRef); at != std::string::npos; at = content.find(kPartRef, from)) {
        const std::size_t digits = at + kPartRef.size();
        renumbered.append(content, from, digits - from);
        from = digits;
        // With fewer than three characters left there is no full number, and the reference stays
        // unchanged.
        if (digits + 3 > content.size()) continue;
        // Text that is not a number gives 0, which number_of does not hold, so it is copied as it
        // stands.
        const int32_t n = std::atoi(content.substr(digits, 3).c_str());
        auto it = number_of.find(n);
        if (it == number_of.end()) continue;
        renumbered += three(it->second);
        // Skips the old digits and does not search the new ones; otherwise 1 changed to 2 could be
        // changed again by the entry for 2.
        from = digits + 3;
    }
    renumbered.append(content, from, std::string::npos);

    const std::size_t last_p = first.rfind("</p>");
    // The content goes directly after the last "</p>", which is 4 characters long. Without one it
    // goes after the third character, or at the end of a shorter text.
    const std::size_t at = last_p == std::string::npos ? std::min<std::size_t>(3, first.size()) : last_p + 4;
    first.insert(at, renumbered);
    SetPrintAnswerText(index - 1, table, first);
    // Comes last, since the copying above reads from src and this moves the folder away.
    keep_released_parts(work, b.print_id, src);
    return 0;
}
