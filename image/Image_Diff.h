// Comparing two configurations field by field: projects (built in memory, nothing
// written) or bank files, decoded to the fields and names of the bank dump.
#pragma once

#include "image/Build_Image.h"
#include "image/Image_Decoder.h"

#include <QList>
#include <QString>

namespace USaveBincc {

// One field that differs: its dump name and its text on either side. A field that
// only one side has (a rule entry beyond the other's last one) shows Absent_Value on
// the other.
struct Diff_Line {
    QString field;
    QString a;
    QString b;
    // "<field>: <a> -> <b>"
    QString Text() const;
};
inline constexpr const char* Absent_Value = "(none)";

// The differing fields of two decoded banks of one kind, in the dump's order. A field
// that follows from others (a rule's key word, a sound checksum, the counts) is left
// out where a field it follows from differs, so one change gives one line.
QList<Diff_Line> Diff_Banks(const Decoded_Bank& a, const Decoded_Bank& b);

// One side of a comparison: a project folder (all three bank files, built in
// memory) or one bank file.
struct Diff_Source {
    QString path; // as given, "/"-joined
    bool project = false;
    Bank_Buffers buffers;                 // a project's three files
    QByteArray bytes;                     // a bank file's bytes
    Bank_Kind kind = Bank_Kind::Standard; // a bank file's kind
};

// Builds the project in the folder `path`, or reads and checks the bank file `path`.
// False with the reason in `error` (line 890 for a file that cannot be read or is not
// a bank file, the build's own lines for a project that cannot be built).
bool Load_Diff_Source(const QString& path, Diff_Source& out, UComon::File_Problem* error = nullptr);

// The bytes of `s` of the given kind: a project gives any kind; a bank file only its own.
const QByteArray* Diff_Bytes(const Diff_Source& s, Bank_Kind kind);

enum class Diff_Status { Equal, Differ, Different_Kinds };

// Compares what both sides hold: two projects by their bank.bin, a project and a bank
// file by the project's file of that kind, two bank files only when of one kind
// (Different_Kinds otherwise: they hold different sections).
Diff_Status Diff_Sources(const Diff_Source& a, const Diff_Source& b, QList<Diff_Line>& lines);

} // namespace USaveBincc
