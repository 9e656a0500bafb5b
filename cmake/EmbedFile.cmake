# Script mode: cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DARRAY_NAME=<name>
#                    -DSIZE_NAME=<name> [-DHEADER=<include>] -P EmbedFile.cmake
#
# Writes a C++ source defining `const unsigned char ARRAY_NAME[]` holding the bytes
# of INPUT and `const std::size_t SIZE_NAME` holding their count.
foreach(required INPUT OUTPUT ARRAY_NAME SIZE_NAME)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "EmbedFile.cmake needs -D${required}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
if(byteCount EQUAL 0)
  message(FATAL_ERROR "EmbedFile.cmake: '${INPUT}' is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")

set(include "#include <cstddef>\n")
if(DEFINED HEADER)
  set(include "#include \"${HEADER}\"\n\n#include <cstddef>\n")
endif()

# Write to a temporary name first so that an interrupted build never leaves a
# truncated source behind that looks up to date.
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} at build time; do not edit.\n"
  "${include}\n"
  "extern const unsigned char ${ARRAY_NAME}[] = {\n${bytes}\n};\n"
  "extern const std::size_t ${SIZE_NAME} = ${byteCount};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
