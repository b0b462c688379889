#include "image/Image_Diff.h"

#include "image/Bank_Dump.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cstring>

namespace USaveBincc {

QString Diff_Line::Text() const { return field + QLatin1String(": ") + a + QLatin1String(" -> ") + b; }

namespace {

QList<Diff_Line> Diff_Fields(const QList<Dump_Field>& fa, const QList<Dump_Field>& fb);

// Where a bank of this kind holds its rule and function tables (-1: it holds none).
int Rules_At(Bank_Kind k) {
    return k == Bank_Kind::Standard ? Bank_Rules_At : k == Bank_Kind::ESP32_Tables ? ESP32_2_Rules_At : -1;
}
int Functions_At(Bank_Kind k) {
    return k == Bank_Kind::Standard       ? Bank_Functions_At
           : k == Bank_Kind::ESP32_Tables ? ESP32_2_Functions_At
                                          : -1;
}

// The entries whose bytes differ: only their fields can differ, so only they are
// dumped (two full tables give thousands of fields).
std::vector<bool> Differing_Entries(const QByteArray& a, const QByteArray& b, int at, int count, int size) {
    std::vector<bool> differ(size_t(count), false);
    for (int i = 0; i < count; ++i)
        differ[size_t(i)] =
            std::memcmp(a.constData() + at + i * size, b.constData() + at + i * size, size_t(size)) != 0;
    return differ;
}

} // namespace

QList<Diff_Line> Diff_Banks(const Decoded_Bank& a, const Decoded_Bank& b) {
    return Diff_Fields(Bank_Dump_Fields(a), Bank_Dump_Fields(b));
}

namespace {

QList<Diff_Line> Diff_Fields(const QList<Dump_Field>& fa, const QList<Dump_Field>& fb) {
    QHash<QString, qsizetype> in_a, in_b;
    for (qsizetype i = 0; i < fa.size(); ++i)
        in_a.insert(fa[i].name, i);
    for (qsizetype i = 0; i < fb.size(); ++i)
        in_b.insert(fb[i].name, i);

    // The fields only B has go after the field of A that precedes them in B, so that
    // a rule entry only B holds stays among the rule entries.
    QHash<qsizetype, QList<qsizetype>> b_only_after; // index in A (-1: first) -> indexes in B
    qsizetype last_common = -1;
    for (qsizetype i = 0; i < fb.size(); ++i) {
        const auto it = in_a.constFind(fb[i].name);
        if (it != in_a.constEnd())
            last_common = *it;
        else
            b_only_after[last_common].append(i);
    }

    const QString absent = QLatin1String(Absent_Value);
    struct Found {
        Diff_Line line;
        const Dump_Field* field;
    };
    QList<Found> found;
    auto add_b_only = [&](qsizetype after) {
        for (qsizetype j : b_only_after.value(after))
            found.append({{fb[j].name, absent, fb[j].text}, &fb[j]});
    };
    add_b_only(-1);
    for (qsizetype i = 0; i < fa.size(); ++i) {
        const auto it = in_b.constFind(fa[i].name);
        if (it == in_b.constEnd())
            found.append({{fa[i].name, fa[i].text, absent}, &fa[i]});
        else if (fb[*it].text != fa[i].text)
            found.append({{fa[i].name, fa[i].text, fb[*it].text}, fa[i].derived ? &fb[*it] : &fa[i]});
        add_b_only(i);
    }

    // Sections where a field of their own differs; the top lines' counts follow from
    // the entries, so for them any differing field counts.
    QSet<QString> changed_sections;
    bool any_changed = false;
    for (const Found& f : found)
        if (!f.field->derived) {
            changed_sections.insert(f.field->section);
            any_changed = true;
        }
    QList<Diff_Line> lines;
    for (const Found& f : found)
        if (!f.field->derived ||
            !(f.field->section.isEmpty() ? any_changed : changed_sections.contains(f.field->section)))
            lines.append(f.line);
    return lines;
}

} // namespace

bool Load_Diff_Source(const QString& path, Diff_Source& out, UComon::File_Problem* error) {
    out = Diff_Source{};
    out.path = path;
    const QFileInfo info(path);
    if (info.isDir()) {
        out.project = true;
        Config_Image image;
        return Build_Image_From(Project_Files::In(path), image, out.buffers, error);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                UComon::Make_Problem(UComon::File_Not_Read_Line, path, UComon::Given_Reason(f.errorString()));
        return false;
    }
    // One byte more than the largest bank file is enough to refuse anything larger.
    out.bytes = f.read(Bank_Size + 1);
    Decoded_Bank d;
    QString reason;
    if (!Decode_Bank(out.bytes, d, &reason)) {
        if (error)
            *error = UComon::Make_Problem(UComon::File_Not_Read_Line, path, UComon::Given_Reason(reason));
        return false;
    }
    out.kind = d.kind;
    return true;
}

const QByteArray* Diff_Bytes(const Diff_Source& s, Bank_Kind kind) {
    if (!s.project)
        return s.kind == kind ? &s.bytes : nullptr;
    switch (kind) {
    case Bank_Kind::Standard:
        return &s.buffers.bank;
    case Bank_Kind::ESP32_Parameters:
        return &s.buffers.esp32_1;
    case Bank_Kind::ESP32_Tables:
        return &s.buffers.esp32_2;
    }
    return nullptr;
}

Diff_Status Diff_Sources(const Diff_Source& a, const Diff_Source& b, QList<Diff_Line>& lines) {
    lines.clear();
    const Bank_Kind kind = !a.project ? a.kind : !b.project ? b.kind : Bank_Kind::Standard;
    const QByteArray* bytes_a = Diff_Bytes(a, kind);
    const QByteArray* bytes_b = Diff_Bytes(b, kind);
    if (!bytes_a || !bytes_b)
        return Diff_Status::Different_Kinds;
    if (*bytes_a == *bytes_b)
        return Diff_Status::Equal;
    Decoded_Bank da, db;
    // Both were decoded when loaded (a project's own buffers always decode).
    Decode_Bank(*bytes_a, da);
    Decode_Bank(*bytes_b, db);
    Dump_Selection only;
    if (Rules_At(kind) >= 0) {
        only.rules = Differing_Entries(*bytes_a, *bytes_b, Rules_At(kind), Rule_Entries, Rule_Entry_Size);
        only.functions =
            Differing_Entries(*bytes_a, *bytes_b, Functions_At(kind), Function_Entries, Function_Entry_Size);
    }
    lines = Diff_Fields(Bank_Dump_Fields(da, &only), Bank_Dump_Fields(db, &only));
    return lines.isEmpty() ? Diff_Status::Equal : Diff_Status::Differ;
}

} // namespace USaveBincc
