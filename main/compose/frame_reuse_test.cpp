// Recomposition after an edit: frames the edit did not touch are copied
// from the previous composition, and the array is the one a full
// composition gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <tuple>

#include "main/compose/frame_changes.h"
#include "main/compose/segment_fields_test_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_samples.h"

namespace {

// The first difference of two composed layouts and their tables, or an
// empty text. The spare slots a recomposition leaves behind the frames it
// composed are no part of the layout: the arrays compare without them.
std::string difference(const fcmini_ctx& a, const fcmini_ctx& b) {
    const std::vector<std::vector<int32_t>> sa = fields_without_spares(a.segs, a.seg_count);
    const std::vector<std::vector<int32_t>> sb = fields_without_spares(b.segs, b.seg_count);
    if (sa.size() != sb.size()) return "counts " + std::to_string(sa.size()) + " and " + std::to_string(sb.size());
    for (size_t i = 0; i < sa.size(); ++i) {
        const std::vector<int32_t>& fa = sa[i];
        const std::vector<int32_t>& fb = sb[i];
        for (size_t k = 0; k < fa.size(); ++k)
            if (fa[k] != fb[k])
                return "segment " + std::to_string(i) + " field " + std::to_string(k) + ": " +
                       std::to_string(fa[k]) + " and " + std::to_string(fb[k]);
    }
    if (a.style_keys.size() != b.style_keys.size()) return "key counts";
    for (size_t k = 0; k < a.style_keys.size(); ++k)
        if (a.style_keys[k].key != b.style_keys[k].key) return "key " + std::to_string(k);
    if (a.fonts.size() != b.fonts.size()) return "font counts";
    for (size_t k = 0; k < a.fonts.size(); ++k)
        if (a.fonts[k].face != b.fonts[k].face) return "font " + std::to_string(k);
    const std::vector<int32_t> ma = index_without_spares(a.segs, a.seg_count);
    const std::vector<int32_t> mb = index_without_spares(b.segs, b.seg_count);
    const auto at = [](const std::vector<int32_t>& m, int32_t i) {
        return i >= 0 && std::size_t(i) < m.size() ? m[std::size_t(i)] : i;
    };
    for (size_t k = 0; k < a.frames.size() && k < b.frames.size(); ++k)
        if (at(ma, a.frames[k].first_seg) != at(mb, b.frames[k].first_seg) ||
            at(ma, a.frames[k].last_seg + 1) != at(mb, b.frames[k].last_seg + 1))
            return "frame entry " + std::to_string(k);
    // The list of frame segments the body-frame links were read from: every
    // frame segment of the array, in order.
    std::vector<int32_t> frames;
    for (int i = 0; i < a.seg_count; ++i)
        if (fseg_base_kind(a.segs[size_t(i)].kind) == FSEG_FRAME) frames.push_back(i);
    if (a.frame_segs != frames) return "the list of frame segments";
    // The table the next composition finds holds what this one's table
    // holds, entry by entry.
    if (a.prev_frames.size() != a.frames.size()) return "the sizes of the table and the table kept";
    for (size_t k = 0; k < a.frames.size(); ++k)
        if (!(static_cast<const frame_info_values&>(a.prev_frames[k]) == a.frames[k]))
            return "kept table entry " + std::to_string(k);
    return {};
}

// The entries that copied their previous segments (state 2), or that were
// placed again from their kept composition (state 3).
std::vector<int> reused(const composed_worksheet& w, int32_t state = 2) {
    std::vector<int> out;
    for (size_t k = 0; k < w.ctx.frames.size(); ++k)
        if (w.ctx.frames[k].state == state) out.push_back(int(k));
    return out;
}

// Marks a block as edited and replaces a text in it.
std::string edited(std::string block, std::string_view from, std::string_view to) {
    size_t at = block.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) block.replace(at, from.size(), to);
    block.replace(0, 7, "<frame edit-flg=\"1\" ");
    return block;
}

// Recomposes w with sheet as the view does (the frames changed since the
// text shown marked, the edit flags staying on the frames once edited) and
// composes sheet whole into full, with w's style and formula folder: the
// two layouts are the same.
void recompose_as_the_view(composed_worksheet& w, std::string& shown, const std::vector<std::string>& sheet,
                           composed_worksheet& full) {
    const std::string text = worksheet_text(sheet);
    mark_changed_frames(shown, text, w.ctx.edited_frames);
    shown = text;
    ASSERT_EQ(w.compose(sheet), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.check(), "");
    full.set_style(two_column_style_text());
    full.ctx.temp_root = w.ctx.temp_root;
    ASSERT_EQ(full.compose(sheet), FSEGS_DONE) << full.msg;
    EXPECT_EQ(difference(w.ctx, full.ctx), "");
}

// Composes sheet into w in the two-column style as the view has it
// composed, keeping the view's places across the compositions after it.
int compose_keeping_the_views_places(composed_worksheet& w, const std::vector<std::string>& sheet) {
    w.set_style(two_column_style_text());
    w.ctx.keep_view_places = 1;
    return w.compose(sheet);
}

// Composes before, then after as a recomposition, and after alone.
struct recomposition {
    composed_worksheet incremental, full;
    explicit recomposition(const std::string& style = two_column_style_text()) {
        incremental.set_style(style);
        full.set_style(style);
    }
    void run(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        ASSERT_EQ(incremental.compose(before), FSEGS_DONE) << incremental.msg;
        ASSERT_EQ(incremental.compose(after), FSEGS_DONE) << incremental.msg;
        ASSERT_EQ(full.compose(after), FSEGS_DONE) << full.msg;
        EXPECT_EQ(incremental.check(), "");
        EXPECT_EQ(difference(incremental.ctx, full.ctx), "");
    }
};

TEST(FrameReuse, AnEditedFrameIsComposedAndTheOthersCopied) {
    // Blocks: page number, title, two short questions, four long problems,
    // a print break, the second title and its question.
    const std::vector<std::string> before = two_column_blocks(4, false);
    std::vector<std::string> after = before;
    after[5] = edited(after[5], "長い問題", "長い問題だ");
    recomposition r;
    r.run(before, after);
    // The frames the edit left alone: the questions, the long problems but
    // the edited one, the second print's question; the page number, titles,
    // breaks and the edited frame are composed.
    EXPECT_EQ(reused(r.incremental), (std::vector<int>{2, 3, 4, 6, 7, 10}));
}

TEST(FrameReuse, AFrameThatGrowsPlacesTheFramesAfterItAgainWithoutComposingThem) {
    const std::vector<std::string> before = two_column_blocks(4, false);
    std::vector<std::string> after = before;
    after[3] = edited(after[3], "の読みを書け。</p>", "の読みを書け。</p><p>" + sample_text(300) + "</p>");
    recomposition r;
    r.run(before, after);
    // The first question is copied; the long problems after the grown one,
    // moved down and split elsewhere, are placed again from their kept
    // compositions; the second print's question, which starts its print's
    // page where it stood before, is copied.
    EXPECT_EQ(reused(r.incremental), (std::vector<int>{2, 10}));
    EXPECT_EQ(reused(r.incremental, 3), (std::vector<int>{4, 5, 6, 7}));
}

TEST(FrameReuse, RecompositionsInTurnGiveWhatAFullCompositionGives) {
    // One worksheet edited again and again, each edit recomposed from the
    // composition before it: frames grow, shrink, move between columns and
    // pages, and come back.
    const std::vector<std::string> sheet = two_column_blocks(5, true);
    auto grow = [](std::vector<std::string> b, size_t k, int n) {
        b[k] = edited(b[k], "</p>", "</p><p>" + sample_text(n, int(k)) + "</p>");
        return b;
    };
    auto shrink = [](std::vector<std::string> b, size_t k) {
        const size_t at = b[k].find("<p>", b[k].find("<p>") + 3);
        const size_t end = b[k].find("</p>", at);
        b[k] = edited(b[k].erase(at, end + 4 - at), "", "");
        return b;
    };
    const struct {
        const char* name;
        std::vector<std::string> sheet;
    } steps[] = {
        {"the table's question grows", grow(sheet, 2, 240)},
        {"and back", sheet},
        {"a long problem loses a paragraph", shrink(sheet, 6)},
        {"the formula's question grows a little", grow(shrink(sheet, 6), 4, 30)},
        {"the last problem grows over a page", grow(shrink(sheet, 6), 9, 900)},
        {"the second print's question grows", grow(sheet, 12, 400)},
        {"every edit undone", sheet},
    };
    // The formula part's placement in the work folder, as the composer
    // reads it.
    test_folder work("recompositions_in_turn");
    char pid[16];
    std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
    write_sample_placement(work.root / pid, 3);
    composed_worksheet incremental;
    incremental.set_style(two_column_style_text());
    incremental.ctx.temp_root = work.root.string();
    ASSERT_EQ(incremental.compose(sheet), FSEGS_DONE) << incremental.msg;
    std::string shown = worksheet_text(sheet);
    int placed_again = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        composed_worksheet full;
        recompose_as_the_view(incremental, shown, step.sheet, full);
        EXPECT_FALSE(reused(incremental).empty());
        placed_again += int(reused(incremental, 3).size());
    }
    EXPECT_GT(placed_again, 4);
}

TEST(FrameReuse, AfterAFrameThatGrowsTheFirstFrameThatLandsWhereItStoodEndsTheComposing) {
    // Blocks: page number, title, a short question, a column break, two long
    // problems and a short question.
    const std::vector<std::string> before{
        nombre_frame(),
        title_frame(),
        sample_question(1, {"【1】 " + sample_text(40)}),
        "<cbreak />",
        sample_question(2, {"【2】 " + sample_text(200, 1), sample_text(200, 2)}),
        sample_question(3, {"【3】 " + sample_text(200, 3), sample_text(200, 4)}),
        sample_question(4, {"【4】 " + sample_text(60, 5)})};
    std::vector<std::string> after = before;
    after[2] = edited(after[2], "</p>", "</p><p>" + sample_text(30, 9) + "</p>");
    recomposition r;
    r.run(before, after);
    // The question grew, so the second problem was composed again; it begins
    // the second column as before, and what follows it is copied.
    EXPECT_EQ(reused(r.incremental), (std::vector<int>{5, 6}));
}

TEST(FrameReuse, AnEditedPageNumberFrameIsComposedOnEveryPageAgain) {
    // The frames that begin pages hold the page-number frame's text.
    const std::vector<std::string> before = two_column_blocks(4, false);
    std::vector<std::string> after = before;
    after[0] = edited(before[0], "- 1 -", "p. 1");
    recomposition r;
    r.run(before, after);
    for (int i : r.incremental.of_kind(FSEG_CHAR + FSEG_NOMBRE_BASE))
        EXPECT_NE(r.incremental.seg(i).chr.codes[0], int32_t(u'-')) << i;
    EXPECT_FALSE(reused(r.incremental).empty());
}

TEST(FrameReuse, CopiedFramesTakeTheIndicesOfTheNewTables) {
    // The edited frame drops an image name and a font that the first
    // composition registered before those of the copied frame, so the
    // copied frame's keys and fonts move down by one.
    const std::string figure = "<figure src=\"%.png\" width=\"20pt\" height=\"10pt\" />";
    auto fig = [&](const char* name) { return std::string(figure).replace(figure.find('%'), 1, name); };
    const std::string first =
        sample_question(1, {"図" + fig("a") + fig("c") + "<font name=\"ＭＳ ゴシック\" />ゴ" +
                            "<font name=\"Kelda Roman Italic\" />y"});
    const std::string second =
        sample_question(2, {"表" + fig("d") + "<font name=\"Kelda Roman Bold\" />b",
                            "<table><tgroup cols=\"1\"><colspec colnum=\"1\" colwidth=\"40pt\" /><tbody><row>"
                            "<entry bgcolor=\"255,0,0\">赤</entry></row></tbody></tgroup></table>"});
    const std::vector<std::string> before{nombre_frame(), title_frame(), first, second};
    std::vector<std::string> after = before;
    after[2] = edited(edited(first, fig("c"), fig("a")), "Kelda Roman Italic", "Kelda Roman");
    recomposition r;
    r.run(before, after);
    EXPECT_EQ(reused(r.incremental), (std::vector<int>{3}));
    // The copied image still names its own picture.
    for (int i : r.incremental.of_kind(FSEG_IMAGE))
        EXPECT_NE(r.incremental.ctx.style_keys[size_t(r.incremental.seg(i).image.image_key)].key, "c.png");
}

TEST(FrameReuse, WhenNothingIsReused) {
    const std::vector<std::string> sheet = two_column_blocks(2, false);
    std::vector<std::string> no_title = sheet;
    no_title.erase(no_title.begin() + 1);
    no_title.erase(no_title.begin() + 6);
    std::vector<std::string> hidden = sheet;
    hidden[2].replace(hidden[2].find("show=\"1\""), 8, "show=\"0\"");
    std::vector<std::string> spaced = sheet;
    spaced[4].replace(spaced[4].find("7.75pt"), 6, "9pt");
    const struct {
        const char* name;
        std::vector<std::string> before, after;
        std::string style_after;
        int full;
    } cases[] = {
        {"unchanged, but without a title", no_title, no_title, "", 0},
        {"a frame hidden", sheet, hidden, "", 0},
        {"another space before a frame", sheet, spaced, "", 0},
        {"another print style", sheet, sheet, two_column_style_text() + "size:12;", 0},
        {"a full recomposition asked for", sheet, sheet, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        composed_worksheet w, full;
        w.set_style(two_column_style_text());
        ASSERT_EQ(w.compose(c.before), FSEGS_DONE) << w.msg;
        if (!c.style_after.empty()) w.set_style(c.style_after);
        full.set_style(c.style_after.empty() ? two_column_style_text() : c.style_after);
        w.ctx.full_recompose = c.full;
        ASSERT_EQ(w.compose(c.after), FSEGS_DONE) << w.msg;
        EXPECT_TRUE(reused(w).empty());
        EXPECT_EQ(w.ctx.full_recompose, 0);
        ASSERT_EQ(full.compose(c.after), FSEGS_DONE) << full.msg;
        EXPECT_EQ(difference(w.ctx, full.ctx), "");
    }
}

TEST(FrameReuse, AnUnchangedWorksheetCopiesAllButItsFirstEntryTitlesAndBreaks) {
    const std::vector<std::string> sheet = two_column_blocks(2, false);
    recomposition r;
    r.run(sheet, sheet);
    // Blocks: page number, title, questions 1 and 2, two long problems, the
    // print break, the second title, its question.
    EXPECT_EQ(reused(r.incremental), (std::vector<int>{2, 3, 4, 5, 8}));
    // What the view wrote belongs to the previous layout.
    r.incremental.ctx.segs[5].drawn_x = 77;
    r.incremental.ctx.segs[5].view_mark = 2;
    ASSERT_EQ(r.incremental.compose(sheet), FSEGS_DONE);
    EXPECT_EQ(difference(r.incremental.ctx, r.full.ctx), "");
}

}  // namespace

TEST(FrameReuse, KeystrokesInOneFrameKeepTheFramesBehindItWhereTheyStand) {
    // As the worksheet view recomposes: the frames each edit changed marked,
    // the segments' places kept. Keystrokes in one long problem: the first
    // moves the frames behind it and leaves room behind the problem, the
    // next ones are written into that room and every other frame keeps its
    // segments where they stand; a paragraph too long for the room, a frame
    // moved to another page, another font put in first, and a keystroke in
    // another frame each make the frames behind move again, the room behind
    // the frames typed in before kept. After every step the layout is the
    // one a full composition gives.
    const std::vector<std::string> sheet = two_column_blocks(4, false);
    const auto typed = [&](std::vector<std::string> b, size_t k, const std::string& text) {
        b[k] = edited(b[k], "長い問題", "長い問題" + text);
        return b;
    };
    std::vector<std::string> a_font = typed(sheet, 5, "xyz");
    a_font[2] = edited(a_font[2], "次の表", "<font name=\"Kelda Roman Bold\" />b次の表");
    const std::string long_paragraph = "</p><p>" + sample_text(300, 7);
    // 1 kept in place, 0 not, -1 either (frames that move up may split
    // elsewhere).
    const struct {
        const char* name;
        std::vector<std::string> sheet;
        int kept_in_place;
    } steps[] = {
        {"a first key", typed(sheet, 5, "x"), 0},
        {"a second key", typed(sheet, 5, "xy"), 1},
        {"a third key", typed(sheet, 5, "xyz"), 1},
        {"a key taken back", typed(sheet, 5, "xy"), 1},
        {"a paragraph longer than the room", typed(sheet, 5, "xy" + long_paragraph), 0},
        {"a key before it", typed(sheet, 5, "xyz" + long_paragraph), 1},
        {"the paragraph taken out again", typed(sheet, 5, "xyz"), -1},
        {"another font first in the first question", a_font, 0},
        {"a key in another frame", typed(a_font, 7, "w"), 0},
        {"a key there again", typed(a_font, 7, "wv"), 1},
    };
    composed_worksheet w;
    ASSERT_EQ(compose_keeping_the_views_places(w, sheet), FSEGS_DONE) << w.msg;
    std::string shown = worksheet_text(sheet);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string text = worksheet_text(step.sheet);
        mark_changed_frames(shown, text, w.ctx.edited_frames);
        shown = text;
        const std::vector<frame_info_entry> before = w.ctx.frames;
        const fseg* array_before = w.ctx.segs.data();
        ASSERT_EQ(w.compose(step.sheet), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        composed_worksheet full;
        full.set_style(two_column_style_text());
        ASSERT_EQ(full.compose(step.sheet), FSEGS_DONE) << full.msg;
        EXPECT_EQ(difference(w.ctx, full.ctx), "");
        // Kept in place: the same array, and every copied frame at the
        // indices it had.
        const std::vector<int> copied = reused(w);
        EXPECT_FALSE(copied.empty());
        bool all_stood = w.ctx.segs.data() == array_before;
        for (int k : copied)
            all_stood = all_stood && w.ctx.frames[size_t(k)].first_seg == before[size_t(k)].first_seg &&
                        w.ctx.frames[size_t(k)].last_seg == before[size_t(k)].last_seg;
        if (step.kept_in_place >= 0) {
            EXPECT_EQ(all_stood, step.kept_in_place == 1);
        }
    }
    // The room of a frame typed in stays behind each of the three frames
    // typed in (with what their text gave back); every other frame of the
    // body keeps the little room the whole composition left it.
    std::vector<int> with_room, typed_room;
    int spare = 0;
    for (size_t k = 0; k < w.ctx.frames.size(); ++k) {
        const frame_info_entry& e = w.ctx.frames[k];
        if (e.last_seg < e.first_seg || e.room_end == e.last_seg + 1) continue;
        with_room.push_back(int(k));
        for (int i = e.last_seg + 1; i < e.room_end; ++i) spare += w.seg(i).kind == FSEG_SPARE;
        const int room = e.room_end - e.last_seg - 1;
        EXPECT_GE(room, 40) << k;
        if (room >= 150) typed_room.push_back(int(k));
    }
    EXPECT_EQ(typed_room, (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(with_room, (std::vector<int>{2, 3, 4, 5, 6, 7, 10}));
    int in_array = 0;
    for (int i = 0; i < w.ctx.seg_count; ++i) in_array += w.seg(i).kind == FSEG_SPARE;
    EXPECT_EQ(spare, in_array);
}

// A worksheet that fills the segment array: the spare slots left behind the
// frames typed in give way when the array cannot hold them with what an
// edit added, and the worksheet composes as it does whole.
TEST(FrameReuse, TheRoomBehindFramesGivesWayWhenTheArrayIsFull) {
    const std::vector<std::string> sheet = two_column_blocks(4, false);
    const auto typed = [&](std::vector<std::string> b, size_t k, const std::string& text) {
        b[k] = edited(b[k], "長い問題", "長い問題" + text);
        return b;
    };
    const std::vector<std::string> first = typed(sheet, 5, "x");
    std::vector<std::string> second = typed(sheet, 5, "xy");
    second[7] = edited(second[7], "長い問題", "長い問題</p><p>" + sample_text(3000, 3));
    composed_worksheet full;
    full.set_style(two_column_style_text());
    ASSERT_EQ(full.compose(second), FSEGS_DONE) << full.msg;

    composed_worksheet w;
    ASSERT_EQ(compose_keeping_the_views_places(w, sheet), FSEGS_DONE) << w.msg;
    mark_changed_frames(worksheet_text(sheet), worksheet_text(first), w.ctx.edited_frames);
    ASSERT_EQ(w.compose(first), FSEGS_DONE) << w.msg;
    const frame_info_entry& typed_in = w.ctx.frames[5];
    ASSERT_GT(typed_in.room_end - typed_in.last_seg - 1, 100);
    // An array just large enough for the edited worksheet without rooms.
    w.capacity = full.ctx.seg_count + 50;
    mark_changed_frames(worksheet_text(first), worksheet_text(second), w.ctx.edited_frames);
    ASSERT_EQ(w.compose(second), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.check(), "");
    EXPECT_EQ(difference(w.ctx, full.ctx), "");
}

// A frame typed in whose room runs short gets room in place: the frames
// behind it move up into their own rooms, as far as the first whose room
// takes the move (or the array's end), with the places the view wrote into
// them; the frames past that one keep their indices, and the layout is the
// one a full composition gives.
TEST(FrameReuse, AFrameOutOfRoomMovesTheFramesBehindItOnlyAsFarAsARoomThatTakesTheMove) {
    const std::vector<std::string> sheet = two_column_blocks(4, false);
    const auto typed = [&](std::vector<std::string> b, size_t k, const std::string& text) {
        b[k] = edited(b[k], "長い問題", "長い問題" + text);
        return b;
    };
    composed_worksheet w;
    ASSERT_EQ(compose_keeping_the_views_places(w, sheet), FSEGS_DONE) << w.msg;
    std::string shown = worksheet_text(sheet);
    const auto key = [&](const std::vector<std::string>& blocks) {
        const std::string text = worksheet_text(blocks);
        mark_changed_frames(shown, text, w.ctx.edited_frames);
        shown = text;
        ASSERT_EQ(w.compose(blocks), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        composed_worksheet full;
        full.set_style(two_column_style_text());
        ASSERT_EQ(full.compose(blocks), FSEGS_DONE) << full.msg;
        // The places the view wrote are the view's, not the layout's.
        fcmini_ctx composed = w.ctx;
        for (fseg& s : composed.segs) s.line_index = s.drawn_x = 0;
        EXPECT_EQ(difference(composed, full.ctx), "");
    };
    const std::size_t frames = w.ctx.frames.size();
    ASSERT_EQ(frames, sheet.size());
    // The last long problem first: no frame behind it has the room its
    // first key asks, so they all move, through the array's end.
    std::vector<frame_info_entry> before = w.ctx.frames;
    int count = w.ctx.seg_count;
    std::vector<std::string> step = typed(sheet, 7, "w");
    key(step);
    EXPECT_GT(w.ctx.seg_count, count);
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(w.ctx.frames[k].first_seg, before[k].first_seg) << k;
    const int typed_room = w.ctx.frames[7].room_end - w.ctx.frames[7].last_seg - 1;
    EXPECT_GE(typed_room, 150);
    // The view's places in the frames behind the first long problem.
    for (size_t k = 5; k < frames; ++k)
        for (int i = w.ctx.frames[k].first_seg, line = 0; i <= w.ctx.frames[k].last_seg; ++i) {
            fseg& s = w.ctx.segs[size_t(i)];
            if (s.kind == FSEG_LINE) line = i;
            s.line_index = line;
            s.drawn_x = 1000 + i;
        }
    // Then a key in the first long problem: the second long problem moves
    // into the room behind the last one, which takes the move; the frames
    // past it stay.
    before = w.ctx.frames;
    count = w.ctx.seg_count;
    const fseg* array = w.ctx.segs.data();
    step = typed(step, 4, "x");
    key(step);
    EXPECT_EQ(w.ctx.segs.data(), array);
    EXPECT_EQ(w.ctx.seg_count, count);
    const int moved = w.ctx.frames[5].first_seg - before[5].first_seg;
    EXPECT_GT(moved, 0);
    for (size_t k = 5; k < frames; ++k) {
        const frame_info_entry& e = w.ctx.frames[k];
        EXPECT_EQ(e.first_seg, before[k].first_seg + (k <= 7 ? moved : 0)) << k;
        // (The title behind the break is composed again: the view places
        // it anew.)
        if (e.last_seg < e.first_seg || e.state != 2) continue;
        for (int i = e.first_seg; i <= e.last_seg; ++i) {
            const fseg& s = w.seg(i);
            EXPECT_EQ(s.drawn_x, 1000 + i - (k <= 7 ? moved : 0)) << k << " " << i;
            if (s.line_index > 0) EXPECT_EQ(w.seg(s.line_index).kind, FSEG_LINE) << k << " " << i;
        }
    }
    EXPECT_EQ(w.ctx.frames[7].room_end - w.ctx.frames[7].last_seg - 1, typed_room - moved);
    EXPECT_GE(w.ctx.frames[4].room_end - w.ctx.frames[4].last_seg - 1, 150);
}

// A key that brings a font no frame used before into a frame: a whole
// composition puts it behind the fonts of the frames before, where the
// frames behind it find their fonts at the indices they had, so they keep
// their segments where they stand.
TEST(FrameReuse, AFontTheFramesBehindDoNotUseKeepsThemWhereTheyStand) {
    const std::vector<std::string> sheet = two_column_blocks(4, false);
    composed_worksheet w;
    ASSERT_EQ(compose_keeping_the_views_places(w, sheet), FSEGS_DONE) << w.msg;
    std::vector<std::string> step = sheet;
    step[7] = edited(step[7], "長い問題", "長い問題<font name=\"Kelda Roman Bold\" />b");
    mark_changed_frames(worksheet_text(sheet), worksheet_text(step), w.ctx.edited_frames);
    const std::size_t fonts = w.ctx.fonts.size();
    ASSERT_EQ(w.compose(step), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.check(), "");
    composed_worksheet full;
    full.set_style(two_column_style_text());
    ASSERT_EQ(full.compose(step), FSEGS_DONE) << full.msg;
    EXPECT_EQ(difference(w.ctx, full.ctx), "");
    // (The used-font copy ends with an empty entry.)
    ASSERT_EQ(w.ctx.fonts.size(), fonts + 1);
    EXPECT_EQ(w.ctx.fonts[fonts - 1].face, "Kelda Roman Bold");
    EXPECT_EQ(w.ctx.kept_in_place, 1);
    EXPECT_EQ(w.ctx.frames[10].state, 2);
}

// As the worksheet view recomposes: a font the first question used first,
// and a frame behind it uses too, is taken out of the first question by the
// edit. The frame behind then registers it where a whole composition does
// (behind the fonts the frames before it use), so the frames behind cannot
// keep the tables as they had them; typed in again, the frames behind keep
// their segments where they stand.
TEST(FrameReuse, AFontTheEditTakesOutOfAFrameIsRegisteredByTheFrameBehindThatUsesIt) {
    std::vector<std::string> sheet = two_column_blocks(4, false);
    const std::string styled = "<font name=\"Kelda Roman Bold\" />b";
    sheet[2] = edited(sheet[2], "次の表", styled + "次の表");
    sheet[7] = edited(sheet[7], "長い問題", "長い問題" + styled);
    composed_worksheet w;
    ASSERT_EQ(compose_keeping_the_views_places(w, sheet), FSEGS_DONE) << w.msg;
    std::string shown = worksheet_text(sheet);
    std::vector<std::string> plain = sheet;
    plain[2] = edited(plain[2], styled + "次の表", "次の表");
    std::vector<std::string> typed = plain;
    typed[2] = edited(typed[2], "次の表", "次の表x");
    const struct {
        const char* name;
        const std::vector<std::string>& sheet;
        int kept_in_place;
    } steps[] = {{"taken out of the first question", plain, 0}, {"a key there", typed, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        composed_worksheet full;
        ASSERT_NO_FATAL_FAILURE(recompose_as_the_view(w, shown, step.sheet, full));
        EXPECT_EQ(w.ctx.kept_in_place, step.kept_in_place);
        EXPECT_EQ(w.ctx.frames[10].state, 2);
    }
}

// As the worksheet view recomposes: frames that move down or up behind a
// frame that grew or shrank are placed again where their segments stand,
// set back to their composition where placing and showing them wrote (the
// view's places written into every segment here), instead of their kept
// composition being copied over them; the frames placed again are what a
// copy of their composition gives, and the layout is the one a full
// composition gives.
TEST(FrameReuse, FramesPlacedAgainInPlaceAreWhatACopyOfTheirCompositionGives) {
    // Short questions, most of them in one part, some split between columns
    // or pages.
    std::vector<std::string> sheet{nombre_frame(), title_frame()};
    for (int n = 1; n <= 40; ++n)
        sheet.push_back(sample_question(n, {"【" + std::to_string(n) + "】 " + sample_text(40 + 23 * (n % 7), n)},
                                        " space-before=\"7.75pt\""));
    auto grow = [](std::vector<std::string> b, size_t k, int n) {
        b[k] = edited(b[k], "</p>", "</p><p>" + sample_text(n, int(k)) + "</p>");
        return b;
    };
    // (A paragraph more than the room behind the frame takes is made
    // copying.)
    const struct {
        const char* name;
        std::vector<std::string> sheet;
        int kept_in_place;
    } steps[] = {
        {"the second question grows a line", grow(sheet, 3, 30), 1},
        {"and a line more", grow(sheet, 3, 60), 1},
        {"and a paragraph", grow(sheet, 3, 400), 0},
        {"and back", grow(sheet, 3, 30), 1},
        {"and back again", sheet, 1},
    };
    composed_worksheet w;
    ASSERT_EQ(compose_keeping_the_views_places(w, sheet), FSEGS_DONE) << w.msg;
    std::string shown = worksheet_text(sheet);
    int placed = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // What the view writes when it places the pages.
        for (int i = 1; i < w.ctx.seg_count; ++i) {
            fseg& s = w.ctx.segs[size_t(i)];
            if (s.kind == FSEG_SPARE) continue;
            s.nest_depth = 1;
            s.drawn_x = s.drawn_y = s.drawn_w = s.drawn_h = 9;
            s.view_mark = 2;
        }
        const std::string text = worksheet_text(step.sheet);
        mark_changed_frames(shown, text, w.ctx.edited_frames);
        shown = text;
        ASSERT_EQ(w.compose(step.sheet), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        EXPECT_EQ(w.ctx.kept_in_place, step.kept_in_place);
        placed += w.ctx.placed_from_place;
        composed_worksheet full;
        full.set_style(two_column_style_text());
        ASSERT_EQ(full.compose(step.sheet), FSEGS_DONE) << full.msg;
        // The frames kept where they stood keep the view's places; all else
        // is what the whole composition gives.
        fcmini_ctx composed = w.ctx;
        for (const frame_info_entry& e : composed.frames)
            for (int i = e.first_seg; (e.state == 2 || e.same_as_before) && i <= e.last_seg; ++i) {
                fseg& s = composed.segs[size_t(i)];
                s.nest_depth = s.drawn_x = s.drawn_y = s.drawn_w = s.drawn_h = s.view_mark = 0;
            }
        EXPECT_EQ(difference(composed, full.ctx), "");
    }
    EXPECT_GT(placed, 8);
}

// Keys in random questions, the view having drawn only some of the pages
// (its places written into a random part of the segments, the others left
// as composing left them): the frames placed again where they stand are
// set back alike, and the layout is the one a full composition gives.
TEST(FrameReuse, FramesPlacedAgainInPlaceAmongPagesTheViewDidNotDrawAreWhatAWholeCompositionGives) {
    std::vector<std::string> sheet{nombre_frame(), title_frame()};
    for (int n = 1; n <= 40; ++n)
        sheet.push_back(sample_question(n, {"【" + std::to_string(n) + "】 " + sample_text(40 + 23 * (n % 7), n)},
                                        " space-before=\"7.75pt\""));
    uint32_t seed = 103;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    composed_worksheet w;
    ASSERT_EQ(compose_keeping_the_views_places(w, sheet), FSEGS_DONE) << w.msg;
    std::string shown = worksheet_text(sheet);
    std::vector<std::string> now = sheet;
    int placed = 0;
    for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE(step);
        for (int i = 1; i < w.ctx.seg_count; ++i) {
            fseg& s = w.ctx.segs[size_t(i)];
            if (s.kind == FSEG_SPARE || next(3) == 0) continue;
            s.nest_depth = 1;
            s.line_index = int32_t(1 + next(40));
            s.drawn_x = s.drawn_y = s.drawn_w = s.drawn_h = 9;
            s.view_mark = int32_t(1 + next(4));
        }
        const size_t k = 2 + next(40);
        now = next(4) == 0 ? sheet : now;
        now[k] = edited(sheet[k], "</p>", "</p><p>" + sample_text(int(next(90)), int(k)) + "</p>");
        const std::string text = worksheet_text(now);
        mark_changed_frames(shown, text, w.ctx.edited_frames);
        shown = text;
        ASSERT_EQ(w.compose(now), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        placed += w.ctx.placed_from_place;
        composed_worksheet full;
        full.set_style(two_column_style_text());
        ASSERT_EQ(full.compose(now), FSEGS_DONE) << full.msg;
        fcmini_ctx composed = w.ctx;
        for (const frame_info_entry& e : composed.frames)
            for (int i = e.first_seg; (e.state == 2 || e.same_as_before) && i <= e.last_seg; ++i) {
                fseg& s = composed.segs[size_t(i)];
                s.nest_depth = s.line_index = s.drawn_x = s.drawn_y = s.drawn_w = s.drawn_h = s.view_mark = 0;
            }
        EXPECT_EQ(difference(composed, full.ctx), "");
    }
    EXPECT_GT(placed, 8);
}

namespace {

// A worksheet whose answers follow an all-answers heading, shown or not.
std::vector<std::string> sheet_with_answers(const char* heading_shown, const std::string& answer) {
    std::vector<std::string> b{nombre_frame(), title_frame()};
    for (int k = 1; k <= 6; ++k) b.push_back(sample_question(k, {"問題" + std::to_string(k) + "の文"}));
    b.push_back("<pbreak />");
    b.push_back(sheet_frame(std::string("type=\"zenkaito\" multicol=\"true\" show=\"") + heading_shown + "\"",
                            {"答・解説"}));
    b.push_back(sheet_frame("type=\"kotae\" mondai-id=\"90000001\" show=\"1\"", {answer}));
    b.push_back(sheet_frame("type=\"kaito\" mondai-id=\"90000001\" show=\"1\"", {"解説"}));
    return b;
}

}  // namespace

TEST(FrameReuse, KeystrokesAmongAnswersAHiddenHeadingHidesAreWhatAWholeCompositionGives) {
    // As the view recomposes, the records of the frames read before are
    // used again: an answer keeps the hiding its heading gives it, and a
    // heading shown again shows the answers behind it.
    const struct {
        const char* name;
        std::vector<std::string> sheet;
        bool a_key;  // the other frames are copied
    } steps[] = {
        {"a key in a hidden answer", sheet_with_answers("0", "答え"), true},
        {"another key there", sheet_with_answers("0", "答えだ"), true},
        {"the heading shown", sheet_with_answers("1", "答えだ"), false},
        {"a key in a shown answer", sheet_with_answers("1", "答えだよ"), true},
        {"the heading hidden again", sheet_with_answers("0", "答えだよ"), false},
    };
    composed_worksheet w;
    const std::vector<std::string> first = sheet_with_answers("0", "答");
    ASSERT_EQ(compose_keeping_the_views_places(w, first), FSEGS_DONE) << w.msg;
    std::string shown = worksheet_text(first);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        composed_worksheet full;
        recompose_as_the_view(w, shown, step.sheet, full);
        ASSERT_EQ(w.ctx.frames.size(), full.ctx.frames.size());
        for (std::size_t k = 0; k < w.ctx.frames.size(); ++k)
            EXPECT_EQ(w.ctx.frames[k].hidden, full.ctx.frames[k].hidden) << k;
        if (step.a_key) EXPECT_FALSE(reused(w).empty());
    }
}

namespace {

// The first difference between two contexts that composed the same
// keystrokes, one through the frames the table's build left as they lay
// and the runs of frames kept where they stood taken at once, the other
// through every entry written anew and kept one by one: the arrays, both
// tables, what is noted of each entry, the frame segments and their links.
std::string difference_of_paths(const fcmini_ctx& a, const fcmini_ctx& b) {
    if (a.seg_count != b.seg_count) return "segment counts";
    for (int i = 0; i < a.seg_count; ++i)
        if (segment_fields(a.segs[size_t(i)]) != segment_fields(b.segs[size_t(i)]))
            return "segment " + std::to_string(i);
    const auto same_lists = [](const frame_info_entry& x, const frame_info_entry& y) {
        return x.laid_frames == y.laid_frames && x.keys == y.keys && x.font_keys == y.font_keys &&
               x.font_faces == y.font_faces && x.font_indices == y.font_indices;
    };
    for (const auto& [name, ta, tb] : {std::tuple{"table", &a.frames, &b.frames},
                                       std::tuple{"table kept", &a.prev_frames, &b.prev_frames}}) {
        if (ta->size() != tb->size()) return std::string(name) + " sizes";
        for (size_t k = 0; k < ta->size(); ++k)
            if (!(static_cast<const frame_info_values&>((*ta)[k]) == (*tb)[k]) || !same_lists((*ta)[k], (*tb)[k]))
                return std::string(name) + " entry " + std::to_string(k);
    }
    if (a.kept_marks != b.kept_marks) return "what is noted of the entries";
    if (a.frame_segs != b.frame_segs) return "the list of frame segments";
    if (a.frame_links.size() != b.frame_links.size()) return "frame link counts";
    for (size_t k = 0; k < a.frame_links.size(); ++k)
        if (!a.frame_links[k].same_reading(b.frame_links[k]) || a.frame_links[k].body_frame != b.frame_links[k].body_frame)
            return "frame link " + std::to_string(k);
    if (a.composed_frames.size() != b.composed_frames.size()) return "kept composition counts";
    for (size_t k = 0; k < a.composed_frames.size(); ++k)
        if (a.composed_frames[k].valid != b.composed_frames[k].valid ||
            a.composed_frames[k].segs.size() != b.composed_frames[k].segs.size())
            return "kept composition " + std::to_string(k);
    if (a.kept_in_place != b.kept_in_place) return "kept in place";
    // The runs the array holds, as the arrow keys ask them.
    for (const fcmini_ctx* c : {&a, &b}) {
        bool number = false, source = false;
        for (int i = 0; i < c->seg_count; ++i) {
            number = number || c->segs[size_t(i)].run_flag == 1;
            source = source || c->segs[size_t(i)].run_flag == 2;
        }
        if (c->has_number_runs != number || c->has_source_runs != source) return "the runs the array holds";
    }
    return {};
}

}  // namespace

TEST(FrameReuse, FramesKeptWhereTheyStoodTakenAtOnceAreWhatKeepingEachGives) {
    // Keystrokes as the view makes them, in a worksheet long enough for
    // runs of frames kept where they stood before and behind the frame
    // typed in, across a print break and a second title: each composed
    // twice, the second time with every entry of the table written anew
    // and each frame kept one by one (the other tests compare the latter
    // with whole compositions). Both give the same array, tables and
    // lists, also where an edit moves the frames behind it (a paragraph
    // more), brings in a font the frames behind do not use, types in
    // another frame, or shows and hides answers behind a heading.
    std::vector<std::string> sheet = two_column_blocks(8, false);
    sheet.insert(sheet.end() - 3, "<cbreak />");
    // Questions with a problem-number run and a source run among them.
    for (int k = 21; k <= 26; ++k)
        sheet.push_back(sample_question(
            k, {(k == 22 ? "<number-s type=\"major\" aster=\"false\" />【2】<tab /><number-e />" : "") +
                sample_text(90, k) + (k == 24 ? "<source-s />（教科書 12ページ）<source-e />" : "")}));
    sheet.push_back(sheet_frame("type=\"zenkaito\" multicol=\"true\" show=\"0\"", {"答・解説"}));
    sheet.push_back(sheet_frame("type=\"kotae\" mondai-id=\"90000001\" show=\"1\"", {"答え"}));
    const auto typed = [&](std::vector<std::string> b, size_t k, const std::string& text) {
        b[k] = edited(b[k], "長い問題", "長い問題" + text);
        return b;
    };
    const auto answers_shown = [&](std::vector<std::string> b, const char* shown) {
        b[b.size() - 2] = sheet_frame(std::string("type=\"zenkaito\" multicol=\"true\" show=\"") + shown + "\"", {"答・解説"});
        return b;
    };
    const std::string long_paragraph = "</p><p>" + sample_text(300, 7);
    // The last question before the answers.
    const auto in_the_last = [&](std::vector<std::string> b, const std::string& text) {
        const size_t k = b.size() - 3;
        b[k] = edited(b[k], "<p>", "<p>" + text);
        return b;
    };
    std::vector<std::string> a_font = typed(sheet, 5, "xyz");
    a_font[2] = edited(a_font[2], "次の表", "<font name=\"Kelda Roman Bold\" />b次の表");
    const struct {
        const char* name;
        std::vector<std::string> sheet;
    } steps[] = {
        {"a first key", typed(sheet, 5, "x")},
        {"a second key", typed(sheet, 5, "xy")},
        {"a third key", typed(sheet, 5, "xyz")},
        {"a fourth key", typed(sheet, 5, "xyzw")},
        {"a paragraph more", typed(sheet, 5, "xyzw" + long_paragraph)},
        {"a key behind it", typed(sheet, 5, "xyzw" + long_paragraph + "a")},
        {"another key there", typed(sheet, 5, "xyzw" + long_paragraph + "ab")},
        {"the paragraph taken out", typed(sheet, 5, "xyz")},
        {"a key again", typed(sheet, 5, "xy")},
        {"another font before it", a_font},
        {"a key behind the font", typed(a_font, 5, "xyzv")},
        {"a key in a frame further on", typed(a_font, 9, "u")},
        {"another key there", typed(a_font, 9, "uv")},
        {"yet another key there", typed(a_font, 9, "uvw")},
        {"the answers shown", answers_shown(typed(a_font, 9, "uvw"), "1")},
        {"a key in front of them", answers_shown(typed(a_font, 9, "uvwx"), "1")},
        {"another key in front of them", answers_shown(typed(a_font, 9, "uvwxy"), "1")},
        {"the answers hidden again", answers_shown(typed(a_font, 9, "uvwxy"), "0")},
        {"a key in the first question after that", answers_shown(typed(a_font, 4, "s"), "0")},
        {"another key there", answers_shown(typed(a_font, 4, "st"), "0")},
        {"a key in the last question", in_the_last(typed(a_font, 4, "st"), "r")},
        {"another key there", in_the_last(typed(a_font, 4, "st"), "rq")},
        {"a paragraph more there", in_the_last(typed(a_font, 4, "st"), "rq" + long_paragraph)},
    };
    composed_worksheet w, one_by_one;
    ASSERT_EQ(compose_keeping_the_views_places(w, sheet), FSEGS_DONE) << w.msg;
    ASSERT_EQ(compose_keeping_the_views_places(one_by_one, sheet), FSEGS_DONE) << one_by_one.msg;
    std::string shown = worksheet_text(sheet);
    int kept_in_place = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string text = worksheet_text(step.sheet);
        mark_changed_frames(shown, text, w.ctx.edited_frames);
        one_by_one.ctx.edited_frames = w.ctx.edited_frames;
        shown = text;
        ASSERT_EQ(w.compose(step.sheet), FSEGS_DONE) << w.msg;
        // The table as the composition before left it, but every entry to
        // be written anew.
        one_by_one.ctx.frames_handed_over = false;
        ASSERT_EQ(one_by_one.compose(step.sheet), FSEGS_DONE) << one_by_one.msg;
        EXPECT_EQ(difference_of_paths(w.ctx, one_by_one.ctx), "");
        EXPECT_EQ(w.check(), "");
        kept_in_place += w.ctx.kept_in_place;
    }
    EXPECT_GE(kept_in_place, 10);
}
