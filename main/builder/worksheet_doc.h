// The worksheet document (`fctext`) at block level: the forms in which the
// builders write its declaration, root, break elements and frame start tags.
// Every block line ends with CR LF. The frame type names and their codes are
// in main/compose/frame_types.h; the markup inside a frame is the frame
// text's own.
#pragma once

#include <string>
#include <string_view>

#include "main/compose/frame_types.h"

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr std::string_view kRootStart = "<fctext>\r\n";
constexpr std::string_view kRootEnd = "</fctext>\r\n";

// Breaks. The user's break commands put a column or page break directly
// after a frame end; the worksheet builder writes a page break before an
// all-answers section and a print break of its own.
constexpr std::string_view kColumnBreak = "<cbreak />";
constexpr std::string_view kBuilderPageBreak = "<pbreak />\r\n";
constexpr std::string_view kUserPageBreak = "<pgbreak />";
constexpr std::string_view kBuilderPrintBreak =
    "<ptbreak reset-page = \"false\" reset-daimon = \"false\" />\r\n";

constexpr std::string_view kFrameEnd = "</frame>\r\n";

// The empty hidden question frame that stands for a print without problems.
constexpr std::string_view kEmptyQuestionFrame =
    "<frame type=\"mondai\" show=\"0\">\r\n<p></p>\r\n</frame>\r\n";

// The page-number frame's start tag.
constexpr std::string_view kNombreFrameStart = "<frame type=\"nombre\">";

// The start tag of a print's title block, with or without its space before.
std::string title_frame_start(bool space_before);

// The start tag of an all-answers heading.
std::string zenkaito_frame_start(std::string_view font, int show);

// The placeholder frame of a short answer ("kotae") or explanation
// ("kaito") without text of its own: the number mark and an empty run of the
// Latin font.
std::string placeholder_answer_frame(std::string_view type, std::string_view mondai_id, int seq,
                                     std::string_view number_mark);
