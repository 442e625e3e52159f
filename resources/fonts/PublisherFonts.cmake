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
