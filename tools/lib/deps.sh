# shellcheck shell=bash
# shellcheck disable=SC2034 # the package lists are used by the scripts that source this
# Sourced by the scripts in tools/: finds the Debian packages a command needs and
# installs the missing ones (as root), or prints the install command and stops.

# What building and playing the game needs.
PARRY_PLAY_PACKAGES=(
  cmake g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
)

# What the libFuzzer targets need: clang with its sanitizer and fuzzing runtimes.
PARRY_FUZZ_PACKAGES=(
  clang libclang-rt-dev
)

# What the Debian package needs (tools/package): dpkg-shlibdeps for its dependencies.
PARRY_PACKAGE_PACKAGES=(
  "${PARRY_PLAY_PACKAGES[@]}"
  dpkg-dev
)

# What its check needs on top (tools/package-check): the validators of the metainfo,
# the menu entry and the MIME description, and groff and man for the manual page.
PARRY_PACKAGE_CHECK_PACKAGES=(
  "${PARRY_PACKAGE_PACKAGES[@]}"
  appstream desktop-file-utils shared-mime-info groff-base man-db
)

# What the format check needs (tools/format-check): Debian 12's clang-format, whose
# output .clang-format was written against.
PARRY_FORMAT_PACKAGES=(
  clang-format
)

# What the whole test run needs on top: the browser toolchain for the portability
# check, a virtual display and image tools for windowed checks and screenshots, and
# the package check's tools, and the format check's.
PARRY_TEST_PACKAGES=(
  "${PARRY_PLAY_PACKAGES[@]}"
  "${PARRY_FUZZ_PACKAGES[@]}"
  "${PARRY_PACKAGE_CHECK_PACKAGES[@]}"
  "${PARRY_FORMAT_PACKAGES[@]}"
  emscripten xvfb xauth imagemagick
)

# What the browser build needs (tools/web): emscripten, and the desktop build, which
# draws the installed page's icons; and its browser test on top.
PARRY_WEB_PACKAGES=(
  "${PARRY_PLAY_PACKAGES[@]}"
  emscripten
)
PARRY_BROWSER_TEST_PACKAGES=(
  "${PARRY_WEB_PACKAGES[@]}"
  chromium nodejs python3
)

# Prints the packages among the arguments that are not installed, one per line.
parry_missing_packages() {
  local package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "installed" ]]; then
      printf '%s\n' "$package"
    fi
  done
}

# Makes sure every package among the arguments is installed.
parry_require_packages() {
  local missing
  mapfile -t missing < <(parry_missing_packages "$@")
  if (( ${#missing[@]} == 0 )); then
    return 0
  fi
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" </dev/null
}

# The number of parallel build jobs.
parry_jobs() {
  nproc 2>/dev/null || echo 2
}
