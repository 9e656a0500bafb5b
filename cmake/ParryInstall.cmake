# `cmake --install` puts the game where a desktop finds it: the binary in bin/, the
# window module in lib/parry-pirate/, its menu entry in share/applications/ and its
# icons, drawn by the game itself from its own recipes when installing, in the hicolor
# theme. cmake/ParryPackage.cmake adds the rest of what a distribution's package holds.
include(GNUInstallDirs)

install(TARGETS parry-pirate RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The window module, where the binary looks for it from its own folder.
install(TARGETS parry_sdl_module LIBRARY DESTINATION "${PARRY_SDL_MODULE_INSTALL_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/desktop/parry-pirate.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The icon at each size a desktop looks for, each drawn at that size.
set(PARRY_ICON_SIZES 48 64 96 128 256 512)
foreach(size IN LISTS PARRY_ICON_SIZES)
  set(parryIconDirectory "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  install(CODE "
    set(icon \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${parryIconDirectory}/parry-pirate.png\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${parryIconDirectory}\")
    message(STATUS \"Installing: \${icon}\")
    execute_process(COMMAND \"$<TARGET_FILE:parry-pirate>\" --write-icon \"\${icon}\" --icon-size ${size}
                    RESULT_VARIABLE drawn)
    if(NOT drawn EQUAL 0)
      message(FATAL_ERROR \"the game could not draw its ${size}x${size} icon\")
    endif()
  ")
endforeach()
