/*
 * Checks the two ends of a formula restyle that need no control: finding a part's second copy by
 * its path, and writing measured sizes into the worksheet's XML text. The size tests compare the
 * edited text and the returned count, which counts changed attributes, not objects.
 */
#include "main/view/formula_restyle.h"

#include <gtest/gtest.h>

#include "main/editengine/object_sizes.h"

namespace {

TEST(FormulaRestyle, TheSecondCopyLiesInTheFolderBesideTheParts) {
    struct row {
        const char* part;
        const char* copy;
    } rows[] = {
        {"/w/0001/01000030/Parts/01000030_D/frm001.zqe", "/w/0001/01000030/Parts2/01000030_D/frm001.zqe"},
        // Only the first folder of that name, and only a whole name.
        {"/w/Parts/x/Parts/frm001.zqe", "/w/Parts2/x/Parts/frm001.zqe"},
        {"/w/MyParts/frm001.zqe", ""},
        {"/w/Printhead/000/QuestHead/frm001.zqe", ""},
        {"Parts", ""},
    };
    for (const row& r : rows) EXPECT_EQ(SecondPartsCopy(r.part).string(), r.copy) << r.part;
}

TEST(FormulaRestyle, SizesGoIntoTheNamedObjectsOnly) {
    const std::string doc = "<fctext><para><mobj id=\"01000030_frm001\" fw=\"100\" fh=\"50\"/>"
                            "<mobj id=\"01000030_frm002\" fw=\"100\" fh=\"50\"/>"
                            "<dobj id=\"01000030_frm003\" fw=\"7\"/><mobj id=\"x\"/></para></fctext>";
    // The second row changes fw and fh of one object, hence 2. In the last row frm001 has its size
    // already, frm003 has only fw to change, and x has neither attribute, hence 1.
    struct row {
        std::map<std::string, object_part_size> sizes;
        int changed;
        std::string text;
    } rows[] = {
        {{}, 0, doc},
        {{{"01000030_frm002", {375, 150}}}, 2,
         "<fctext><para><mobj id=\"01000030_frm001\" fw=\"100\" fh=\"50\"/>"
         "<mobj id=\"01000030_frm002\" fw=\"375\" fh=\"150\"/>"
         "<dobj id=\"01000030_frm003\" fw=\"7\"/><mobj id=\"x\"/></para></fctext>"},
        // A size it has already and an attribute it lacks change nothing.
        {{{"01000030_frm001", {100, 50}}, {"01000030_frm003", {9, 9}}, {"x", {1, 1}}}, 1,
         "<fctext><para><mobj id=\"01000030_frm001\" fw=\"100\" fh=\"50\"/>"
         "<mobj id=\"01000030_frm002\" fw=\"100\" fh=\"50\"/>"
         "<dobj id=\"01000030_frm003\" fw=\"9\"/><mobj id=\"x\"/></para></fctext>"},
    };
    for (const row& r : rows) {
        std::string text = doc;
        EXPECT_EQ(WriteObjectSizesInPlace(text, r.sizes), r.changed);
        EXPECT_EQ(text, r.text);
    }
}

// In a table cell an object is narrowed to its column, as the re-import
// narrows an edited one (an 83-pt column holds 29 mm, 82 whole points);
// one that fits its column and one outside tables keep their sizes.
TEST(FormulaRestyle, AnObjectInATableCellIsNarrowedToItsColumn) {
    const auto cell = [](const char* column, const char* id) {
        return std::string("<entry colname=\"") + column + "\"><para><mobj id=\"" + id +
               "\" fw=\"1\" fh=\"1\"/></para></entry>";
    };
    const std::string doc = "<fctext><table><tgroup cols=\"2\"><colspec colname=\"c1\" colwidth=\"83pt\"/>"
                            "<colspec colname=\"c2\" colwidth=\"30pt\"/><tbody><row>" +
                            cell("c1", "01000030_frm001") + cell("c2", "01000030_frm002") +
                            "</row></tbody></tgroup></table><para><mobj id=\"01000030_frm003\" fw=\"1\" fh=\"1\"/>"
                            "</para></fctext>";
    std::string text = doc;
    const std::map<std::string, object_part_size> sizes{
        {"01000030_frm001", {15000, 5025}}, {"01000030_frm002", {2000, 1000}}, {"01000030_frm003", {15000, 5025}}};
    // Three objects with two attributes each; all of them start at 1, so every one changes.
    EXPECT_EQ(WriteObjectSizesInPlace(text, sizes), 6);
    const auto size_of = [&](const char* id) {
        const std::size_t at = text.find(id);
        // The id has 15 characters, and its closing quote and a space follow, so the attributes
        // start 17 after it and run up to the end of the tag.
        return at == std::string::npos ? std::string() : text.substr(at + 17, text.find("/>", at) - at - 17);
    };
    // The height shrinks in proportion and is cut to whole points: 5025 * 8200 / 15000 is 2747,
    // which becomes 2700.
    EXPECT_EQ(size_of("01000030_frm001"), "fw=\"8200\" fh=\"2700\"");
    // 2000 is 20 points and fits the 30-point column, so nothing is narrowed.
    EXPECT_EQ(size_of("01000030_frm002"), "fw=\"2000\" fh=\"1000\"");
    EXPECT_EQ(size_of("01000030_frm003"), "fw=\"15000\" fh=\"5025\"");
}

}  // namespace
