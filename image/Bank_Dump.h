// The dump of a bank file: what it gives the converter, field by field, as text
// lines or as one JSON document (dravian-cli dump, and converter-sim for the
// configuration it received).
#pragma once

#include "image/Image_Decoder.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace USaveBincc {

enum class Dump_Format { Text, Json };

// The dump of `d`, decoded from the `size` bytes of the file `path` (named in the dump).
QByteArray Format_Bank_Dump(const QString& path, const Decoded_Bank& d, int size, Dump_Format format);

// Reads, decodes and dumps the bank file `path` into `out`; true when it is sound. A file
// that cannot be read or decoded gives no dump; a parameter block whose checksum does not
// match gives its dump all the same. `error` says what is wrong (without a program name).
bool Dump_Bank_File(const QString& path, Dump_Format format, QByteArray& out, QString& error);

// One line of the text dump by its full name: the section's title, a dot and the
// field ("parameter block.ip_address", "rule entry 3.type"), or the field alone for
// the top lines. What names the file itself (its path, kind and size) is left out,
// so two banks of one kind give the same names for the same fields.
struct Dump_Field {
    QString name;
    QString text;
    QString section; // the title before the dot, empty for the top lines
    // Follows from other fields: a rule's key word from its fields, a sound checksum
    // from the block, the counts of entries and devices from those listed.
    bool derived = false;
};
// Which rule and function entries to give fields for (by entry number; all when empty).
struct Dump_Selection {
    std::vector<bool> rules;     // Rule_Entries
    std::vector<bool> functions; // Function_Entries
};
QList<Dump_Field> Bank_Dump_Fields(const Decoded_Bank& d, const Dump_Selection* only = nullptr);

} // namespace USaveBincc
