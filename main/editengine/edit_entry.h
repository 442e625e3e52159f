// The frame every text-edit entry follows: restore the internal form into the
// marked document (marking.h), dump it, let the edit's body rewrite it into
// the output, dump the result, and answer 0 (the output holds the new
// document) or 1 (the message says why; the caller stores nothing, so the
// document and its internal form stay as they were).
//
// The dumps ("mid.xml" with the marked document, "fin.xml" with the result)
// hold the whole worksheet in the clear, databases' texts included, while
// the program's own files are scrambled: they are a debugging aid, and the
// callers name them only when the debug flag is set (edit_dump_paths). An
// empty path writes no dump.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The texts of the entry frame.
constexpr std::string_view kEntryNoMemory = "Insufficient meory to process(fcmini_update_text(1))";
constexpr std::string_view kBodyNoMemory = "Insufficient memory to process(upd_xml)";
// A result the document could not hold: the bare number of "1プリントに追加
// 可能なデータ数を超過しました。".
constexpr std::string_view kResultTooLong = "M0179";
// A typed text or a paste fragment over its limit: the bare number of "一度
// に入力できる文字列の長さを超えています。".
constexpr std::string_view kInputTooLong = "M0365";
// The callers' error buffers hold this many bytes of a message.
constexpr std::size_t kEditMessageLimit = 511;

struct edit_dumps {
    std::filesystem::path mid, fin;
};
// The dumps of the work folder with the debug flag set, none without it.
edit_dumps edit_dump_paths(const std::filesystem::path& work_folder, int debug);

// Writes a dump (the text's bytes, replacing the file): 0, or -1 with
// "Can't open "<path>" as output".
int write_edit_dump(const std::filesystem::path& path, std::string_view text, std::string& msg);

// The body's room: the marked document, the context's text and 1001 bytes.
std::size_t edit_capacity(std::string_view marked, const fcmini_edit_ctx& ctx);

// A body: rewrites the marked document (it may change it in place) into out
// within the capacity; 0, or -1 with a message (possibly empty).
using edit_body = std::function<int(std::string& marked, std::string& out, std::size_t capacity,
                                    fcmini_edit_ctx& ctx, const edit_env& env, std::string& msg)>;

// The whole frame: mark, mid dump, body, fin dump. A result that would not
// fit the document fails with kResultTooLong; a message is cut to the
// callers' buffers.
int run_edit_entry(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                   fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env,
                   const edit_body& body);

// The same frame with another marking variant in place of the character
// marking (the block edits mark frame start tags).
using edit_marking = std::function<int(std::string_view internal, std::string& marked, std::string& msg)>;
int run_edit_entry(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                   fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env,
                   const edit_body& body, const edit_marking& marking);

// Cuts a message to kEditMessageLimit bytes at a character boundary.
void fit_edit_message(std::string& msg);
