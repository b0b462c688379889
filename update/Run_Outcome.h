// How an update ended, as the updater writes it into the last line of its log and
// the update window reads it back: the kind, the time taken and, for a read-back
// that differed, the first address that differs.
#pragma once

#include <QString>
#include <QtGlobal>

namespace UBoot {

inline constexpr const char* Log_File_Name = "Ethernet_Update.log";

enum class Outcome_Kind {
    Unknown,   // no outcome line (the updater ended early, or another program ran)
    Done,      // every operation succeeded
    Job,       // the job or one of its files is not usable
    Silent,    // the converter does not answer
    Refused,   // the converter refused a request
    Read_Back, // the read-back differed
};

struct Update_Outcome {
    Outcome_Kind kind = Outcome_Kind::Unknown;
    double seconds = 0;
    quint32 address = 0; // Read_Back: the first address that differs
};

// The log line: "Outcome: <kind> <seconds> s[ at 0x<address>]".
QString Outcome_Line(const Update_Outcome& o);
// The outcome of the last such line in a log's text (Unknown when there is none).
Update_Outcome Parse_Outcome(const QByteArray& log);

} // namespace UBoot
