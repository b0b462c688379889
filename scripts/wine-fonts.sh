#!/usr/bin/env bash
# Has Wine draw the font families the windows ask for with DejaVu Sans, in the prefix
# named by WINEPREFIX. Windows has these families and Wine lacks them: without this,
# Wine falls back to a serif face. Verdana is the windows' own font; the others are
# the system's dialog fonts that Qt and the message boxes use.
set -euo pipefail
for family in "Verdana" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Segoe UI" "Arial"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$family" /d "DejaVu Sans" /f >/dev/null 2>&1
done
