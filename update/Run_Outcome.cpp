/*
 * Writes and reads the one-line outcome summary, mapping each Outcome_Kind to its word through the
 * shared Kind_Words table so both directions use the same words.
 */
#include "update/Run_Outcome.h"

#include <QByteArray>
#include <QList>

namespace UBoot {

namespace {

constexpr const char* Prefix = "Outcome: ";

struct Kind_Word {
    Outcome_Kind kind;
    const char* word;
};
constexpr Kind_Word Kind_Words[] = {
    {Outcome_Kind::Done, "done"},           {Outcome_Kind::Job, "job"},
    {Outcome_Kind::Silent, "silent"},       {Outcome_Kind::Refused, "refused"},
    {Outcome_Kind::Read_Back, "read-back"},
};

} // namespace

QString Outcome_Line(const Update_Outcome& o) {
    QString word = QStringLiteral("unknown");
    for (const Kind_Word& k : Kind_Words)
        if (k.kind == o.kind)
            word = QLatin1String(k.word);
    // Seconds carry two decimals, and a read-back adds the address as eight hex digits; a
    // read-back after 12.5 s at 0x400 gives "Outcome: read-back 12.50 s at 0x00000400".
    QString line = QLatin1String(Prefix) + word + QLatin1Char(' ') + QString::number(o.seconds, 'f', 2) +
                   QStringLiteral(" s");
    if (o.kind == Outcome_Kind::Read_Back)
        line += QStringLiteral(" at 0x%1").arg(o.address, 8, 16, QLatin1Char('0'));
    return line;
}

Update_Outcome Parse_Outcome(const QByteArray& log) {
    Update_Outcome o;
    const qsizetype at = log.lastIndexOf(Prefix);
    if (at < 0)
        return o;
    qsizetype end = log.indexOf('\n', at);
    if (end < 0)
        end = log.size();
    const QList<QByteArray> f =
        log.mid(at + qsizetype(qstrlen(Prefix)), end - at - qsizetype(qstrlen(Prefix))).trimmed().split(' ');
    bool ok = false;
    const double seconds = f.value(1).toDouble(&ok);
    // Fewer than three fields, a non-numeric time or no "s" leaves the whole outcome Unknown; an
    // unrecognised word keeps Unknown but still sets the seconds.
    if (f.size() < 3 || !ok || f[2] != "s")
        return o;
    for (const Kind_Word& k : Kind_Words)
        if (f[0] == k.word)
            o.kind = k.kind;
    o.seconds = seconds;
    if (o.kind == Outcome_Kind::Read_Back) {
        const quint32 address = f.value(4).mid(2).toUInt(&ok, 16);
        // A read-back line needs exactly five fields, with "at" and a hex address after its
        // two-character prefix, or the result is reset to Unknown.
        if (f.size() != 5 || f[3] != "at" || !ok)
            return Update_Outcome();
        o.address = address;
    }
    return o;
}

} // namespace UBoot
