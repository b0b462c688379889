/*
 * Tests the text table that the program's messages come from: its built-in English defaults, how
 * Apply_Lang_Text reads single lines of a language file, line endings and repeated lines, decoding
 * of several byte encodings through Decode_Lang_Bytes, and Load_Language's fallback to English.
 * The tests share global state (Text_Table, Language_Dir, Current_Language), so each one resets or
 * sets what it reads before use. Apply always starts from freshly initialised defaults, so one
 * case cannot leak into the next.
 */
#include "common/Comon_State.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace UComon;
using namespace Texts;

namespace {

// Applies `file` (already decoded) to a fresh table of defaults.
QStringList Apply(const QString& file) {
    // Init_Text_Table puts the defaults back into the global table, and the changes go into the
    // copy t, so Text_Table itself is left at its defaults after each call.
    Init_Text_Table();
    QStringList t = Text_Table;
    Apply_Lang_Text(file, t, Text_Table_Size);
    return t;
}

// The cases below show how the mark works: text between two marks keeps its inner blanks, two
// marks alone give an empty text, a single leading mark is dropped, and text after a second mark
// is cut off.
const QString P = QString(QChar(0x00B6)); // the mark that keeps blanks

} // namespace

TEST(Texts_Table, DefaultsHaveEveryLine) {
    Init_Text_Table();
    // 2800 lines means numbers 0 to 2799 are valid, which is why STR2799 changes a line in
    // LineRules and STR2800 changes none.
    ASSERT_EQ(Text_Table.size(), 2800);
    EXPECT_EQ(Text_Table_Size, 2800);
    EXPECT_EQ(Text_Table[0], "Begin");
    EXPECT_EQ(Text_Table[9], "None Configuration Opened ");
    EXPECT_EQ(Text_Table[18], "Error! Project not Valid");
    EXPECT_EQ(Text_Table[107], "Error! Name Project is not valid");
    EXPECT_EQ(Text_Table[99], " "); // a line without text holds one blank
    // No default is empty: a line without text holds " ", which the shipped-language test uses to
    // spot unused lines.
    for (const QString& s : std::as_const(Text_Table))
        ASSERT_FALSE(s.isEmpty());
}

TEST(Texts_Lang_File, LineRules) {
    struct Case {
        QString line;
        int number;       // line expected to change, -1: none
        QString expected; // its new text
    } cases[] = {
        {"STR18 = Fehler", 18, "Fehler"},
        {"   STR18 = Fehler   ", 18, "Fehler"},
        {"STR2799 = Last", 2799, "Last"},
        {"STR2800 = Beyond", -1, {}},
        {"STR-1 = Negative", -1, {}},
        {"STR18= NoSeparator", 1, "NoSeparator"}, // the digit before "=" is the separator
        {"str18 = lower", -1, {}},
        {"STR18 Fehler", -1, {}},
        {"STR18 =", -1, {}},
        {"STR18 =    ", -1, {}},
        {"STRx = text", -1, {}},
        {"STR = text", -1, {}},
        {"STR18 = a = b", 18, "a = b"},
        {"STR$12 = hex", 18, "hex"},
        {"STR18 = text /#/ remark", 18, "text"},
        {"STR18 = /#/ only a remark", -1, {}},
        {"STR18 = " + P + "  word " + P, 18, "  word "},
        {"STR18 = " + P + P, 18, ""},
        {"STR18 = " + P + "lead", 18, "lead"},
        {"STR18 = cut" + P + "rest", 18, "cut"},
        {"; STR18 = remark line", -1, {}},
    };
    // The defaults are copied once here, because Apply re-initialises the table before each case,
    // so every case compares against the same reference.
    Init_Text_Table();
    const QStringList defaults = Text_Table;
    for (const Case& c : cases) {
        const QStringList t = Apply(c.line);
        // All 2800 lines are checked, not only the expected one, so a line rule that writes to the
        // wrong line fails with the number of the line it changed.
        for (int i = 0; i < t.size(); ++i) {
            if (i == c.number)
                EXPECT_EQ(t[i], c.expected) << c.line.toStdString();
            else
                ASSERT_EQ(t[i], defaults[i]) << c.line.toStdString() << " changed line " << i;
        }
    }
}

// Each ending must split lines the same way; the "heading" line and the empty line are skipped,
// and STR12 set twice keeps the later "Three" while STR13 is unaffected.
TEST(Texts_Lang_File, LineEndingsAndLaterLineWins) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const QString e = QString::fromLatin1(eol);
        const QStringList t =
            Apply("heading" + e + "STR12 = One" + e + e + "STR13 = Two" + e + "STR12 = Three" + e);
        EXPECT_EQ(t[12], "Three") << eol;
        EXPECT_EQ(t[13], "Two") << eol;
    }
}

TEST(Texts_Lang_File, Encodings) {
    const QString text = QString::fromUtf8("STR0 = Schließen äöü €");
    const QString expected = QString::fromUtf8("Schließen äöü €");

    // Five byte forms of the same text: UTF-16 little- and big-endian with their byte order marks,
    // UTF-8 with and without a mark, and a single-byte form; each must decode to the same expected
    // string.
    QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
    const QByteArray utf16le = QByteArray("\xFF\xFE", 2) + QByteArray(le(text));
    const QByteArray utf16be = QByteArray("\xFE\xFF", 2) + QByteArray(be(text));
    const QByteArray utf8_bom = "\xEF\xBB\xBF" + text.toUtf8();
    const QByteArray utf8 = text.toUtf8();
    const QByteArray cp1252 = "STR0 = Schlie\xDF"
                              "en \xE4\xF6\xFC \x80";

    for (const QByteArray& bytes : {utf16le, utf16be, utf8_bom, utf8, cp1252}) {
        const QStringList t = Apply(Decode_Lang_Bytes(bytes));
        // The hex dump in the message shows which of the five byte forms failed.
        EXPECT_EQ(t[0], expected) << bytes.toHex().toStdString();
    }
}

TEST(Texts_Load_Language, FallsBackAndRestoresDefaults) {
    Temp_Program p;
    // Pointing the global Language_Dir at the temporary folder makes Load_Language read only the
    // files written here.
    Language_Dir = p.path("LANGUAGE");
    p.write("LANGUAGE/Italiano.lng", "STR18 = Errore! Progetto non valido\r\nSTR0 = Inizio\r\n");
    p.write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\r\n");

    Current_Language = "Italiano";
    Load_Language();
    EXPECT_EQ(Current_Language, "Italiano");
    EXPECT_EQ(Text_Table[18], "Errore! Progetto non valido");

    // A switch to a file that does not set line 18 brings back its English default.
    Current_Language = "Deutsch";
    Load_Language();
    EXPECT_EQ(Text_Table[0], "Anfang");
    EXPECT_EQ(Text_Table[18], "Error! Project not Valid");

    // A language without a file: English, built-in texts.
    Current_Language = "Klingon";
    Load_Language();
    // An unknown language is not kept: Current_Language is rewritten to "English".
    EXPECT_EQ(Current_Language, "English");
    EXPECT_EQ(Text_Table[0], "Begin");

    // An English.lng overrides the built-in English texts; an empty name falls back too.
    p.write("LANGUAGE/English.lng", "STR0 = Start here\r\n");
    Current_Language = "";
    Load_Language();
    EXPECT_EQ(Current_Language, "English");
    EXPECT_EQ(Text_Table[0], "Start here");
}
