# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the Debian package's Depends, found by
# dpkg-shlibdeps from the ELF files in CPACK_PARRY_LINKED_FILES, and the packages of
# the libraries the game opens by name (CPACK_PARRY_OPENED_BY_NAME).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(PARRY_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
# dpkg-shlibdeps works from a source package's folder; an empty control file is enough.
string(RANDOM LENGTH 8 suffix)
set(folder "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps-${suffix}")
if(NOT CPACK_TOPLEVEL_DIRECTORY)
  set(folder "${CMAKE_CURRENT_LIST_DIR}/shlibdeps-${suffix}")
endif()
file(MAKE_DIRECTORY "${folder}/debian")
file(TOUCH "${folder}/debian/control")
set(arguments "")
foreach(file IN LISTS CPACK_PARRY_LINKED_FILES)
  list(APPEND arguments "-e${file}")
endforeach()
execute_process(COMMAND "${PARRY_DPKG_SHLIBDEPS}" -O --ignore-missing-info ${arguments}
  WORKING_DIRECTORY "${folder}" RESULT_VARIABLE found OUTPUT_VARIABLE depends ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${folder}")
if(NOT found EQUAL 0 OR NOT depends MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps could not list the package's dependencies: ${errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_PARRY_OPENED_BY_NAME}, ${CMAKE_MATCH_1}")
