#include "main/view/page_fonts.h"

#include "main/compose/fonts.h"
#include "platform/fonts/font_aliases.h"
#include "platform/fonts/symbol_faces.h"

bool page_face_resolver::resolve(std::string_view face, gdi_face_target& out) {
    for (const auto* list : {&ctx_.jfont_list, &ctx_.lfont_list})
        for (const installed_font& f : *list)
            if (f.face == face && !f.path.empty()) {
                out.file = f.path;
                return true;
            }
    if (const face_alias* alias = find_face_alias(face)) {
        out.family = std::string(alias->targets[0]);
        return true;
    }
    if (const symbol_face* s = symbol_face_standing_in(face)) {
        out.file = (get_program_fonts_folder() / s->file).string();
        return true;
    }
    return false;
}
