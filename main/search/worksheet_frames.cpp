// The first half of the worksheet rebuild: the document's frames read into
// the problem-frame, paired-answer and explanation tables, and the alive and
// shown states of the problems derived from them.

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "main/search/worksheet_rebuild.h"

namespace {

int32_t attr_int(const TiXmlElement* e, const char* name, int32_t absent) {
    const char* v = e->Attribute(name);
    if (!v) return absent;
    int32_t out = 0;
    const char* end = v + std::strlen(v);
    while (v < end && (*v == ' ' || *v == '\t')) ++v;
    if (v < end && *v == '+') ++v;
    if (std::from_chars(v, end, out).ec != std::errc()) return 0;
    return out;
}

std::string attr_text(const TiXmlElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

std::size_t count_of(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// How often the document names each frame type.
type_counts count_types(std::string_view text) {
    return {count_of(text, "type=\"kotae\""), count_of(text, "type=\"kaito\""), count_of(text, "type=\"mondai\"")};
}

// The type whose frames stand for the problems; empty: none.
std::string primary_type(const worksheet_style_state& s, const type_counts& counts) {
    const std::size_t A = counts.kotae, E = counts.kaito, Q = counts.mondai;
    if (s.order >= 0 && s.order <= 3) {
        if (Q >= A && Q >= E) {
            if (Q != A && Q != E) return "mondai";
            if (s.doc_show_mondai || s.package_source) return "mondai";
            if (E > A) return s.doc_show_kaisetsu == 1 ? "kaito" : "mondai";
            if (E < A) return s.doc_show_kotae == 1 ? "kotae" : "mondai";
            if (s.doc_show_kotae == 1) return "kotae";
            return s.doc_show_kaisetsu == 1 ? "kaito" : "mondai";
        }
        if (s.snap_show_kotae == 1 && s.snap_show_kaisetsu == 1) return E > A ? "kaito" : "kotae";
        if (s.snap_show_kotae == 1) return "kotae";
        if (s.snap_show_kaisetsu == 1) return "kaito";
        return {};
    }
    if (s.order == 4) {
        if (Q > A && Q > E) return "mondai";
        return s.show_kotae || A > E ? "kotae" : "kaito";
    }
    return {};
}

int32_t kind_of(const std::string& type) {
    if (type == "mondai") return 1;
    if (type == "kaito" || type == "kotae") return 2;
    if (type == "text") return 3;
    return 0;
}

ProblemFrameRecord frame_record(const TiXmlElement* e) {
    ProblemFrameRecord r;
    r.frameId = attr_text(e, "id");
    r.mondaiId = attr_text(e, "mondai-id").substr(0, 8);
    r.updateFlag = attr_int(e, "update-flg", 0);
    r.originalFlag = attr_int(e, "original-flg", 0);
    r.deleteFlag = attr_int(e, "delete-flg", 0);
    r.isNew = e->Attribute("original-flg") && attr_text(e, "mode") == "new" ? 1 : 0;
    r.show = attr_int(e, "show", 1);
    r.seqAttr = attr_int(e, "seq", 0);
    return r;
}

// One pass over the frames of a type. The problem pass also takes the text
// blocks and the new-block anchor; the answer passes let a frame with `seq`
// continue a problem across a change of id.
void collect(std::vector<ProblemFrameRecord>& out, const TiXmlElement* first, const std::string& type,
             bool answer_pass, quest_problem* anchor) {
    std::string previous;
    std::size_t pending = 0;
    int32_t max_seq = 0;
    bool new_seen = false;
    auto fix_pending = [&] {
        if (pending >= 1 && pending < out.size()) out[pending].subIndex = max_seq + 1;
    };
    auto note_anchor = [&](const ProblemFrameRecord& r) {
        if (!anchor || new_seen) return;
        if (r.isNew) {
            new_seen = true;
            return;
        }
        int32_t id = 0;
        std::from_chars(r.mondaiId.data(), r.mondaiId.data() + r.mondaiId.size(), id);
        anchor->anchor_id = id;
        anchor->anchor_sub = r.subIndex;
        anchor->anchor_set = true;
    };
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        const char* t = e->Attribute("type");
        if (!t || std::strlen(t) > 511 || !e->Attribute("mondai-id")) continue;
        const std::string ftype = t;
        if (!type.empty() && ftype == type) {
            ProblemFrameRecord r = frame_record(e);
            r.kind = kind_of(ftype);
            const bool has_seq = e->Attribute("seq") != nullptr;
            if (r.mondaiId != previous && !(answer_pass && has_seq)) {
                fix_pending();
                r.firstOfProblem = 1;
                r.subIndex = 0;
                pending = 0;
                max_seq = 0;
            } else if (has_seq) {
                r.subIndex = r.seqAttr;
                max_seq = std::max(max_seq, r.seqAttr);
            } else {
                r.subIndex = 0;
                pending = out.size();
            }
            previous = r.mondaiId;
            note_anchor(r);
            out.push_back(std::move(r));
        } else if (!answer_pass && ftype == "text") {
            ProblemFrameRecord r = frame_record(e);
            r.kind = 3;
            r.firstOfProblem = 1;
            r.subIndex = 0;
            r.seqAttr = 0;
            pending = 0;
            max_seq = 0;
            note_anchor(r);
            out.push_back(std::move(r));
        }
    }
    fix_pending();
}

void set_alone(ProblemFrameRecord& r) {
    r.alive = r.deleteFlag != 1;
    r.shown = r.show != 0;
}

// Problems whose answers are printed with them: a problem frame lives while
// it or its answer is not deleted, and an edited answer marks the problem.
void combine_answers(std::vector<ProblemFrameRecord>& frames, const std::vector<ProblemFrameRecord>& answers) {
    std::unordered_map<std::string, std::size_t> first_answer;
    for (std::size_t i = 0; i < answers.size(); ++i) first_answer.emplace(answers[i].mondaiId, i);
    for (ProblemFrameRecord& r : frames) r.hasAnswerFrames = first_answer.count(r.mondaiId) ? 1 : 0;
    std::ptrdiff_t t = -1;
    bool skip_once = false;
    for (ProblemFrameRecord& r : frames) {
        if (!r.hasAnswerFrames) {
            set_alone(r);
            continue;
        }
        if (r.firstOfProblem) {
            t = std::ptrdiff_t(first_answer[r.mondaiId]);
            if (!answers[std::size_t(t)].firstOfProblem) skip_once = true;
        }
        if (t < 0 || t >= std::ptrdiff_t(answers.size())) continue;
        const ProblemFrameRecord& a = answers[std::size_t(t)];
        if (skip_once) {
            skip_once = false;
            set_alone(r);
        } else if (r.firstOfProblem == a.firstOfProblem) {
            r.alive = !(r.deleteFlag == 1 && a.deleteFlag == 1);
            r.shown = r.show != 0 || a.show != 0;
            if (a.updateFlag == 1) r.updateFlag = 1;
            ++t;
        } else if (r.firstOfProblem) {
            set_alone(r);
            ++t;
        } else {
            ++t;
        }
    }
}

}  // namespace

namespace {

// Where a frame element's start tag ends: the '>' outside its attribute
// values; npos when the text ends first.
std::size_t start_tag_end(std::string_view text, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

bool name_ends(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

// The content of the frame element whose content begins at `from`: up to
// its "</frame>", when it holds no other frame, comment, CDATA section or
// processing instruction (what it is read as is then its bytes alone);
// npos otherwise.
std::size_t plain_content_end(std::string_view text, std::size_t from) {
    for (std::size_t i = from;;) {
        const void* lt = std::memchr(text.data() + i, '<', text.size() - i);
        if (!lt) return std::string_view::npos;
        i = std::size_t(static_cast<const char*>(lt) - text.data());
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("</frame>")) return i;
        if (rest.starts_with("<!") || rest.starts_with("<?")) return std::string_view::npos;
        if (rest.starts_with("<frame") && (rest.size() == 6 || name_ends(rest[6]))) return std::string_view::npos;
        ++i;
    }
}

// A frame's content without the line ends written between its tags (runs
// of "\r\n" between a '>' and a '<'): whitespace between elements, which
// neither makes nor mends a parse, nor names a frame type. Null when it
// holds none (the content stands for itself).
const std::string* without_line_ends(std::string_view content, std::string& buffer) {
    const char* p = content.data();
    const std::size_t n = content.size();
    const void* cr = std::memchr(p, '\r', n);
    if (!cr) return nullptr;
    buffer.clear();
    std::size_t from = 0;
    for (std::size_t i = std::size_t(static_cast<const char*>(cr) - p); i < n;) {
        std::size_t j = i;
        while (j + 1 < n && p[j] == '\r' && p[j + 1] == '\n') j += 2;
        // (The content stands between its frame's start and end tags.)
        if (j > i && (i == 0 || p[i - 1] == '>') && (j == n || p[j] == '<')) {
            buffer.append(p + from, i - from);
            from = j;
        }
        const void* next = j < n ? std::memchr(p + j + (j == i), '\r', n - j - (j == i)) : nullptr;
        if (!next) break;
        i = std::size_t(static_cast<const char*>(next) - p);
    }
    if (from == 0) return nullptr;
    buffer.append(p + from, n - from);
    return &buffer;
}

}  // namespace

void ReadFrameTables(quest_problem& p, const worksheet_style_state& style, std::string_view document) {
    p.frames.clear();
    p.answers.clear();
    p.explanations.clear();
    p.anchor_set = false;
    p.anchor_id = p.anchor_sub = 0;

    // The document read without the contents of the frames a read before
    // found it parse with: a frame's content parses alike wherever it
    // stands, and the frames' start tags, which hold what the tables take,
    // are read as they stand. The type counts add what the contents left
    // out hold (a frame type named never spans a tag's edge).
    std::string text;
    text.reserve(document.size());
    type_counts left_out;
    std::vector<std::pair<std::size_t, std::string>> read_now;  // contents parsed in this read
    frame_contents_memo& memo = p.contents;
    std::size_t pos = 0;
    for (std::size_t at = 0;;) {
        const std::size_t open = document.find("<frame", at);
        if (open == std::string_view::npos || open + 6 >= document.size()) break;
        at = open + 6;
        if (!name_ends(document[open + 6])) continue;
        const std::size_t gt = start_tag_end(document, open + 6);
        if (gt == std::string_view::npos) break;
        at = gt + 1;
        if (document[gt - 1] == '/') continue;
        const std::size_t end = plain_content_end(document, gt + 1);
        // (A comment or a frame inside one is read as it stands, and so is
        // everything behind it.)
        if (end == std::string_view::npos) break;
        const std::string_view raw = document.substr(gt + 1, end - gt - 1);
        at = end + 8;
        // (The builder writes line ends between the tags, an edit gives
        // every frame back without them.)
        std::string buffer;
        const std::string* bare = without_line_ends(raw, buffer);
        const std::string_view content = bare ? std::string_view(*bare) : raw;
        const std::size_t key = std::hash<std::string_view>{}(content);
        const auto held = memo.held.find(key);
        if (held != memo.held.end() && held->second.content == content) {
            text.append(document.substr(pos, gt + 1 - pos));
            left_out.add(held->second.counts);
            memo.taken.push_back(key);
            ++memo.hits;
            pos = end;
        } else {
            read_now.emplace_back(key, bare ? std::move(buffer) : std::string(content));
        }
    }
    text.append(document.substr(pos));

    TiXmlDocument reduced, whole;
    reduced.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlDocument* read = &reduced;
    type_counts counts = count_types(text);
    counts.add(left_out);
    if (reduced.Error() && text.size() != document.size()) {
        // Read whole, as the document stands.
        text.assign(document);
        whole.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        read = &whole;
        counts = count_types(text);
        read_now.clear();
        memo.taken.clear();
    }
    const TiXmlDocument& doc = *read;
    if (doc.Error()) read_now.clear();
    memo.keep(read_now, [](std::string_view content) { return count_types(content); });
    const TiXmlElement* root = doc.Error() ? nullptr : doc.FirstChildElement("fctext");
    const TiXmlElement* first = root ? root->FirstChildElement() : nullptr;
    if (!first) return;

    const std::string primary = primary_type(style, counts);
    const char* first_type = first->Attribute("type");
    const bool nombre_first = first_type && std::strcmp(first_type, "mondai") == 0 && style.show_nombre == 1 &&
                              !style.user_problem_editing;
    if (!nombre_first) collect(p.frames, first, primary, false, &p);

    const bool paired_order = style.order == 0 || style.order == 2 || style.order == 3;
    if (style.show_mondai == 1 && paired_order) {
        collect(p.answers, first, style.show_kotae ? "kotae" : "kaito", true, nullptr);
        combine_answers(p.frames, p.answers);
    } else if (style.order == 1 || style.order == 4 || (style.show_mondai == 0 && paired_order)) {
        for (ProblemFrameRecord& r : p.frames) set_alone(r);
    }

    if (style.show_kotae == 1 && style.show_kaisetsu == 1 && paired_order) {
        collect(p.explanations, first, "kaito", true, nullptr);
        auto key = [](const ProblemFrameRecord& r) {
            return r.mondaiId + '/' + std::to_string(r.firstOfProblem) + '/' + std::to_string(r.seqAttr);
        };
        std::unordered_set<std::string> edited;
        for (const ProblemFrameRecord& x : p.explanations)
            if (x.updateFlag == 1) edited.insert(key(x));
        if (!edited.empty())
            for (ProblemFrameRecord& r : p.frames)
                if (edited.count(key(r))) r.updateFlag = 1;
    }
}
