# Address and undefined-behaviour sanitizers for every target. Undefined behaviour
# aborts at the first report, so a test cannot pass over it.
if(PARRY_SANITIZE)
  set(parrySanitizerFlags
    -fsanitize=address,undefined
    -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_compile_options(${parrySanitizerFlags})
  add_link_options(${parrySanitizerFlags})
endif()

# parry_sanitizer_defaults(<executable>)
#
# Gives a sanitizer build's executable the project's default sanitizer options.
function(parry_sanitizer_defaults target)
  if(PARRY_SANITIZE)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/SanitizerDefaults.cpp")
    set_source_files_properties("${PROJECT_SOURCE_DIR}/cmake/SanitizerDefaults.cpp"
      TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_DEFINITIONS
        "PARRY_LSAN_SUPPRESSIONS=\"${PROJECT_SOURCE_DIR}/cmake/lsan.supp\"")
  endif()
endfunction()
