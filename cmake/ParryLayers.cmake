# The layers of src/, each one build target, by folder. A file belongs to the layer of
# its folder, so adding a file to an existing folder needs no edit here; a new folder
# is added to its layer below.
#
#   platform   narrow interfaces and their portable implementations (log, random
#              numbers, the service registry, the in-memory store, HTTP and link
#              interfaces, adverts); sees no engine, no SDL, no SQLite, no curl
#   engine     the 2D engine and the headless backend; sees the platform
#   console    the automation console; sees the engine and the platform
#   game       the game's behaviours and content; sees the engine and the platform
#   app        the command line, the frame loop and what the console drives; sees
#              the game, the console, the engine and the platform
#   adapters   the SQLite store and the libcurl HTTP client (files named Sqlite* and
#              Curl* in the platform folders); the only ones that see SQLite and curl
#   desktop    what the desktop binary opens at run time (the window module, shared
#              libraries by name); sees the engine and the platform, no SDL or curl
#   sdl        the desktop backend; the only one that sees SDL. Built twice: as a
#              static library for the tests and as the window module the binary opens
#   web        the browser's backend and entry point; sees everything but SDL, SQLite
#              and curl; built by tools/web with the browser toolchain, not by this build
#
# Each layer's files see only the headers of their own layer and of the layers it may
# use (PARRY_LAYER_SEES_<layer> below): its include folder is a tree of links to its
# own headers, made by parry_layer_include_folder, and it links the layers it sees,
# whose include folders come with them. A header of any other layer is not found.
#
# Script mode, for tools/portability-check and tools/web: `cmake -P
# cmake/ParryLayers.cmake` prints every source and header of the portable layers (all
# but adapters, sdl and src/main.cpp), one path relative to the repository a line;
# with -DLAYER=NAME, the files of that one layer. With -DINCLUDE_ROOT=DIR as well, it
# makes the include folders of that layer and those it sees under DIR and prints them
# instead, one "-I<folder>" a line.
set(PARRY_LAYER_platform platform platform/store platform/http platform/links platform/adverts)
set(PARRY_LAYER_engine platform/engine platform/backend platform/backend/headless)
set(PARRY_LAYER_console platform/console)
set(PARRY_LAYER_game state combat presentation spawning enemies player flow store services tutorial content)
set(PARRY_LAYER_app app)
set(PARRY_LAYER_desktop platform/backend/desktop)
set(PARRY_LAYER_sdl platform/backend/sdl)
set(PARRY_LAYER_web platform/backend/web)
# The desktop adapters, by file name, inside the platform layer's folders.
set(PARRY_ADAPTER_REGEX "/(Sqlite|Curl)[^/]*$")
set(PARRY_PORTABLE_LAYERS platform engine console game app)
# The layers whose headers each layer may include, beside its own.
set(PARRY_LAYER_SEES_platform "")
set(PARRY_LAYER_SEES_engine platform)
set(PARRY_LAYER_SEES_console engine platform)
set(PARRY_LAYER_SEES_game engine platform)
set(PARRY_LAYER_SEES_app game console engine platform)
set(PARRY_LAYER_SEES_adapters desktop platform)
set(PARRY_LAYER_SEES_desktop engine platform)
set(PARRY_LAYER_SEES_sdl desktop engine platform)
set(PARRY_LAYER_SEES_web app game console engine platform)

# parry_layer_files(<out-var> <layer> <extensions...>)
# The files of one layer's folders (not their subfolders) with these extensions,
# relative to the repository root. The platform layer leaves the adapters out; the
# pseudo-layer "adapters" holds only them.
function(parry_layer_files outVar layer)
  set(root "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..")
  cmake_path(ABSOLUTE_PATH root NORMALIZE)
  set(folders ${PARRY_LAYER_${layer}})
  if(layer STREQUAL "adapters")
    set(folders ${PARRY_LAYER_platform})
  endif()
  set(watch CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(watch "")
  endif()
  set(files "")
  foreach(folder IN LISTS folders)
    foreach(extension IN LISTS ARGN)
      file(GLOB found ${watch} RELATIVE "${root}" "${root}/src/${folder}/*.${extension}")
      list(APPEND files ${found})
    endforeach()
  endforeach()
  if(layer STREQUAL "adapters")
    list(FILTER files INCLUDE REGEX "${PARRY_ADAPTER_REGEX}")
  elseif(layer STREQUAL "platform")
    list(FILTER files EXCLUDE REGEX "${PARRY_ADAPTER_REGEX}")
  endif()
  list(SORT files)
  set(${outVar} ${files} PARENT_SCOPE)
endfunction()

# parry_layer_include_folder(<out-var> <layer> <root>)
# Makes <root>/<layer> the layer's include folder: a link to each of its headers, at
# the header's path under src/ (<root>/engine/platform/engine/World.h), and nothing
# else. Made again from the headers there are now, so a moved header leaves no link.
function(parry_layer_include_folder outVar layer root)
  get_filename_component(repository "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." ABSOLUTE)
  set(folder "${root}/${layer}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  parry_layer_files(headers ${layer} h)
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "^src/" "" underSrc "${header}")
    cmake_path(GET underSrc PARENT_PATH parent)
    file(MAKE_DIRECTORY "${folder}/${parent}")
    file(CREATE_LINK "${repository}/${header}" "${folder}/${underSrc}" SYMBOLIC)
  endforeach()
  set(${outVar} "${folder}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED INCLUDE_ROOT)
  if(NOT DEFINED LAYER)
    message(FATAL_ERROR "INCLUDE_ROOT needs LAYER: the layer whose include folders to make")
  endif()
  foreach(layer IN ITEMS ${LAYER} ${PARRY_LAYER_SEES_${LAYER}})
    parry_layer_include_folder(folder ${layer} "${INCLUDE_ROOT}")
    message(NOTICE "-I${folder}")
  endforeach()
elseif(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(layers ${PARRY_PORTABLE_LAYERS})
  if(DEFINED LAYER)
    set(layers ${LAYER})
  endif()
  foreach(layer IN LISTS layers)
    parry_layer_files(files ${layer} cpp h)
    foreach(file IN LISTS files)
      message(NOTICE "${file}")
    endforeach()
  endforeach()
endif()
