/*
 * Cuts composed worksheet text into the frames of one problem and assembles them into the XML of a
 * problem file. Collecting, body counting and the break test share walk_frames, and a frame
 * belongs to the problem when it contains the attribute text made by mondai_filter. Collected
 * frames are normalized, lose their frame tags and, if they are headers or footers, get a marker
 * in front. BuildQuestFileText tells the entries apart by these markers and by their order in the
 * lists, so collecting and building must change together. KeepProblemFrames takes another way and
 * removes foreign frames from a parsed document.
 */
#include "main/mydb/quest_text.h"

#include <tinyxml.h>

#include <array>
#include <cstdio>

#include "main/commands/core/block_core.h"
#include "main/compose/segments.h"
#include "main/database/mydb_quest_access.h"
#include "main/mydb/quest_files.h"
#include "main/text/text_helpers.h"
#include "main/view/caret_model.h"
#include "platform/text/encoding.h"

namespace {

// The header and footer types of one part group and its body type, in the
// order the collectors test them: large header, sub header, large footer,
// sub footer, body.
struct group_types {
    std::array<const char16_t*, 5> types;
};
// The positions are shared: 0 to 3 pick the marker in kMarkers, 4 is the body. A changed order in
// one table must be followed in the others.
constexpr group_types kQuestionTypes{{u"type=\"b-qu-header\"", u"type=\"s-qu-header\"", u"type=\"b-qu-footer\"",
                                      u"type=\"s-qu-footer\"", u"type=\"mondai\""}};
constexpr group_types kShortAnswerTypes{{u"type=\"b-ko-header\"", u"type=\"s-ko-header\"",
                                         u"type=\"b-ko-footer\"", u"type=\"s-ko-footer\"", u"type=\"kotae\""}};
constexpr group_types kExplanationTypes{{u"type=\"b-an-header\"", u"type=\"s-an-header\"",
                                         u"type=\"b-an-footer\"", u"type=\"s-an-footer\"", u"type=\"kaito\""}};
// Each marker is seven characters long; BuildQuestFileText cuts it off with substr(7).
constexpr std::array<const char16_t*, 4> kMarkers{u"<bhead>", u"<shead>", u"<bfoot>", u"<sfoot>"};

// Calls each(frame, end) for every frame of the walk: from "<frame" to the
// end of the next "</frame>"; the next frame is searched from that end tag.
template <typename F>
void walk_frames(std::u16string_view t, F&& each) {
    std::size_t p = t.find(u"<frame");
    while (p != std::u16string::npos) {
        // A start without an end tag ends the walk, so a cut-off last frame is not reported. The 8
        // below is the length of the end tag.
        const std::size_t e = t.find(u"</frame>", p);
        if (e == std::u16string::npos) return;
        each(t.substr(p, e + 8 - p), e);
        p = t.find(u"<frame", e);
    }
}

bool is_header_or_footer(std::u16string_view frame) {
    for (const group_types* g : {&kQuestionTypes, &kShortAnswerTypes, &kExplanationTypes})
        for (int i = 0; i < 4; ++i)
            if (contains_u16(frame, g->types[std::size_t(i)])) return true;
    return false;
}

int collect(std::vector<std::u16string>& list, const group_types& g, std::u16string_view text,
            std::u16string_view filter) {
    std::size_t n = 0;
    walk_frames(text, [&](std::u16string_view frame, std::size_t) {
        int kind = -1;
        for (int i = 0; i < 5 && kind < 0; ++i)
            if (contains_u16(frame, g.types[std::size_t(i)])) kind = i;
        if (kind < 0 || filter.empty() || !contains_u16(frame, filter)) return;
        // Normalizing must come first: it relies on the frame's start tag and on the p tags, which
        // StripFrameTags removes or renames to para.
        std::u16string entry = StripFrameTags(NormalizeFrameText(std::u16string(frame)));
        if (kind < 4) entry = kMarkers[std::size_t(kind)] + entry;
        // The list may be sized beforehand. Matches fill it from slot 0, it grows when there are
        // more, and slots left over stay empty, which the file text treats as parts without
        // content.
        if (n >= list.size()) list.resize(n + 1);
        list[n++] = std::move(entry);
    });
    return 0;
}

// The next ">" at or after from; std::u16string::npos when there is none.
std::size_t next_gt(std::u16string_view s, std::size_t from) {
    return from >= s.size() ? std::u16string::npos : s.find(u'>', from);
}

// Removes the source spans: the note with the end of its paragraph and the
// start tag of the next one, or only the span when a table follows.
std::u16string remove_source_spans(std::u16string s) {
    for (;;) {
        const std::size_t t = s.find(u"<source-s />");
        if (t == std::u16string::npos) return s;
        const std::size_t o = s.find(u"<source-e />", t);
        if (o == std::u16string::npos) {
            // An unpaired start marker: only the marker goes.
            s.erase(t, 12);
            continue;
        }
        // Of the 16, 12 pass the end marker and 4 the closing p tag behind it, so the next bracket
        // found closes the following paragraph's start tag. Both tags go with the note, and the
        // text before and after it ends up in one paragraph.
        const std::size_t g = next_gt(s, o + 16);
        std::u16string right = g == std::u16string::npos ? std::u16string() : s.substr(g + 1);
        // When the remainder starts with tgroup, the tag just passed opened a table and must stay,
        // so the cut ends right behind the marker.
        if (g == std::u16string::npos || right.starts_with(u"<tgroup ")) right = s.substr(o + 12);
        s = s.substr(0, t) + right;
    }
}

std::u16string entry_at(const std::vector<std::u16string>& list, std::size_t k) {
    return k < list.size() ? list[k] : std::u16string();
}

bool has_marker(std::u16string_view e) {
    for (const char16_t* m : kMarkers)
        if (contains_u16(e, m)) return true;
    return false;
}

// One part element: its start piece, the content and its closing piece
// with a leading line break; the plain closing piece when empty.
void part(std::u16string& out, std::u16string_view tag, std::u16string_view content) {
    out += u"<";
    out += tag;
    out += u">\r\n";
    if (!content.empty()) {
        out += content;
        out += u"\r\n";
    }
    out += u"</";
    out += tag;
    out += u">\r\n";
}

// Used for key names, which are plain text from the key table; the frames are markup already and
// go in unescaped.
std::u16string escape_markup(std::u16string_view s) {
    std::u16string out;
    for (char16_t c : s) {
        if (c == u'&') out += u"&amp;";
        else if (c == u'<') out += u"&lt;";
        else if (c == u'>') out += u"&gt;";
        else out += c;
    }
    return out;
}

std::u16string quest_text_u16(std::string_view utf8) {
    return utf8_to_ucs2(utf8).value_or(std::u16string());
}

}  // namespace

void replace_all_u16(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    if (from.empty()) return;
    std::size_t p = text.find(from);
    if (p == std::u16string::npos) return;
    std::u16string out;
    std::size_t last = 0;
    // The search goes on in the old text behind each match, so inserted text is not searched
    // again: replacing p with pp ends after one pass.
    while (p != std::u16string::npos) {
        out.append(text, last, p - last);
        out += to;
        last = p + from.size();
        p = text.find(from, last);
    }
    out.append(text, last, std::u16string::npos);
    text = std::move(out);
}

bool contains_u16(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string::npos;
}

std::u16string mondai_filter(std::string_view id) {
    // The closing quote is part of the filter, so an id does not match a longer one that begins
    // with it. For 00000012 the filter is mondai-id="00000012".
    return u"mondai-id=\"" + quest_text_u16(id) + u"\"";
}

int GetCaretProblemId(const fcmini_ctx& ctx, std::string& id) {
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    const int first = r.first_index >= 0 ? r.first_index : ctx.caret_rec.seg;
    if (first < 0 || first >= ctx.seg_count || std::size_t(first) >= ctx.segs.size()) return -1;
    const fseg& at = ctx.segs[std::size_t(first)];
    // A frame segment carries its own number, other segments that of their owner frame; the loop
    // then looks for the frame segment with this number, which holds the problem id.
    const int32_t frame = fseg_base_kind(at.kind) == FSEG_FRAME ? at.frame.frame_no : at.owner_frame;
    for (int i = 0; i < ctx.seg_count && std::size_t(i) < ctx.segs.size(); ++i) {
        const fseg& g = ctx.segs[std::size_t(i)];
        if (fseg_base_kind(g.kind) != FSEG_FRAME || g.frame.frame_no != frame) continue;
        if (g.frame.mondai_id < 0) return -1;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08d", g.frame.mondai_id);
        id = buf;
        return 0;
    }
    return -1;
}

int CountOccurrences(std::u16string_view text, std::u16string_view pattern) {
    if (pattern.empty()) return 0;
    int n = 0;
    for (std::size_t p = text.find(pattern); p != std::u16string::npos; p = text.find(pattern, p + 1)) ++n;
    return n;
}

int CountBodyFrames(std::u16string_view text, std::u16string_view filter) {
    int n = 0;
    walk_frames(text, [&](std::u16string_view frame, std::size_t) {
        // A frame with none of the twelve header and footer types counts as body, whatever its
        // type.
        if (!filter.empty() && contains_u16(frame, filter) && !is_header_or_footer(frame)) ++n;
    });
    return n;
}

int CollectQuestionFrames(quest_frame_lists& l, std::u16string_view text, std::u16string_view filter) {
    return collect(l.question, kQuestionTypes, text, filter);
}
int CollectShortAnswerFrames(quest_frame_lists& l, std::u16string_view text, std::u16string_view filter) {
    return collect(l.short_answer, kShortAnswerTypes, text, filter);
}
int CollectExplanationFrames(quest_frame_lists& l, std::u16string_view text, std::u16string_view filter) {
    return collect(l.explanation, kExplanationTypes, text, filter);
}

std::u16string NormalizeFrameText(std::u16string s) {
    // 1. Number spans go; one holding "*" marks the paragraphs before it.
    for (std::size_t m = s.find(u"<number-s"); m != std::u16string::npos; m = s.find(u"<number-s")) {
        const std::size_t l = s.find(u"<number-e />", m);
        if (l == std::u16string::npos) {
            // An unpaired start marker: only its tag goes.
            const std::size_t g = next_gt(s, m);
            s.erase(m, g == std::u16string::npos ? std::u16string::npos : g + 1 - m);
            continue;
        }
        std::u16string left = s.substr(0, m);
        const bool asterisk = contains_u16(std::u16string_view(s).substr(m, l + 12 - m), u"*");
        // left is everything before the span, from the start of the text; the pattern with its
        // space reaches the p tags that have attributes.
        if (asterisk) replace_all_u16(left, u"<p ", u"<p asterisk=\"true\" ");
        s = left + s.substr(l + 12);
    }
    // 2. Source spans.
    s = remove_source_spans(std::move(s));
    // 3. A leading icon paragraph A or B.
    const std::size_t k = s.find(u'>');
    if (k != std::u16string::npos) {
        const std::size_t u = s.find(u"</p>", k);
        if (u != std::u16string::npos) {
            // The first bracket closes the frame's start tag, so this is the first paragraph up to
            // and including its end tag. Line breaks are dropped from this copy alone, for the
            // comparison.
            std::u16string first = s.substr(k + 1, u + 4 - (k + 1));
            replace_all_u16(first, u"\r\n", u"");
            if (first == u"<p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A</p>" ||
                first == u"<p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />B</p>")
                s = s.substr(0, k + 1) + s.substr(u + 4);
        }
    }
    // 4. Line ends.
    replace_all_u16(s, u"\r\n", u"");
    // 5. Indents: text-indent outside tables, indent inside.
    replace_all_u16(s, u" indent=\"", u" text-indent=\"");
    // Everything is text-indent by now; each table is cut out and turned back. The replaced table
    // still begins at t, so searching from t + 1 stays right although the text got shorter. The
    // leading space in the patterns keeps the indent within text-indent from matching.
    for (std::size_t t = s.find(u"<table"); t != std::u16string::npos; t = s.find(u"<table", t + 1)) {
        const std::size_t e = s.find(u"</table>", t);
        if (e == std::u16string::npos) break;
        std::u16string table = s.substr(t, e + 8 - t);
        if (!contains_u16(table, u"text-indent=\"")) continue;
        replace_all_u16(table, u" text-indent=\"", u" indent=\"");
        s = s.substr(0, t) + table + s.substr(e + 8);
    }
    return s;
}

std::u16string StripFrameTags(std::u16string s) {
    if (const std::size_t f = s.find(u"<frame"); f != std::u16string::npos) {
        const std::size_t g = s.find(u'>', f);
        s = g == std::u16string::npos ? std::u16string() : s.substr(g + 1);
    }
    replace_all_u16(s, u"</frame>", u"");
    // Order matters: old line breaks go first, and p becomes para before the rules that break
    // lines around para. Two adjoining paragraphs get their break from the rule for a following
    // para start; the later rule for a para end then no longer matches, so the break is not
    // doubled.
    static constexpr std::pair<const char16_t*, const char16_t*> kRewrites[] = {
        {u"\r\n", u""},
        {u"<p ", u"<para "},
        // A paragraph without attributes gets the same element name as its
        // end tag, so that the file text stays well-formed.
        {u"<p>", u"<para>"},
        {u"</p>", u"</para>"},
        {u"><tgroup", u">\r\n<tgroup"},
        {u"><colspec", u">\r\n<colspec"},
        {u"><tbody", u">\r\n<tbody"},
        {u"><row>", u">\r\n<row>"},
        {u"><entry", u">\r\n<entry"},
        {u"><para", u">\r\n<para"},
        {u"</para><", u"</para>\r\n<"},
        {u"</entry><", u"</entry>\r\n<"},
        {u"</row><", u"</row>\r\n<"},
        {u"</tbody><", u"</tbody>\r\n<"},
        {u"</tgroup><", u"</tgroup>\r\n<"},
        {u"</table><", u"</table>\r\n<"},
    };
    for (const auto& [from, to] : kRewrites) replace_all_u16(s, from, to);
    return s;
}

int IsWellFormedXml(std::u16string_view text) {
    TiXmlDocument doc;
    doc.Parse(ucs2_to_utf8(text).c_str(), nullptr, TIXML_ENCODING_UTF8);
    return doc.Error() ? -1 : 0;
}

int LoadMydbKeyTable(std::vector<mydbKeyInfo>& keys, int& count) {
    CMydbQuestDBAccess access;
    std::string msg;
    if (access.SelectAllKeys(keys, msg) != 0) return 0;
    count = int(keys.size());
    return 0;
}

int BuildQuestFileText(const quest_frame_lists& l, const tagFcminiMydbQuestInfo& r,
                       const std::vector<mydbKeyInfo>& keys, std::u16string& out) {
    out.clear();
    // Holds both pieces formatted below; the longer takes at most 104 characters, with an
    // 11-character number. Added elements may need a larger buffer, since snprintf cuts silently.
    char head[160];
    std::snprintf(head, sizeof head, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"%08d\" type=\"normal\">\r\n",
                  leading_number(r.QuestID));
    out += quest_text_u16(head);
    std::snprintf(head, sizeof head,
                  "<mname></mname>\r\n<mclass></mclass>\r\n<mpage></mpage>\r\n<mnumber></mnumber>\r\n<mlevel>%d</mlevel>\r\n",
                  leading_number(r.LevelCode));
    out += quest_text_u16(head);
    out += u"<mlevel-supp></mlevel-supp>\r\n<mviewpoint></mviewpoint>\r\n<msource></msource>\r\n";
    // The names of the five keys (the last entry of an id wins).
    std::array<std::u16string, 5> names;
    for (std::size_t i = 0; i < 5; ++i)
        for (const mydbKeyInfo& k : keys)
            if (!r.MydbKeyID[i].empty() && k.MydbKeyID == r.MydbKeyID[i]) names[i] = escape_markup(quest_text_u16(k.MydbKeyName));
    out += u"<keys>\r\n<book>" + names[0] + u"</book>\r\n<chapter>" + names[1] + u"</chapter>\r\n<subsection>" +
           names[2] + u"</subsection>\r\n<section>" + names[3] + u"</section>\r\n<subitems>\r\n<subitem>" + names[4] +
           u"</subitem>\r\n</subitems>\r\n";
    out += u"<drill-item></drill-item>\r\n</keys>\r\n<body>\r\n";

    // The major set.
    std::size_t iq = 0, ip = 0, ic = 0;
    bool major_footer = false;
    auto major_group = [&](const std::vector<std::u16string>& list, std::size_t& i, const char16_t* header,
                           const char16_t* body, const char16_t* footer, bool marks_footer) {
        // A list runs major header, major body, minor entries, major footer. i starts at 0 and
        // ends on the first entry after the major body, where the minor sets go on reading.
        if (!list.empty() && !list[0].empty() && contains_u16(list[0], u"<bhead>")) {
            part(out, header, std::u16string_view(list[0]).substr(7));
            i = 1;
        } else {
            part(out, header, u"");
        }
        part(out, body, entry_at(list, i));
        ++i;
        // The footer is looked for at the end of the list, behind the minor entries, and only when
        // something follows the body. i does not move past it.
        const std::u16string last = i < list.size() ? list.back() : std::u16string();
        if (!last.empty() && contains_u16(last, u"<bfoot>")) {
            part(out, footer, std::u16string_view(last).substr(7));
            if (marks_footer) major_footer = true;
        } else {
            part(out, footer, u"");
        }
    };
    out += u"<major>\r\n<mset>\r\n";
    major_group(l.question, iq, u"qheader", u"problem", u"qfooter", true);
    major_group(l.explanation, ip, u"pheader", u"process", u"pfooter", false);
    major_group(l.short_answer, ic, u"cheader", u"conclusion", u"cfooter", false);
    out += u"</mset>\r\n</major>\r\n";

    // The minor sets, driven by the question list.
    if (r.MinorQuestNum >= 1) {
        out += u"<minor>\r\n";
        auto minor_group = [&](const std::vector<std::u16string>& list, std::size_t& i, const char16_t* header,
                               const char16_t* body, const char16_t* footer) {
            // Each call takes an optional header, one body and an optional footer, and writes all
            // three parts even when empty, so each set has the same nine elements.
            std::u16string e = entry_at(list, i);
            if (!e.empty() && contains_u16(e, u"<shead>")) {
                part(out, header, std::u16string_view(e).substr(7));
                ++i;
            } else {
                part(out, header, u"");
            }
            e = entry_at(list, i);
            part(out, body, !e.empty() && !has_marker(e) ? std::u16string_view(e) : std::u16string_view());
            ++i;
            e = entry_at(list, i);
            if (!e.empty() && contains_u16(e, u"<sfoot>")) {
                part(out, footer, std::u16string_view(e).substr(7));
                ++i;
            } else {
                part(out, footer, u"");
            }
        };
        const std::size_t size = l.question.size();
        // An empty question list leaves iq at 1 with size 0 and writes no set; a list with the
        // major body alone gives 1 and 1 and writes one set with an empty problem.
        if (iq <= size) {
            std::size_t i = 0;
            do {
                out += u"<mset>\r\n";
                minor_group(l.question, iq, u"qheader", u"problem", u"qfooter");
                minor_group(l.explanation, ip, u"pheader", u"process", u"pfooter");
                minor_group(l.short_answer, ic, u"cheader", u"conclusion", u"cfooter");
                out += u"</mset>\r\n";
                i = iq;
                // With header, body, two minor entries and footer, size is 5 and iq starts at 2.
                // After the first set i is 3 and the loop goes on; after the second i is 4, the
                // footer raises it to 5, and the loop ends with two sets instead of an empty
                // third.
                if (i + 1 == size && major_footer) ++i;
            } while (i + 1 <= size);
        }
        out += u"</minor>\r\n";
    }
    out += u"</body>\r\n</mondai>\r\n";
    return IsWellFormedXml(out);
}

int ProblemHasBreak(std::u16string_view text, std::u16string_view filter) {
    int found = 0;
    walk_frames(text, [&](std::u16string_view frame, std::size_t end) {
        if (found || filter.empty() || !contains_u16(frame, filter)) return;
        // A break directly behind the end tag counts as the frame's own as well.
        const std::u16string_view after = text.substr(end + 8);
        if (contains_u16(frame, u"<cbreak />") || contains_u16(frame, u"<pgbreak />") ||
            after.starts_with(u"<cbreak />") || after.starts_with(u"<pgbreak />"))
            found = 1;
    });
    return found;
}

int KeepProblemFrames(std::string& document, std::string_view id) {
    std::string text = document, msg;
    if (RestoreSpaceElements(text, msg) != 0) return -1;
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error()) return -1;
    if (TiXmlElement* root = doc.FirstChildElement("fctext")) {
        // Collected first and removed afterwards, since RemoveChild deletes the element whose
        // sibling the loop still needs.
        std::vector<TiXmlElement*> marked;
        for (TiXmlElement* c = root->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (!c->Attribute("type")) continue;
            const char* mid = c->Attribute("mondai-id");
            if (std::string_view(mid ? mid : "") != id) marked.push_back(c);
        }
        for (auto it = marked.rbegin(); it != marked.rend(); ++it) root->RemoveChild(*it);
    }
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    doc.Accept(&printer);
    std::string out = printer.CStr();
    // The w elements become plain spaces only after printing; TinyXML condenses white space in
    // text by default, so plain spaces present at the parse could be lost.
    out = replace_str_all(out, "<w />", " ");
    out = replace_str_all(out, "<fctext>", "\r\n<fctext>");
    out = replace_str_all(out, "<frame ", "\r\n<frame ");
    out = replace_str_all(out, "</fctext>", "\r\n</fctext>");
    // Assigned only here, so on -1 the caller's text is unchanged.
    document = std::move(out);
    return 0;
}
