#!/usr/bin/env bash
# Builds the programs, installs them into the program folder and starts the
# configurator from there:
#   bash scripts/run.sh [PROGRAM_DIR]
# The program folder is PROGRAM_DIR when given, else $DRAVIAN_HOME when set, else
# ~/Dravian. It lies outside build/, so a clean rebuild never touches it; installing
# again replaces the programs and leaves PROJECTS/, MASTER/, Dravian.xml and edited
# language files alone.
set -euo pipefail
dest="$(realpath -m "${1:-${DRAVIAN_HOME:-$HOME/Dravian}}")"
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default --target Dravian dravian-cli Ethernet_Update converter-sim language_files

# A new program folder takes over the projects and settings of the time when the
# configurator ran from build/bin; an existing one is left as it is.
old="build/bin"
fresh=no
if [ ! -e "$dest/Dravian.xml" ] && { [ ! -d "$dest/PROJECTS" ] || [ -z "$(ls -A "$dest/PROJECTS")" ]; }; then
  fresh=yes
fi
build="$(realpath -m build)"
case "$dest/" in
"$build"/*)
  echo "run.sh: the program folder $dest lies inside $build, which a clean rebuild deletes;" >&2
  echo "run.sh: choose another one (bash scripts/run.sh DIR, or DRAVIAN_HOME=DIR)." >&2
  exit 2
  ;;
esac
mkdir -p "$dest"
if [ "$fresh" = yes ] && [ -d "$old/PROJECTS" ] && [ -n "$(ls -A "$old/PROJECTS")" ]; then
  mkdir -p "$dest/PROJECTS"
  cp -a "$old/PROJECTS/." "$dest/PROJECTS/"
  echo "run.sh: the projects of $old/PROJECTS copied to $dest/PROJECTS"
  if [ -f "$old/Dravian.xml" ]; then
    cp -a "$old/Dravian.xml" "$dest/Dravian.xml"
    echo "run.sh: the settings of $old/Dravian.xml copied to $dest"
  fi
fi

cmake --install build --prefix "$dest"
echo "run.sh: starting $dest/Dravian"
exec "$dest/Dravian"
