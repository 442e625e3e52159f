// The driver's own steps. The whole driver composes through page
// composition, whose tests compose complete worksheets.
#include "main/compose/compose_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "main/compose/frame_types.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

namespace {

TEST(ComposeParseDocument, ParsesOrNamesTheDocument) {
    parsed_document parsed;
    std::string msg;
    ASSERT_EQ(compose_parse_document(parsed, "<?xml version=\"1.0\"?><fctext><frame/></fctext>", msg), 0);
    EXPECT_EQ(parsed.doc.root->name, "fctext");
    EXPECT_EQ(parsed.epool.capacity, kElementPoolSize);
    EXPECT_EQ(parsed.apool.capacity, kAttributePoolSize);
    // Parsing again returns the previous tree first.
    ASSERT_EQ(compose_parse_document(parsed, "<fctext></fctext>", msg), 0);
    EXPECT_EQ(parsed.epool.issued, 1);
    EXPECT_EQ(compose_parse_document(parsed, "<fctext><frame></fctext>", msg), -1);
    EXPECT_EQ(msg, "文字列\"fctext_str\"のloadDocument()でエラーが発生しました");
}

TEST(ComposeReadPlacements, NoPartsReadsNoFiles) {
    parsed_document parsed;
    std::string msg;
    ASSERT_EQ(compose_parse_document(parsed, "<fctext><frame><p><mobj id=\"x\"/></p></frame></fctext>", msg),
              0);
    compose_state state;
    fcmini_ctx ctx;
    ctx.temp_root = "/nonexistent";
    ctx.ptheader_mode = 5;
    mondai_array problems;
    std::vector<placement_rec> placements(3);
    EXPECT_EQ(compose_read_placements(placements, parsed, state, ctx, problems, nullptr, msg), 0);
    EXPECT_TRUE(placements.empty());
    EXPECT_EQ(ctx.ptheader_mode, 0);
}

TEST(ComposeReadPlacements, AMissingFileFailsTheComposition) {
    parsed_document parsed;
    std::string msg;
    ASSERT_EQ(
        compose_parse_document(parsed, "<fctext><frame><mobj id=\"90000001_frm001\"/></frame></fctext>", msg),
        0);
    compose_state state;
    fcmini_ctx ctx;
    ctx.temp_root = "/nonexistent";
    ctx.doc_mode = 2;
    mondai_array problems;
    std::vector<placement_rec> placements;
    EXPECT_EQ(compose_read_placements(placements, parsed, state, ctx, problems, nullptr, msg), -1);
    EXPECT_EQ(placements.size(), 1u);
    EXPECT_EQ(msg.rfind("Can't open \"/nonexistent/", 0), 0u) << msg;
}

page_style a4_style(int32_t columns, float gap) {
    page_style ps;
    ps.width = 59541;
    ps.height = 84207;
    ps.margin_left = ps.margin_right = 5668;
    ps.body.columns = columns;
    ps.body.column_gap = gap;
    ps.body.font.size = 1050;
    return ps;
}

TEST(FixPageGeometry, ColumnsOfTheBody) {
    const struct {
        int32_t columns;
        float gap;
        int32_t column_width, gap_width;
    } cases[] = {
        {1, 2.0f, 48205, 0},    {2, 2.0f, 23052, 2100},  // (48205 + 2100) / 2 - 2100
        {3, 1.5f, 15018, 1575}, {0, 2.0f, 48205, 0},     // a style without a column count composes one column
        {-2, 2.0f, 48205, 0},
    };
    for (const auto& c : cases) {
        page_style ps = a4_style(c.columns, c.gap);
        fcmini_ctx ctx;
        ctx.doc_mode = 2;
        fix_page_geometry(ps, ctx, 0);
        EXPECT_EQ(ps.body.body_width, 48205) << c.columns;
        EXPECT_EQ(ps.body.column_width, c.column_width) << c.columns;
        EXPECT_EQ(ps.body.column_gap_width, c.gap_width) << c.columns;
        EXPECT_EQ(ctx.page_width, 59541);
        EXPECT_EQ(ctx.page_height, 84207);
    }
}

TEST(FixPageGeometry, AGivenBodyWidth) {
    const struct {
        int doc_mode;
        int32_t body_width;
        int32_t page_width, page_height;
    } cases[] = {
        {3, 40000, 48504, 127585},                             // answer-sheet editing
        {2, 40000, 48504, 127585}, {1, 40000, 84207, 119081},  // the single-problem page stays
        {1, 51037, 84207, 119081}, {1, 51038, 59542, 119081},
    };
    for (const auto& c : cases) {
        page_style ps = a4_style(2, 2.0f);
        ps.width = 84207;
        ps.height = 119081;
        fcmini_ctx ctx;
        ctx.doc_mode = c.doc_mode;
        fix_page_geometry(ps, ctx, c.body_width);
        EXPECT_EQ(ps.body.column_width, c.body_width);
        EXPECT_EQ(ps.body.body_width, c.body_width);
        EXPECT_EQ(ps.body.column_gap_width, 0);
        EXPECT_EQ(ctx.page_width, c.page_width) << c.doc_mode << " " << c.body_width;
        EXPECT_EQ(ctx.page_height, c.page_height) << c.doc_mode << " " << c.body_width;
        EXPECT_EQ(ps.width, ctx.page_width);
    }
}

TEST(MarkSourceItems, AnySwitchShowsTheSourceLine) {
    page_style ps;
    mark_source_items(ps, nullptr);
    EXPECT_EQ(ps.source_line_shown, 0);
    varno_style s;
    s.ismondaitext = 1;
    s.src_number = 1;  // not one of the source-line items
    mark_source_items(ps, &s);
    EXPECT_EQ(ps.source_line_shown, 0);
    EXPECT_EQ(ps.ismondaitext, 1);
    s.src_point = 1;
    mark_source_items(ps, &s);
    EXPECT_EQ(ps.source_line_shown, 1);
}

// The segments of an empty worksheet up to the end of the document's list.
void empty_worksheet(fcmini_ctx& ctx) {
    ctx.segs.assign(2, fseg{});
    init_fseg(&ctx.segs[0], FSEG_PAPER, 0, 0, 59541, 84207, 0);
    ctx.segs[0].next = 1;
    init_fseg(&ctx.segs[1], FSEG_END, 0, 0, 0, 0, 0);
}

TEST(EndSegmentArray, ClosesTheArray) {
    fcmini_ctx ctx;
    ctx.doc_mode = 2;
    empty_worksheet(ctx);
    page_style ps;
    std::string msg;
    ASSERT_EQ(end_segment_array(ctx, ps, 2, kSegmentCapacity, 0, msg), 0);
    EXPECT_EQ(ctx.seg_count, 3);
    EXPECT_EQ(ctx.segs[2].kind, FSEG_ARRAY_END);
    EXPECT_EQ(ctx.segs[0].height, 84207);
    EXPECT_EQ(fseg_validate(ctx.segs, ctx.seg_count, msg), 0) << msg;
}

TEST(EndSegmentArray, NeedsRoomForTheEndSegment) {
    fcmini_ctx ctx;
    empty_worksheet(ctx);
    page_style ps;
    std::string msg;
    EXPECT_EQ(end_segment_array(ctx, ps, 2, 2, 0, msg), -1);
    EXPECT_EQ(msg, "Final segments capacity over(2)");
    EXPECT_EQ(end_segment_array(ctx, ps, 2, 3, 0, msg), 0);
}

TEST(EndSegmentArray, SingleProblemPageIsAsTallAsItsContent) {
    for (int32_t content : {1000, 200000}) {
        fcmini_ctx ctx;
        ctx.doc_mode = 1;
        empty_worksheet(ctx);
        page_style ps;
        std::string msg;
        ASSERT_EQ(end_segment_array(ctx, ps, 2, kSegmentCapacity, content, msg), 0);
        int32_t expected = content == 1000 ? 119081 : 208000;
        EXPECT_EQ(ps.height, expected);
        EXPECT_EQ(ctx.page_height, expected);
        EXPECT_EQ(ctx.segs[0].height, expected);
    }
}

compose_state state_with(int keys, int fonts) {
    compose_state state;
    for (int i = 0; i < keys; ++i)
        register_key(state, "k" + std::to_string(i));
    for (int i = 0; i < fonts; ++i) {
        used_font f;
        f.key = "/f" + std::to_string(i) + ".ttf";
        f.face = "Face " + std::to_string(i);
        f.index = i % 2;
        f.used_horizontal = i % 3 != 2;
        f.used_vertical = i % 3 == 1;
        state.fonts.push_back(f);
    }
    return state;
}

TEST(CopyTablesToContext, EveryKeyAndEveryFontReachTheReaders) {
    compose_state state = state_with(kMaxStyleKeys, kMaxUsedFonts);
    state.fonts[2].used_horizontal = state.fonts[2].used_vertical = false;
    fcmini_ctx ctx;
    copy_tables_to_context(ctx, state, kKeyCopyCapacity, kFontCopyCapacity);
    ASSERT_EQ(ctx.style_keys.size(), std::size_t(kMaxStyleKeys + 1));
    EXPECT_EQ(ctx.style_keys[0].count, kMaxStyleKeys);
    EXPECT_EQ(ctx.style_keys[999].key, "k999");
    EXPECT_EQ(ctx.style_keys[1000].count, 0);
    EXPECT_EQ(ctx.style_keys[1000].key, "");
    ASSERT_EQ(ctx.fonts.size(), std::size_t(kMaxUsedFonts + 1));
    EXPECT_EQ(ctx.fonts[49].count, 50);
    EXPECT_EQ(ctx.fonts[49].face, "Face 49");
    EXPECT_EQ(ctx.fonts[2].count, 50);
    EXPECT_EQ(ctx.fonts[2].face, "");  // used in neither direction
    EXPECT_EQ(ctx.fonts[50].count, 0);
    ASSERT_EQ(ctx.object_count, 50);
    EXPECT_EQ(ctx.objects[3].key, "/f3.ttf");
    EXPECT_EQ(ctx.objects[3].face, "Face 3");
    EXPECT_EQ(ctx.objects[3].value, 1);
}

TEST(CopyTablesToContext, SmallCapacitiesCutTheCopies) {
    compose_state state = state_with(10, 40);
    fcmini_ctx ctx;
    ctx.fonts.assign(60, font_copy{7, "stale"});
    copy_tables_to_context(ctx, state, 5, 30);
    ASSERT_EQ(ctx.style_keys.size(), 5u);
    EXPECT_EQ(ctx.style_keys[3].count, 4);
    EXPECT_EQ(ctx.style_keys[4].count, 0);
    ASSERT_EQ(ctx.fonts.size(), 30u);
    EXPECT_EQ(ctx.fonts[28].count, 29);
    EXPECT_EQ(ctx.object_count, 40);
}

// A frame segment of a hand-built array.
fseg frame(int type, int32_t frame_no, int32_t mondai_id, int32_t seq = 0) {
    fseg s;
    init_fseg(&s, FSEG_FRAME, 0, 0, 0, 0, 0);
    s.frame.frame_type = type;
    s.frame.frame_no = frame_no;
    s.owner_frame = frame_no;
    s.frame.mondai_id = mondai_id;
    s.frame.seq = seq;
    s.frame.body_frame = -7;  // every participating frame is written
    return s;
}

// Frame numbers to the body frames link_body_frames gave them.
std::vector<int32_t> linked(std::vector<fseg> segs) {
    fseg line;
    init_fseg(&line, FSEG_LINE, 0, 0, 0, 0, 0);
    segs.insert(segs.begin() + 1, line);  // not every segment is a frame
    link_body_frames(segs, int(segs.size()));
    std::vector<int32_t> out;
    for (const fseg& s : segs)
        if (s.kind == FSEG_FRAME) out.push_back(s.frame.body_frame);
    return out;
}

TEST(LinkBodyFrames, QuestionBlockWithSubProblems) {
    const int32_t id = 12345;
    std::vector<int32_t> got = linked({
        frame(FRAME_B_QU_HEADER, 1, id),
        frame(FRAME_MONDAI, 2, id),
        frame(FRAME_S_QU_HEADER, 3, id, 1),
        frame(FRAME_MONDAI, 4, id, 1),
        frame(FRAME_S_QU_FOOTER, 5, id, 1),
        frame(FRAME_S_QU_HEADER, 6, id, 2),
        frame(FRAME_MONDAI, 7, id, 2),
        frame(FRAME_S_QU_FOOTER, 8, id, 2),
        frame(FRAME_B_QU_FOOTER, 9, id),
    });
    EXPECT_EQ(got, (std::vector<int32_t>{2, 0, 4, 2, 4, 7, 2, 7, 2}));
}

TEST(LinkBodyFrames, AnswersFindTheirQuestions) {
    const int32_t id = 500;
    std::vector<int32_t> got = linked({
        frame(FRAME_MONDAI, 1, id),
        frame(FRAME_MONDAI, 2, id, 1),
        frame(FRAME_B_KO_HEADER, 3, id),
        frame(FRAME_KOTAE, 4, id),
        frame(FRAME_S_KO_HEADER, 5, id, 1),
        frame(FRAME_KOTAE, 6, id, 1),
        frame(FRAME_S_KO_FOOTER, 7, id, 1),
        frame(FRAME_KOTAE, 8, id, 2),  // no question with seq 2: keeps its big kotae
        frame(FRAME_B_KO_FOOTER, 9, id),
        frame(FRAME_B_AN_HEADER, 10, id),
        frame(FRAME_KAITO, 11, id),
        frame(FRAME_S_AN_HEADER, 12, id, 1),
        frame(FRAME_KAITO, 13, id, 1),
        frame(FRAME_S_AN_FOOTER, 14, id, 1),
        frame(FRAME_B_AN_FOOTER, 15, id),
        frame(FRAME_TEXT, 16, id),
    });
    EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 4, 1, 6, 2, 6, 4, 4, 11, 1, 13, 2, 13, 11, 1}));
}

TEST(LinkBodyFrames, ProblemsDoNotShareFrames) {
    std::vector<int32_t> got = linked({
        frame(FRAME_MONDAI, 1, 100),
        frame(FRAME_B_QU_FOOTER, 2, 100),
        frame(FRAME_B_QU_HEADER, 3, 200),
        frame(FRAME_B_QU_FOOTER, 4, 200),  // problem 200 has no question frame
        frame(FRAME_B_QU_HEADER, 5, 100),
        frame(FRAME_MONDAI, 6, 300),
        frame(FRAME_KAITO, 7, 300),
        frame(FRAME_KAITO, 8, 0),  // frames without a problem id take no part
        frame(FRAME_HEADER, 9, 300),
    });
    EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 0, 0, 0, 0, 6, -7, -7}));
}

TEST(LinkBodyFrames, NothingWithoutBodyFrames) {
    std::vector<int32_t> got = linked({frame(FRAME_B_QU_HEADER, 1, 100), frame(FRAME_B_QU_FOOTER, 2, 100)});
    EXPECT_EQ(got, (std::vector<int32_t>{-7, -7}));
}

// The links as a plain walk gives them, frame by frame against the whole
// list of kinds, with the answers' questions in a map: the reference the
// linking is held to.
namespace plain_links {

struct bodies {
    int32_t big_mondai = 0, small_mondai = 0, big_kaito = 0, small_kaito = 0, big_kotae = 0, small_kotae = 0;
};

int32_t remember(bodies& b, const fseg& f) {
    // A big frame (seq 0) of an answer or a solution belongs to the big
    // question, a small one to the big frame of its kind.
    const bool big = f.frame.seq == 0;
    const int32_t no = f.frame.frame_no;
    switch (f.frame.frame_type) {
        case FRAME_MONDAI:
            (big ? b.big_mondai : b.small_mondai) = no;
            return big ? 0 : b.big_mondai;
        case FRAME_KAITO:
            (big ? b.big_kaito : b.small_kaito) = no;
            return big ? b.big_mondai : b.big_kaito;
        case FRAME_KOTAE:
            (big ? b.big_kotae : b.small_kotae) = no;
            return big ? b.big_mondai : b.big_kotae;
        default:
            return -1;
    }
}

void link_to(fseg& f, const bodies& b, bool header) {
    const struct {
        int type;
        bool header;
        int32_t bodies::*frame;
    } links[] = {{FRAME_B_QU_HEADER, true, &bodies::big_mondai},   {FRAME_S_QU_HEADER, true, &bodies::small_mondai},
                 {FRAME_B_AN_HEADER, true, &bodies::big_kaito},    {FRAME_S_AN_HEADER, true, &bodies::small_kaito},
                 {FRAME_B_KO_HEADER, true, &bodies::big_kotae},    {FRAME_S_KO_HEADER, true, &bodies::small_kotae},
                 {FRAME_B_QU_FOOTER, false, &bodies::big_mondai},  {FRAME_TEXT, false, &bodies::big_mondai},
                 {FRAME_S_QU_FOOTER, false, &bodies::small_mondai}, {FRAME_B_AN_FOOTER, false, &bodies::big_kaito},
                 {FRAME_S_AN_FOOTER, false, &bodies::small_kaito}, {FRAME_B_KO_FOOTER, false, &bodies::big_kotae},
                 {FRAME_S_KO_FOOTER, false, &bodies::small_kotae}};
    for (const auto& l : links)
        if (l.type == f.frame.frame_type && l.header == header) f.frame.body_frame = b.*l.frame;
}

void link(std::vector<fseg>& segs) {
    std::vector<int> frames;
    bool any_body = false;
    for (int i = 0; i < int(segs.size()); ++i) {
        const fseg& s = segs[size_t(i)];
        if (fseg_base_kind(s.kind) != FSEG_FRAME) continue;
        const int t = s.frame.frame_type;
        if (t == FRAME_MONDAI || t == FRAME_KAITO || t == FRAME_KOTAE || t == FRAME_TEXT) any_body = true;
        if (s.frame.mondai_id > 0) frames.push_back(i);
    }
    if (!any_body) return;
    bodies b;
    int32_t id = 0;
    for (int i : frames) {
        fseg& f = segs[size_t(i)];
        if (f.frame.mondai_id != id) b = bodies{};
        id = f.frame.mondai_id;
        const int32_t owner = remember(b, f);
        if (owner >= 0) f.frame.body_frame = owner;
        else link_to(f, b, false);
    }
    b = bodies{};
    id = 0;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        fseg& f = segs[size_t(*it)];
        if (f.frame.mondai_id != id) b = bodies{};
        id = f.frame.mondai_id;
        if (remember(b, f) < 0) link_to(f, b, true);
    }
    std::map<std::pair<int32_t, int32_t>, int32_t> questions;
    for (int i : frames) {
        fseg& f = segs[size_t(i)];
        const std::pair<int32_t, int32_t> key{f.frame.mondai_id, f.frame.seq};
        if (f.frame.frame_type == FRAME_MONDAI) {
            questions[key] = f.frame.frame_no;
        } else if (f.frame.frame_type == FRAME_KAITO || f.frame.frame_type == FRAME_KOTAE) {
            const auto q = questions.find(key);
            if (q != questions.end()) f.frame.body_frame = q->second;
        }
    }
}

}  // namespace plain_links

// The frame segments of a random worksheet's array, every type among them.
std::vector<fseg> random_frames(std::mt19937& random) {
    std::vector<fseg> segs;
    fseg paper;
    init_fseg(&paper, FSEG_PAPER, 0, 0, 0, 0, 0);
    segs.push_back(paper);
    const int count = 1 + int(random() % 60);
    const int problems = 1 + int(random() % 6);
    for (int n = 1; n <= count; ++n) {
        if (random() % 4 == 0) {
            fseg line;
            init_fseg(&line, FSEG_LINE, 0, 0, 0, 0, 0);
            segs.push_back(line);
        }
        const int type = int(random() % 22);
        const int32_t id = random() % 8 == 0 ? 0 : 100 * (1 + int32_t(random() % problems));
        fseg f = frame(type, n, id, int32_t(random() % 3));
        if (random() % 10 == 0) f.kind = FSEG_FRAME + FSEG_NOMBRE_BASE;
        segs.push_back(f);
    }
    return segs;
}

std::vector<int32_t> frame_indices(const std::vector<fseg>& segs) {
    std::vector<int32_t> out;
    for (int i = 0; i < int(segs.size()); ++i)
        if (fseg_base_kind(segs[size_t(i)].kind) == FSEG_FRAME) out.push_back(i);
    return out;
}

// Random runs of frames of every type (the answers of a problem now beside
// its questions, now far behind them, problems met again, frames without a
// problem and segments that are no frames between them) are linked as the
// plain walk links them, field for field.
TEST(LinkBodyFrames, EveryOrderOfFramesIsLinkedAsThePlainWalkLinksIt) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 400; ++round) {
        std::vector<fseg> segs = random_frames(random);
        std::vector<fseg> want = segs;
        plain_links::link(want);
        link_body_frames(segs, frame_indices(segs));
        for (std::size_t i = 0; i < segs.size(); ++i)
            ASSERT_EQ(segs[i].frame.body_frame, want[i].frame.body_frame) << "round " << round << ", segment " << i;
    }
}

// The composition after a linked one: some frames written again with the
// link their composition gives (-7), reading as before or not, the others
// moved with their frames from the same place in the list or from another.
// Linking only what was written, when all reads as before, leaves every
// link the plain walk gives, and the records as the frames read now.
TEST(LinkBodyFrames, LinkingOnlyTheFramesWrittenAgainGivesWhatLinkingAllGives) {
    enum { kReadAsBefore, kOneReadsOtherwise, kOneMovedInTheList, kOneMore };
    std::mt19937 random(20261221);
    for (int round = 0; round < 800; ++round) {
        const int how = round % 4;
        std::vector<fseg> segs = random_frames(random);
        std::vector<int32_t> frames = frame_indices(segs);
        std::vector<frame_link_record> links;
        relink_body_frames(segs, frames, std::vector<int32_t>(frames.size(), -1), links);
        ASSERT_EQ(links.size(), frames.size());

        std::vector<int32_t> from(frames.size());
        for (std::size_t j = 0; j < frames.size(); ++j) {
            const bool written = random() % 3 == 0;
            from[j] = written ? -1 : int32_t(j);
            if (written) segs[size_t(frames[j])].frame.body_frame = -7;
        }
        const std::size_t j = random() % frames.size();
        fseg& f = segs[size_t(frames[j])];
        if (how == kOneReadsOtherwise) {
            from[j] = -1;
            f.frame.body_frame = -7;
            f.frame.frame_type = f.frame.frame_type == FRAME_KAITO ? FRAME_MONDAI : FRAME_KAITO;
        } else if (how == kOneMovedInTheList) {
            from[j] = int32_t(j + 1);
        } else if (how == kOneMore) {
            fseg extra = frame(FRAME_S_QU_FOOTER, 99, f.frame.mondai_id, 1);
            segs.push_back(extra);
            frames.push_back(int32_t(segs.size() - 1));
            from.push_back(-1);
        }
        std::vector<fseg> want = segs;
        plain_links::link(want);
        relink_body_frames(segs, frames, from, links);
        for (std::size_t i = 0; i < segs.size(); ++i)
            ASSERT_EQ(segs[i].frame.body_frame, want[i].frame.body_frame)
                << "round " << round << " (case " << how << "), segment " << i;
        ASSERT_EQ(links.size(), frames.size());
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const fseg& g = segs[size_t(frames[k])];
            EXPECT_TRUE(links[k].same_reading({g.kind, g.frame.frame_type, g.frame.mondai_id, g.frame.seq,
                                               g.frame.frame_no, 0}));
            EXPECT_EQ(links[k].body_frame, g.frame.body_frame);
        }
    }
}

}  // namespace
