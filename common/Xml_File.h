// Reading and writing the program's files.
#pragma once

#include "common/File_Problem.h"

#include <QDomDocument>
#include <QString>

namespace UComon {

// Bounds of every reader of the program's own files. The sizes leave a wide margin
// above what full tables produce (a DALI-2 file with every rule and function row
// filled is below 200 KiB), so a file beyond them is not one the program wrote.
inline constexpr int Max_Xml_Depth = 32;
inline constexpr qint64 Max_Settings_File_Size = 256 * 1024;
inline constexpr qint64 Max_ParGen_File_Size = 256 * 1024;
inline constexpr qint64 Max_DALI_Access_File_Size = 256 * 1024;
inline constexpr qint64 Max_DALI2_Access_File_Size = 4 * 1024 * 1024;
inline constexpr qint64 Max_Job_File_Size = 256 * 1024;
inline constexpr qint64 Max_Last_Update_File_Size = 64 * 1024;
inline constexpr qint64 Max_Language_File_Size = 2 * 1024 * 1024;

// Whether a file may be a symbolic link leading out of its folder. Project files and
// what is built from them never are; the program's own settings and language files
// may be placed elsewhere by whoever installs the program.
enum class Links { Confined, Followed };

// Reads a whole file of at most `max_size` bytes. On failure the problem has line 890
// (cannot be read) and says why; it is `missing` only when nothing is there. A folder,
// a dangling link or a link leading out of the file's folder cannot be read, nor can
// a file larger than `max_size` (read no further than that).
File_Problem Read_Bounded_File(const QString& path, qint64 max_size, QByteArray& bytes,
                               Links links = Links::Confined);

// Checks a document without building it: well-formed, nested no deeper than
// Max_Xml_Depth. Iterative, and stops at the first fault.
bool Check_Xml_Shape(const QByteArray& bytes, File_Reason* reason = nullptr);

// Loads a whole XML file of at most `max_size` bytes as Read_Bounded_File reads it; a
// document that is not well-formed, or nested deeper than Max_Xml_Depth, is a problem
// with line 904 (not a valid XML document).
File_Problem Load_Xml_File(const QString& path, QDomDocument& doc, qint64 max_size,
                           Links links = Links::Confined);

// The root of a document: its first element at document level, whatever its name.
// A declaration or a comment before it does not matter.
QDomElement Root_Element(const QDomDocument& doc);

// Text of the first child element `name` of `parent`; false when there is none.
bool Child_Text(const QDomElement& parent, const QString& name, QString& text);

// Appends <name>text</name> to parent and returns it.
QDomElement Add_Text_Child(QDomDocument& doc, QDomElement& parent, const QString& name, const QString& text);

// True when every character of `text` may stand in an XML document: no control
// character other than tab, line feed and carriage return, no lone surrogate,
// neither U+FFFE nor U+FFFF.
bool Xml_Can_Hold(const QString& text);

// `text` without the characters that Xml_Can_Hold refuses.
QString Xml_Holdable_Text(const QString& text);

// True when `path` is a symbolic link (dangling or not) whose target lies outside
// the folder `folder` (the folder itself counts as inside).
bool Link_Leads_Out(const QString& path, const QString& folder);

// Writes the document atomically: either the whole new file is in place, or the old
// file is untouched. On failure `problem` names the file with line 903 (cannot be
// saved) and says why.
bool Save_Xml_File(const QString& path, const QDomDocument& doc, File_Problem* problem = nullptr,
                   Links links = Links::Confined);

// Writes bytes atomically, as Save_Xml_File does: every byte is written and flushed
// to the disk before the new file replaces the old one, and any failure of the file
// system on the way (a full disk, a size limit) leaves the old file as it was. A
// target that is a link leading out of its folder is refused unless `links` allows it.
bool Save_File_Atomic(const QString& path, const QByteArray& bytes, File_Problem* problem = nullptr,
                      Links links = Links::Confined);

// One file of a set that is replaced all or none.
struct File_Content {
    QString path;
    QByteArray bytes;
};

// Writes a set of files so that either every one is replaced or none is: all are
// written whole and flushed beside their targets first, the previous files are kept
// aside, and when one cannot be put in place, those already replaced get their
// previous contents back. On failure `problem` names the file (line 903) and says why.
bool Save_Files_Atomic(const QList<File_Content>& files, File_Problem* problem = nullptr);

} // namespace UComon
