#!/usr/bin/env bash
# The Windows build, cross-compiled on Debian 12 with mingw-w64 and run under Wine.
#
#   scripts/windows.sh [--toolchain]
#
# --toolchain (the default) installs the cross compilers and Wine, and builds Qt and
# GoogleTest for Windows into a cache outside the work tree, once: a cache whose stamp
# matches the wanted versions and options is reused, anything else is built anew.
#
# Environment:
#   DRAVIAN_WIN_CACHE  the cache folder (default /var/cache/dravian-win); Qt goes to
#                      $DRAVIAN_WIN_CACHE/qt-<version>-mingw64, GoogleTest beside it
#   DRAVIAN_WIN_JOBS   parallel compile jobs for the long builds (default 2)
#
# The long builds run at the lowest CPU and disk priority, so that they do not slow
# anybody else's work on the machine.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CACHE=${DRAVIAN_WIN_CACHE:-/var/cache/dravian-win}
JOBS=${DRAVIAN_WIN_JOBS:-2}
TRIPLE=x86_64-w64-mingw32
TOOLCHAIN_SOURCE=$ROOT/cmake/mingw-w64-x86_64.cmake
STAMP_NAME=.dravian-stamp

# Qt for Windows is built from Debian's own qt6-base source at the very version of the
# Linux Qt, whose host tools (moc, rcc, uic, ...) the cross build uses.
QT_HOST_PACKAGE=qt6-base-dev
QT_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DFEATURE_testlib=ON
  -DFEATURE_sql=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_dbus=OFF
  # OpenGL goes off through its input as well: with the feature alone, dynamic OpenGL
  # (the Windows default) stays on and breaks the platform plugin.
  -DINPUT_opengl=no
  -DFEATURE_opengl=OFF
  -DFEATURE_opengl_dynamic=OFF
  -DFEATURE_concurrent=OFF
  # Debian's source tarball lacks the Windows tablet headers.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_direct2d=OFF
  # With DirectWrite 3, mingw-w64 cannot link the windows platform plugin.
  -DFEATURE_directwrite3=OFF
)

GTEST_SOURCE=/usr/src/googletest
GTEST_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_GMOCK=ON
  -DINSTALL_GTEST=ON
  -DBUILD_SHARED_LIBS=OFF
)

TEMPS=()
cleanup() {
  local t
  for t in "${TEMPS[@]+"${TEMPS[@]}"}"; do rm -rf "$t"; done
}
trap cleanup EXIT

log() { printf '== %s\n' "$*" >&2; }
die() { printf 'windows.sh: %s\n' "$*" >&2; exit 1; }

# Runs a long step at the lowest priority.
slow() {
  if command -v ionice >/dev/null 2>&1; then
    nice -n 19 ionice -c3 "$@"
  else
    nice -n 19 "$@"
  fi
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

apt_install_missing() { bash "$(dirname "${BASH_SOURCE[0]}")/install-missing.sh" "$@"; }

deb_version() { dpkg-query -W -f='${Version}' "$1"; }
# 6.4.2+dfsg-10 -> 6.4.2, 1.12.1-0.2 -> 1.12.1
upstream_version() { local v=${1#*:}; v=${v%-*}; echo "${v%%+*}"; }

install_tools() {
  # The Linux build's needs first: the cross build of Qt uses the host Qt's tools.
  bash "$ROOT/scripts/setup.sh"
  apt_install_missing g++-mingw-w64-x86-64-posix wine64 wine googletest dpkg-dev xvfb xauth
  local tool
  for tool in "$TRIPLE-gcc-posix" "$TRIPLE-g++-posix" "$TRIPLE-windres" wine; do
    command -v "$tool" >/dev/null || die "$tool is missing after the install"
  done
}

stamp_matches() { # folder, wanted stamp text
  [ -f "$1/$STAMP_NAME" ] && [ "$(cat "$1/$STAMP_NAME")" = "$2" ]
}

# Puts a finished folder in place of a cached one. Both are in the cache folder, so
# each move is a rename: the cached name never shows a half-written folder.
publish() { # staged folder, final folder
  local old=
  if [ -e "$2" ]; then
    old=$(mktemp -d "$CACHE/.old.XXXXXX")
    TEMPS+=("$old")
    mv -T "$2" "$old/gone"
  fi
  mv -T "$1" "$2"
  [ -z "$old" ] || rm -rf "$old"
}

# The toolchain file is copied into the cache under a name made from its content,
# because Qt's own toolchain file keeps the path of the one Qt was built with.
cached_toolchain() {
  local sum
  sum=$(sha256sum "$TOOLCHAIN_SOURCE" | cut -c1-16)
  TOOLCHAIN=$CACHE/toolchain/mingw-w64-x86_64-$sum.cmake
  if [ ! -f "$TOOLCHAIN" ]; then
    mkdir -p "$CACHE/toolchain"
    cp "$TOOLCHAIN_SOURCE" "$TOOLCHAIN.tmp"
    mv "$TOOLCHAIN.tmp" "$TOOLCHAIN"
  fi
}

lock_cache() {
  mkdir -p "$CACHE"
  exec 9>"$CACHE/.lock"
  flock 9
  # What an interrupted run left behind is of no use.
  rm -rf "$CACHE"/.stage.* "$CACHE"/.old.* "$CACHE"/src/.fetch.*
}

# Debian's apt entries name binary packages only; source packages need a deb-src twin.
ensure_deb_src() {
  if grep -rqsE '^[[:space:]]*(Types:.*deb-src|deb-src[[:space:]])' \
       /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  log "adding deb-src entries for Debian's source packages"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' \
      /etc/apt/sources.list.d/debian.sources |
      as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
      as_root tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  else
    die "no Debian apt entry to take deb-src from"
  fi
  as_root apt-get update
}

# Sets QT_SRC to Debian's qt6-base source (patches applied), fetching it once.
fetch_qt_source() {
  QT_SRC=$CACHE/src/qt6-base-$QT_DEB_VERSION
  [ -f "$QT_SRC/CMakeLists.txt" ] && return 0
  ensure_deb_src
  mkdir -p "$CACHE/src"
  local tmp
  tmp=$(mktemp -d "$CACHE/src/.fetch.XXXXXX")
  TEMPS+=("$tmp")
  log "fetching Debian's qt6-base $QT_DEB_VERSION source"
  (cd "$tmp" && apt-get source -q "qt6-base=$QT_DEB_VERSION" >&2)
  local dir
  dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
  [ -n "$dir" ] && [ -f "$dir/CMakeLists.txt" ] || die "apt-get source gave no qt6-base tree"
  rm -rf "$QT_SRC"
  mv -T "$dir" "$QT_SRC"
}

# Configures, builds and installs a CMake project into a cache prefix: the install goes
# to a staging folder first, the stamp is written last, then the whole is renamed into
# place. A build folder is kept after a failure, so that a rerun goes on from there; it
# serves one source version and toolchain, and is configured afresh each time, so that
# changed options rebuild only what they touch.
build_into_cache() { # name, source, prefix, stamp text, cmake options...
  local name=$1 src=$2 prefix=$3 stamp=$4
  shift 4
  local build=$CACHE/build/$name identity
  identity=$(printf '%s\n' "$stamp" | grep -v '^option ')
  if ! stamp_matches "$build" "$identity"; then
    rm -rf "$build"
    mkdir -p "$build"
    printf '%s\n' "$identity" >"$build/$STAMP_NAME"
  fi
  local start=$SECONDS
  log "configuring $name"
  slow cmake --fresh -G Ninja -S "$src" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
  log "building $name with $JOBS jobs"
  slow cmake --build "$build" -j "$JOBS" >&2
  local stage
  stage=$(mktemp -d "$CACHE/.stage.XXXXXX")
  TEMPS+=("$stage")
  DESTDIR=$stage slow cmake --install "$build" >/dev/null
  [ -d "$stage$prefix" ] || die "$name installed nothing under $prefix"
  printf '%s\n' "$stamp" >"$stage$prefix/$STAMP_NAME"
  publish "$stage$prefix" "$prefix"
  rm -rf "$build"
  log "$name is in $prefix ($(( (SECONDS - start) / 60 )) min $(( (SECONDS - start) % 60 )) s)"
}

stamp_text() { # what, version, options...
  local what=$1 version=$2
  shift 2
  printf '%s %s\ntarget %s\ntoolchain %s\n' "$what" "$version" "$TRIPLE" "$(basename "$TOOLCHAIN")"
  printf 'option %s\n' "$@"
}

build_qt() {
  QT_DEB_VERSION=$(deb_version "$QT_HOST_PACKAGE")
  QT_VERSION=$(upstream_version "$QT_DEB_VERSION")
  QT_PREFIX=$CACHE/qt-$QT_VERSION-mingw64
  local stamp
  stamp=$(stamp_text qt6-base "$QT_DEB_VERSION" "${QT_OPTIONS[@]}")
  if stamp_matches "$QT_PREFIX" "$stamp"; then
    log "Qt $QT_VERSION for Windows: cached in $QT_PREFIX"
    return 0
  fi
  fetch_qt_source
  build_into_cache "qt-$QT_VERSION-mingw64" "$QT_SRC" "$QT_PREFIX" "$stamp" "${QT_OPTIONS[@]}"
}

build_googletest() {
  local deb_version version
  deb_version=$(deb_version googletest)
  version=$(upstream_version "$deb_version")
  GTEST_PREFIX=$CACHE/googletest-$version-mingw64
  local stamp
  stamp=$(stamp_text googletest "$deb_version" "${GTEST_OPTIONS[@]}")
  if stamp_matches "$GTEST_PREFIX" "$stamp"; then
    log "GoogleTest $version for Windows: cached in $GTEST_PREFIX"
    return 0
  fi
  build_into_cache "googletest-$version-mingw64" "$GTEST_SOURCE" "$GTEST_PREFIX" "$stamp" \
    "${GTEST_OPTIONS[@]}"
}

toolchain_stage() {
  install_tools
  lock_cache
  cached_toolchain
  build_qt
  build_googletest
  cat <<EOF
Windows toolchain ready:
  Qt:         $QT_PREFIX (configure with $QT_PREFIX/bin/qt-cmake)
  GoogleTest: $GTEST_PREFIX
  toolchain:  $TOOLCHAIN
EOF
}

usage() {
  sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"
}

case "${1:---toolchain}" in
  --toolchain) toolchain_stage ;;
  -h | --help) usage ;;
  *) usage >&2; exit 2 ;;
esac
