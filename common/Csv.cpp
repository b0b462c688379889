/*
 * Writes records as comma-separated UTF-8 with a byte-order mark and CR LF endings, and reads
 * tables back in three steps: Decode_Csv_Text turns bytes into text, Header_Separator picks comma
 * or semicolon from the first line, and Read_Csv splits the whole text in one pass that tracks
 * whether a field has just started. Every error return leaves the records empty, so a caller needs
 * to look only at error.
 */
#include "common/Csv.h"

#include "texts/Text_Table.h"

#include <QStringDecoder>

using namespace Texts;

namespace UComon {

namespace {

// A semicolon is quoted too although the writer separates with commas, so a reader that picks
// semicolons still keeps the field whole; blanks at either end are quoted so they survive.
// Example: a;b is written as "a;b" in quotes.
bool Needs_Quotes(const QString& field) {
    if (field.isEmpty())
        return false;
    if (field.front().isSpace() || field.back().isSpace())
        return true;
    for (const QChar c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"') ||
            c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

// The separator of the first record: the more frequent of comma and semicolon
// outside quotes; a null character when there is neither.
QChar Header_Separator(const QString& text, bool& other_separator) {
    // A doubled quote toggles twice and leaves the state unchanged; line breaks inside quotes do
    // not end the header. On a tie the comma wins: "a,b;c" gives a comma.
    qsizetype commas = 0, semicolons = 0;
    other_separator = false;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                break;
            if (c == QLatin1Char(','))
                ++commas;
            else if (c == QLatin1Char(';'))
                ++semicolons;
            else if (c == QLatin1Char('\t') || c == QLatin1Char('|'))
                other_separator = true;
        }
    }
    if (commas == 0 && semicolons == 0)
        return QChar();
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

QByteArray Write_Csv(const Csv_Records& records) {
    QString text;
    for (const QStringList& record : records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            const QString& field = record[i];
            if (Needs_Quotes(field)) {
                text += QLatin1Char('"');
                text += QString(field).replace(QLatin1Char('"'), QLatin1String("\"\""));
                text += QLatin1Char('"');
            } else {
                text += field;
            }
        }
        text += QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool Decode_Csv_Text(const QByteArray& bytes, QString& text) {
    // Text in UTF-16 or UTF-32 without a mark still holds NUL bytes for its ASCII characters, so
    // the NUL test catches those files too.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0'))
        return false;
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(body);
    // Any invalid UTF-8 sequence rereads the whole body as Windows-1252, so a file that mixes both
    // becomes entirely 1252; past the NUL and mark test this function always succeeds.
    if (!utf8.hasError())
        return true;
    text = Decode_Cp1252(body.toByteArray());
    return true;
}

Csv_Read Read_Csv(const QByteArray& bytes) {
    Csv_Read result;
    QString text;
    if (!Decode_Csv_Text(bytes, text)) {
        result.error = Csv_Error::Not_Text;
        return result;
    }
    bool other_separator = false;
    QChar sep = Header_Separator(text, other_separator);
    if (sep.isNull()) {
        if (other_separator) {
            result.error = Csv_Error::Bad_Separator;
            return result;
        }
        // No comma or semicolon on the header line: each line becomes a single field, since the
        // comma never matches inside it.
        sep = QLatin1Char(','); // one column
    }
    result.separator = sep;

    const qsizetype n = text.size();
    QStringList record;
    QString field;
    qsizetype i = 0;
    bool at_field_start = true;
    while (i < n) {
        const QChar c = text.at(i);
        if (at_field_start && c == QLatin1Char('"')) {
            // A quoted field: up to the quote that is not doubled.
            const int opened_in = int(result.records.size()) + 1;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar q = text.at(i);
                if (q == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += q;
                ++i;
            }
            if (!closed) {
                result.error = Csv_Error::Unclosed_Quote;
                result.error_record = opened_in;
                result.records.clear();
                return result;
            }
            // After the closing quote the field no longer counts as started, so later text, quotes
            // included, is appended as plain text: the input "ab"c gives the field abc.
            at_field_start = false;
            continue;
        }
        at_field_start = false;
        if (c == sep) {
            record.append(field);
            field.clear();
            at_field_start = true;
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            record.append(field);
            field.clear();
            result.records.append(record);
            record.clear();
            at_field_start = true;
            // CR LF counts as one break; a lone CR or LF also ends a record.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
        } else {
            // Text after a closing quote or a quote inside an unquoted field is kept as it is.
            field += c;
            ++i;
        }
    }
    // The last record, unless the text ended with its line break.
    if (!record.isEmpty() || !field.isEmpty() || !at_field_start) {
        record.append(field);
        result.records.append(record);
    }
    // A first line that is empty or only blanks gives one blank field, which is treated as no
    // header at all.
    const bool header_empty =
        result.records.isEmpty() ||
        (result.records.first().size() == 1 && result.records.first().first().trimmed().isEmpty());
    if (header_empty) {
        result.error = Csv_Error::No_Header;
        result.records.clear();
    }
    return result;
}

} // namespace UComon
