// The composer's parse kept between compositions: after any change of the
// text the kept tree is the tree a parse of the whole text gives, and a
// change inside one frame parses that frame alone; the readers of the tree
// that keep what they read of a child find what a reading of the whole
// text finds.
#include <gtest/gtest.h>

#include "main/compose/common_bytes.h"
#include "main/compose/compose_driver.h"
#include "tests/support/worksheet_fixture.h"
#include "tests/support/worksheet_samples.h"

namespace {

// A tree written out with everything the reader sets: names, attributes,
// texts, empty tags and the links between the records.
void dump(const xml_element* e, const xml_element* parent, std::string& out, int depth) {
    for (bool first = true; e; e = e->next_sibling, first = false) {
        out += std::string(size_t(depth), ' ') + e->name;
        if (e->empty) out += "/";
        for (const xml_attribute* a = e->first_attr; a; a = a->next) {
            out += " " + a->name + "=[" + a->value + "]";
            if (a->next && a->next->prev != a) out += " (bad attribute link)";
        }
        if (e->name == "#PCDATA") out += " [" + e->text + "] " + std::to_string(e->text_len);
        if ((first ? parent : nullptr) != e->parent) out += " (parent)";
        if (e->next_sibling && e->next_sibling->prev_sibling != e) out += " (bad sibling link)";
        out += "\n";
        dump(e->first_child, e, out, depth + 1);
    }
}

std::string tree_of(const xml_document& doc) {
    std::string out = "newline [" + doc.newline + "]\n";
    if (doc.root && doc.root->prev_sibling) out += "(root has a sibling)\n";
    dump(doc.root, nullptr, out, 0);
    return out;
}

// The text parsed whole: its tree, or its message.
std::string parsed_whole(std::string_view text) {
    parsed_document fresh;
    std::string msg;
    if (compose_parse_document(fresh, text, msg) < 0) return "failed: " + msg;
    return tree_of(fresh.doc);
}

// The first line where two written trees differ, or an empty text.
std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t line = 0, at = 0;
    for (;;) {
        const std::size_t ea = a.find('\n', at), eb = b.find('\n', at);
        const std::string la = a.substr(at, ea == std::string::npos ? std::string::npos : ea - at);
        const std::string lb = b.substr(at, eb == std::string::npos ? std::string::npos : eb - at);
        if (la != lb || ea != eb)
            return "line " + std::to_string(line) + ": [" + la.substr(0, 120) + "] and [" + lb.substr(0, 120) + "]";
        if (ea == std::string::npos) return {};
        at = ea + 1;
        ++line;
    }
}

// The frame table's reading of the root's elements, written out: through
// the kept parse's stamps and memo when given.
std::string frame_attrs_of(const xml_document& doc, document_parse* kept) {
    std::vector<frame_info_entry> table;
    std::vector<root_element_attrs> attrs;
    if (!build_frame_info(table, doc.root, nullptr, &attrs, kept ? &kept->outline : nullptr,
                          kept ? &kept->frame_attrs : nullptr))
        return "not a worksheet";
    std::string out;
    // The entries' records: the memo's where it served.
    for (const root_element_attrs& r : records_of(attrs, kept ? &kept->frame_attrs : nullptr)) {
        const frame_attrs& a = r.attrs;
        for (int32_t v : {r.what, a.kind, a.reset, a.frame_no, a.hidden, a.edit_flg, a.original_flg, a.seq,
                          a.space_before, a.space_after, a.align, a.font_size, a.spanning, a.background.model})
            out += std::to_string(v) + ",";
        out += a.mondai_id + "\n";
    }
    return out;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(ParseCache, EveryChangeLeavesTheTreeOfTheWholeText) {
    const std::string sheet = worksheet_text(two_column_blocks(3));
    const struct {
        const char* name;
        std::string text;
    } steps[] = {
        {"a character typed into a frame", replaced(sheet, "長い問題", "長い問題だ")},
        {"and taken out again", sheet},
        {"a frame taken out", replaced(sheet, sample_question(2, {"【2】 <kakomi frame=\"thin\">ア</kakomi>に入る語を答えなさい。", "<ruby><rb>漢字</rb><rt>かんじ</rt></ruby>の読みを書け。"}), "")},
        {"a frame put in", replaced(sheet, "<ptbreak", sample_question(30, {"足した問題"}) + "\r\n<ptbreak")},
        {"a frame put in before the first", replaced(sheet, "<fctext>", "<fctext>" + sample_question(31, {"先頭の問題"}))},
        {"text after the last child", replaced(sheet, "</fctext>", "末尾の文</fctext>")},
        {"and taken out again at both ends", sheet},
        {"text between two frames", replaced(sheet, "</frame>\r\n<ptbreak", "</frame>\r\nはみ出した文<ptbreak")},
        {"and the text grows up to the next tag", replaced(sheet, "</frame>\r\n<ptbreak", "</frame>\r\nはみ出した文の続き<ptbreak")},
        {"blanks only between two frames", replaced(sheet, "</frame>\r\n<ptbreak", "</frame>   <ptbreak")},
        {"a comment put between frames", replaced(sheet, "<ptbreak", "<!-- 注 --><ptbreak")},
        {"an attribute of a frame", replaced(sheet, "space-before=\"7.75pt\"", "space-before=\"9pt\"")},
        {"the first frame edited", replaced(sheet, "<frame", "<frame edit-flg=\"1\"")},
        {"the last frame edited", replaced(sheet, "【1】 " + sample_text(80), "【1】 " + sample_text(81))},
        {"the root's start tag", replaced(sheet, "<fctext>", "<fctext mode=\"2\">")},
        {"the declaration", replaced(sheet, "encoding=\"UTF-8\"", "encoding=\"Shift_JIS\"")},
        {"after the root", sheet + "後ろ"},
        {"a tag left open in a frame", replaced(sheet, "長い問題", "長い<b 問題")},
        {"the document's end tag inside a frame", replaced(sheet, "長い問題", "長い</fctext>問題")},
        {"a comment left open", replaced(sheet, "長い問題", "長い<!-- 問題")},
        {"a stray end tag", replaced(sheet, "長い問題", "長い</p>問題")},
        {"CDATA in a frame", replaced(sheet, "長い問題", "長い<![CDATA[<問>]]>題")},
        {"the same again", replaced(sheet, "長い問題", "長い<![CDATA[<問>]]>題")},
        {"an empty root", "<fctext/>"},
        {"back to the sheet", sheet},
        {"nothing", ""},
        {"the sheet once more", sheet},
    };
    document_parse cache;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        std::string msg;
        const int r = compose_parse_document(cache, step.text, msg);
        const std::string whole = parsed_whole(step.text);
        EXPECT_EQ(first_difference(r < 0 ? "failed: " + msg : tree_of(cache.parsed.doc), whole), "");
        // The frame table reads of a kept child what it read before.
        parsed_document fresh;
        if (r == 0 && compose_parse_document(fresh, step.text, msg) == 0)
            EXPECT_EQ(first_difference(frame_attrs_of(cache.parsed.doc, &cache), frame_attrs_of(fresh.doc, nullptr)), "");
    }
}

TEST(ParseCache, ACharacterTypedIntoAFrameParsesThatFrameAlone) {
    std::vector<std::string> blocks = two_column_blocks(4);
    const std::string before = worksheet_text(blocks);
    document_parse cache;
    std::string msg;
    ASSERT_EQ(compose_parse_document(cache, before, msg), 0) << msg;
    std::vector<const xml_element*> was;
    for (const xml_element* e = cache.parsed.doc.root->first_child; e; e = e->next_sibling) was.push_back(e);
    const int issued = cache.parsed.epool.issued;
    const std::size_t edited = 6;
    blocks[edited] = replaced(blocks[edited], "長い問題", "長い問題だ");
    ASSERT_EQ(compose_parse_document(cache, worksheet_text(blocks), msg), 0) << msg;
    std::vector<const xml_element*> now;
    for (const xml_element* e = cache.parsed.doc.root->first_child; e; e = e->next_sibling) now.push_back(e);
    ASSERT_EQ(now.size(), was.size());
    // Every other child of the root is the record it was; the edited frame
    // took the records its old one gave back.
    for (std::size_t k = 0; k < now.size(); ++k) {
        if (k != edited) {
            EXPECT_EQ(now[k], was[k]) << k;
        }
    }
    EXPECT_LE(cache.parsed.epool.issued, issued + 2);
    EXPECT_EQ(first_difference(tree_of(cache.parsed.doc), parsed_whole(worksheet_text(blocks))), "");
}

// A text whose maker tells how it changed (text_change.h) is parsed again
// only where the change says, without comparing or holding the texts; a
// change that does not follow the text parsed last is not taken.
TEST(ParseCache, AChangeToldByTheTextsMakerIsTakenWhenItFollowsTheTextParsed) {
    const std::string sheet = worksheet_text(two_column_blocks(3));
    const std::vector<std::string> texts = {
        sheet,
        replaced(sheet, "長い問題", "長い問題だ"),
        sheet,
        replaced(sheet, "<ptbreak", sample_question(30, {"足した問題"}) + "\r\n<ptbreak"),
        replaced(sheet, "space-before=\"7.75pt\"", "space-before=\"9pt\""),
        replaced(sheet, "</fctext>", "末尾の文</fctext>"),
        sheet,
    };
    document_parse cache;
    uint64_t serial = 0;
    std::string_view last;
    for (const std::string& text : texts) {
        text_change c;
        c.serial = ++serial;
        if (!last.empty()) {
            c.base = serial - 1;
            c.base_size = last.size();
            c.head = common_head(last, text, std::min(last.size(), text.size()));
            c.tail = common_tail(last, text, std::min(last.size(), text.size()) - c.head);
        }
        std::string msg;
        const int issued = cache.parsed.epool.issued;
        ASSERT_EQ(compose_parse_document(cache, text, msg, &c), 0) << msg;
        EXPECT_EQ(first_difference(tree_of(cache.parsed.doc), parsed_whole(text)), "");
        EXPECT_TRUE(cache.text.empty());
        // The character typed into one frame parses that frame alone.
        if (serial == 2) EXPECT_LE(cache.parsed.epool.issued, issued + 2);
        EXPECT_EQ(cache.serial, serial);
        last = text;
    }
    // A change that names another text than the one parsed, however much it
    // claims alike, is not taken: the text is parsed whole.
    const std::string edited = replaced(sheet, "長い問題", "短い問題");
    text_change stranger;
    stranger.base = serial + 5;
    stranger.serial = serial + 6;
    stranger.base_size = last.size();
    stranger.head = edited.size() / 2;
    stranger.tail = edited.size() / 2;
    std::string msg;
    ASSERT_EQ(compose_parse_document(cache, edited, msg, &stranger), 0) << msg;
    EXPECT_EQ(first_difference(tree_of(cache.parsed.doc), parsed_whole(edited)), "");
    // Nor does a text without a serial after one with it: it is compared
    // with nothing held, and parsed whole, and held from then on.
    ASSERT_EQ(compose_parse_document(cache, sheet, msg), 0) << msg;
    EXPECT_EQ(first_difference(tree_of(cache.parsed.doc), parsed_whole(sheet)), "");
    EXPECT_EQ(cache.text, sheet);
}

TEST(ParseCache, AnOutlineThatIsNotTheRootsChildrenIsNotTrusted) {
    // The readers of the root's children take the kept parse's outline only
    // when it lists the root's children with their nodes: an outline with a
    // child less or one more without its node (its memos as a keystroke's
    // finds them) gives what reading every child gives, and the memos no
    // longer serve.
    const std::string sheet = worksheet_text(two_column_blocks(3));
    for (const bool fewer : {true, false}) {
        SCOPED_TRACE(fewer ? "a child less" : "a child more");
        document_parse cache;
        std::string msg;
        ASSERT_EQ(compose_parse_document(cache, sheet, msg), 0) << msg;
        mondai_array problems;
        init_mondai_array(problems);
        fcmini_ctx kept_ctx, fresh_ctx;
        kept_ctx.doc_mode = fresh_ctx.doc_mode = 2;
        std::vector<part_path_rec> by_memo, by_walk;
        const xml_element* root = cache.parsed.doc.root;
        // The memos filled, then the outline changed under them.
        frame_attrs_of(cache.parsed.doc, &cache);
        find_formula_parts(by_memo, root, "/w", problems, kept_ctx, nullptr, &cache.outline, &cache.parts);
        std::vector<xml_outline::child>& children = cache.outline.children;
        if (fewer) children.erase(children.begin());
        else children.insert(children.begin() + 1, xml_outline::child{});
        children.shrink_to_fit();  // (a reader past its end reads outside it)
        cache.frame_attrs.child_count = children.size();
        cache.parts.children.resize(children.size());
        EXPECT_EQ(first_difference(frame_attrs_of(cache.parsed.doc, &cache), frame_attrs_of(cache.parsed.doc, nullptr)),
                  "");
        EXPECT_EQ(cache.frame_attrs.child_count, 0u);
        kept_ctx = fcmini_ctx{};
        kept_ctx.doc_mode = 2;
        find_formula_parts(by_memo, root, "/w", problems, kept_ctx, nullptr, &cache.outline, &cache.parts);
        find_formula_parts(by_walk, root, "/w", problems, fresh_ctx, nullptr);
        ASSERT_EQ(by_memo.size(), by_walk.size());
        for (std::size_t i = 0; i < by_walk.size(); ++i) EXPECT_EQ(by_memo[i].path, by_walk[i].path) << i;
        EXPECT_EQ(kept_ctx.header_count, fresh_ctx.header_count);
        EXPECT_TRUE(cache.parts.children.empty());
    }
}
