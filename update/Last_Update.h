// What the last successful update sent to a converter, kept in the project's bin
// folder ("last_update.xml"): the CRC-32 of each bank file, the converter's address
// and the time. Comparing it with a fresh build of the project tells whether the
// converter still holds the project's configuration.
#pragma once

#include "common/File_Problem.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>

namespace UBoot {

inline constexpr const char* Last_Update_File_Name = "last_update.xml";
// A copy of the bank.bin that the last update sent, beside the record, so that what the
// converter got can still be compared after the project's bank files were rebuilt.
inline constexpr const char* Last_Sent_Bank_File_Name = "last_update_bank.bin";

struct Last_Update {
    std::array<quint32, 3> bank_crc{}; // bank.bin, bank_ESP32_1.bin, bank_ESP32_2.bin
    QString address;
    QDateTime time;      // local time
    bool failed = false; // the update stopped part-way: what the converter holds is not known
};

QString Last_Update_Path(const QString& project_dir);

// Records the bank files now in `project_dir`/bin as sent to `address` at `time`,
// atomically. False when a bank file cannot be read or the record cannot be written
// (an earlier record is then left as it was); `problem` names the record (line 903)
// and says why. `failed` records an update of the configuration that stopped part-way.
bool Record_Last_Update(const QString& project_dir, const QString& address, const QDateTime& time,
                        UComon::File_Problem* problem = nullptr, bool failed = false);

// Reads the record; false when there is none or it cannot be understood.
bool Read_Last_Update(const QString& project_dir, Last_Update& record);

// Where the copy of the last bank.bin sent is kept.
QString Last_Sent_Bank_Path(const QString& project_dir);

// The bank.bin that the last recorded update sent: the copy kept with the record, or
// the project's bin/bank.bin while it is still that file (records from before the copy
// was kept). Either is taken only when its CRC-32 is the recorded one. False when there
// is no record or neither file is the one sent.
bool Read_Last_Sent_Bank(const QString& project_dir, QByteArray& bank, Last_Update* record = nullptr);

enum class Pending_State {
    Never_Sent, // no record
    Current,    // the converter holds what the project builds to now
    Changed,    // the project builds to other bank files than those last sent
    Unknown,    // the project cannot be built now
    Failed,     // the last update of the configuration stopped part-way
};

// Builds the project in memory (nothing is written) and compares it with the record.
Pending_State Check_Pending(const QString& project_dir, Last_Update* record = nullptr);

} // namespace UBoot
