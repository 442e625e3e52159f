// Built worksheets through the worksheet document: a worksheet of two prints
// made by the builder is stored in a `CPrintDoc`, composed through its
// compose entry, and asked which print holds the caret.
#include <gtest/gtest.h>

#include "main/builder/worksheet_builder.h"
#include "main/compose/frame_types.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_doc.h"
#include "main/text/messages.h"
#include "tests/support/builder_writers.h"
#include "tests/support/worksheet_samples.h"
#include "tests/support/worksheet_sheet.h"

namespace {

// A worksheet of prints with two problems each, built by the builder and
// held by a document composed with the tests' fonts.
struct built_document {
    sheet w;
    composed_worksheet composed;
    worksheet_view_state view;
    std::vector<std::string> shown;
    CPrintDoc doc;

    built_document(int order, int prints, std::vector<std::string> texts = {}) : w(order) {
        w.style = composable_sheet_style(order);
        w.env.writers = sample_writers::make();
        w.ctx.show_answers = w.ctx.show_explanation = 1;
        for (int p = 0; p < prints; ++p) {
            w.add_title(p == 0 ? u"" : u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
                        u"<frame type=\"ptheader\"><p>第" + std::u16string(1, char16_t(u'1' + p)) + u"回</p></frame>");
            for (int k = 0; k < 2; ++k) {
                const int n = p * 2 + k + 1;
                Mondai& m = w.add(sample_problem_id(n));
                if (k == 0) m.print_header_index = p;
                if (static_cast<std::size_t>(n - 1) < texts.size()) m.lines = {texts[size_t(n - 1)]};
            }
        }
        composed.ctx.show_answers = composed.ctx.show_explanation = 1;
        doc.env.ctx = &composed.ctx;
        doc.env.problems = &w.problems;
        doc.env.view = &view;
        doc.env.show_message = [this](const std::string& t) { shown.push_back(t); };
    }
    int rebuild_and_compose() {
        std::string document, msg;
        const int built = rebuild_worksheet_document(document, w.style, w.problems, w.ids, w.ctx, w.env, msg);
        EXPECT_EQ(built, 0) << msg;
        if (built != 0) return -100;
        EXPECT_EQ(doc.SetXmlText(document), 1);
        return doc.Recompose(2, w.style, 0);
    }
    // The first frame segment of the n-th frame (from 0) of the type.
    int frame_of_type(int32_t type, int n) {
        int seen = -1;
        int32_t last = -1;
        for (int i = 0; i < composed.ctx.seg_count; ++i) {
            const fseg& s = composed.seg(i);
            if (s.kind != FSEG_FRAME || s.frame.frame_type != type || s.frame.frame_no == last) continue;
            last = s.frame.frame_no;
            if (++seen == n) return i;
        }
        return -1;
    }
    int32_t print_at(int segment) {
        composed.ctx.caret_rec.seg = segment;
        int32_t index = -1;
        EXPECT_TRUE(FindPrintAtCaret(doc, index)) << segment;
        return index;
    }
};

TEST(BuiltDocument, TwoPrintsComposeThroughRecompose) {
    built_document b(MONDAIONLY, 2, {"a<<b 1<2 <end", "<q>x</q> <z a=\"1\">", "30°", "<p>ok</p>"});
    ASSERT_EQ(b.rebuild_and_compose(), 0) << b.doc.m_composeMessage;
    EXPECT_TRUE(b.shown.empty());
    EXPECT_EQ(b.composed.check(), "");
    const std::string& text = *b.doc.m_xmlText;
    EXPECT_NE(text.find("a&lt;&lt;b 1&lt;2 &lt;end"), std::string::npos);
    EXPECT_NE(text.find("&lt;q&gt;x&lt;/q&gt; &lt;z a=\"1\">"), std::string::npos);
    EXPECT_NE(text.find("30゜"), std::string::npos);

    // The titles, the problems and the break: one block each.
    std::string msg;
    EXPECT_EQ(b.doc.validate_block_index(msg), 0) << msg;
    EXPECT_GE(b.doc.GetBlockCount(), 6);
    EXPECT_EQ(b.print_at(b.frame_of_type(FRAME_PTHEADER, 0)), 0);
    EXPECT_EQ(b.print_at(b.frame_of_type(FRAME_PTHEADER, 1)), 1);
    EXPECT_EQ(b.print_at(b.frame_of_type(FRAME_MONDAI, 0) + 1), 0);
    EXPECT_EQ(b.print_at(b.frame_of_type(FRAME_MONDAI, 1)), 0);
    EXPECT_EQ(b.print_at(b.frame_of_type(FRAME_MONDAI, 2)), 1);
    EXPECT_EQ(b.print_at(b.frame_of_type(FRAME_MONDAI, 3) + 1), 1);

    // No segments at all: no print.
    b.composed.ctx.seg_count = 0;
    int32_t index = -1;
    EXPECT_FALSE(FindPrintAtCaret(b.doc, index));
    EXPECT_EQ(index, 0);
}

TEST(BuiltDocument, AnswersOnlySheetCountsItsHeadings) {
    built_document b(KAITOONLY, 3);
    ASSERT_EQ(b.rebuild_and_compose(), 0) << b.doc.m_composeMessage;
    EXPECT_EQ(b.doc.m_questionDisplay, 0);
    for (int n = 0; n < 3; ++n) {
        const int heading = b.frame_of_type(FRAME_ZENKAITO, n);
        ASSERT_GE(heading, 0) << n;
        EXPECT_EQ(b.print_at(heading), n);
    }
}

TEST(BuiltDocument, TooManyCharactersInAProblem) {
    built_document b(MONDAIONLY, 1, {std::string(100000, 'a')});
    EXPECT_EQ(b.rebuild_and_compose(), -1);
    ASSERT_EQ(b.shown.size(), 1u);
    EXPECT_EQ(b.shown[0], message_text(180));
}

}  // namespace
