/*
 * Splits the text of one tag into its name, an ordered list of attribute names and a map of
 * values, and writes it back in the same order. BuildTag walks the list and looks each value up,
 * so adding or removing an attribute has to touch both. Parsing only adds to them, which is why
 * SetTag empties both first.
 */
#include "main/editengine/tag_attributes.h"

#include "main/editengine/wide_text.h"

void CAttribute::RemoveAll() {
    values_.clear();
    names_.clear();
}

void CAttribute::SetTag(std::u16string_view tag) {
    RemoveAll();
    tag_text_ = tag;
    ParseTag();
}

void CAttribute::ParseTag() {
    const std::u16string& t = tag_text_;
    tag_name_.clear();
    if (!t.empty()) {
        int blank = wfind(t, u' ', 1);
        if (blank >= 0) {
            tag_name_ = t.substr(1, blank - 1);
        } else {
            // A tag without attributes ("<p>", "<br/>"): the name runs to
            // the ">" or "/" that closes it.
            std::size_t end = t.find_first_of(u"/>", 1);
            // In a br tag without a blank the slash is at index 3, so two characters from index 1
            // give br.
            tag_name_ = t.substr(1, end == std::u16string::npos ? std::u16string::npos : end - 1);
        }
    }

    int blank = wfind(t, u' ');
    std::u16string area = blank >= 0 ? t.substr(blank + 1) : t;
    int gt = wfind(area, u'>');
    area = gt >= 0 ? area.substr(0, gt) : std::u16string();

    int s = 0;
    while (s < static_cast<int>(area.size())) {
        int eq = wfind(area, u'=', s);
        if (eq < 0) break;
        std::u16string name = area.substr(s, eq - s);
        // Listed before its value is read, so a name whose quotes are missing stays in the list
        // and BuildTag writes it with an empty value.
        names_.push_back(name);
        int q1 = wfind(area, u'"', eq + 1);
        if (q1 < 0) break;
        int q2 = wfind(area, u'"', q1 + 1);
        if (q2 < 0) break;
        values_[name] = trim_white(std::u16string_view(area).substr(q1 + 1, q2 - q1 - 1));
        // Skips the closing quote and one blank: in a="1" b="2" that quote is at 4 and the next
        // name starts at 6.
        s = q2 + 2;
    }
}

int CAttribute::GetFloat(std::u16string_view name, std::u16string_view unit, float& value) const {
    std::u16string text;
    if (!Lookup(name, text)) return 0;
    wreplace_all(text, unit, u"");
    value = static_cast<float>(leading_double(text));
    return 1;
}

void CAttribute::SetAt(std::u16string_view name, std::u16string_view value) {
    std::u16string key(name);
    auto it = values_.find(key);
    if (it == values_.end()) {
        names_.push_back(key);
        values_.emplace(std::move(key), std::u16string(value));
    } else {
        it->second = value;
    }
}

int CAttribute::RemoveGyokan() {
    auto it = values_.find(u"gyokan");
    if (it == values_.end()) return 0;
    values_.erase(it);
    // The name must leave the list too, or BuildTag would write the attribute back with an empty
    // value.
    for (auto n = names_.begin(); n != names_.end(); ++n) {
        if (*n == u"gyokan") {
            names_.erase(n);
            break;
        }
    }
    return 1;
}

void CAttribute::BuildTag(std::u16string& out) {
    out = u"<" + tag_name_;
    for (const std::u16string& name : names_)
        out += u" " + name + u"=\"" + values_[name] + u"\"";
    // The size test keeps size() - 2 from wrapping round on a shorter text.
    bool empty_tag = tag_text_.size() >= 2 && tag_text_.compare(tag_text_.size() - 2, 2, u"/>") == 0;
    out += empty_tag ? u" />" : u">";
}

bool CAttribute::Lookup(std::u16string_view name, std::u16string& value) const {
    auto it = values_.find(std::u16string(name));
    if (it == values_.end()) return false;
    value = it->second;
    return true;
}

std::u16string CAttribute::Get(std::u16string_view name) const {
    std::u16string value;
    Lookup(name, value);
    return value;
}

std::u16string& CAttribute::operator[](std::u16string_view name) {
    return values_[std::u16string(name)];
}
