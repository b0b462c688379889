// The program's windows. Each is created once at start, in a fixed order, and
// lives until the program ends. This is the one place that ties them together:
// the windows themselves never reach each other through these pointers, they
// send signals or are handed what they open.
#pragma once

#include <QString>

namespace Options {
class TFAbout;
class TFSoftOptions;
} // namespace Options
namespace Comm_Settings {
class TFParGen;
}
namespace DALI {
class TFDALI_Access;
}
namespace UBoot {
class TFBoot;
}

namespace Forms {

class TFDravianFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFCopy_Project;
class TFCompare;

extern TFDravianFirmWare* FDravianFirmWare;
extern TFNew_Project* FNew_Project;
extern TFOpenConf* FOpenConf;
extern TFCopy_Project* FCopy_Project;
extern Options::TFAbout* FAbout;
extern Options::TFSoftOptions* FSoftOptions;
extern Comm_Settings::TFParGen* FParGen;
extern DALI::TFDALI_Access* FDALI_Access;
extern UBoot::TFBoot* FBoot;
extern TFCompare* FCompare;

// Creates every window for the program in `program_dir`; the main window first,
// whose creation runs the start-up sequence.
void Create_All(const QString& program_dir);
// Destroys them all (tests create a fresh program each time).
void Destroy_All();

} // namespace Forms
