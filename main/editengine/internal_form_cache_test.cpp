// The one-pass preparation of a frame's text against the three whole-text
// rewrites it replaces, and the frame cache against the conversion without
// it: on a corpus of worksheets and on documents the engine edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "main/compose/frame_changes.h"
#include "main/editengine/delete_range.h"
#include "main/editengine/internal_form.h"
#include "main/editengine/paste.h"
#include "main/editengine/typing.h"
#include "main/text/text_helpers.h"
#include "tests/support/edit_sheets.h"

namespace {

std::string three_rewrites(std::string_view content) {
    std::string s = replace_str_all(content, "\r\n", "");
    s = replace_str_all(s, "<<", "&lt;<");
    return replace_str_all(s, ">>", ">&gt;");
}

// Texts made of the pieces the rewrites look at, run together at random.
std::vector<std::string> random_texts(int count) {
    static const char* const kPieces[] = {"<",  ">",   "\r",   "\n",      "\r\n", "&",  "amp;", "lt;", "a",
                                          "あ", "<p>", "</p>", "<tab />", "<<",   ">>", " ",    "gt;"};
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1), length(0, 40);
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) {
        std::string t;
        for (std::size_t n = length(rng); n > 0; --n)
            t += kPieces[piece(rng)];
        out.push_back(t);
    }
    return out;
}

std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(VARNO_SOURCE_DIR) + "/tests/fixtures/repair/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(InternalFormPrepare, OnePassIsTheThreeRewrites) {
    std::vector<std::string> texts = {"",         "\r\n",       "\r\r\n\n", "<<<",     ">>>",          "<<<<",
                                      "<\r\n<",   ">\r\n>",     "><<>>",    "a<<b>>c", "<p>x</p>\r\n", "\r",
                                      "<<\r\n<<", ">\r\n\r\n>", "<>>",      "<<>"};
    for (std::string& t : random_texts(3000))
        texts.push_back(std::move(t));
    for (const std::string& t : texts) {
        std::string one;
        int_xml_prepare(t, one);
        EXPECT_EQ(one, three_rewrites(t)) << "\"" << t << "\"";
    }
}

// Converts with and without the cache; both results and forms must agree.
void expect_same_form(int_xml_frame_cache& cache, const std::string& doc, const std::string& name) {
    std::string plain, cached, plain_msg = "as given", cached_msg = "as given";
    const int r = fcmini_int_xml(doc, plain, 9 * doc.size() + 1, plain_msg);
    EXPECT_EQ(fcmini_int_xml(doc, cached, 9 * doc.size() + 1, cached_msg, &cache), r) << name;
    EXPECT_EQ(cached_msg, plain_msg) << name;
    if (r == 0) {
        EXPECT_EQ(cached, plain) << name;
    }
}

TEST(InternalFormCache, SameFormAsWithoutItOnTheCorpus) {
    std::vector<std::pair<std::string, std::string>> corpus;
    {
        edit_sheet small;
        corpus.emplace_back("built worksheet", small.document);
        edit_sheet large(70);
        corpus.emplace_back("20-page worksheet", large.document);
    }
    for (const char* f : {"broken_tag.xml", "missing_answer.xml", "old_worksheet.xml"})
        corpus.emplace_back(f, read_fixture(f));
    corpus.emplace_back("edges",
                        "<frame></frame><frame><p></p></frame><frame>&amp;lt;<<b>>\r\n</frame>"
                        "<frame>a<b</frame><frame><p>a</p></frame><frame><p>b</p>");
    corpus.emplace_back("too many positions",
                        "<frame><p>a</p></frame><frame>" + std::string(kMaxMojiId + 1, 'a') + "</frame>");
    corpus.emplace_back("not UTF-8", "<frame><p>a</p></frame><frame>\x80</frame>");
    // The same frames in another order, one twice, and one left out: the
    // frames are found again by their content wherever they stand.
    corpus.emplace_back("in order", "<frame><p>a</p></frame><frame><p>b</p></frame><frame><p>c</p></frame>");
    corpus.emplace_back("reversed", "<frame><p>c</p></frame><frame><p>b</p></frame><frame><p>a</p></frame>");
    corpus.emplace_back("one twice", "<frame><p>b</p></frame><frame><p>b</p></frame><frame><p>a</p></frame>");
    corpus.emplace_back("one left out", "<frame><p>b</p></frame><frame><p>a</p></frame>");
    for (const std::string& t : random_texts(300))
        corpus.emplace_back("random", "<frame type=\"text\">" + t + "</frame><frame>" + t + "x</frame>");
    int_xml_frame_cache cache;
    // Each document after the others, then all again: the second round
    // takes the frames from the cache.
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, doc] : corpus)
            expect_same_form(cache, doc, name);
    EXPECT_GT(cache.hits, 0u);
    EXPECT_GT(cache.misses, 0u);
}

TEST(InternalFormCache, AnEditConvertsOnlyTheFramesItChanged) {
    edit_sheet s(12);
    int_xml_frame_cache cache;
    expect_same_form(cache, s.document, "built");
    const std::size_t frames = cache.size();
    ASSERT_GT(frames, 12u);
    // Each edit stored and recomposed; its document converted through the
    // cache of the documents before it.
    // The first edit's document is the restored one, whose frames differ
    // from the built text (no line breaks inside frames): every frame is
    // converted once; from then on only what an edit changed.
    auto type_after = [&](std::u16string_view place) {
        return [&s, place](std::string& out, std::string& msg) {
            fcmini_edit_ctx ctx = caret_after(s, s.at(sheet_place{std::u16string(place)}));
            typing_format_of_sample(ctx);
            ctx.text = "あ";
            return fcmini_update_text({}, s.w.internal, out, ctx, {}, msg, s.env());
        };
    };
    constexpr std::size_t kAny = ~std::size_t(0);
    const struct {
        const char* name;
        std::function<int(std::string& out, std::string& msg)> edit;
        std::size_t changed_frames;
    } edits[] = {
        {"first edit", type_after(u"表の下"), kAny},
        // The caret leaves one frame for another: both change.
        {"type in another frame", type_after(u"二つ目"), 2},
        {"type again in that frame", type_after(u"段落"), 1},
        {"delete over two frames",
         [&](std::string& out, std::string& msg) {
             fcmini_edit_ctx ctx = select_places(s, {u"最後"}, {u"二番"});
             return fcmini_update_text_key({}, s.w.internal, out, ctx, {}, msg, s.env());
         },
         2},
        {"paste paragraphs",
         [&](std::string& out, std::string& msg) {
             fcmini_edit_ctx ctx = caret_after(s, s.at({u"中央"}));
             ctx.paste_text = "<p>貼る段落です。</p><p>もう一つ。</p>";
             ctx.caret_font_name = "ＭＳ 明朝";
             ctx.caret_font_size = 10.5f;
             ctx.caret_color = "0,0,0";
             return fcmini_update_text_paste({}, s.w.internal, out, ctx, {}, msg, s.env());
         },
         2},
    };
    // A second cache told which frames each edit changed (as the view's
    // store finds them) takes the others without comparing them: the same
    // form, the same frames converted.
    int_xml_frame_cache told;
    std::string last = s.document;
    expect_same_form(told, last, "built, told");
    for (const auto& e : edits) {
        std::string out, msg;
        ASSERT_EQ(e.edit(out, msg), 0) << e.name << ": " << msg;
        const std::size_t misses = cache.misses;
        expect_same_form(cache, out, e.name);
        if (e.changed_frames != kAny) {
            EXPECT_EQ(cache.misses - misses, e.changed_frames) << e.name;
        }
        std::vector<uint8_t> changed;
        mark_changed_frames(last, out, changed);
        std::string plain, hinted, told_msg;
        ASSERT_EQ(fcmini_int_xml(out, plain, 9 * out.size() + 1, told_msg), 0) << e.name;
        const std::size_t told_misses = told.misses;
        ASSERT_EQ(fcmini_int_xml(out, hinted, 9 * out.size() + 1, told_msg, &told, &changed), 0) << e.name;
        EXPECT_EQ(hinted, plain) << e.name;
        EXPECT_EQ(told.misses - told_misses, cache.misses - misses) << e.name;
        last = out;
        ASSERT_EQ(s.compose(out), 0) << e.name << ": " << s.w.msg;
    }
    // The cache holds the frames of the last document only.
    EXPECT_LE(cache.size(), frames);
}

}  // namespace

namespace {

// A worksheet of frames of the pieces given, as the view stores one.
std::string pieces_sheet(const std::vector<std::string>& frames) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n";
    for (const std::string& f : frames) s += f + "\r\n";
    return s + "</fctext>\r\n";
}

std::size_t alike_head(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

std::size_t alike_tail(std::string_view a, std::string_view b, std::size_t head) {
    std::size_t n = 0;
    while (n + head < a.size() && n + head < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
    return n;
}

}  // namespace

// Edits of every kind at random places (inside a frame, in a tag, between
// frames, frames put in or taken out, a zero byte), each converted through
// a cache told what the marking of the store found (and given the form
// before, or not, or given it as the text the conversion writes into in
// place): the form is the one a conversion without cache gives, a
// conversion in place that fails leaves the form before as it was and one
// that succeeds puts it back as it was when asked, and the change the cache
// tells lies within the bytes the two forms really begin and end with
// alike, and names the form before it.
TEST(InternalFormCache, TheFormsChangeToldIsWhereTheFormsDiffer) {
    const std::vector<std::string> pieces = {
        "<frame type=\"mondai\"><p>あいう</p></frame>",
        "<frame type=\"mondai\" edit-flg=\"1\" ><p>x&lt;2 と <b>太字</b></p></frame>",
        "<frame type=\"kaito\" space-before=\"5pt\"><p>x+2=5<tab /></p></frame>",
        "<frame type=\"text\"><p>一行目</p>\r\n<p>二行目</p></frame>",
        "<pbreak />",
        "\r\n",
        "</frame>",
        "<frame",
        ">",
        "かき",
        "<<",
        std::string("\0", 1),
    };
    std::mt19937 random(1987);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    int told = 0, one_frame = 0, in_place_rounds = 0;
    int_xml_frame_cache cache;
    std::string before, before_form;
    std::vector<frame_range> before_frames;
    bool known = false;
    for (int round = 0; round < 1500; ++round) {
        if (round % 50 == 0 || !known) {
            std::vector<std::string> frames;
            for (std::size_t k = 1 + pick(10); k > 0; --k) frames.push_back(pieces[pick(4)]);
            before = pieces_sheet(frames);
            std::string msg;
            ASSERT_EQ(fcmini_int_xml(before, before_form, 20 * before.size() + 64, msg, &cache), 0) << msg;
            before_frames = frame_ranges(before);
            known = true;
        }
        std::string after = before;
        for (std::size_t n = 1 + pick(2); n > 0; --n) {
            const std::size_t at = pick(after.size() + 1);
            switch (pick(5)) {
                case 0:
                    after.erase(at, 1 + pick(12));
                    break;
                case 4: {
                    // A character typed into a paragraph, as most edits are.
                    const std::size_t p = after.find("<p>", at);
                    if (p != std::string::npos) after.insert(p + 3, "か");
                    break;
                }
                case 1:
                    after.insert(at, pieces[pick(pieces.size())]);
                    break;
                case 2:
                    if (at < after.size()) after[at] = char('a' + pick(3));
                    break;
                default: {
                    const std::size_t start = after.find("<frame", at);
                    if (start != std::string::npos) after.insert(start, pieces[pick(4)] + "\r\n");
                }
            }
        }
        std::vector<uint8_t> changed;
        frame_scan scan;
        const bool contents_only =
            mark_changed_frames(before, after, changed, round % 2 ? &before_frames : nullptr, &scan);
        ASSERT_EQ(scan.spans, frame_ranges(after));
        int_xml_hint hint;
        hint.was_size = before.size();
        hint.head = scan.head;
        hint.tail = scan.tail;
        hint.spans = &scan.spans;
        const uint64_t before_serial = cache.last_change.serial;
        // Two rounds in three the form before is at hand: the frames the edit
        // left are copied from it, or, in every other of those rounds, kept
        // where they stand in it.
        const bool in_place = round % 3 == 2 && round % 2 == 0;
        std::string form, plain, msg, plain_msg;
        if (in_place) form = before_form;
        if (round % 3 != 0) {
            hint.previous_form = in_place ? std::string_view(form) : std::string_view(before_form);
            hint.previous_serial = before_serial;
        }
        const int r = fcmini_int_xml(after, form, 20 * after.size() + 64, msg, &cache, &changed, &hint);
        const int whole = fcmini_int_xml(after, plain, 20 * after.size() + 64, plain_msg);
        ASSERT_EQ(r, whole) << after;
        if (in_place) ++in_place_rounds;
        if (r != 0) {
            if (in_place) EXPECT_EQ(form, before_form) << after;
            known = false;
            continue;
        }
        ASSERT_EQ(form, plain) << after;
        if (in_place) {
            // The form before, put back for a use of the new one that failed.
            std::string back = form;
            int_xml_frame_cache spare = cache;
            EXPECT_TRUE(spare.put_back_replaced(back));
            EXPECT_EQ(back, before_form) << after;
        }
        const text_change& c = cache.last_change;
        EXPECT_NE(c.serial, 0u);
        EXPECT_NE(c.serial, before_serial);
        if (c.base != 0) {
            ++told;
            EXPECT_EQ(c.base, before_serial);
            EXPECT_EQ(c.base_size, before_form.size());
            const std::size_t head = alike_head(before_form, form);
            EXPECT_LE(c.head, head) << before << "\n---\n" << after;
            EXPECT_LE(c.tail, alike_tail(before_form, form, c.head)) << before << "\n---\n" << after;
            // With the form before at hand, the change told is where the
            // forms differ: its first and last bytes differ in both.
            const std::size_t was_mid = before_form.size() - c.head - c.tail, now_mid = form.size() - c.head - c.tail;
            if (!hint.previous_form.empty() && was_mid > 0 && now_mid > 0) {
                EXPECT_NE(before_form[c.head], form[c.head]) << before << "\n---\n" << after;
                EXPECT_NE(before_form[before_form.size() - c.tail - 1], form[form.size() - c.tail - 1])
                    << before << "\n---\n" << after;
            }
            // An edit inside one frame's content leaves the rest of the form
            // told alike.
            const std::vector<frame_range> form_frames = frame_ranges(form);
            if (contents_only && std::count(changed.begin(), changed.end(), 1) == 1 &&
                form_frames.size() == scan.spans.size()) {
                const std::size_t k = std::size_t(std::find(changed.begin(), changed.end(), 1) - changed.begin()) - 1;
                EXPECT_GE(c.head, form_frames[k].start) << after;
                EXPECT_GE(c.tail, form.size() - form_frames[k].end) << after;
                ++one_frame;
            }
        } else {
            // Only a document with a zero byte is not told.
            EXPECT_TRUE(before.find('\0') != std::string::npos || after.find('\0') != std::string::npos) << after;
        }
        if (HasFailure()) break;
        before = after;
        before_form = form;
        before_frames = frame_ranges(before);
    }
    EXPECT_GT(told, 600);
    EXPECT_GT(one_frame, 80);
    EXPECT_GT(in_place_rounds, 150);
}

// The first edit of a worksheet the builder wrote gives back every frame
// without the line ends between its tags (the form knows none): the cache
// converts only the frame the edit changed, the form is the one a
// conversion without cache gives, the change told is that frame's alone,
// and the other frames, marked by their text, are unmarked by their form.
TEST(InternalFormCache, AFrameWithoutItsLineEndsIsTheFrameItWas) {
    const std::vector<std::string> built = {
        "<frame type=\"mondai\">\r\n<p>あいう</p>\r\n<p>え\r\nお</p>\r\n</frame>",
        "<frame type=\"text\"><p>一行目</p>\r\n<p>二行目</p></frame>",
        "<frame type=\"kaito\">\r\n<p>x&lt;2<<b>></p>\r\n</frame>",
    };
    std::vector<std::string> edited;
    for (const std::string& f : built) edited.push_back(replace_str_all(f, "\r\n", ""));
    edited[1] = replace_str_all(edited[1], "一行目", "一行目か");
    const std::string before = pieces_sheet(built), after = pieces_sheet(edited);
    int_xml_frame_cache cache;
    std::string before_form, form, plain, msg;
    ASSERT_EQ(fcmini_int_xml(before, before_form, 20 * before.size(), msg, &cache), 0) << msg;
    std::vector<uint8_t> changed;
    frame_scan scan;
    mark_changed_frames(before, after, changed, nullptr, &scan);
    EXPECT_EQ(changed, (std::vector<uint8_t>{0, 1, 1, 1}));
    int_xml_hint hint;
    hint.was_size = before.size();
    hint.head = scan.head;
    hint.tail = scan.tail;
    hint.spans = &scan.spans;
    hint.previous_form = before_form;
    hint.previous_serial = cache.last_change.serial;
    const std::size_t misses = cache.misses;
    ASSERT_EQ(fcmini_int_xml(after, form, 20 * after.size(), msg, &cache, &changed, &hint), 0) << msg;
    ASSERT_EQ(fcmini_int_xml(after, plain, 20 * after.size(), msg), 0) << msg;
    EXPECT_EQ(form, plain);
    EXPECT_EQ(cache.misses, misses + 1);
    const std::vector<frame_range> frames = frame_ranges(form);
    ASSERT_EQ(frames.size(), 3u);
    const text_change& c = cache.last_change;
    EXPECT_EQ(c.head, alike_head(before_form, form));
    EXPECT_GE(c.head, frames[1].start);
    EXPECT_GE(c.tail, form.size() - frames[1].end);
    cache.unmark_kept_frames(changed);
    EXPECT_EQ(changed, (std::vector<uint8_t>{0, 0, 1, 0}));
    // A frame whose line ends a removal forms anew ("\r\r\n\n" is "\r\n"
    // once its pair is taken out) converts as it reads.
    for (const std::string& content : {std::string("<p>a\r\r\n\nb</p>"), std::string("<p>a\r\nb</p>"),
                                       std::string("<p>ab</p>"), std::string("<p>a\r\n\r\nb</p>")}) {
        const std::string doc = pieces_sheet({"<frame>" + content + "</frame>"});
        expect_same_form(cache, doc, content);
    }
}
