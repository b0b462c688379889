/*
 * Defines the program-wide variables declared in the header with their start-up values, plus the
 * small helpers every window calls: text lookup by line, whole-number parsing, trimming and path
 * joining. Reset_State gives each variable the same value as its definition here, so a variable
 * added to one list must be added to the other.
 */
#include "common/Comon_State.h"

#include <limits>

namespace UComon {

QStringList Text_Table;
int Text_Table_Size = 2800;

QString Program_Dir;
QString Master_Dir;
QString Projects_Dir;
QString Language_Dir;

QString Project_Name;
QString Project_Dir;

QString ParGen_File;
QString DALI_Access_File;
QString DALI2_Access_File;
QStringList Other_Model_Files;

QString SW_Code;
QString SW_Desc;
QString Device_IP = Default_Device_IP;
int Update_Option = 0;
bool Read_Back = true;
QString Current_Language = "English";
bool Enable_Internet = false;
bool Enable_Update = false;
bool Enable_Jump_Field_Tables = false;
bool Double_Click_Auto_Size = false;
QString Update_Host = Maker_Web_Host;
bool Main_Window_Pos_Known = false;
int Main_Window_Left = 0;
int Main_Window_Top = 0;

QStringList Row_Clipboard;
QList<bool> Row_Clipboard_Checks;
QStringList Other_Model_List_1;
QStringList Other_Model_List_2;

// Any n outside the loaded table, including every n while the table is still empty, yields a
// single blank rather than an empty string.
QString T(int n) {
    if (n < 0 || n >= Text_Table.size())
        return QStringLiteral(" ");
    return Text_Table.at(n);
}

// Parses in one left-to-right pass over an index; any character the grammar does not expect
// returns false at once and leaves value untouched.
bool Try_Str_To_Int(const QString& text, int& value) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only the space character is skipped, not tabs, and only at the front; a trailing blank fails
    // later because nothing may follow the digits.
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // An empty text, a blank-only text or a lone sign fails here.
    if (i >= n)
        return false;

    bool hex = false;
    // "$", "x" or "X" is a one-character prefix, "0x" a two-character one: "0x1F" leaves i at 2
    // and converts to 31.
    if (text.at(i) == QLatin1Char('$') || text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X')) {
        hex = true;
        ++i;
    } else if (text.at(i) == QLatin1Char('0') && i + 1 < n &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false;

    if (hex) {
        // Eight hex digits fill exactly 32 bits, so the shifts below cannot lose bits; leading
        // zeros count too, so "$000000001" fails.
        if (n - i > 8)
            return false;
        quint32 v = 0;
        for (; i < n; ++i) {
            const QChar c = text.at(i);
            int d;
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                d = c.unicode() - '0';
            else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                d = c.unicode() - 'a' + 10;
            else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
                d = c.unicode() - 'A' + 10;
            else
                return false;
            v = (v << 4) | quint32(d);
        }
        // Negation wraps in unsigned arithmetic: "-$1" becomes 0xFFFFFFFF, which the cast turns
        // into -1, the same value "$FFFFFFFF" gives.
        if (negative)
            v = 0u - v;
        value = static_cast<qint32>(v);
        return true;
    }

    qint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // The bound is one above the positive maximum so that "-2147483648" can still be negated
        // below, while a long digit string stops before it could overflow 64 bits.
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    // This catches the one value the loop lets through for a positive text: "2147483648" fails
    // here.
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        return false;
    value = static_cast<int>(v);
    return true;
}

int Str_To_Int_Def(const QString& text, int fallback) {
    int v;
    return Try_Str_To_Int(text, v) ? v : fallback;
}

// Every character with a code up to 32 counts as a blank, so tabs, CR and LF go too, while a
// no-break space (code 160) stays.
QString Trim(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

// No separator is checked: an empty dir gives "/name" and a dir ending in "/" gives a doubled
// separator.
QString Join_Path(const QString& dir, const QString& name) { return dir + QLatin1Char('/') + name; }

void Reset_State() {
    Text_Table.clear();
    Text_Table_Size = 2800;
    Program_Dir.clear();
    Master_Dir.clear();
    Projects_Dir.clear();
    Language_Dir.clear();
    Project_Name.clear();
    Project_Dir.clear();
    ParGen_File.clear();
    DALI_Access_File.clear();
    DALI2_Access_File.clear();
    Other_Model_Files.clear();
    SW_Code.clear();
    SW_Desc.clear();
    Device_IP = Default_Device_IP;
    Update_Option = 0;
    Read_Back = true;
    Current_Language = "English";
    Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Double_Click_Auto_Size = false;
    Update_Host = Maker_Web_Host;
    Main_Window_Pos_Known = false;
    Main_Window_Left = Main_Window_Top = 0;
    Row_Clipboard.clear();
    Row_Clipboard_Checks.clear();
    Other_Model_List_1.clear();
    Other_Model_List_2.clear();
}

} // namespace UComon
