// The document's frame cache: after every store the internal form Recompose
// keeps is the one the conversion without a cache gives for the stored text.
#include <gtest/gtest.h>

#include "main/document/document_test_support.h"
#include "main/document/print_doc.h"
#include "main/editengine/internal_form.h"
#include "main/text/messages.h"

namespace {

std::string uncached_form(const std::string& text) {
    std::string out, msg;
    EXPECT_EQ(fcmini_int_xml(text, out, 9 * text.size() + 1, msg), 0) << msg;
    StripEditFlags(out);
    return out;
}

std::string sheet(int problems, int edited, std::string_view mark, bool drop_second = false) {
    std::vector<std::string> blocks{nombre_frame(), title_frame()};
    for (int n = 1; n <= problems; ++n) {
        if (drop_second && n == 2) continue;
        std::vector<std::string> ps{"【" + std::to_string(n) + "】 " + sample_text(40, n)};
        ps.push_back(sample_text(80, n + 1) + (n == edited ? std::string(mark) : std::string()));
        blocks.push_back(sample_question(n, ps, n == edited ? " edit-flg=\"1\"" : ""));
    }
    return worksheet_text(blocks);
}

TEST(RecomposeCache, EveryStoreKeepsTheUncachedForm) {
    doc_fixture f;
    const std::vector<std::string> texts = {
        sheet(8, 0, ""),
        sheet(8, 3, "は"),
        sheet(8, 3, "は<<"),                // a stray "<" escaped before the conversion
        sheet(8, 5, "30°"),                 // the degree sign rewritten before it
        sheet(8, 5, "30°", true),           // a frame gone: the later ones keep their content
        sheet(8, 0, ""),                    // back to the first text
        sheet(8, 0, "") + sheet(2, 0, ""),  // frames of equal content twice
    };
    for (std::size_t k = 0; k < texts.size(); ++k) {
        ASSERT_EQ(f.compose(texts[k]), 0) << k << ": " << f.w.msg;
        EXPECT_EQ(f.doc.m_internalXml, uncached_form(*f.doc.m_xmlText)) << k;
    }
    EXPECT_GT(f.doc.m_internalFrames.hits, f.doc.m_internalFrames.misses);

    // A failed conversion composes nothing; the next store is whole again.
    f.shown.clear();
    EXPECT_EQ(f.compose(sheet(8, 4, std::string(kMaxMojiId, 'a'))), -1);
    ASSERT_EQ(f.shown.size(), 1u);
    EXPECT_EQ(f.shown[0], message_text(180));
    ASSERT_EQ(f.compose(texts[1]), 0);
    EXPECT_EQ(f.doc.m_internalXml, uncached_form(*f.doc.m_xmlText));
}

}  // namespace
