// The text clipboard block: the private block through which copy and cut
// hand a worksheet fragment to paste, within one running program or to
// another one of the same user. Byte for byte:
//
//   offset      size   content
//   0           n      the fragment in the scrambled text form (no zero byte)
//   n           1      zero
//   n + 1       4      the block's size, 32-bit signed little-endian: n + u + 2053
//   n + 5       2048   the copying program's work folder, UTF-8, zero-terminated
//   n + 2053    u      the part lists, UTF-8, zero-terminated
//
// The size field is the block's only marker: a reader takes the block as
// its own exactly when the value behind the first zero byte equals the
// block's size. The block of the whole-problem block commands has the same
// first three fields and no part lists.
//
// The part lists name the files a fragment's objects need, as absolute
// paths into the copying program's work folder: "<cp mondai=%08d>" path
// "</cp>" per image, then "<cf mondai=%08d>" path-without-extension "</cf>"
// per formula part and per figure part. They come from a clipboard that
// other programs share, so paste accepts them only after the checks of
// clipboard_sources.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The work folder field and the block's fixed part (zero, size, folder).
constexpr std::size_t kBlockFolderField = 2048;
constexpr std::size_t kBlockFixedSize = 1 + 4 + kBlockFolderField;
// The fragment buffer of copy and paste (`pasteText`), with its terminator.
constexpr std::size_t kClipboardTextCapacity = 524288;

struct text_clipboard_block {
    std::string scrambled;      // the fragment's scrambled bytes
    std::string source_folder;  // the copying program's work folder, UTF-8
    std::string part_lists;     // UTF-8; empty when the block carries none
    bool has_lists = false;     // the block reaches past the folder field
};

// The block of a UTF-8 fragment, scrambled in memory, with the work folder
// (written empty when it does not fit its field) and the part lists. 0, or
// -1 with "[M0085] ファイルを読み込めませんでした。" when the fragment is not
// UTF-8 (nothing is built then).
int BuildClipboardBlock(std::string_view fragment, std::string_view source_folder,
                        std::string_view part_lists, std::string& block, std::string& msg);

// The block clipboard text of the block commands: the same first three
// fields, no part lists (n + 2053 bytes). 0, or -1 with M0085 as above.
int BuildBlockClipboardText(std::string_view fragment, std::string_view source_folder, std::string& block,
                            std::string& msg);

// 1 when the bytes are a block by its size field (the fields read into out),
// else 0 (out untouched).
int ReadClipboardBlock(std::string_view bytes, text_clipboard_block& out);

// The text that readers of plain text see: the bytes up to the first zero.
std::string_view BlockPlainText(std::string_view bytes);

// The UTF-8 fragment of scrambled bytes. 0, or -1 with M0085 for an empty
// text or one holding a zero byte.
int UnscrambleBlockText(std::string_view scrambled, std::string& fragment, std::string& msg);

// One entry of the part lists.
struct part_list_entry {
    bool image = false;   // <cp>: an image file; <cf>: a part path without extension
    std::string problem;  // the mondai value as written
    std::string path;     // as written
};

// The entries in list order; text outside an entry is skipped, an entry
// without its closing tag ends the walk.
std::vector<part_list_entry> ParsePartLists(std::string_view lists);
// "<cp mondai=%08d>" path "</cp>" and "<cf mondai=%08d>" path "</cf>".
std::string MakeImageEntry(int32_t problem_id, std::string_view path);
std::string MakePartEntry(int32_t problem_id, std::string_view path);
