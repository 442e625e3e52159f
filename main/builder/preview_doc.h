// The preview of one problem that the worksheet view shows when the teacher
// picks a problem among the search results: the problem on its own, its
// question above its explanation on tinted backgrounds, each with a small
// picture label at its head, without numbering by the print style, page
// numbers or headers.
#pragma once

#include <string>
#include <string_view>

struct mondai_array;

// The view's message when the preview cannot be built.
constexpr std::string_view kPreviewFailed =
    "[M0009] 問題ビューに問題を表示する処理が正しく行われませんでした。";

// Writes the preview document of the first problem whose id is `id` into out
// (emptied first); an empty or unknown id gives the empty preview (the two
// frames with their labels only). Returns 1 when the document is complete;
// 0 with "Too short provided memory for output string(mndb_make_mondai_xml)"
// when it would pass the document capacity, or "Insufficient memory to
// process(mndb_make_mondai_xml)" when the working memory cannot be had.
int mndb_make_mondai_xml(std::string& msg, const mondai_array& problems, std::string& out,
                         std::string_view id);
