/*
 * Builds the user interface's numbered texts from compiled-in English defaults and overlays the
 * lines of a language file on them. The defaults are made once into a fixed array of Text_Lines
 * entries; Init_Text_Table copies them into the shared Text_Table and sets Text_Table_Size.
 * Read_Lang_File reads a file, Decode_Lang_Bytes turns its bytes into text and Apply_Lang_Text
 * replaces only the lines the file names. Load_Language runs these in order, falling back to
 * English and setting Current_Language to it when the chosen language's file is missing or cannot
 * be read.
 */
#include "texts/Text_Table.h"

#include "common/Comon_State.h"
#include "common/Xml_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>

using namespace UComon;

namespace Texts {

namespace {

// One entry of the compiled-in list: the index of a text line and its UTF-8 text.
struct Default_Line {
    int line;
    const char8_t* text;
};

constexpr Default_Line Default_Lines[] = {
#include "texts/Default_Texts.inc"
};

// Built on the first call only. Every line starts as a single blank, so a line with no default
// reads " ". Entries whose index is outside 0..Text_Lines-1 are ignored, and a later entry for the
// same index replaces an earlier one.
const std::array<QString, Text_Lines>& Defaults() {
    static const std::array<QString, Text_Lines> table = [] {
        std::array<QString, Text_Lines> t;
        t.fill(QStringLiteral(" "));
        for (const Default_Line& d : Default_Lines)
            if (d.line >= 0 && d.line < Text_Lines)
                t[d.line] = QString::fromUtf8(reinterpret_cast<const char*>(d.text));
        return t;
    }();
    return table;
}

const QChar Pilcrow(0x00B6);

} // namespace

// Windows-1252 characters 0x80..0x9F; the undefined ones map like ISO 8859-1.
constexpr char16_t Cp1252_High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One QChar per byte. Bytes 0x80..0x9F are looked up in the table, and every other byte keeps its
// own code point, so 0xE9 becomes U+00E9.
QString Decode_Cp1252(const QByteArray& bytes) {
    QString s;
    s.resize(bytes.size());
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252_High[b - 0x80]) : QChar(b);
    }
    return s;
}

// An index outside the table gives the same blank as a line without a default.
QString Default_Text(int n) {
    if (n < 0 || n >= Text_Lines)
        return QStringLiteral(" ");
    return Defaults()[n];
}

// Text_Table_Size becomes the bound that Apply_Lang_Text checks line numbers against.
void Init_Text_Table() {
    const auto& d = Defaults();
    Text_Table.clear();
    Text_Table.reserve(Text_Lines);
    for (const QString& s : d)
        Text_Table.append(s);
    Text_Table_Size = Text_Lines;
}

// A byte-order mark is checked first and stripped. Without one, the whole file must be valid
// UTF-8; a single bad sequence makes the whole file be decoded as Windows-1252 instead. Empty
// input gives an empty string.
QString Decode_Lang_Bytes(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec(QByteArrayView(bytes).sliced(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(bytes);
    if (!utf8.hasError())
        return s;
    return Decode_Cp1252(bytes);
}

void Apply_Lang_Text(const QString& text, QStringList& table, int table_size) {
    const qsizetype n = text.size();
    qsizetype start = 0;
    // The `<=` lets a last line without a line end be read. A text that ends with a line end gets
    // one more pass over an empty line, which is skipped.
    while (start <= n) {
        // A line ends with CR LF, LF or CR.
        qsizetype end = start;
        while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = Trim(text.mid(start, end - start));
        // CR LF is consumed as one line end, so it does not produce an extra empty line.
        if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n &&
            text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;

        if (!line.startsWith(QLatin1String("STR")))
            continue;
        // p: 1-based position of the first "="; the number is characters 4 .. p-2.
        const qsizetype p = line.indexOf(QLatin1Char('=')) + 1;
        if (p == 0)
            continue;
        // When p is below 6, the number text is empty, so the number becomes -1 and the line is
        // skipped.
        const QString number_text = p < 6 ? QString() : Trim(line.mid(3, p - 2 - 3));
        const int number = Str_To_Int_Def(number_text, -1);
        if (number < 0 || number >= table_size || number >= table.size())
            continue;
        // An empty value, or one that is only a "/#/" remark, leaves the line's default in place.
        QString value = Trim(line.mid(p));
        if (value.isEmpty())
            continue;
        const qsizetype remark = value.indexOf(QLatin1String("/#/"));
        if (remark >= 0) {
            value = Trim(value.left(remark));
            if (value.isEmpty())
                continue;
        }
        // The line has already been trimmed, so pilcrows can keep inner blanks: "¶ Hi ¶" gives "
        // Hi ".
        if (value.startsWith(Pilcrow))
            value.remove(0, 1);
        const qsizetype close = value.indexOf(Pilcrow);
        if (close >= 0)
            value.truncate(close);
        table[number] = value;
    }
}

// The read is bounded by Max_Language_File_Size and follows links. On failure the table is not
// touched.
bool Read_Lang_File(const QString& path) {
    QByteArray bytes;
    if (!Read_Bounded_File(path, Max_Language_File_Size, bytes, Links::Followed).Ok())
        return false;
    Apply_Lang_Text(Decode_Lang_Bytes(bytes), Text_Table, Text_Table_Size);
    return true;
}

QString Lang_File_Path(const QString& language) {
    const QString exact = Join_Path(Language_Dir, language + QStringLiteral(".lng"));
    // An empty language gets the exact path without a folder scan. When no file matches, the exact
    // path is returned as well.
    if (QFileInfo(exact).isFile() || language.isEmpty())
        return exact;
    // "Deutsch.LNG" is the language file of Deutsch too, on every platform.
    const QStringList files =
        QDir(Language_Dir).entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : files)
        if (f.size() == language.size() + 4 && f.startsWith(language))
            return Join_Path(Language_Dir, f);
    return exact;
}

bool Lang_File_Usable(const QString& path) {
    const QFileInfo fi(path);
    // A nonempty completeBaseName rules out a file named only ".lng".
    return fi.isFile() && fi.isReadable() && !fi.completeBaseName().isEmpty() &&
           fi.size() <= UComon::Max_Language_File_Size;
}

void Load_Language() {
    Init_Text_Table();
    const QString path = Lang_File_Path(Current_Language);
    // A file that cannot be read (or is far too large to be one) counts as missing.
    if (!Current_Language.isEmpty() && QFileInfo(path).isFile() && Read_Lang_File(path))
        return;
    // Current_Language is set to English even when no English file exists; the table then keeps
    // the defaults.
    Init_Text_Table();
    Current_Language = QStringLiteral("English");
    const QString english = Lang_File_Path(Current_Language);
    if (QFileInfo(english).isFile())
        Read_Lang_File(english);
}

} // namespace Texts
