// The confirmation checks of the communication settings, shared by the window's
// Controllo_Dati and by dravian-cli check.
#pragma once

#include "comm_settings/ParGen.h"
#include "common/Check_Result.h"

#include <QString>

namespace Comm_Settings {

// Runs the fifteen checks in order and stops at the first failure: the twelve
// address bytes 0..255 (the gateway only while it is enabled), both ports
// 0..65535 except 10000, and the time-out 0..3600000 ms while switch-off is set.
// A text that does not convert as a whole counts as -1. The window shows the failed
// line in the current language.
UComon::Check_Result Check_ParGen(const TParGen& values);

// Loads the file at `path` as the window loads it (a missing file or element
// gives the defaults) and checks it. A file that cannot be read or is not
// well-formed XML fails as the window names it (As_Not_Loaded), on one line.
UComon::Check_Result Check_ParGen_File(const QString& path);

} // namespace Comm_Settings
