// Comma-separated tables as spreadsheets read and write them (RFC 4180): written
// as UTF-8 with a byte-order mark, comma-separated, lines ending in CR LF; read
// with commas or semicolons (whichever the header row uses), with or without a
// byte-order mark, as UTF-8 or, when the bytes are not UTF-8, as Windows-1252.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace UComon {

// One record per line of the table; a quoted field may hold separators, quotes
// and line breaks.
using Csv_Records = QList<QStringList>;

// The file: a byte-order mark, then the records, each field quoted when it holds a
// separator (comma or semicolon), a quote, a line break or blanks at either end.
QByteArray Write_Csv(const Csv_Records& records);

enum class Csv_Error {
    None,
    Not_Text,       // UTF-16 or UTF-32, or a NUL byte: not a text that a spreadsheet saved as CSV
    No_Header,      // no record, or an empty first record
    Bad_Separator,  // the header row separates its names by neither commas nor semicolons
    Unclosed_Quote, // a quoted field runs to the end of the file
};

struct Csv_Read {
    Csv_Error error = Csv_Error::None;
    int error_record = 0; // Unclosed_Quote: the record (1 = header) where the quote opens
    QChar separator;      // the separator the header row uses
    Csv_Records records;  // the header row first
};

// Decodes and splits a file's bytes. A record ends at CR LF, LF or CR outside
// quotes; line breaks inside quotes stay as they are. A line break at the very end
// does not start a record.
Csv_Read Read_Csv(const QByteArray& bytes);

// The bytes as text: UTF-8 (a leading byte-order mark dropped) when they are valid
// UTF-8, else Windows-1252. False for UTF-16/UTF-32 marks and NUL bytes.
bool Decode_Csv_Text(const QByteArray& bytes, QString& text);

} // namespace UComon
