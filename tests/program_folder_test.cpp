// What the build puts into the program folder beside the programs: the
// option lists every part of the program reads, the built-in styles and the
// statement catalogue with its schema.
#include <gtest/gtest.h>

#include "main/document/files/option_lists.h"
#include "main/document/records/print_style.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStyle = fs::path(VARNO_BIN_DIR) / "style";

// Each list with the capacity its readers give it.
const std::pair<const char*, int> kLists[] = {
    {"level_code", 6},
    {"kubun_view_rate", 6},
    {"kubun_view_rate_high", 6},
    {"kubun_view_rate_entra_high", 6},
    {"kubun_view_rate_entra_univ", 6},
    {"kubun_view_rate_mydb", 6},
    {"kubun_view_rate__mydb_high", 6},
    {"kubun_view_rate__mydb_entra_high", 6},
    {"kubun_view_rate__mydb_entra_univ", 6},
    {"paper_size", 10},
    {"dansu", 5},
    {"dankan", 16},
    {"num_format_major", 11},
    {"num_format_minor", 11},
    {"mondai_gap", 30},
    {"moji_size", 30},
    {"nombre_format", 10},
    {"nombre_pos", 10},
    {"character_border_type", 7},
    {"border_line_style", 15},
    {"underline_type", 10},
    {"font_color", 200},
    {"table_line_type", 20},
    {"ViewRateList", 10},
    {"ViewRateFloatList", 10},
};

std::string utf8(const std::u16string& s) {
    return ucs2_to_utf8(s);
}

TEST(ProgramFolder, EveryOptionListReadsWithinItsCapacity) {
    const fs::path options = kStyle / "options.lst";
    for (const auto& [name, capacity] : kLists) {
        SCOPED_TRACE(name);
        std::vector<option_entry> e;
        int def = -1;
        std::string msg;
        const int n = read_option_list(e, capacity, def, options, name, msg);
        ASSERT_GE(n, 1) << msg;
        EXPECT_LT(def, n);
        const std::string list = name;
        if (list.starts_with("kubun_view_rate")) {
            // Four column rates in tenths that fill the width.
            ASSERT_EQ(n, 4);
            double sum = 0;
            for (const auto& x : e)
                sum += c_strtod(utf8(x.text));
            EXPECT_DOUBLE_EQ(sum, 10.0);
        }
        if (list == "character_border_type" || list == "border_line_style" || list == "underline_type" ||
            list == "table_line_type" || list == "font_color") {
            for (const auto& x : e)
                EXPECT_NE(utf8(x.text).find('|'), std::string::npos) << utf8(x.text);
        }
        if (list == "dansu" || list == "num_format_major" || list == "num_format_minor") {
            for (const auto& x : e)
                EXPECT_EQ(utf8(x.text).find_first_not_of("0123456789"), std::string::npos);
        }
        if (list == "paper_size") {
            for (const auto& x : e) {
                page_size p;
                get_page_size(p, utf8(x.text), 1);
                EXPECT_NE(p.width, 59500) << utf8(x.text);  // a known paper, not the fallback
            }
        }
    }
    std::vector<option_entry> labels, rates;
    int def = 0;
    std::string msg;
    EXPECT_EQ(read_option_list(labels, 10, def, options, "ViewRateList", msg),
              read_option_list(rates, 10, def, options, "ViewRateFloatList", msg));
}

TEST(ProgramFolder, BuiltInStylesAreListedAndRead) {
    std::vector<style_list_entry> styles;
    std::string msg;
    ASSERT_EQ(get_sty_flist(styles, 100, kStyle, "vnsty", msg), 3) << msg;
    EXPECT_EQ(styles[0].name, u"中学");
    EXPECT_EQ(styles[1].name, u"高校");
    EXPECT_EQ(styles[2].name, u"大学入試");
    for (const auto& s : styles) {
        varno_style style;
        ASSERT_EQ(read_varno_style(style, kStyle, s.name, msg), 1) << msg;
        EXPECT_EQ(style.paper_size, u"A4");
        EXPECT_EQ(style.show_mondai, 1);
        EXPECT_GE(style.dansu, 1);
    }
    varno_style high;
    ASSERT_EQ(read_varno_style(high, kStyle, u"高校", msg), 1);
    EXPECT_EQ(high.dansu, 2);
    EXPECT_EQ(high.dankan_kei, 1);
}

}  // namespace
