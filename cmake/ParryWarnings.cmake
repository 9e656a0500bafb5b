# Warnings for every target of the project. Third-party headers come in through
# system include paths, so they stay quiet.
add_compile_options(-Wall -Wextra -Wpedantic)
if(PARRY_WERROR)
  add_compile_options(-Werror)
endif()

# g++ 12 at -O2 reports overlapping copies inside libstdc++'s own string code when a
# short literal is assigned to a std::string (a known false positive of that
# release); it says nothing about our code, so it is kept out of the warnings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
