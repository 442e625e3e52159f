/*
 * Passes a short note between running programs through one scrambled file in the user's temporary
 * folder. WriteCopyInfo joins two header lines and the caller's pairs, scrambles the text and
 * replaces the file; ReadCopyInfo reads it back, unscrambles it and answers either the edition
 * question or the lookup of one problem id. Both take the place from copy_info_path, and nothing
 * is kept in memory between calls.
 */
#include "main/document/files/copy_info.h"

#include "main/document/files/program_texts.h"
#include "main/document/records/scrambler.h"
#include "main/text/messages.h"
#include "main/text/units.h"
#include "platform/files/file_io.h"
#include "platform/files/user_folders.h"

namespace {

constexpr int kCopyInfoMessage = 247;
constexpr std::string_view kKindMark = "APPKIND:", kVersionMark = "APPVER:", kLineEnd = "\r\n";

int copy_info_failed(std::string& msg) {
    msg = std::string(message_text(kCopyInfoMessage));
    return 0;
}

}  // namespace

std::filesystem::path copy_info_path(std::string& msg) {
    std::filesystem::path folder;
    if (user_temp_folder(folder, msg) != 0) return {};
    return folder / "tmpappkind.dat";
}

int WriteCopyInfo(std::string_view problem_numbers, std::string& msg) {
    std::string why;
    const std::filesystem::path path = copy_info_path(why);
    if (path.empty()) return copy_info_failed(msg);
    std::string text;
    text.append(kKindMark).append(kEditionName).append(kLineEnd);
    text.append(kVersionMark).append(kProgramVersionText).append(kLineEnd);
    text.append(problem_numbers);
    std::string bytes;
    if (scramble_text(text, bytes) != 0 || write_file_atomic(path, bytes, why, true) != 0)
        return copy_info_failed(msg);
    return 1;
}

int ReadCopyInfo(int kind, int32_t problem_id, std::string& msg) {
    std::string why, bytes;
    // The folder's message goes into why and is dropped, so a missing folder gives -1 with msg
    // untouched, just as a missing file does.
    const std::filesystem::path path = copy_info_path(why);
    if (path.empty()) return -1;
    const int r = read_file_nofollow(path, bytes, why);
    if (r == 1) return -1;
    // A link at the name, an empty file or one holding a zero byte cannot be
    // a copy-info file.
    if (r != 0 || bytes.empty() || bytes.find('\0') != std::string::npos) {
        copy_info_failed(msg);
        return -1;
    }
    std::string text;
    unscramble_text(bytes, text);
    if (kind == 1) {
        const std::size_t mark = text.find(kKindMark);
        if (mark == std::string::npos) return 0;
        const std::size_t start = mark + kKindMark.size();
        const std::size_t end = text.find(kLineEnd, start);
        const std::string_view edition =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        return edition == kEditionName ? 1 : 0;
    }
    if (kind != 2) return -1;
    // The pairs follow the two header lines.
    std::size_t pairs = 0;
    for (int line = 0; line < 2 && pairs != std::string::npos; ++line) {
        pairs = text.find(kLineEnd, pairs);
        if (pairs != std::string::npos) pairs += kLineEnd.size();
    }
    if (pairs == std::string::npos) return 0;
    // The comma put in front gives the first pair the same left edge as the others. In
    // ",11010001:7,1010001:5," the text ",1010001:" is found at 11, its value starts at 20 and the
    // next comma is at 21, so "5" is converted.
    const std::string list = "," + text.substr(pairs);
    const std::string wanted = "," + std::to_string(problem_id) + ":";
    const std::size_t at = list.find(wanted);
    if (at == std::string::npos) return 0;
    const std::size_t value = at + wanted.size();
    // Without a closing comma find gives npos; the length is then still huge, and substr cuts it
    // at the end of the list.
    return c_atoi(std::string_view(list).substr(value, list.find(',', value) - value));
}
