// Configuration projects: folders under PROJECTS.
#pragma once

#include <QString>
#include <QStringList>

namespace UComon {

// Message: a configuration whose name the program's files cannot hold.
inline constexpr int Line_Name_Not_Storable = 906;

// Creates the project `name` exactly as typed and makes it active. Returns 0 on
// success, else the text-table line of the refusal: 107 empty name, 106 a folder of
// that name exists (letter case not distinguished), 105 the name is not allowed
// (Project_Name_Allowed) or the folder cannot be created.
int Create_Project(const QString& name);

// True when `name` is one folder name that the settings file and the update job can
// hold: no path separator, not "." or "..", no character that XML cannot hold.
bool Project_Name_Allowed(const QString& name);

// Names of the folders under PROJECTS, hidden ones left out, in file-system order.
QStringList Load_Existing_Configuration();

// Position of the first entry of `list` equal to `name` when letters A to Z are
// compared without case, or -1.
int Search_Open_Conf(const QStringList& list, const QString& name);

// Makes `name` the active project (empty: no project) and recomputes the file set.
void Activate_Project(const QString& name);

} // namespace UComon
