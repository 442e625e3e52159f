// The figure editor's string resources by id: its own table (generated at
// build time from resources/messages/plexa_strings.tsv), then the editors'
// table its tools share.
#pragma once

#include <string>
#include <string_view>

#include "editors/tools/core/editor_strings.h"

// Sorted by id.
extern const zv_string_entry plexa_string_table[];
extern const int plexa_string_table_size;

// The guidance texts of the drawing tools whose ids the table above gives
// to other texts (sorted by id).
extern const zv_string_entry plexa_guidance_table[];
extern const int plexa_guidance_table_size;

// The text of an id (UTF-8), empty when neither table has one.
std::string_view plexa_string(int id);
// The text before its first line break (all of it when it has none).
std::string plexa_string_prompt(int id);

// The document string and its fields.
inline constexpr int kPlexaDocumentString = 128;
enum class plexa_doc_field { window_title, doc_name, file_new_name, filter_name, filter_ext, type_id, type_name };
// One field of the document string, empty when it has none.
std::string plexa_document_string(plexa_doc_field field);
