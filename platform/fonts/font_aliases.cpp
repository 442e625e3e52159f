#include "platform/fonts/font_aliases.h"

namespace {

// The IPA fonts keep the metrics that documents were set in: "ＭＳ 明朝" and
// "ＭＳ ゴシック" are fixed pitch (half-width Latin, full-width kana and
// kanji), the "Ｐ" faces proportional. The IPAex faces are the fallback when
// only they are installed.
constexpr face_alias kAliases[] = {
    {"ＭＳ 明朝", {"IPAMincho", "IPAexMincho"}, alias_list::japanese},
    {"ＭＳ ゴシック", {"IPAGothic", "IPAexGothic"}, alias_list::japanese},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAexMincho"}, alias_list::japanese},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAexGothic"}, alias_list::japanese},
    {"MS Mincho", {"IPAMincho", "IPAexMincho"}, alias_list::latin},
    {"MS Gothic", {"IPAGothic", "IPAexGothic"}, alias_list::latin},
    {"MS PMincho", {"IPAPMincho", "IPAexMincho"}, alias_list::latin},
    {"MS PGothic", {"IPAPGothic", "IPAexGothic"}, alias_list::latin},
    {"MS Shell Dlg", {"IPAPGothic", "IPAexGothic"}, alias_list::none},
};

}  // namespace

std::span<const face_alias> face_aliases() {
    return kAliases;
}

const face_alias* find_face_alias(std::string_view face) {
    for (const auto& a : kAliases)
        if (a.face == face) return &a;
    return nullptr;
}
