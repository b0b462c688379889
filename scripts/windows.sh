#!/usr/bin/env bash
# The Windows build, cross-compiled on Debian 12 with mingw-w64 and run under Wine.
#
#   scripts/windows.sh [--toolchain | --build | --test | --try-zip]
#
# --toolchain installs the cross compilers and Wine, and builds Qt and GoogleTest for
# Windows into a cache outside the work tree, once: a cache whose stamp matches the
# wanted versions and options is reused, anything else is built anew.
# --build (the default) does that, then cross-builds the four programs and the tests
# into build-windows/ (ccache, warnings as errors) and makes the portable archive
# build-windows/Dravian-<version>-win64.zip.
# --test does that, then runs the tests under Wine from a program folder whose path
# holds blanks and non-ASCII letters, and compares the bank files that dravian-cli.exe
# builds with those of the Linux build (built into build/ when missing), and runs the
# checks of the Windows back-ends (scripts/windows-backends.sh).
# --try-zip does --build, then starts Dravian.exe from the archive unpacked into a new,
# empty Wine prefix under Xvfb and keeps a screenshot (build-windows/zip-start.png).
#
# Environment:
#   DRAVIAN_WIN_CACHE  the cache folder (default /var/cache/dravian-win); Qt goes to
#                      $DRAVIAN_WIN_CACHE/qt-<version>-mingw64, GoogleTest beside it
#   DRAVIAN_WIN_JOBS   parallel compile jobs for the long builds (default 2)
#   DRAVIAN_WIN_BUILD  the build folder (default build-windows in the work tree)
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

# ---- the programs ----------------------------------------------------------------

BUILD=${DRAVIAN_WIN_BUILD:-$ROOT/build-windows}
MINGW_RUNTIME=(
  /usr/lib/gcc/$TRIPLE/12-posix/libgcc_s_seh-1.dll
  /usr/lib/gcc/$TRIPLE/12-posix/libstdc++-6.dll
  /usr/$TRIPLE/lib/libwinpthread-1.dll
)
QT_RUNTIME=(Qt6Core Qt6Gui Qt6Widgets Qt6Xml Qt6Network)
PROGRAMS=(Dravian dravian-cli Ethernet_Update converter-sim)

build_programs() {
  local start=$SECONDS
  log "configuring build-windows"
  "$QT_PREFIX/bin/qt-cmake" --no-warn-unused-cli -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release \
    -DGTest_DIR="$GTEST_PREFIX/lib/cmake/GTest" -DDRAVIAN_WERROR=ON -DDRAVIAN_BUILD_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
  log "building the programs and the tests for Windows"
  cmake --build "$BUILD" -j "$JOBS"
  local dll
  for dll in "${MINGW_RUNTIME[@]}"; do
    [ -f "$dll" ] || die "the mingw run-time $dll is missing"
  done
  log "built for Windows in $(( SECONDS - start )) s"
}

# Copies what the programs need at run time beside them: Qt's and mingw's libraries,
# the windows platform and the Windows style ("test": Qt Test and the offscreen
# platform too).
deploy_runtime() { # folder [test]
  local dir=$1 name
  mkdir -p "$dir/platforms" "$dir/styles"
  for name in "${QT_RUNTIME[@]}" ${2:+Qt6Test}; do
    cp -u "$QT_PREFIX/bin/$name.dll" "$dir/"
  done
  cp -u "${MINGW_RUNTIME[@]}" "$dir/"
  cp -u "$QT_PREFIX/plugins/platforms/qwindows.dll" "$dir/platforms/"
  [ -z "${2:-}" ] || cp -u "$QT_PREFIX/plugins/platforms/qoffscreen.dll" "$dir/platforms/"
  cp -u "$QT_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
}

software_version() {
  sed -nE 's/.*Software_Version[^"]*"([^"]*)".*/\1/p' "$ROOT/common/Comon_State.h" | head -n1
}

# The portable program folder, as a zip: the four programs, their libraries and
# plugins, the shipped languages and flags, empty MASTER/ and PROJECTS/.
make_zip() {
  local version folder stage zip
  version=$(software_version)
  [ -n "$version" ] || die "no Software_Version in common/Comon_State.h"
  folder=Dravian-$version-win64
  zip=$BUILD/$folder.zip
  stage=$(mktemp -d "$BUILD/.zip.XXXXXX")
  TEMPS+=("$stage")
  mkdir -p "$stage/$folder/LANGUAGE" "$stage/$folder/MASTER" "$stage/$folder/PROJECTS"
  local p
  for p in "${PROGRAMS[@]}"; do
    cp "$BUILD/bin/$p.exe" "$stage/$folder/"
    "$TRIPLE-strip" "$stage/$folder/$p.exe"
  done
  deploy_runtime "$stage/$folder"
  cp "$ROOT"/LANGUAGE/*.lng "$ROOT"/LANGUAGE/*.bmp "$stage/$folder/LANGUAGE/"
  rm -f "$zip.tmp"
  (cd "$stage" && zip -q -r -X "$zip.tmp" "$folder")
  mv "$zip.tmp" "$zip"
  log "portable archive: $zip ($(du -h "$zip" | cut -f1))"
}

build_stage() {
  toolchain_stage >/dev/null
  apt_install_missing zip ccache
  build_programs
  deploy_runtime "$BUILD/bin" test
  make_zip
}

# ---- the tests under Wine ----------------------------------------------------------

# Wine in a prefix of its own inside the build folder, quiet, without the Mono and
# Gecko installers.
wine_env() {
  export WINEPREFIX=$BUILD/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "making the Wine prefix"
    timeout 300 wineboot -i >/dev/null 2>&1 || true
    timeout 120 wineserver -w || true
  fi
}

stop_wine() { wineserver -k >/dev/null 2>&1 || true; }

FAILURES=()
fail() { FAILURES+=("$1"); printf 'windows.sh: FAILED: %s\n' "$1" >&2; }

# The tests run from a program folder whose path has blanks and non-ASCII letters,
# with the programs, the test data and the shipped languages beside them.
RUN_DIR_NAME="Prüfung Ordner Ä"

prepare_run_dir() {
  RUN_DIR=$BUILD/$RUN_DIR_NAME
  rm -rf "$RUN_DIR"
  mkdir -p "$RUN_DIR"
  cp -r "$BUILD/bin/." "$RUN_DIR/"
  rm -rf "$RUN_DIR/LANGUAGE"
  cp -r "$ROOT/LANGUAGE" "$RUN_DIR/LANGUAGE"
  cp -r "$ROOT/tests/data" "$RUN_DIR/data"
  # The offscreen platform of the window tests takes its fonts from here: the fonts
  # of the Linux build, so that texts take the same room.
  mkdir -p "$RUN_DIR/fonts"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    "$RUN_DIR/fonts/"
}

# Wine may end a crashed program with status 0, and a test program under Wine may
# not end at all after its last test, so the verdict is Google Test's report: the run
# counts when the report is complete and names no failure.
run_gtest() { # executable, platform (offscreen or windows), label
  local exe=$1 platform=$2 label=$3 report=${1%.exe}.xml
  log "under Wine: $label"
  rm -f "$RUN_DIR/$report"
  local args=(--gtest_brief=1 "--gtest_output=xml:$report")
  # Programs the tests copy elsewhere find Qt's and mingw's libraries on the path.
  local WINEPATH
  WINEPATH=$(winepath -w "$RUN_DIR" 2>/dev/null)
  export WINEPATH
  if [ "$platform" = windows ]; then
    (cd "$RUN_DIR" && exec timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24" wine "./$exe" "${args[@]}") &
  else
    (cd "$RUN_DIR" && WINEQT_QPA_PLATFORM=offscreen exec timeout 900 wine "./$exe" "${args[@]}") &
  fi
  local pid=$! waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if grep -qs '</testsuites>' "$RUN_DIR/$report"; then
      # Done: a program that does not end by itself is ended.
      [ "$waited" -lt 20 ] || break
      waited=$((waited + 1))
    fi
    sleep 1
  done
  stop_wine
  wait "$pid" 2>/dev/null || true
  if ! grep -qs '</testsuites>' "$RUN_DIR/$report"; then
    fail "$label (ended without a report: crashed?)"
  elif ! head -n 3 "$RUN_DIR/$report" | grep -q '<testsuites [^>]*failures="0" [^>]*errors="0"'; then
    fail "$label (failed tests)"
  fi
}

# dravian-cli.exe under Wine and the Linux dravian-cli build the same bank files,
# byte for byte, from the test projects (and fail alike on a broken one).
compare_cli() {
  local linux_cli=$ROOT/build/bin/dravian-cli
  if [ ! -x "$linux_cli" ]; then
    log "building the Linux dravian-cli for the comparison"
    (cd "$ROOT" && cmake --preset default >/dev/null && cmake --build --preset default --target dravian-cli)
  fi
  local work data=$ROOT/tests/data
  work=$(mktemp -d "$BUILD/.cli.XXXXXX")
  TEMPS+=("$work")
  # name: ParGen, DALI_Access, DALI2_Access
  local projects=(
    "full:image/full/ParGen.xml:image/full/DALI_Access.xml:image/full/DALI2_Access.xml"
    "edge devices:image/full/ParGen.xml:dali/DALI_Access_edge.xml:dali/DALI2_Access_small.xml"
    "no rules:pargen/hand_edited.xml:image/full/DALI_Access.xml:dali/DALI2_Access_no_rules.xml"
    "only port:pargen/only_port.xml:dali/DALI_Access_edge.xml:image/full/DALI2_Access.xml"
    "broken rules:image/full/ParGen.xml:image/full/DALI_Access.xml:dali/DALI2_Access_broken.xml"
    "bad ParGen:pargen/several_errors.xml:image/full/DALI_Access.xml:image/full/DALI2_Access.xml"
  )
  local entry name pargen dali dali2 side rc_linux rc_wine compared=0
  for entry in "${projects[@]}"; do
    IFS=: read -r name pargen dali dali2 <<<"$entry"
    for side in linux wine; do
      mkdir -p "$work/$side/$name"
      cp "$data/$pargen" "$work/$side/$name/ParGen.xml"
      cp "$data/$dali" "$work/$side/$name/DALI_Access.xml"
      cp "$data/$dali2" "$work/$side/$name/DALI2_Access.xml"
    done
    rc_linux=0
    "$linux_cli" build "$work/linux/$name" >/dev/null 2>&1 || rc_linux=$?
    rc_wine=0
    (cd "$work/wine" && wine "$RUN_DIR/dravian-cli.exe" build "$name" >/dev/null 2>&1) || rc_wine=$?
    if [ "$rc_linux" -ne "$rc_wine" ]; then
      fail "dravian-cli build '$name': exit $rc_linux on Linux, $rc_wine under Wine"
    elif ! diff -r "$work/linux/$name" "$work/wine/$name" >/dev/null; then
      fail "dravian-cli build '$name': the files differ from the Linux build's"
    elif [ "$rc_linux" -eq 0 ] && [ -z "$(ls -A "$work/linux/$name/bin" 2>/dev/null)" ]; then
      fail "dravian-cli build '$name': no bank files"
    else
      compared=$((compared + 1))
    fi
  done
  stop_wine
  log "dravian-cli.exe: $compared of ${#projects[@]} projects built as on Linux"
}

test_stage() {
  build_stage
  apt_install_missing xvfb xauth fonts-dejavu-core
  local start=$SECONDS
  wine_env
  prepare_run_dir
  run_gtest dravian_core_tests.exe offscreen "the model and command-line tool tests"
  run_gtest dravian_ui_tests.exe offscreen "the window and update tests"
  compare_cli
  log "the Windows back-end checks"
  bash "$ROOT/scripts/windows-backends.sh" || fail "the Windows back-end checks"
  log "the Windows tests took $(( SECONDS - start )) s"
  if [ "${#FAILURES[@]}" -gt 0 ]; then
    printf 'windows.sh: %d failed:\n' "${#FAILURES[@]}" >&2
    printf '  %s\n' "${FAILURES[@]}" >&2
    exit 1
  fi
  log "all Windows tests passed"
}

# The portable archive unpacked into a new, empty Wine prefix: Dravian.exe must map
# its main window under Xvfb (the windows platform); a screenshot of the screen goes
# to build-windows/zip-start.png.
try_zip() {
  build_stage
  apt_install_missing xvfb xauth xdotool imagemagick openbox fonts-dejavu-core
  local work zip
  zip=$(ls "$BUILD"/Dravian-*-win64.zip | head -n1)
  work=$(mktemp -d "$BUILD/.try.XXXXXX")
  TEMPS+=("$work")
  (cd "$work" && unzip -q "$zip")
  export ROOT WORK=$work WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SHOT=$BUILD/zip-start.png
  log "starting the unpacked Dravian.exe in a new Wine prefix"
  timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e
    openbox >/dev/null 2>&1 &
    timeout 300 wineboot -i >/dev/null 2>&1 || true
    # Verdana and the dialog fonts in DejaVu Sans, not in Wine'"'"'s serif fallback.
    bash "$ROOT/scripts/wine-fonts.sh"
    cd "$WORK"/Dravian-*-win64
    wine ./Dravian.exe >/dev/null 2>&1 &
    timeout 120 xdotool search --sync --onlyvisible --name "^Dravian - Configurator" >/dev/null
    sleep 2
    import -window root "$SHOT"
    wineserver -k || true
  ' || die "Dravian.exe from the archive did not show its main window"
  log "the archive starts in an empty prefix; screenshot: $SHOT"
}

usage() {
  sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"
}

case "${1:---build}" in
  --toolchain) toolchain_stage ;;
  --build) build_stage ;;
  --test) test_stage ;;
  --try-zip) try_zip ;;
  -h | --help) usage ;;
  *) usage >&2; exit 2 ;;
esac
