# The publisher fonts, built from free fonts at build time (build_fonts.py):
# the program's own copies go to bin/fonts with their licence texts, and the
# composer's built-in width tables are generated from the same files.
set(VARNO_PUBLISHER_FONTS_DIR ${VARNO_BIN_DIR}/fonts)
set(VARNO_PSEUDO_PITCH_SOURCE ${PROJECT_BINARY_DIR}/generated/pseudo_pitch_tables.cpp)
set(_fonts_src ${PROJECT_SOURCE_DIR}/resources/fonts)
set(_font_outputs ${VARNO_PSEUDO_PITCH_SOURCE})
foreach(i RANGE 1 11)
  list(APPEND _font_outputs ${VARNO_PUBLISHER_FONTS_DIR}/font${i}.ttf)
endforeach()
add_custom_command(
  OUTPUT ${_font_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${VARNO_FONTTOOLS_PYTHON} ${_fonts_src}/build_fonts.py ${_fonts_src}/faces.tsv ${_fonts_src}/glyphs.tsv
          ${VARNO_PUBLISHER_FONTS_DIR} ${VARNO_PSEUDO_PITCH_SOURCE}
  DEPENDS ${_fonts_src}/build_fonts.py ${_fonts_src}/faces.tsv ${_fonts_src}/glyphs.tsv
          ${_fonts_src}/OFL-Liberation.txt ${_fonts_src}/LICENSE-DejaVu.txt
  COMMENT "Building the publisher fonts"
  VERBATIM)

# The symbol faces the program stands in for where the machine lacks them
# (symbol_faces.tsv), made from a free font of the setup script in the same
# way, beside the publisher fonts.
set(_symbol_outputs)
foreach(f symbol wingdings wingdings2 wingdings3)
  list(APPEND _symbol_outputs ${VARNO_PUBLISHER_FONTS_DIR}/${f}.ttf)
endforeach()
add_custom_command(
  OUTPUT ${_symbol_outputs}
  COMMAND ${VARNO_FONTTOOLS_PYTHON} ${_fonts_src}/build_fonts.py ${_fonts_src}/symbol_faces.tsv
          ${_fonts_src}/symbol_glyphs.tsv ${VARNO_PUBLISHER_FONTS_DIR}
  DEPENDS ${_fonts_src}/build_fonts.py ${_fonts_src}/symbol_faces.tsv ${_fonts_src}/symbol_glyphs.tsv
          ${_fonts_src}/LICENSE-Symbola.txt
  COMMENT "Building the symbol faces"
  VERBATIM)
add_custom_target(vn_symbol_faces ALL DEPENDS ${_symbol_outputs})
