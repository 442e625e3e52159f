// The faces of a composed layout on the page. The composer measured every
// character with a font file of its installed-font lists (where the original
// system's face names, "ＭＳ 明朝" and its kin, stand as aliases of the IPA
// fonts, and the publisher's fonts are listed too); the page draws with the
// same files, so the drawn text matches the composed widths.
#pragma once

#include <string_view>

#include "main/compose/segments.h"
#include "platform/gdi/gdi_font_engine.h"

class page_face_resolver : public gdi_face_resolver {
  public:
    // The context's font lists must outlive the resolver.
    explicit page_face_resolver(const fcmini_ctx& ctx) : ctx_(ctx) {}
    // The font file of the face in the Japanese, then the Latin list; else
    // the installed family of the face's alias; else, for a symbol face the
    // machine lacks, the program's copy of it; false for any other face.
    bool resolve(std::string_view face, gdi_face_target& out) override;

  private:
    const fcmini_ctx& ctx_;
};
