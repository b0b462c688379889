#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building and testing, and
# xdg-utils, through which the configurator opens web links in the browser, and
# poppler-utils, whose pdftotext the tests read the commissioning report with.
set -euo pipefail
need=(cmake ninja-build g++ clang-14 libclang-rt-14-dev clang-format-14 qt6-base-dev libcurl4-openssl-dev libgtest-dev libgmock-dev
  libbenchmark-dev xvfb xauth xdg-utils poppler-utils)
bash "$(dirname "$0")/install-missing.sh" "${need[@]}"
