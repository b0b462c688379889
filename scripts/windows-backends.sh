#!/usr/bin/env bash
# Cross-compiles the Windows back-ends (ICMP echo, starting and waiting for a
# program, the serial port list) with mingw-w64 and runs their checks under Wine.
# Installs the compiler and Wine when missing. Fails when a back-end does not
# compile or a check fails. Everything lands in build-win-backends/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-missing.sh --no-install-recommends g++-mingw-w64-x86-64-posix wine wine64

out=build-win-backends
mkdir -p "$out"
cxx=(x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Werror -static -I.)
# Every Windows back-end of the subsystem folders, so a new one is compiled too.
shopt -s nullglob
backends=({app,texts,common,comm_settings,dali,image,update,options}/*_win.cpp)
shopt -u nullglob
# The version check's back-end needs Qt: scripts/windows.sh builds and tests it.
for i in "${!backends[@]}"; do
  [ "${backends[$i]}" != options/Version_Check_win.cpp ] || unset 'backends[i]'
done

"${cxx[@]}" -o "$out/backend_helper.exe" tests/win/backend_helper.cpp
"${cxx[@]}" -o "$out/test_backends_win.exe" tests/win/test_backends_win.cpp "${backends[@]}" -liphlpapi -lws2_32

export WINEPREFIX="$PWD/$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  timeout 300 wineboot -i >/dev/null 2>&1
  timeout 120 wineserver -w
fi
status=0
# A hung check fails CI instead of holding it.
timeout 300 wine "$out/test_backends_win.exe" || status=$?
wineserver -k >/dev/null 2>&1 || true
exit "$status"
