#include "main/builder/worksheet_repair.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>

#include "main/builder/document_text.h"
#include "main/builder/problem_tidy.h"
#include "main/document/records/print_style.h"
#include "main/editengine/wide_text.h"
#include "main/text/text_helpers.h"

namespace {

using AllFrame = CConvertXml::AllFrame;
using OriginalFrame = CConvertXml::OriginalFrame;

constexpr std::size_t kMondaiIdLength = 8;
constexpr int32_t kSubProblemFilesFrom = 1199;  // versions above: 1.2 and later
// Worksheet markup nests a few dozen elements deep; TinyXML reads and
// prints element by element recursively, so a text that nests deeper is
// refused before it can exhaust the stack.
constexpr int kNestingLimit = 1000;

constexpr const char* kMinchoFont = "ＭＳ 明朝";

// The repair's reading of a child of the root.
AllFrame read_frame(TiXmlElement* e) {
    AllFrame f;
    f.node = e;
    const char* type = e->Attribute("type");
    const char* id = e->Attribute("mondai-id");
    int32_t mondai_id = 0;
    if (id && std::string_view(id).size() <= kMondaiIdLength) mondai_id = leading_int(std::string_view(id));
    if (mondai_id > 0) {
        const char* seq = e->Attribute("seq");
        const char* show = e->Attribute("show");
        f.mondai_id = mondai_id;
        f.seq = seq ? leading_int(std::string_view(seq)) : 0;
        f.show = show ? leading_int(std::string_view(show)) : 0;
        // The composer reads a problem frame without type as a question.
        f.frame_kind = type ? ParseFrameKind(type) : FRAME_MONDAI;
    } else {
        f.frame_kind = type ? ParseFrameKind(type) : -1;
    }
    return f;
}

bool same_keys(const AllFrame& a, int32_t mondai_id, int32_t seq, int32_t kind) {
    return a.mondai_id == mondai_id && a.seq == seq && a.frame_kind == kind;
}

int find_keys(const std::vector<AllFrame>& list, int32_t mondai_id, int32_t seq, int32_t kind,
              std::size_t from = 0) {
    for (std::size_t k = from; k < list.size(); ++k)
        if (same_keys(list[k], mondai_id, seq, kind)) return static_cast<int>(k);
    return -1;
}

int find_kind(const std::vector<AllFrame>& list, int32_t kind, std::size_t from = 0) {
    for (std::size_t k = from; k < list.size(); ++k)
        if (list[k].frame_kind == kind) return static_cast<int>(k);
    return -1;
}

int find_last_kind(const std::vector<AllFrame>& list, int32_t kind, std::size_t from = 0) {
    for (std::size_t k = list.size(); k > from; --k)
        if (list[k - 1].frame_kind == kind) return static_cast<int>(k - 1);
    return -1;
}

int find_node(const std::vector<AllFrame>& list, const TiXmlElement* node) {
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k].node == node) return static_cast<int>(k);
    return -1;
}

std::string print_compact(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

std::string eight_digits(int32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", id);
    return text;
}

// The frame kinds that the bookkeeping gathers for one problem, group by
// group.
using frame_group = std::function<bool(const AllFrame&)>;

std::vector<frame_group> gathering_groups(const varno_style& style) {
    auto kinds = [](std::initializer_list<int32_t> list, int seq_rule) {
        std::vector<int32_t> k(list);
        return frame_group([k, seq_rule](const AllFrame& f) {
            if (seq_rule == 0 && f.seq != 0) return false;
            if (seq_rule == 1 && f.seq <= 0) return false;
            return std::find(k.begin(), k.end(), f.frame_kind) != k.end();
        });
    };
    if (style.order == ALTERNATE && style.alternate_shomon == 1)
        return {kinds({FRAME_MONDAI, FRAME_B_QU_HEADER, FRAME_B_QU_FOOTER}, 0),
                kinds({FRAME_KOTAE, FRAME_B_KO_HEADER, FRAME_B_KO_FOOTER}, 0),
                kinds({FRAME_KAITO, FRAME_B_AN_HEADER, FRAME_B_AN_FOOTER}, 0),
                kinds({FRAME_MONDAI, FRAME_S_QU_HEADER, FRAME_S_QU_FOOTER}, 1),
                kinds({FRAME_KOTAE, FRAME_S_KO_HEADER, FRAME_S_KO_FOOTER}, 1),
                kinds({FRAME_KAITO, FRAME_S_AN_HEADER, FRAME_S_AN_FOOTER}, 1)};
    return {
        kinds({FRAME_MONDAI, FRAME_B_QU_HEADER, FRAME_B_QU_FOOTER, FRAME_S_QU_HEADER, FRAME_S_QU_FOOTER}, -1),
        kinds({FRAME_KOTAE, FRAME_B_KO_HEADER, FRAME_B_KO_FOOTER, FRAME_S_KO_HEADER, FRAME_S_KO_FOOTER}, -1),
        kinds({FRAME_KAITO, FRAME_B_AN_HEADER, FRAME_B_AN_FOOTER, FRAME_S_AN_HEADER, FRAME_S_AN_FOOTER}, -1)};
}

// An element written with its attributes in the order given.
TiXmlElement element(const char* name,
                     std::initializer_list<std::pair<const char*, std::string>> attributes) {
    TiXmlElement e(name);
    for (const auto& [key, value] : attributes)
        e.SetAttribute(key, value);
    return e;
}

// A title frame with one paragraph holding the Mincho font at 10.5 pt.
TiXmlElement title_frame(TiXmlElement paragraph) {
    TiXmlElement frame = element(
        "frame",
        {{"space-before", "5pt"}, {"space-after", "20pt"}, {"multicol", "true"}, {"type", "ptheader"}});
    paragraph.InsertEndChild(element("font", {{"name", kMinchoFont}, {"size", "10.5pt"}}));
    frame.InsertEndChild(paragraph);
    return frame;
}

TiXmlElement worksheet_repair_number_paragraph() {
    return element("p", {{"indent", "-2.0em"}, {"indent2", "-1.0em"}, {"margin-left", "2em"}});
}

// A created main frame: its attributes in the order of its kind and one
// paragraph with the number mark 【1】.
TiXmlElement created_frame(FrameKind kind, const OriginalFrame& e) {
    const std::string id = eight_digits(e.mondai_id);
    const bool original = id.starts_with("90");
    const char* type = kind == FRAME_MONDAI ? "mondai" : kind == FRAME_KOTAE ? "kotae" : "kaito";
    TiXmlElement frame("frame");
    if (kind != FRAME_MONDAI) frame.SetAttribute("type", type);
    frame.SetAttribute("mondai-id", id);
    if (e.seq > 0) frame.SetAttribute("seq", e.seq);
    if (original) frame.SetAttribute("original-flg", "1");
    frame.SetAttribute("show", e.show);
    frame.SetAttribute("space-before", "7.75pt");
    if (kind == FRAME_MONDAI) frame.SetAttribute("type", type);

    auto font = [](const char* name) {
        return element("font", {{"size", "10.5pt"}, {"name", name}, {"color", "0,0,0"}});
    };
    TiXmlElement p = worksheet_repair_number_paragraph();
    p.InsertEndChild(element("number-s", {{"type", e.seq < 1 ? "major" : "minor"}, {"aster", "false"}}));
    p.InsertEndChild(font(kMinchoFont));
    p.InsertEndChild(TiXmlText("【"));
    p.InsertEndChild(font("Kelda Roman"));
    p.InsertEndChild(TiXmlText("1"));
    p.InsertEndChild(font(kMinchoFont));
    p.InsertEndChild(TiXmlText("】"));
    p.InsertEndChild(TiXmlElement("number-e"));
    frame.InsertEndChild(p);
    return frame;
}

int32_t& has_flag(OriginalFrame& e, FrameKind kind) {
    return kind == FRAME_MONDAI ? e.has_mondai : kind == FRAME_KOTAE ? e.has_kotae : e.has_kaito;
}

// How deep the elements of a markup text nest, counted over its tags
// (quoting is not followed; the count only has to be near).
bool nests_deeper_than(std::string_view text, int limit) {
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (next == '/') {
            --depth;
            continue;
        }
        if (next == '?' || next == '!') continue;
        const std::size_t gt = text.find('>', at);
        if (gt == std::string_view::npos) break;
        if (text[gt - 1] != '/' && ++depth > limit) return true;
    }
    return false;
}

std::string broken_message(const TiXmlDocument& doc) {
    std::string msg(kBrokenDocument);
    if (doc.ErrorRow() > 0)
        msg += "（" + std::to_string(doc.ErrorRow()) + "行" + std::to_string(doc.ErrorCol()) + "文字目）";
    return msg;
}

}  // namespace

int RepairModeOf(const varno_style& style) {
    auto flag = [](int32_t v) { return v == 0 || v == 1; };
    if (!flag(style.show_mondai) || !flag(style.show_kotae) || !flag(style.show_kaisetsu)) return REPAIR_NONE;
    if (style.show_mondai == 1 && style.order != KAITOONLY) return REPAIR_BY_QUESTION;
    if (style.show_kaisetsu == 1) return REPAIR_BY_EXPLANATION;
    if (style.show_kotae == 1) return REPAIR_BY_ANSWER;
    return REPAIR_NONE;
}

void CConvertXml::CollectOriginalFrames(std::vector<OriginalFrame>& frames, TiXmlElement* root,
                                        FrameKind kind) {
    for (TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const AllFrame f = read_frame(e);
        if (f.mondai_id <= 0 || f.frame_kind != kind) continue;
        auto same = std::find_if(frames.begin(), frames.end(), [&](const OriginalFrame& o) {
            return o.mondai_id == f.mondai_id && o.seq == f.seq;
        });
        if (same == frames.end()) {
            OriginalFrame o;
            o.node = e;
            o.mondai_id = f.mondai_id;
            o.seq = f.seq;
            o.show = f.show;
            frames.push_back(o);
            same = frames.end() - 1;
        }
        has_flag(*same, kind) = 1;
    }
}

// A problem's whole-problem entry goes before its sub-problems; then the
// entries are grouped problem by problem in the order the problems appear.
void CConvertXml::order_original_frames() {
    std::vector<int32_t> ids;
    for (const OriginalFrame& o : original_)
        if (std::find(ids.begin(), ids.end(), o.mondai_id) == ids.end()) ids.push_back(o.mondai_id);
    for (int32_t id : ids) {
        auto whole = std::find_if(original_.begin(), original_.end(),
                                  [id](const OriginalFrame& o) { return o.mondai_id == id && o.seq == 0; });
        auto sub = std::find_if(original_.begin(), original_.end(),
                                [id](const OriginalFrame& o) { return o.mondai_id == id && o.seq >= 1; });
        if (whole != original_.end() && sub != original_.end() && whole > sub)
            std::rotate(sub, whole, whole + 1);
    }
    std::vector<OriginalFrame> grouped;
    grouped.reserve(original_.size());
    for (int32_t id : ids)
        for (const OriginalFrame& o : original_)
            if (o.mondai_id == id) grouped.push_back(o);
    original_.swap(grouped);
}

// In the bookkeeping only: each problem's frames of one group are moved
// behind the first of them.
void CConvertXml::gather_problem_frames() {
    std::vector<int32_t> ids;
    for (const AllFrame& f : all_)
        if (f.mondai_id > 0 && std::find(ids.begin(), ids.end(), f.mondai_id) == ids.end())
            ids.push_back(f.mondai_id);
    const std::vector<frame_group> groups = gathering_groups(*style_);
    for (int32_t id : ids) {
        for (const frame_group& in_group : groups) {
            auto member = [&](const AllFrame& f) { return f.mondai_id == id && in_group(f); };
            auto first = std::find_if(all_.begin(), all_.end(), member);
            if (first == all_.end()) continue;
            std::size_t last = static_cast<std::size_t>(first - all_.begin());
            for (std::size_t k = last + 1; k < all_.size(); ++k) {
                if (!member(all_[k])) continue;
                if (k != last + 1) {
                    const auto from = all_.begin() + static_cast<std::ptrdiff_t>(k);
                    std::rotate(all_.begin() + static_cast<std::ptrdiff_t>(last) + 1, from, from + 1);
                }
                ++last;
            }
        }
    }
}

// A frame that repeats the last kept one in its problem, sub-problem and
// kind is removed only when it is an exact copy standing directly behind it
// in the document, so that no text of the teacher is lost; every removal
// marks the document as repaired.
void CConvertXml::remove_repeated_frames() {
    FrameList kept;
    kept.reserve(all_.size());
    for (const AllFrame& f : all_) {
        const bool unkeyed = f.mondai_id == -1 && f.seq == -1 && f.frame_kind == -1;
        if (!kept.empty() && !unkeyed && same_keys(kept.back(), f.mondai_id, f.seq, f.frame_kind) &&
            kept.back().node->NextSiblingElement() == f.node &&
            source_of(kept.back().node) == source_of(f.node)) {
            root_->RemoveChild(f.node);
            ++removed_;
            *changed_ = 1;
            continue;
        }
        kept.push_back(f);
    }
    all_.swap(kept);
}

void CConvertXml::mark_single_entries() {
    for (OriginalFrame& o : original_) {
        if (o.seq > 0) {
            o.single = 0;
            continue;
        }
        const bool has_subs = std::any_of(original_.begin(), original_.end(), [&](const OriginalFrame& s) {
            return s.mondai_id == o.mondai_id && s.seq > 0;
        });
        o.single = has_subs ? 0 : 1;
    }
}

// A page-number frame followed by something other than a title frame gets a
// title frame behind it.
void CConvertXml::insert_title_frame() {
    const int n = find_kind(all_, FRAME_NOMBRE);
    if (n < 0 || static_cast<std::size_t>(n) + 1 >= all_.size()) return;
    if (all_[static_cast<std::size_t>(n) + 1].frame_kind == FRAME_PTHEADER) return;
    AllFrame keys;
    keys.show = 1;
    keys.frame_kind = FRAME_PTHEADER;
    insert_after(all_[static_cast<std::size_t>(n)].node, title_frame(element("p", {{"text-align", "left"}})),
                 keys, all_);
    *changed_ = 1;
}

TiXmlElement* CConvertXml::insert_after(TiXmlElement* anchor, const TiXmlElement& frame, const AllFrame& keys,
                                        FrameList& work) {
    TiXmlNode* added = root_->InsertAfterChild(anchor, frame);
    if (!added) return nullptr;
    AllFrame entry = keys;
    entry.node = added->ToElement();
    const int at = find_node(work, anchor);
    work.insert(at < 0 ? work.end() : work.begin() + at + 1, entry);
    return entry.node;
}

int32_t CConvertXml::last_sub_seq(int32_t mondai_id) const {
    int32_t seq = 0;
    for (const OriginalFrame& o : original_)
        if (o.mondai_id == mondai_id && o.seq > 0) seq = o.seq;
    return seq;
}

// A lone whole problem's question frame goes directly behind the question
// frame of an earlier problem of the same print.
void CConvertXml::move_lone_question(std::size_t i, FrameList& work) {
    OriginalFrame& e = original_[i];
    for (std::size_t p = i; p-- > 0;) {
        const OriginalFrame& previous = original_[p];
        if (previous.mondai_id <= 0) continue;
        const int q = find_keys(work, e.mondai_id, 0, FRAME_MONDAI);
        for (int k = (q < 0 ? 0 : q) - 1; k >= 0; --k) {
            const AllFrame& f = work[static_cast<std::size_t>(k)];
            if (f.frame_kind == FRAME_PTHEADER || f.frame_kind == FRAME_ZENKAITO) break;
            if (!same_keys(f, previous.mondai_id, previous.seq, FRAME_MONDAI)) continue;
            if (q < 0 || k + 1 == q) return;  // nothing to move, or already in place
            const AllFrame moved = work[static_cast<std::size_t>(q)];
            TiXmlNode* copy = root_->InsertAfterChild(f.node, *moved.node);
            if (!copy) return;
            AllFrame entry = moved;
            entry.node = copy->ToElement();
            if (const auto span = span_of_.find(moved.node); span != span_of_.end()) {
                span_of_[entry.node] = span->second;
                span_of_.erase(moved.node);
            }
            work.erase(work.begin() + q);
            work.insert(work.begin() + k + 1, entry);
            for (OriginalFrame& o : original_)
                if (o.node == moved.node) o.node = entry.node;
            root_->RemoveChild(moved.node);
            return;
        }
    }
}

TiXmlElement* CConvertXml::fallback_anchor(FrameKind kind, FrameList& work) {
    auto node_at = [&](int k) { return k >= 0 ? work[static_cast<std::size_t>(k)].node : nullptr; };
    TiXmlElement* last = nullptr;
    for (TiXmlNode* n = root_->LastChild(); n && !last; n = n->PreviousSibling())
        last = n->ToElement();
    TiXmlElement* found = nullptr;
    if (kind == FRAME_MONDAI) {
        found = node_at(find_kind(work, FRAME_PTHEADER));
        if (!found) found = node_at(find_kind(work, FRAME_NOMBRE));
    } else {
        if (kind == FRAME_KAITO) found = node_at(find_last_kind(work, FRAME_KOTAE, 1));
        if (!found) found = node_at(find_kind(work, FRAME_ZENKAITO, 1));
    }
    return found ? found : last;
}

// The frame that a created frame of entry i goes behind.
TiXmlElement* CConvertXml::anchor_for(std::size_t i, FrameKind kind, FrameList& work) {
    const OriginalFrame& e = original_[i];
    if (i == 0) {
        if (kind != FRAME_MONDAI) return fallback_anchor(kind, work);
        const int title = find_kind(work, FRAME_PTHEADER);
        if (title >= 0) return work[static_cast<std::size_t>(title)].node;
        const int nombre = find_kind(work, FRAME_NOMBRE);
        if (nombre < 0) return nullptr;
        AllFrame keys;
        keys.show = 1;
        keys.frame_kind = FRAME_PTHEADER;
        return insert_after(work[static_cast<std::size_t>(nombre)].node, title_frame(worksheet_repair_number_paragraph()),
                            keys, work);
    }
    for (std::size_t p = i; p-- > 0;) {
        const OriginalFrame& previous = original_[p];
        int32_t id = previous.mondai_id, seq = previous.seq, target = kind;
        if (previous.mondai_id != e.mondai_id && e.seq == 0 && style_->order == ALTERNATE) {
            const int32_t s = style_->alternate_shomon == 0 ? last_sub_seq(e.mondai_id) : 0;
            if (kind == FRAME_MONDAI) {
                seq = last_sub_seq(previous.mondai_id);
                target = FRAME_KAITO;
            } else {
                id = e.mondai_id;
                seq = s;
                target = kind == FRAME_KOTAE ? FRAME_MONDAI : FRAME_KOTAE;
            }
        }
        const int k = find_keys(work, id, seq, target, kind == FRAME_MONDAI ? 0 : 1);
        if (k >= 0) return work[static_cast<std::size_t>(k)].node;
    }
    return fallback_anchor(kind, work);
}

void CConvertXml::create_main_frame(std::size_t i, FrameKind kind, FrameList& work) {
    const OriginalFrame& e = original_[i];
    const bool original = eight_digits(e.mondai_id).starts_with("90");
    if (!original && !(e.single == 0 && version_ > kSubProblemFilesFrom)) return;
    *changed_ = 1;
    TiXmlElement* anchor = anchor_for(i, kind, work);
    if (!anchor) return;
    AllFrame keys;
    keys.mondai_id = e.mondai_id;
    keys.seq = e.seq;
    keys.show = e.show;
    keys.frame_kind = kind;
    TiXmlElement* added = insert_after(anchor, created_frame(kind, e), keys, work);
    if (!added) return;
    original_[i].node = added;
    has_flag(original_[i], kind) = 1;
}

// Ties each child of the parsed root to its text; false when the scan of
// the text and the parsed tree disagree.
bool CConvertXml::map_source_spans() {
    span_of_.clear();
    if (!find_root_element_spans(source_, "fctext", spans_)) return false;
    std::size_t i = 0;
    for (const TiXmlElement* e = root_->FirstChildElement(); e; e = e->NextSiblingElement(), ++i) {
        if (i >= spans_.children.size() || spans_.children[i].name != e->ValueStr()) return false;
        span_of_[e] = i;
    }
    return i == spans_.children.size();
}

// A frame's text as read; empty for a frame the repair made.
std::string_view CConvertXml::source_of(const TiXmlElement* frame) const {
    const auto span = span_of_.find(frame);
    if (span == span_of_.end()) return {};
    const element_span& s = spans_.children[span->second];
    return source_.substr(s.begin, s.end - s.begin);
}

// The repaired document: the text before the root's first child as read,
// each child that was read with the text before it, each made frame on a
// line of its own, then the rest of the text as read; the blanks that the
// parse was given as `w` elements are blanks again.
std::string CConvertXml::written_document() const {
    std::string out(source_.substr(0, spans_.content_begin));
    for (const TiXmlElement* e = root_->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const auto span = span_of_.find(e);
        if (span == span_of_.end()) {
            out += "\r\n";
            out += print_compact(*e);
            continue;
        }
        const std::size_t i = span->second;
        const std::size_t from = i == 0 ? spans_.content_begin : spans_.children[i - 1].end;
        out.append(source_.substr(from, spans_.children[i].end - from));
    }
    const std::size_t rest = spans_.children.empty() ? spans_.content_begin : spans_.children.back().end;
    out.append(source_.substr(rest));
    return replace_str_all(out, "<w />", " ");
}

// The bookkeeping outlives the parsed document: its node pointers go.
void CConvertXml::forget_document() {
    for (OriginalFrame& o : original_)
        o.node = nullptr;
    for (AllFrame& f : all_)
        f.node = nullptr;
    root_ = nullptr;
    changed_ = nullptr;
    source_ = {};
    spans_ = {};
    span_of_.clear();
}

int CConvertXml::RepairWorksheet(int& changed, std::string& text, std::u16string& output,
                                 const varno_style& style, int32_t file_version, std::string& msg) {
    original_.clear();
    all_.clear();
    removed_ = 0;
    style_ = &style;
    version_ = file_version;
    struct forget_on_return {
        CConvertXml& repair;
        ~forget_on_return() { repair.forget_document(); }
    } forget{*this};
    try {
        // 1. Blanks behind empty elements survive the parse as `w` elements.
        if (RestoreSpaceElements(text, msg) != 0) return -1;
        bool utf8 = false;
        to_wide(text, &utf8);
        const bool readable = utf8 && !nests_deeper_than(text, kNestingLimit);
        TiXmlDocument doc;
        if (readable) doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (!readable || doc.Error()) {
            // Repairing a partly read tree would lose everything behind the
            // fault: the text stays as read.
            msg = readable ? broken_message(doc) : std::string(kBrokenDocument);
            return -1;
        }
        // 2. The root.
        root_ = doc.FirstChildElement("fctext");
        if (!root_) {
            msg.clear();
            return -1;
        }
        // The frames are written back as they were read (TinyXML would take
        // the "&" of every reference it does not know and the blanks
        // between elements), so each is tied to its text; the parser reads
        // up to the first zero byte.
        source_ = std::string_view(text.c_str());
        if (!map_source_spans()) {
            msg = kBrokenDocument;
            return -1;
        }
        int repair_changed = changed;
        changed_ = &repair_changed;

        // 3. The problems and sub-problems with their main frames.
        switch (RepairModeOf(style)) {
            case REPAIR_BY_QUESTION:
                for (FrameKind k : {FRAME_MONDAI, FRAME_KAITO, FRAME_KOTAE})
                    CollectOriginalFrames(original_, root_, k);
                break;
            case REPAIR_BY_EXPLANATION:
                for (FrameKind k : {FRAME_KAITO, FRAME_MONDAI, FRAME_KOTAE})
                    CollectOriginalFrames(original_, root_, k);
                break;
            case REPAIR_BY_ANSWER:
                for (FrameKind k : {FRAME_KOTAE, FRAME_MONDAI, FRAME_KAITO})
                    CollectOriginalFrames(original_, root_, k);
                break;
            default:
                break;
        }
        // 4. Every child element of the root.
        for (TiXmlElement* e = root_->FirstChildElement(); e; e = e->NextSiblingElement())
            all_.push_back(read_frame(e));
        // 5. to 7.
        order_original_frames();
        gather_problem_frames();
        remove_repeated_frames();

        if (!original_.empty()) {
            // 8. Single entries and the title frame.
            mark_single_entries();
            insert_title_frame();
            // 9. to 12. Lone questions move; missing main frames are created
            // kind by kind, each pass seeing the frames of the passes before.
            FrameList work = all_;
            for (std::size_t i = 0; i < original_.size(); ++i) {
                if (original_[i].has_mondai) {
                    const OriginalFrame& e = original_[i];
                    if (i > 0 && e.single == 1 && e.seq == 0 && !e.has_kotae && !e.has_kaito)
                        move_lone_question(i, work);
                } else if (style.order != KAITOONLY) {
                    // An answers-only worksheet is built without questions.
                    create_main_frame(i, FRAME_MONDAI, work);
                }
            }
            all_ = work;
            // A worksheet without one short-answer or explanation frame was
            // built without answers (questions only, or from problems that
            // have none): no answer of it was lost.
            const bool answered = find_kind(all_, FRAME_KOTAE) >= 0 || find_kind(all_, FRAME_KAITO) >= 0;
            for (FrameKind kind : {FRAME_KOTAE, FRAME_KAITO}) {
                if (!answered) break;
                work = all_;
                for (std::size_t i = 0; i < original_.size(); ++i)
                    if (!has_flag(original_[i], kind)) create_main_frame(i, kind, work);
                all_ = work;
            }
        }

        // 13. The document written back.
        const std::string repaired = written_document();
        if (repaired.size() >= kDocumentCapacity) {
            msg = kRepairTooLarge;
            return -1;
        }
        bool ok = false;
        std::u16string wide = to_wide(repaired, &ok);
        if (!ok) {
            msg = kBrokenDocument;
            return -1;
        }
        output.swap(wide);
        changed = repair_changed;
        return 0;
    } catch (const std::bad_alloc&) {
        msg = "[M0008] メモリ不足で実行できません。";
        return -1;
    }
}

int PrepareOpenedWorksheet(std::string& text, const varno_style& style, int32_t order, int32_t file_version,
                           opened_worksheet& result, std::string& msg) {
    result = opened_worksheet{};
    std::string document = text;
    if (TidyWorksheetText(document, order, msg) != 0) return -1;
    CConvertXml repair;
    int changed = 0;
    std::u16string output;
    std::string problem;
    const int r = repair.RepairWorksheet(changed, document, output, style, file_version, problem);
    if (r == 0 && changed == 1) {
        result.notice = kRepairedNotice;
        document = to_utf8(output);
    }
    if (r != 0) result.problem = problem;
    result.removed_frames = r == 0 ? repair.removed_frames() : 0;
    text = replace_str_all(document, "<w />", " ");
    return 0;
}

int PrepareOpenedText(std::string& text, const varno_style& style, int32_t order, int32_t file_version,
                      std::string& notice, std::string& msg) {
    opened_worksheet r;
    if (PrepareOpenedWorksheet(text, style, order, file_version, r, msg) != 0) return -1;
    notice = r.notice;
    return 0;
}
