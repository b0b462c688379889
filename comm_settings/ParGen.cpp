/*
 * Maps each communication setting to a member of TParGen through one table, and uses that table to
 * read the settings from a loaded XML document and to build and save one. Read_ParGen and
 * Build_ParGen_Document walk the same ParGen_Fields array in the same order, so the file's element
 * order is the array's order. Flags are stored as the set or clear text and number texts as typed,
 * less any characters XML cannot hold. The Load and Save pairs add the file access, and each
 * variant without a document argument uses a local one.
 */
#include "comm_settings/ParGen.h"

#include "common/Comon_State.h"

using namespace UComon;

namespace Comm_Settings {

// The static array is built once, on the first call. Each slot f[id] is filled by one of the two
// helpers below, and their asserts check that the member's kind matches the schema's flag for that
// id.
const std::array<TParGen_Field, ParGen_Field_Count>& ParGen_Fields() {
    // The member of TParGen that holds each setting; names, kinds and order are the schema's.
    static const std::array<TParGen_Field, ParGen_Field_Count> fields = [] {
        std::array<TParGen_Field, ParGen_Field_Count> f{};
        // A text setting gets its text member and a null flag member, and a flag setting the
        // reverse; readers and writers pick the kind by which pointer is non-null.
        auto text = [&f](ParGen_Id id, QString TParGen::*m) {
            Q_ASSERT(!ParGen_Setting_Of(id).flag);
            f[size_t(id)] = {id, ParGen_Setting_Of(id).name, m, nullptr};
        };
        auto flag = [&f](ParGen_Id id, bool TParGen::*m) {
            Q_ASSERT(ParGen_Setting_Of(id).flag);
            f[size_t(id)] = {id, ParGen_Setting_Of(id).name, nullptr, m};
        };
        text(ParGen_Id::MTCPs_IP1, &TParGen::MTCPs_IP1);
        text(ParGen_Id::MTCPs_IP2, &TParGen::MTCPs_IP2);
        text(ParGen_Id::MTCPs_IP3, &TParGen::MTCPs_IP3);
        text(ParGen_Id::MTCPs_IP4, &TParGen::MTCPs_IP4);
        text(ParGen_Id::MTCPs_SUB1, &TParGen::MTCPs_SUB1);
        text(ParGen_Id::MTCPs_SUB2, &TParGen::MTCPs_SUB2);
        text(ParGen_Id::MTCPs_SUB3, &TParGen::MTCPs_SUB3);
        text(ParGen_Id::MTCPs_SUB4, &TParGen::MTCPs_SUB4);
        flag(ParGen_Id::MTCPs_EN_GAT, &TParGen::MTCPs_EN_GAT);
        text(ParGen_Id::MTCPs_GAT1, &TParGen::MTCPs_GAT1);
        text(ParGen_Id::MTCPs_GAT2, &TParGen::MTCPs_GAT2);
        text(ParGen_Id::MTCPs_GAT3, &TParGen::MTCPs_GAT3);
        text(ParGen_Id::MTCPs_GAT4, &TParGen::MTCPs_GAT4);
        text(ParGen_Id::MTCPs_PORT, &TParGen::MTCPs_PORT);
        flag(ParGen_Id::Modbus_TCP_Slave_DALI_Map, &TParGen::Modbus_TCP_Slave_DALI_Map);
        text(ParGen_Id::DALI_CONSOLE_PORT, &TParGen::DALI_CONSOLE_PORT);
        flag(ParGen_Id::DALI_SWITCH_OFF, &TParGen::DALI_SWITCH_OFF);
        text(ParGen_Id::DALI_TIMEOUT, &TParGen::DALI_TIMEOUT);
        flag(ParGen_Id::DALI_DISABLE_SCAN, &TParGen::DALI_DISABLE_SCAN);
        flag(ParGen_Id::DALI_ENABLE_DALI_2, &TParGen::DALI_ENABLE_DALI_2);
        return f;
    }();
    return fields;
}

namespace {

// Accepts tab, line feed, carriage return and the listed ranges only. Every other control
// character, the surrogate block D800 to DFFF, and FFFE and FFFF are refused.
bool Is_Xml_Char(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The text of an edit box as it can stand in an XML file: characters that XML
// cannot hold at all (control characters, lone surrogates) are left out, since
// written raw they would make the whole file unreadable.
QString Storable_Text(const QString& s) {
    // A first pass only scans, so the common clean text is returned as it is without a copy. Only
    // a text with a refused character is rebuilt code point by code point; for example "12", then
    // a character below 0x20 that is not a tab or line break, then "5" gives "125".
    bool clean = true;
    for (const char32_t c : s.toUcs4())
        if (!Is_Xml_Char(c)) {
            clean = false;
            break;
        }
    if (clean)
        return s;
    QString out;
    for (const char32_t c : s.toUcs4())
        if (Is_Xml_Char(c))
            out += QString::fromUcs4(&c, 1);
    return out;
}

// True only for a non-empty text made wholly of whitespace: "" gives false and is written as a
// plain child, while "  " gives true.
bool Blanks_Only(const QString& s) {
    for (const QChar c : s)
        if (!c.isSpace())
            return false;
    return !s.isEmpty();
}

} // namespace

TParGen Read_ParGen(const QDomDocument& doc) {
    TParGen v;
    const QDomElement root = Root_Element(doc);
    if (root.isNull())
        return v;
    // Each setting is looked up by its element name, and a value is replaced only when Child_Text
    // finds that element.
    for (const TParGen_Field& f : ParGen_Fields()) {
        QString text;
        if (!Child_Text(root, QString::fromLatin1(f.name), text))
            continue; // that setting keeps its default
        // Only an exact match with ParGen_Flag_Set sets the flag; any other text, blank text
        // included, clears it.
        if (f.flag)
            v.*f.flag = text == QLatin1String(ParGen_Flag_Set);
        else
            v.*f.text = text;
    }
    return v;
}

File_Problem Load_ParGen(const QString& path, QDomDocument& doc, TParGen& values) {
    File_Problem problem = Load_Xml_File(path, doc, Max_ParGen_File_Size);
    // On any load problem the values are reset to defaults, so a caller never sees a mix of read
    // and stale values.
    values = problem.Ok() ? Read_ParGen(doc) : TParGen();
    return problem;
}

File_Problem Load_ParGen(const QString& path, TParGen& values) {
    QDomDocument doc;
    return Load_ParGen(path, doc, values);
}

void Build_ParGen_Document(QDomDocument& doc, const TParGen& values) {
    // Clearing first keeps a reused document from gaining a second root and a second set of
    // children.
    doc.clear();
    QDomElement root = doc.createElement(QString::fromLatin1(ParGen_Root_Name));
    doc.appendChild(root);
    // Appended to the document after the root, so in the file the comment follows the root
    // element.
    doc.appendChild(doc.createComment(Version_Comment()));
    for (const TParGen_Field& f : ParGen_Fields()) {
        const QString name = QString::fromLatin1(f.name);
        if (f.flag) {
            Add_Text_Child(doc, root, name,
                           QLatin1String(values.*f.flag ? ParGen_Flag_Set : ParGen_Flag_Clear));
            continue;
        }
        // For example, "1502" is written as a plain text child, while a port typed as two spaces
        // goes into a CDATA section.
        const QString text = Storable_Text(values.*f.text);
        if (Blanks_Only(text)) {
            // A text of blanks only would be dropped by the reader as layout
            // whitespace; in a CDATA section it reads back as typed.
            QDomElement e = doc.createElement(name);
            e.appendChild(doc.createCDATASection(text));
            root.appendChild(e);
        } else {
            Add_Text_Child(doc, root, name, text);
        }
    }
}

// The document is built in the caller's doc, so after the call it holds exactly what was written.
bool Save_ParGen(const QString& path, QDomDocument& doc, const TParGen& values, File_Problem* problem) {
    Build_ParGen_Document(doc, values);
    return Save_Xml_File(path, doc, problem);
}

bool Save_ParGen(const QString& path, const TParGen& values, File_Problem* problem) {
    QDomDocument doc;
    return Save_ParGen(path, doc, values, problem);
}

} // namespace Comm_Settings
