// Compiling a project's three files into the configuration image and writing its
// bank files into the project's bin folder.
#pragma once

#include "common/File_Problem.h"
#include "image/Config_Image.h"

#include <QString>

namespace USaveBincc {

using UComon::File_Problem;

struct Project_Files {
    QString par_gen;
    QString dali_access;
    QString dali2_access;
    // The three files of the project folder `dir`.
    static Project_Files In(const QString& dir);
};

// Fills `image` from the files and serialises it into `buffers`. A missing file
// leaves its part at the defaults; a file that exists but cannot be read (line 890),
// is not well-formed XML (904), or holds more rules (891) or functions (892) than
// the tables take, stops the build: false, `problem` says why and `buffers` is left
// empty.
bool Build_Image_From(const Project_Files& files, Config_Image& image, Bank_Buffers& buffers,
                      File_Problem* problem = nullptr);

// Writes the three bank files into `project_dir`/bin (made when missing). All three
// are written whole beside their targets first and only then put in place, so a
// failure to write leaves every old file as it was and no file is ever short; the
// problem then names the file with line 903.
bool Write_Bank_Files(const QString& project_dir, const Bank_Buffers& buffers,
                      File_Problem* problem = nullptr);

// The program's one image, rebuilt by every Build_Image.
extern Config_Image Image;
extern Bank_Buffers Image_Buffers;

// Builds the active project (ParGen_File, DALI_Access_File, DALI2_Access_File).
bool Build_Image(File_Problem* problem = nullptr);
// Writes the buffers of the last successful build into Project_Dir/bin.
bool Write_Image_Files(File_Problem* problem = nullptr);

} // namespace USaveBincc
