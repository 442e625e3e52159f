#include "main/editengine/internal_form.h"

#include <cstdio>
#include <new>

#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"
#include "platform/text/text_encoding.h"

namespace {

constexpr std::string_view kObjectElements[] = {"image", "figure", "mobj", "kakomi", "table",
                                                "enc",   "jidori", "dobj", "dspc",   "tab"};

bool is_object_element(std::string_view name) {
    for (std::string_view n : kObjectElements)
        if (n == name) return true;
    return false;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The element name of a tag text; an empty tag written without a blank
// ("tab/") names the same element as "tab /".
std::string_view tag_name(std::string_view tag) {
    std::string_view t = trim(tag);
    std::size_t end = t.find_first_of(" \t");
    std::string_view name = t.substr(0, end);
    if (end == std::string_view::npos && !name.empty() && name.back() == '/') name.remove_suffix(1);
    return name;
}

void append_unit(std::string& out, int id, char16_t unit) {
    static const char kHex[] = "0123456789ABCDEF";
    char buf[9];
    for (int i = 4; i >= 0; --i) {
        buf[i] = char('0' + id % 10);
        id /= 10;
    }
    for (int i = 8; i >= 5; --i) {
        buf[i] = kHex[unit & 0xF];
        unit = char16_t(unit >> 4);
    }
    out.append(buf, 9);
}

std::string unescape(std::string_view run) {
    if (run.find('&') == std::string_view::npos) return std::string(run);
    std::string s = replace_str_all(run, "&amp;", "&");
    s = replace_str_all(s, "&lt;", "<");
    return replace_str_all(s, "&gt;", ">");
}

}  // namespace

int int_xml_main(std::string_view content, std::string& out, std::string& msg) {
    std::string s = replace_str_all(content, "\r\n", "");
    // A "<" right before a tag and a ">" right after one are text.
    s = replace_str_all(s, "<<", "&lt;<");
    s = replace_str_all(s, ">>", ">&gt;");
    int counter = 0;
    std::size_t i = 0;
    std::u16string units;
    for (;;) {
        std::size_t lt = s.find('<', i);
        std::string_view run =
            std::string_view(s).substr(i, lt == std::string::npos ? std::string::npos : lt - i);
        if (!run.empty()) {
            const std::string text = unescape(run);
            units.clear();
            const utf8_fault fault = utf8_decode(text, units);
            // Text outside the Basic Multilingual Plane has no unit in this
            // form and says so; other broken text leaves the caller's message.
            if (fault == UTF8_BEYOND_16_BITS) utf8_to_ucs2_strict(text, msg);
            if (fault != UTF8_OK) return -1;
            for (char16_t u : units) {
                if (++counter > kMaxMojiId) {
                    msg = "M0180";
                    return -1;
                }
                append_unit(out, counter, u);
            }
        }
        if (lt == std::string::npos) return 0;
        std::size_t gt = s.find('>', lt);
        if (gt == std::string::npos) {
            out.append(s, lt, std::string::npos);
            return 0;
        }
        std::string_view tag = std::string_view(s).substr(lt + 1, gt - lt - 1);
        int next_id = counter;
        if (tag == "/p" || tag == "/para") {
            if (counter + 1 > kMaxMojiId) {
                msg = "M0180";
                return -1;
            }
            out += "<pend moji-id=\"" + std::to_string(counter + 1) + "\" />";
            next_id = counter + 1;
        }
        if (is_object_element(tag_name(tag))) {
            int id = next_id + 1;
            if (id > kMaxMojiId) {
                msg = "M0180";
                return -1;
            }
            std::string_view body = tag;
            bool empty = false;
            std::string_view t = trim(body);
            if (!t.empty() && t.back() == '/') {
                empty = true;
                body = body.substr(0, body.rfind('/'));
                while (!body.empty() && (body.back() == ' ' || body.back() == '\t'))
                    body.remove_suffix(1);
            }
            out += '<';
            out.append(body);
            out += " moji-id=\"" + std::to_string(id) + "\"";
            out += empty ? " />" : ">";
            counter = id;
        } else {
            out += '<';
            out.append(tag);
            out += '>';
            counter = next_id;
        }
        i = gt + 1;
    }
}

int fcmini_int_xml(std::string_view document, std::string& out, std::size_t capacity, std::string& msg) {
    std::size_t nul = document.find('\0');
    if (nul != std::string_view::npos) document = document.substr(0, nul);
    try {
        std::string work;
        work.reserve(document.size() + document.size() / 2);
        std::size_t pos = 0;
        int frame_no = 0;
        for (;;) {
            std::size_t start = document.find("<frame", pos);
            if (start == std::string_view::npos) break;
            std::size_t gt = document.find('>', start);
            if (gt == std::string_view::npos) break;
            std::size_t end = document.find("</frame>", gt);
            if (end == std::string_view::npos) break;
            work.append(document.substr(pos, start - pos));
            char id[32];
            std::snprintf(id, sizeof id, " id=\"f%03d\">", ++frame_no);
            work.append(document.substr(start, gt - start));
            work += id;
            if (int_xml_main(document.substr(gt + 1, end - gt - 1), work, msg) < 0) return 1;
            work += "</frame>";
            pos = end + 8;
        }
        work.append(document.substr(pos));
        if (work.size() >= capacity) {
            msg = "Too short output string(fcmini_int_xml)";
            return 1;
        }
        out = std::move(work);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(fcmini_int_xml)";
        return 1;
    }
}
