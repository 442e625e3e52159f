// The worksheet builder: the whole worksheet document (`fctext`) from the
// worksheet's problem array, the print style of the current document, the
// print titles and breaks of the previous document and the view's two answer
// display toggles. It orders every block (page-number frame, first title
// block, the breaks and titles of the prints, the problems in print order
// and, by the answer order, their question, short-answer and explanation
// blocks with the all-answers headings and page breaks) and numbers the
// problems; the frames of one problem part come from the part writers of the
// environment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "main/builder/builder_env.h"
#include "main/builder/document_text.h"

struct fcmini_ctx;

// Writes the document into out (emptied first). Title label and caption are
// empty in ordinary use; with a label the first title block is the label
// line. Returns 0 when the document is complete; 1 when the document
// capacity was reached; 2 when the working memory could not be had; any
// other non-zero result of a part writer unchanged. msg holds the location
// tag of the step that failed ("none" when nothing did).
int mndb_make_print_xml(std::string_view title_label, std::string_view title_caption, std::string& out,
                        varno_style& style, mondai_array& problems, id_set& ids, std::string& msg,
                        const fcmini_ctx& ctx, builder_env& env);

// Regenerates the worksheet document for a caller that stores it: on success
// the new text replaces document and 0 is returned; on any failure document
// keeps the previous text, msg holds the message to show ("[M0179] …" when
// the worksheet exceeds what one document holds, "[M0008] …" when memory ran
// out) and the builder's result is returned.
int rebuild_worksheet_document(std::string& document, varno_style& style, mondai_array& problems, id_set& ids,
                               const fcmini_ctx& ctx, builder_env& env, std::string& msg);
