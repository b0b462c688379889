#include "app/UForms.h"

#include "app/UCompare.h"
#include "app/UCopy_Project.h"
#include "app/UDravianFirmWare.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "comm_settings/UParGen.h"
#include "common/UMessages.h"
#include "dali/UDALI_Access.h"
#include "options/UAbout.h"
#include "options/USoftOptions.h"
#include "update/UBoot.h"

using namespace Comm_Settings;
using namespace DALI;
using namespace Options;
using namespace UBoot;

namespace Forms {

TFDravianFirmWare* FDravianFirmWare = nullptr;
TFNew_Project* FNew_Project = nullptr;
TFOpenConf* FOpenConf = nullptr;
TFCopy_Project* FCopy_Project = nullptr;
TFAbout* FAbout = nullptr;
TFSoftOptions* FSoftOptions = nullptr;
TFParGen* FParGen = nullptr;
TFDALI_Access* FDALI_Access = nullptr;
TFBoot* FBoot = nullptr;
TFCompare* FCompare = nullptr;

namespace {

// Hands the main window the windows it opens and connects the windows' signals.
void Connect_All() {
    TFDravianFirmWare* main = FDravianFirmWare;
    main->Set_Windows({.New_Project = FNew_Project,
                       .OpenConf = FOpenConf,
                       .Copy_Project = FCopy_Project,
                       .Compare = FCompare,
                       .About = FAbout,
                       .SoftOptions = FSoftOptions,
                       .ParGen = FParGen,
                       .DALI_Access = FDALI_Access,
                       .Boot = FBoot});

    // A language chosen in the options window relabels the main window first, then
    // the others in this order (Qt calls the slots in the order of connection).
    QObject::connect(FSoftOptions, &TFSoftOptions::Language_Changed, main,
                     &TFDravianFirmWare::Change_Language);
    QObject::connect(main, &TFDravianFirmWare::Language_Changed, FNew_Project, &TFNew_Project::Set_Lang);
    QObject::connect(main, &TFDravianFirmWare::Language_Changed, FOpenConf, &TFOpenConf::Set_Lang);
    QObject::connect(main, &TFDravianFirmWare::Language_Changed, FCopy_Project, &TFCopy_Project::Set_Lang);
    QObject::connect(main, &TFDravianFirmWare::Language_Changed, FSoftOptions, &TFSoftOptions::Set_Lang);
    QObject::connect(main, &TFDravianFirmWare::Language_Changed, FBoot, &TFBoot::Set_Lang);
    QObject::connect(main, &TFDravianFirmWare::Language_Changed, FParGen, &TFParGen::Set_Lang);
    QObject::connect(main, &TFDravianFirmWare::Language_Changed, FDALI_Access, &TFDALI_Access::Set_Lang);
    QObject::connect(main, &TFDravianFirmWare::Language_Changed, FCompare, &TFCompare::Set_Lang);

    // New options: the version check follows the internet flags at once.
    QObject::connect(FSoftOptions, &TFSoftOptions::Options_Saved, main, &TFDravianFirmWare::Arm_Update_Timer);
    // An update that ended changes what the main window says about the converter.
    QObject::connect(FBoot, &TFBoot::Updater_Ended_Signal, main, &TFDravianFirmWare::Show_Last_Update);
}

} // namespace

void Create_All(const QString& program_dir) {
    Destroy_All();
    FDravianFirmWare = new TFDravianFirmWare(program_dir);
    // The modal windows are owned by the main window and centred over it.
    FNew_Project = new TFNew_Project(FDravianFirmWare);
    FOpenConf = new TFOpenConf(FDravianFirmWare);
    FCopy_Project = new TFCopy_Project(FDravianFirmWare);
    FAbout = new TFAbout(FDravianFirmWare);
    FSoftOptions = new TFSoftOptions(FDravianFirmWare);
    FParGen = new TFParGen(FDravianFirmWare);
    FDALI_Access = new TFDALI_Access(FDravianFirmWare);
    FBoot = new TFBoot(FDravianFirmWare);
    FCompare = new TFCompare(FDravianFirmWare);
    Connect_All();
}

void Destroy_All() {
    delete FDravianFirmWare; // deletes the windows it owns
    FDravianFirmWare = nullptr;
    FNew_Project = nullptr;
    FOpenConf = nullptr;
    FCopy_Project = nullptr;
    FAbout = nullptr;
    FSoftOptions = nullptr;
    FParGen = nullptr;
    FDALI_Access = nullptr;
    FBoot = nullptr;
    FCompare = nullptr;
    UComon::Set_Main_Window(nullptr);
}

} // namespace Forms
