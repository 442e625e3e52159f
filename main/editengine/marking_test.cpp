#include "main/editengine/marking.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "main/compose/frame_changes.h"
#include "main/editengine/internal_form.h"
#include "main/editengine/marked_text.h"
#include "tests/support/edit_sheets.h"

namespace {

std::string internal_of(std::string_view doc) {
    std::string out, msg;
    EXPECT_EQ(fcmini_int_xml(doc, out, doc.size() * 10 + 64, msg), 0) << msg;
    return out;
}

std::string restored(std::string_view doc, const fcmini_edit_ctx* ctx = nullptr, const fcmini_ctx* segs = nullptr) {
    std::string out, msg;
    EXPECT_EQ(mark_and_restore(ctx, segs, internal_of(doc), out, msg), 0) << msg;
    return out;
}

constexpr std::string_view kOneFrame =
    "<fctext>\r\n<frame type=\"text\">\r\n<p>ab</p>\r\n<p>c<tab />d</p>\r\n</frame>\r\n</fctext>";

fcmini_edit_ctx character_context(int start_moji, int start_side, int end_frame, int end_moji, int end_side) {
    fcmini_edit_ctx ctx;
    ctx.start_frame = 1;
    ctx.start_moji = start_moji;
    ctx.start_side = start_side;
    ctx.end_frame = end_frame;
    ctx.end_moji = end_moji;
    ctx.end_side = end_side;
    return ctx;
}

TEST(MarkAndRestore, WithoutContextGivesTheDocumentBackAsRecorded) {
    // CR LF inside frames goes, paragraph ends carry <pend />, line breaks
    // between frames and text outside frames stay.
    EXPECT_EQ(restored(kOneFrame),
              "<fctext>\r\n<frame type=\"text\"><p>ab<pend /></p><p>c<tab />d<pend /></p></frame>\r\n</fctext>");
    // The characters of the text that are markup come back escaped, so that
    // a formula typed as "0<p かつ q>1" stays text through every edit.
    const std::string escaped = "<fctext><frame><p>0&lt;p かつ q&gt;1 &amp; 2</p></frame></fctext>";
    const std::string back = restored(escaped);
    EXPECT_EQ(back, "<fctext><frame><p>0&lt;p かつ q&gt;1 &amp; 2<pend /></p></frame></fctext>");
    std::string stripped = back;
    remove_every(stripped, kMarkPend);
    EXPECT_EQ(internal_of(stripped), internal_of(escaped));
}

TEST(MarkAndRestore, WritesTheCharacterMarkersTheContextNames) {
    // Frame 1: a=1 b=2 pend=3, c=4 tab=5 d=6 pend=7.
    const struct {
        const char* name;
        fcmini_edit_ctx ctx;
        const char* expected;
    } cases[] = {
        {"a caret behind the paragraph's last character", character_context(2, 2, -1, 0, 0),
         "<p>ab<ins /><pend /></p><p>c<tab />d<pend /></p>"},
        {"a range of one character", character_context(2, 1, 1, 2, 2),
         "<p>a<rep-s />b<rep-e /><pend /></p><p>c<tab />d<pend /></p>"},
        {"the same side on both ends leaves the end marker", character_context(2, 1, 1, 2, 1),
         "<p>a<rep-e />b<pend /></p><p>c<tab />d<pend /></p>"},
        {"an end left at 0 marks the start alone", character_context(4, 1, 0, 0, 0),
         "<p>ab<pend /></p><p><rep-s />c<tab />d<pend /></p>"},
        {"a paragraph end and an object's tag take markers", character_context(3, 1, 1, 5, 2),
         "<p>ab<rep-s /><pend /></p><p>c<tab /><rep-e />d<pend /></p>"},
        {"nothing for frame id 0", fcmini_edit_ctx{}, "<p>ab<pend /></p><p>c<tab />d<pend /></p>"},
    };
    for (const auto& c : cases) {
        const std::string out = restored(kOneFrame, &c.ctx);
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << "\n" << out;
    }
    fcmini_edit_ctx after = character_context(2, 1, 1, 2, 2);
    after.mark_after_char = 1;
    EXPECT_NE(restored(kOneFrame, &after).find("<p>ab<rep-s /><rep-e /><pend />"), std::string::npos);
}

TEST(MarkAndRestore, FailsOnADamagedInternalForm) {
    std::string internal = internal_of(kOneFrame);
    internal.erase(internal.find("00001") + 3, 2);
    std::string out, msg;
    EXPECT_EQ(mark_and_restore(nullptr, nullptr, internal, out, msg), -1);
    EXPECT_EQ(msg, "Incorrect length of #PCDATA string(mark_and_restore)");
    msg.clear();
    EXPECT_EQ(mark_and_restore_block(fcmini_edit_ctx{}, internal, out, msg), -1);
    EXPECT_EQ(msg, "Incorrect length of #PCDATA string(mark_and_restore)");
}

TEST(MarkAndRestore, BlockMarkersStandBeforeFrameStartTags) {
    const std::string doc = "<fctext><frame type=\"a\"><p>x</p></frame><frame type=\"b\"><p>y</p></frame>"
                            "<frame type=\"c\"><p>z</p></frame></fctext>";
    fcmini_edit_ctx ctx;
    ctx.start_frame = ctx.end_frame = 1;  // the end is ignored on the start's frame
    ctx.ins_frame = 2;
    ctx.del_s_frame = 2;  // a later rule replaces an earlier one
    ctx.rep_e_k_frame = 3;
    ctx.rep_s_k_frame = -1;
    std::string out, msg;
    ASSERT_EQ(mark_and_restore_block(ctx, internal_of(doc), out, msg), 0);
    EXPECT_EQ(out, "<fctext><rep-s /><frame type=\"a\"><p>x<pend /></p></frame><del-s /><frame type=\"b\"><p>y<pend />"
                   "</p></frame><rep-e-k /><frame type=\"c\"><p>z<pend /></p></frame></fctext>");
    ASSERT_EQ(mark_and_restore_target_frame(2, internal_of(doc), out, msg), 0);
    EXPECT_NE(out.find("<target-frame /><frame type=\"b\">"), std::string::npos);
    EXPECT_EQ(CountSubstring(out, "<target-frame />"), 1);
}

TEST(CutAttribute, TakesTheValueOutOfTheTag) {
    std::string rest;
    EXPECT_EQ(cut_attribute("tab moji-id=\"5\" /", "moji-id", rest), "5");
    EXPECT_EQ(rest, "tab /");
    EXPECT_EQ(cut_attribute("frame type=\"x\" id=\"f012\"", "id", rest), "f012");
    EXPECT_EQ(rest, "frame type=\"x\"");
    EXPECT_EQ(cut_attribute("frame mondai-id=\"1\"", "id", rest), "");
    EXPECT_EQ(rest, "frame mondai-id=\"1\"");
    EXPECT_EQ(cut_attribute("p id=\"unclosed", "id", rest), "");
    EXPECT_EQ(rest, "p id=\"unclosed");
}

TEST(MarkAndRestore, BuiltWorksheetComesBackWhole) {
    edit_sheet s;
    std::string back = restored(s.document);
    remove_every(back, kMarkPend);
    // The builder's documents have line breaks only between frames and
    // paragraphs; without them the restored text is the document.
    std::string doc = s.document;
    remove_every(doc, "\r\n");
    remove_every(back, "\r\n");
    EXPECT_EQ(back, doc);
}

// The cached restore against the whole one: the same text, code and message
// for every context, with the cache cold, warm, and after a frame changed.
struct cached_case {
    const char* name;
    std::string doc;
};

std::vector<fcmini_edit_ctx> contexts_over(std::string_view internal) {
    std::vector<fcmini_edit_ctx> out;
    int frames = 0;
    for (std::size_t f = internal.find("<frame"); f != std::string_view::npos; f = internal.find("<frame", f + 1))
        ++frames;
    for (int frame = 1; frame <= frames + 1; ++frame)
        for (int moji : {1, 2, 3, 5, 8})
            for (int side : {1, 2}) {
                out.push_back(character_context(moji, side, 0, 0, 0));  // a caret (no end)
                out.back().start_frame = frame;
                out.push_back(character_context(moji, side, frame, moji + 2, 3 - side));  // a range
                out.back().start_frame = frame;
                out.push_back(out.back());
                out.back().mark_after_char = 1;
                out.push_back(character_context(moji, side, -1, 0, 0));  // <ins />
                out.back().start_frame = frame;
            }
    // A range across two frames.
    fcmini_edit_ctx across = character_context(2, 1, 2, 1, 2);
    out.push_back(across);
    return out;
}

void expect_cached_restore_as_whole(const std::string& internal, restored_frames& cache, const std::string& name) {
    for (const fcmini_edit_ctx& ctx : contexts_over(internal)) {
        std::string whole, cached, whole_msg, cached_msg;
        const int w = mark_and_restore(&ctx, nullptr, internal, whole, whole_msg);
        const int c = mark_and_restore_cached(ctx, nullptr, internal, cached, cached_msg, cache);
        const std::string where = name + " frame " + std::to_string(ctx.start_frame) + " moji " +
                                  std::to_string(ctx.start_moji) + " side " + std::to_string(ctx.start_side) +
                                  " end " + std::to_string(ctx.end_frame);
        ASSERT_EQ(c, w) << where;
        EXPECT_EQ(cached_msg, whole_msg) << where;
        if (w == 0) {
            ASSERT_EQ(cached, whole) << where;
        }
    }
}

TEST(MarkAndRestoreCached, GivesTheWholeRestoreByteForByte) {
    edit_sheet s(3);
    const std::string frames3 =
        "<fctext>\r\n<frame type=\"a\"><p>x&lt;y</p></frame>\r\n<frame type=\"b\"><p>yz<tab />w</p></frame>"
        "<frame type=\"c\"><p>z</p></frame>\r\n</fctext>";
    const cached_case cases[] = {
        {"one frame", std::string(kOneFrame)},
        {"three frames", frames3},
        {"a built worksheet", s.document},
        // Unknown tags, escapes and a stray "<" in the text; markup between
        // frames; a frame tag with an id of its own, and one whose id gives
        // no number.
        {"unknown tags and escapes",
         "<fctext><book x=\"1\"><frame type=\"a\" id=\"own\"><p>1&lt;2 <unknown a=\"b\">q</unknown> &amp; &gt;</p>"
         "</frame><mystery /><frame type=\"b\"><p><font name=\"x\" />ab<caret />c</p></frame>\r\n"
         "<frame id=\"\" type=\"c\"><p>d<pend />e</p></frame><frame type=\"d\"><p>f</p></frame></book></fctext>"},
        // A frame tag inside a frame's content, a tag that is no frame but
        // begins so, text behind the last frame.
        {"frame tags in content",
         "<fctext><frame type=\"a\"><p>a<frame type=\"in\" />b</p></frame><frameset /><frame type=\"b\">"
         "<p>c</p></frame></fctext>"},
        // No frame at all.
        {"no frame", "<fctext><p></p><br /></fctext>"},
    };
    for (const cached_case& c : cases) {
        restored_frames cache;
        const std::string internal = internal_of(c.doc);
        expect_cached_restore_as_whole(internal, cache, std::string(c.name) + " (cold)");
        EXPECT_GT(cache.hits, 0u) << c.name;
        expect_cached_restore_as_whole(internal, cache, std::string(c.name) + " (warm)");
        // A frame made longer and another shorter: the pieces behind move.
        std::string changed = c.doc;
        const std::size_t p = changed.find("<p>");
        if (p != std::string::npos) changed.insert(p + 3, "<bold-s />NEW<bold-e />");
        const std::size_t last = changed.rfind("</p>");
        if (last != std::string::npos && last > 0) changed.erase(last - 1, 1);
        expect_cached_restore_as_whole(internal_of(changed), cache, std::string(c.name) + " (changed)");
        expect_cached_restore_as_whole(internal, cache, std::string(c.name) + " (back)");
    }
}

TEST(MarkAndRestoreCached, DamagedTextGivesTheWholeRestoresAnswer) {
    const std::string frames =
        "<fctext><frame type=\"a\"><p>ab</p></frame><frame type=\"b\"><p>cd</p></frame></fctext>";
    const std::string good = internal_of(frames);
    std::vector<std::pair<std::string, std::string>> damaged;
    // A unit cut short in the second frame, a NUL in it, a tag of the first
    // frame that runs into the second, a tag without its end at the text's
    // end.
    std::string cut = good;
    cut.erase(cut.rfind("00001") + 3, 2);
    damaged.emplace_back("a unit cut short", cut);
    std::string nul = good;
    nul[nul.rfind("00001") + 2] = '\0';
    damaged.emplace_back("a NUL", nul);
    std::string across = good;
    across.erase(across.find("</frame>") + 7, 1);
    damaged.emplace_back("a tag into the next frame", across);
    damaged.emplace_back("a tag without its end", good.substr(0, good.size() - 3));
    for (const auto& [name, internal] : damaged) {
        restored_frames cache;
        // Warm with the sound form first, so that held pieces stand before
        // and behind the damage.
        expect_cached_restore_as_whole(good, cache, name + " (sound)");
        expect_cached_restore_as_whole(internal, cache, name);
        expect_cached_restore_as_whole(good, cache, name + " (sound again)");
    }
}

}  // namespace

namespace {

// The form of a document as the view's conversion makes it after the one
// before, with the change it tells (the store's marking as the hint).
struct told_forms {
    int_xml_frame_cache converter;
    std::string last_document;
    std::vector<frame_range> last_frames;
    std::string form(const std::string& document) {
        std::string out, msg;
        std::vector<uint8_t> changed;
        frame_scan scan;
        int_xml_hint hint;
        if (!last_document.empty()) {
            mark_changed_frames(last_document, document, changed, &last_frames, &scan);
            hint = {last_document.size(), scan.head, scan.tail, &scan.spans};
        }
        EXPECT_EQ(fcmini_int_xml(document, out, 20 * document.size() + 64, msg, &converter,
                                 last_document.empty() ? nullptr : &changed, last_document.empty() ? nullptr : &hint),
                  0)
            << msg;
        last_document = document;
        last_frames = frame_ranges(document);
        return out;
    }
};

}  // namespace

// The pieces a form is told to have kept from the form they were made from
// are taken without comparing them, and the restore is the whole one's, byte
// for byte: through edits inside a frame, frames put in and taken out, and a
// change told of another form than the pieces were made from (compared then).
TEST(MarkAndRestoreCached, PiecesToldKeptAreTakenWithoutComparing) {
    edit_sheet s(4);
    std::vector<std::string> documents = {s.document};
    const auto edited = [&](std::string d, std::string_view at, std::string_view put) {
        const std::size_t p = d.find(at);
        EXPECT_NE(p, std::string::npos) << at;
        if (p != std::string::npos) d.insert(p, put);
        return d;
    };
    documents.push_back(edited(documents.back(), "</p>", "あ"));
    documents.push_back(edited(documents.back(), "</p>", "い"));
    // A character of the first frame changed for another as long: every
    // piece stands where it stood, only the first frame's bytes differ.
    std::string same_length = documents.back();
    same_length.replace(same_length.find("あい"), 6, "かき");
    documents.push_back(same_length);
    documents.push_back(edited(documents.back(), "<frame", "<frame type=\"text\"><p>足した枠</p></frame>\r\n"));
    documents.push_back(documents[2]);
    const std::size_t last_p = documents.back().rfind("</p>");
    documents.push_back(documents.back().substr(0, last_p) + "う" + documents.back().substr(last_p));
    told_forms forms;
    restored_frames cache;
    std::size_t told_hits = 0;
    for (std::size_t k = 0; k < documents.size(); ++k) {
        const std::string internal = forms.form(documents[k]);
        cache.told = forms.converter.last_change;
        // The last form is told as one following another form than the one
        // the pieces were made from: nothing is taken as told.
        if (k + 1 == documents.size()) cache.told.base += 1000;
        const std::size_t before = cache.hits_told;
        // A keystroke's marking: a caret in the last frame.
        fcmini_edit_ctx caret = character_context(1, 1, 0, 0, 0);
        caret.start_frame = int(frame_ranges(documents[k]).size());
        std::string whole, cached, whole_msg, cached_msg;
        ASSERT_EQ(mark_and_restore_cached(caret, nullptr, internal, cached, cached_msg, cache),
                  mark_and_restore(&caret, nullptr, internal, whole, whole_msg));
        EXPECT_EQ(cached, whole) << k;
        if (k > 0 && k + 1 < documents.size()) EXPECT_GT(cache.hits_told, before) << k;
        if (k + 1 == documents.size()) EXPECT_EQ(cache.hits_told, before);
        told_hits = cache.hits_told;
    }
    EXPECT_GT(told_hits, 0u);
}
