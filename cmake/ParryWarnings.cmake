# Warnings for every target of the project. Third-party headers come in through
# system include paths, so they stay quiet.
add_compile_options(-Wall -Wextra -Wpedantic)
if(PARRY_WERROR)
  add_compile_options(-Werror)
endif()
