// Tables for the table editor's tests: the template the insert-table
// command writes, and hand-written tables with merges in the form the table
// model writes them, each inside a question frame of a small worksheet
// text, marked in one of its cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "main/editengine/insert_table.h"
#include "main/editengine/wide_text.h"

// The template table of the insert-table command (10 mm columns), without
// the caret behind it.
inline std::string template_table(int columns, int rows) {
    std::string t = make_table_template(columns, rows, 28.35f, "ＭＳ 明朝", 0);
    return t.substr(0, t.size() - std::string("<caret />").size());
}

// One cell paragraph with its text, as the worksheet holds it.
inline std::string cell_para(const std::string& text) {
    return "<para margin-left=\"0.0em\" text-align=\"left\"><font name=\"ＭＳ 明朝\" size=\"10.50pt\" />"
           "<fscale x=\"100\" y=\"100\"/>" + text + "<pend /></para>";
}

// An entry in the model's form: the head (`colname="2" ` or
// `namest="1" nameend="2" ` with any `morerows`), then the attributes.
inline std::string model_entry(const std::string& head, const std::string& text,
                               const std::string& frame = "thin,thin,thin,thin,none,none,none") {
    return "<entry " + head +
           "align=\"left\" valign=\"top\" colsep-l=\"1\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\" frame=\"" + frame +
           "\" padding=\"0.0mm,0.5mm,0.0mm,0.5mm\" >" + cell_para(text) + "</entry>";
}

inline std::string model_head(int columns, double column_mm = 10.0, const std::string& placement = "left") {
    std::string t = "<table colsep=\"1\" rowsep=\"1\" align=\"left\" text-wrap=\"false\"";
    if (!placement.empty()) t += " table-align=\"" + placement + "\"";
    t += " indent=\"0.00mm\" indent-left=\"0.00mm\" ><tgroup colsep=\"1\" rowsep=\"1\" cols=\"" +
         std::to_string(columns) + "\" >";
    for (int i = 1; i <= columns; ++i)
        t += "<colspec colname=\"" + std::to_string(i) + "\" colnum=\"" + std::to_string(i) + "\" colwidth=\"" +
             fixed_str(column_mm * 2.835, 2) + "pt\" />";
    return t + "<tbody valign=\"top\">";
}

inline const std::string kModelTail = "</tbody></tgroup></table>";

// Three columns and three rows: "A" spans two rows in column 1, "G" two
// columns in row 3.
//   A B C
//   . E F
//   G . I
inline std::string merged_table() {
    return model_head(3) + "<row>" + model_entry("colname=\"1\" morerows=\"1\" ", "A") +
           model_entry("colname=\"2\" ", "B") + model_entry("colname=\"3\" ", "C") + "</row><row>" +
           model_entry("colname=\"2\" ", "E") + model_entry("colname=\"3\" ", "F") + "</row><row>" +
           model_entry("namest=\"1\" nameend=\"2\" ", "G") + model_entry("colname=\"3\" ", "I") + "</row>" +
           kModelTail;
}

// A question frame holding the table between two paragraphs.
inline std::string table_frame(const std::string& table) {
    return "<frame type=\"mondai\" mondai-id=\"00000001\" space-before=\"5pt\" space-after=\"5pt\">"
           "<p>前の段落<pend /></p>" + table + "<p>後の段落<pend /></p></frame>";
}

// The text with "<rep-s />" at the start of the nth "<para" element's
// content (the nth cell's paragraph).
inline std::string mark_cell(std::string text, int nth) {
    std::size_t at = text.find("<para");
    for (; at != std::string::npos && nth > 0; --nth)
        at = text.find("<para", at + 1);
    if (at == std::string::npos) return text;
    return text.insert(text.find('>', at) + 1, "<rep-s />");
}

// Compares with the checked-in text of tests/fixtures/table; with
// VARNO_UPDATE_GOLDENS=1 the text is written there instead.
inline void expect_table_golden(const std::string& text, const std::string& name) {
    const std::string path = std::string(VARNO_SOURCE_DIR) + "/tests/fixtures/table/" + name;
    if (std::getenv("VARNO_UPDATE_GOLDENS")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}
