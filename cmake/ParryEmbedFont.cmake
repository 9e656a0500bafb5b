# parry_embed_font(<out-var> <font-file>)
#
# Turns the font file into a C++ source in the build directory that defines the
# symbols declared in src/platform/backend/sdl/EmbeddedFont.h, and stores that
# source's path in <out-var>. The source is regenerated only when the font or the
# generator changes.
set(PARRY_EMBED_FONT_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake")

function(parry_embed_font outVar fontFile)
  if(NOT EXISTS "${fontFile}")
    message(FATAL_ERROR
      "Font file '${fontFile}' not found. Install the Debian package fonts-dejavu-core "
      "or point PARRY_FONT_FILE at another TrueType font.")
  endif()
  set(output "${PROJECT_BINARY_DIR}/generated/EmbeddedFont.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}"
      -DINPUT=${fontFile}
      -DOUTPUT=${output}
      -DARRAY_NAME=kEmbeddedFont
      -DSIZE_NAME=kEmbeddedFontSize
      -DHEADER=platform/backend/sdl/EmbeddedFont.h
      -P "${PARRY_EMBED_FONT_SCRIPT}"
    DEPENDS "${fontFile}" "${PARRY_EMBED_FONT_SCRIPT}"
    COMMENT "Embedding font ${fontFile}"
    VERBATIM)
  set(${outVar} "${output}" PARENT_SCOPE)
endfunction()
