#include "main/builder/worksheet_doc.h"

std::string title_frame_start(bool space_before) {
    return space_before
               ? "<frame space-before=\"5pt\" space-after=\"20pt\" multicol=\"true\" type=\"ptheader\">"
               : "<frame space-after=\"20pt\" multicol=\"true\" type=\"ptheader\">";
}

std::string zenkaito_frame_start(std::string_view font, int show) {
    return "<frame type=\"zenkaito\" multicol=\"true\" font=\"" + std::string(font) + "\" show=\"" +
           std::to_string(show) + "\" font-size=\"14pt\" space-after=\"20pt\">";
}

std::string placeholder_answer_frame(std::string_view type, std::string_view mondai_id, int seq,
                                     std::string_view number_mark) {
    return "<frame type=\"" + std::string(type) + "\" mondai-id=\"" + std::string(mondai_id) + "\" seq=\"" +
           std::to_string(seq) +
           "\" original-flg=\"1\" show=\"1\" space-before=\"7.75pt\"><p indent=\"-2.0em\" indent2=\"-1em\" "
           "margin-left=\"2em\">" +
           std::string(number_mark) + "<font size=\"10.50pt\" name=\"Kelda Roman\" /></p></frame>";
}
