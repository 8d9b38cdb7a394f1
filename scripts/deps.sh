#!/usr/bin/env bash
# Installs, with apt-get, what this machine lacks; sourced by scripts/run (building
# and running: tarnwell_install_deps run) and scripts/test (everything, tests and
# benchmarks included: tarnwell_install_deps). Safe to run again.
set -euo pipefail

# What building and running the two programs need.
TARNWELL_RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libfreeimage-dev libtiff-dev
  qt6-base-dev qt6-svg-dev libgl-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-droid-fallback xdg-utils
)
# ninja-build: Ninja starts a target's compiles while the libraries it links are
# still being built, which keeps both cores of a small machine busy; a build folder
# that an earlier run made with make stays with make.
# libtiff-dev: the image source routes libtiff's messages (FreeImage reads TIFF with it).
# fonts-dejavu-extra: the condensed face the window falls back to.
# fonts-dejavu-core and fonts-droid-fallback (Apache 2.0): DejaVu Sans and Droid Sans
# Fallback, the fonts captions are drawn with and embed (Latin, Greek, Cyrillic;
# Chinese and Japanese).
# xdg-utils: xdg-open, which opens the finished PDF and the program's links.

# What the tests and the benchmarks add.
TARNWELL_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  qpdf poppler-utils mupdf-tools
  xvfb xauth x11-apps xdotool x11-xserver-utils
  img2pdf graphicsmagick time imagemagick
  locales python3 desktop-file-utils
  lintian appstream man-db
  default-jre-headless libpdfbox2-java libactivation-java libjaxb-api-java
)
# locales: the tests compile a de_DE.UTF-8 locale of their own with localedef.
# xdotool: scripts/drive-window types and presses keys in the real window;
# x11-xserver-utils: its xmodmap gives each non-ASCII character of the typed title
# a key of its own first.
# time: GNU time, which measures the peak memory of the bench scripts' runs.
# imagemagick: the independent GIF decoder the pages drawn as shown are checked
# against (convert-im6.q16 -coalesce).
# desktop-file-utils: the install test validates the desktop entry.
# lintian: scripts/package checks the package with it. appstream: the packaging
# tests validate the AppStream metadata (appstreamcli); man-db: they render the
# manual pages with man, as lintian does.
# default-jre-headless libpdfbox2-java libactivation-java libjaxb-api-java: Apache
# PDFBox's PDF/A-1b validator (preflight.jar), which the tests run on --pdfa
# outputs; it needs the activation and JAXB jars beside PDFBox's own.

# Only for fuzzing with libFuzzer (fuzz/README.md); the build and the tests never
# need them: tarnwell_install_fuzz_deps installs them.
TARNWELL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

tarnwell_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the given packages that are missing.
tarnwell_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    tarnwell_as_root apt-get update -qq
    tarnwell_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# tarnwell_install_deps [run]: the packages for building and running, or (without
# "run") those and the test tools.
tarnwell_install_deps() {
  local wanted=("${TARNWELL_RUN_PACKAGES[@]}")
  if [ "${1:-all}" != "run" ]; then
    wanted+=("${TARNWELL_TEST_PACKAGES[@]}")
  fi
  tarnwell_install_packages "${wanted[@]}"
}
tarnwell_install_fuzz_deps() { tarnwell_install_packages "${TARNWELL_FUZZ_PACKAGES[@]}"; }

# Configures and builds one tree: tarnwell_build DIR [extra cmake args...]
tarnwell_build() {
  local dir="$1"; shift
  local generator=()
  if [ ! -f "$TARNWELL_ROOT/$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S "$TARNWELL_ROOT" -B "$TARNWELL_ROOT/$dir" "${generator[@]}" "$@" >/dev/null
  cmake --build "$TARNWELL_ROOT/$dir" --parallel "$(nproc)"
}
