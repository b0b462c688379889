/*
 * Keeps a per-project record of the last configuration sent to a converter as an XML file in the
 * bank folder, with a byte copy of the main bank file beside it. Record_Last_Update hashes the
 * three bank files and writes the copy before the record. Read_Last_Update parses the record back.
 * Read_Last_Sent_Bank and Check_Pending both start from that record: the first recovers the sent
 * bank bytes, the second compares the recorded CRCs with a fresh in-memory build. Both paths are
 * derived from the same Bank_Folder, so the two files always sit together.
 */
#include "update/Last_Update.h"

#include "common/Comon_State.h"
#include "common/Xml_File.h"
#include "image/Build_Image.h"
#include "update/Boot_Protocol.h"

#include <QFile>

namespace UBoot {

namespace {

// The CRC of each bank file, in the order of USaveBincc::Bank_Files.
constexpr const char* Crc_Elements[] = {"Bank_CRC", "Bank_ESP32_1_CRC", "Bank_ESP32_2_CRC"};
// Ties the element names to the number of bank files, so a bank file added without a name here
// fails to compile.
static_assert(std::size(Crc_Elements) == USaveBincc::Bank_File_Count);

} // namespace

QString Last_Update_Path(const QString& project_dir) {
    return UComon::Join_Path(USaveBincc::Bank_Folder(project_dir), QLatin1String(Last_Update_File_Name));
}

QString Last_Sent_Bank_Path(const QString& project_dir) {
    return UComon::Join_Path(USaveBincc::Bank_Folder(project_dir), QLatin1String(Last_Sent_Bank_File_Name));
}

bool Record_Last_Update(const QString& project_dir, const QString& address, const QDateTime& time,
                        UComon::File_Problem* problem, bool failed) {
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Last_Update"));
    doc.appendChild(root);
    QByteArray bank;
    // Every bank file must be readable before anything is written; the first one that fails
    // returns false, naming the record's path and giving that file's own error, so any earlier
    // record and copy stay untouched.
    for (int i = 0; i < 3; ++i) {
        QFile f(USaveBincc::Bank_File_Path(project_dir, i));
        if (!f.open(QIODevice::ReadOnly)) {
            if (problem)
                *problem = UComon::Make_Problem(
                    UComon::File_Not_Saved_Line, Last_Update_Path(project_dir),
                    UComon::Given_Reason(f.fileName() + QStringLiteral(": ") + f.errorString()));
            return false;
        }
        const QByteArray bytes = f.readAll();
        if (i == 0)
            bank = bytes;
        // The CRC is stored as eight lowercase hex digits, zero-padded; a CRC of 0x1a2b becomes
        // "00001a2b", which Read_Last_Update parses back with base 16.
        UComon::Add_Text_Child(doc, root, QLatin1String(Crc_Elements[i]),
                               QStringLiteral("%1").arg(Crc32(bytes), 8, 16, QLatin1Char('0')));
    }
    // The copy first: a record never names a copy that is not there (a stale copy is
    // told by its CRC-32).
    if (!UComon::Save_File_Atomic(Last_Sent_Bank_Path(project_dir), bank, problem))
        return false;
    UComon::Add_Text_Child(doc, root, QStringLiteral("Address"), address);
    UComon::Add_Text_Child(doc, root, QStringLiteral("Time"), time.toString(Qt::ISODate));
    // Failed is written as "1" or "0"; the reader treats anything but "1", or a missing element,
    // as not failed.
    UComon::Add_Text_Child(doc, root, QStringLiteral("Failed"),
                           failed ? QStringLiteral("1") : QStringLiteral("0"));
    return UComon::Save_Xml_File(Last_Update_Path(project_dir), doc, problem);
}

bool Read_Last_Update(const QString& project_dir, Last_Update& record) {
    QDomDocument doc;
    // Any load failure, including a file that does not exist, reads as no record.
    if (!UComon::Load_Xml_File(Last_Update_Path(project_dir), doc, UComon::Max_Last_Update_File_Size).Ok())
        return false;
    const QDomElement root = UComon::Root_Element(doc);
    QString text;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        if (!UComon::Child_Text(root, QLatin1String(Crc_Elements[i]), text))
            return false;
        record.bank_crc[size_t(i)] = text.toUInt(&ok, 16);
        if (!ok)
            return false;
    }
    if (!UComon::Child_Text(root, QStringLiteral("Address"), record.address) ||
        !UComon::Child_Text(root, QStringLiteral("Time"), text))
        return false;
    record.time = QDateTime::fromString(text, Qt::ISODate);
    record.failed = UComon::Child_Text(root, QStringLiteral("Failed"), text) && text == QLatin1String("1");
    // Fields filled above stay in `record` even when the time is not a valid ISO date and false is
    // returned.
    return record.time.isValid();
}

bool Read_Last_Sent_Bank(const QString& project_dir, QByteArray& bank, Last_Update* record) {
    Last_Update r;
    if (!Read_Last_Update(project_dir, r))
        return false;
    if (record)
        *record = r;
    for (const QString& path :
         {Last_Sent_Bank_Path(project_dir), USaveBincc::Bank_File_Path(project_dir, 0)}) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Larger than any bank file: not the one sent.
        const QByteArray bytes = f.read(USaveBincc::Bank_Size + 1);
        // Only a file of exactly Bank_Size bytes whose CRC matches the recorded one is taken; the
        // copy is tried first, then the project's bank file, and files that cannot be opened are
        // skipped.
        if (bytes.size() == USaveBincc::Bank_Size && Crc32(bytes) == r.bank_crc[0]) {
            bank = bytes;
            return true;
        }
    }
    return false;
}

Pending_State Check_Pending(const QString& project_dir, Last_Update* record) {
    Last_Update r;
    if (!Read_Last_Update(project_dir, r))
        return Pending_State::Never_Sent;
    if (record)
        *record = r;
    // A failed update is reported before any build, so a project that cannot be built still shows
    // Failed rather than Unknown.
    if (r.failed)
        return Pending_State::Failed;
    USaveBincc::Config_Image image;
    USaveBincc::Bank_Buffers now;
    if (!USaveBincc::Build_Image_From(USaveBincc::Project_Files::In(project_dir), image, now))
        return Pending_State::Unknown;
    // Current only when all three CRCs match; a single differing bank file gives Changed.
    const bool same = Crc32(now.bank) == r.bank_crc[0] && Crc32(now.esp32_1) == r.bank_crc[1] &&
                      Crc32(now.esp32_2) == r.bank_crc[2];
    return same ? Pending_State::Current : Pending_State::Changed;
}

} // namespace UBoot
