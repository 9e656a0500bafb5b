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

# A fuzzing build (clang only): everything is instrumented for libFuzzer's coverage
# and checked by the address and undefined-behaviour sanitizers; the fuzz targets
# link libFuzzer's driver. Clang 14 cannot assemble coroutines that carry both the
# coverage hooks and the indirect-call type check, so that one check stays off.
if(PARRY_FUZZ)
  set(parryFuzzFlags
    -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize=function
    -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_compile_options(${parryFuzzFlags})
  add_link_options(-fsanitize=address,undefined -fno-sanitize=function)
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
