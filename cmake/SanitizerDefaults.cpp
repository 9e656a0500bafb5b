// Linked into every executable of a sanitizer build, so that the game, the tests
// and the benchmarks report the same way however they are started. Options given
// in the environment (ASAN_OPTIONS and the like) still take precedence.

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:strict_init_order=1:check_initialization_order=1";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

extern "C" const char* __lsan_default_options() {
    return "suppressions=" PARRY_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
