#include "platform/fonts/symbol_faces.h"

#include "platform/fonts/font_config.h"

namespace {

constexpr symbol_face kFaces[] = {
    {"Symbol", "symbol.ttf"},
    {"Wingdings", "wingdings.ttf"},
    {"Wingdings 2", "wingdings2.ttf"},
    {"Wingdings 3", "wingdings3.ttf"},
};

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

std::span<const symbol_face> symbol_faces() {
    return kFaces;
}

const symbol_face* symbol_face_standing_in(std::string_view face) {
    for (const symbol_face& s : kFaces)
        if (same_name(s.face, face)) return fc_has_family(std::string(s.face)) ? nullptr : &s;
    return nullptr;
}
