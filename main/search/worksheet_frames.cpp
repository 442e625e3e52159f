// The first half of the worksheet rebuild: the document's frames read into
// the problem-frame, paired-answer and explanation tables, and the alive and
// shown states of the problems derived from them.

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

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

// The type whose frames stand for the problems; empty: none.
std::string primary_type(const worksheet_style_state& s, std::string_view document) {
    const std::size_t A = count_of(document, "type=\"kotae\""), E = count_of(document, "type=\"kaito\""),
                      Q = count_of(document, "type=\"mondai\"");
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

void ReadFrameTables(quest_problem& p, const worksheet_style_state& style, std::string_view document) {
    p.frames.clear();
    p.answers.clear();
    p.explanations.clear();
    p.anchor_set = false;
    p.anchor_id = p.anchor_sub = 0;

    TiXmlDocument doc;
    const std::string text(document);
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = doc.Error() ? nullptr : doc.FirstChildElement("fctext");
    const TiXmlElement* first = root ? root->FirstChildElement() : nullptr;
    if (!first) return;

    const std::string primary = primary_type(style, document);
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
