# Installs the build in BUILD_DIR under PREFIX and checks what a desktop needs.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "the install failed")
endif()
foreach(file bin/parry-pirate share/applications/parry-pirate.desktop
             share/icons/hicolor/48x48/apps/parry-pirate.png share/icons/hicolor/256x256/apps/parry-pirate.png
             share/icons/hicolor/512x512/apps/parry-pirate.png share/mime/packages/parry-pirate.xml
             share/metainfo/games.marrowick.ParryPirate.metainfo.xml share/man/man6/parry-pirate.6.gz)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the install left out ${file}")
  endif()
endforeach()
# The installed binary finds its installed window module: it can draw the icon.
execute_process(COMMAND "${PREFIX}/bin/parry-pirate" --write-icon "${PREFIX}/icon-check.png"
                RESULT_VARIABLE drawn ERROR_VARIABLE drawnError)
if(NOT drawn EQUAL 0 OR NOT EXISTS "${PREFIX}/icon-check.png")
  message(FATAL_ERROR "the installed game could not open its window module: ${drawnError}")
endif()
file(READ "${PREFIX}/share/applications/parry-pirate.desktop" entry)
foreach(line "Categories=Game;ArcadeGame;" "Exec=parry-pirate %f" "Icon=parry-pirate")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the menu entry lacks ${line}")
  endif()
endforeach()
file(READ "${PREFIX}/share/icons/hicolor/256x256/apps/parry-pirate.png" head LIMIT 24 HEX)
# The PNG signature, then the header chunk's 256 x 256.
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000010000000100")
  message(FATAL_ERROR "the icon is not a 256x256 PNG: ${head}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
