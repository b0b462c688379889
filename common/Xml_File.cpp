#include "common/Xml_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <filesystem>
#include <memory>
#include <vector>

namespace UComon {

namespace {

void Set(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
}

// The canonical form of a folder, or its clean absolute form when it does not exist.
QString Folder_Form(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

bool Inside(const QString& path, const QString& folder) {
    const QString f = Folder_Form(folder);
    return path == f || path.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

} // namespace

bool Link_Leads_Out(const QString& path, const QString& folder) {
    const QFileInfo fi(path);
    if (!fi.isSymLink())
        return false;
    // Where the whole chain of links ends; for a dangling link, where it points.
    QString target = fi.canonicalFilePath();
    if (target.isEmpty()) {
        target = QDir::cleanPath(QDir(fi.absolutePath()).absoluteFilePath(fi.symLinkTarget()));
        const QFileInfo parent(QFileInfo(target).absolutePath());
        const QString canonical_parent = parent.canonicalFilePath();
        if (!canonical_parent.isEmpty())
            target = canonical_parent + QLatin1Char('/') + QFileInfo(target).fileName();
    }
    return !Inside(target, folder);
}

Xml_Load_Result Read_Bounded_File(const QString& path, qint64 max_size, QByteArray& bytes, QString* reason,
                                  Links links) {
    bytes.clear();
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink()) {
        Set(reason, QStringLiteral("file not found"));
        return Xml_Load_Result::Missing;
    }
    if (links == Links::Confined && Link_Leads_Out(path, fi.absolutePath())) {
        Set(reason, QStringLiteral("the file is a link leading out of its folder"));
        return Xml_Load_Result::Unreadable;
    }
    if (!fi.exists()) {
        Set(reason, QStringLiteral("the file is a link to nothing"));
        return Xml_Load_Result::Unreadable;
    }
    if (!fi.isFile()) {
        Set(reason, QStringLiteral("this is not a file"));
        return Xml_Load_Result::Unreadable;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Set(reason, f.errorString());
        return Xml_Load_Result::Unreadable;
    }
    // Never more than the limit in memory, whatever the size the file claims.
    bytes = f.read(max_size + 1);
    if (f.error() != QFileDevice::NoError) {
        Set(reason, f.errorString());
        bytes.clear();
        return Xml_Load_Result::Unreadable;
    }
    if (bytes.size() > max_size) {
        bytes.clear();
        Set(reason, QStringLiteral("the file is larger than %1 bytes").arg(max_size));
        return Xml_Load_Result::Unreadable;
    }
    return Xml_Load_Result::Ok;
}

bool Check_Xml_Shape(const QByteArray& bytes, QString* reason) {
    QXmlStreamReader x(bytes);
    x.setNamespaceProcessing(false);
    int depth = 0;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (++depth > Max_Xml_Depth) {
                Set(reason, QStringLiteral("elements nested deeper than %1 levels (line %2, column %3)")
                                .arg(Max_Xml_Depth)
                                .arg(x.lineNumber())
                                .arg(x.columnNumber()));
                return false;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (x.hasError()) {
        Set(reason, QStringLiteral("%1 (line %2, column %3)")
                        .arg(x.errorString())
                        .arg(x.lineNumber())
                        .arg(x.columnNumber()));
        return false;
    }
    return true;
}

Xml_Load_Result Load_Xml_File(const QString& path, QDomDocument& doc, qint64 max_size, QString* reason,
                              Links links) {
    doc.clear();
    QByteArray bytes;
    const Xml_Load_Result r = Read_Bounded_File(path, max_size, bytes, reason, links);
    if (r != Xml_Load_Result::Ok)
        return r;
    if (!Check_Xml_Shape(bytes, reason))
        return Xml_Load_Result::Not_Well_Formed;
    QString msg;
    int line = 0, column = 0;
    if (!doc.setContent(bytes, &msg, &line, &column)) {
        doc.clear();
        Set(reason, QStringLiteral("%1 (line %2, column %3)").arg(msg).arg(line).arg(column));
        return Xml_Load_Result::Not_Well_Formed;
    }
    return Xml_Load_Result::Ok;
}

QDomElement Root_Element(const QDomDocument& doc) { return doc.documentElement(); }

bool Child_Text(const QDomElement& parent, const QString& name, QString& text) {
    if (parent.isNull())
        return false;
    const QDomElement e = parent.firstChildElement(name);
    if (e.isNull())
        return false;
    text = e.text();
    return true;
}

QDomElement Add_Text_Child(QDomDocument& doc, QDomElement& parent, const QString& name, const QString& text) {
    QDomElement e = doc.createElement(name);
    if (!text.isEmpty())
        e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

namespace {

// Length of the character at `i` (1, or 2 for a surrogate pair) when XML can hold it, else 0.
int Holdable_Length(const QString& text, qsizetype i) {
    const char16_t u = text.at(i).unicode();
    if (QChar::isHighSurrogate(u))
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 0;
    if (QChar::isLowSurrogate(u))
        return 0;
    if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
        return 0;
    return u == 0xFFFE || u == 0xFFFF ? 0 : 1;
}

} // namespace

bool Xml_Can_Hold(const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const int n = Holdable_Length(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

QString Xml_Holdable_Text(const QString& text) {
    if (Xml_Can_Hold(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const int n = Holdable_Length(text, i);
        if (n > 0)
            out.append(text.constData() + i, n);
        i += n > 0 ? n : 1;
    }
    return out;
}

bool Save_File_Atomic(const QString& path, const QByteArray& bytes, QString* reason, Links links) {
    if (links == Links::Confined && Link_Leads_Out(path, QFileInfo(path).absolutePath())) {
        Set(reason, QStringLiteral("the file is a link leading out of its folder"));
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        Set(reason, f.errorString());
        return false;
    }
    // commit() would put the file in place even after its own final flush failed,
    // so every byte is flushed and checked here first.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError) {
        Set(reason, f.errorString());
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        Set(reason, f.errorString());
        return false;
    }
    return true;
}

namespace {

// The file system's name of `path`: UTF-16 on Windows, the local encoding elsewhere.
std::filesystem::path Fs_Path(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool Replace_File(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(Fs_Path(from), Fs_Path(to), ec);
    return !ec;
}

// Keeps the previous `path` aside under a new name beside it: a second link to the same
// file where the file system has them (no data written), else a flushed copy. Empty
// when it could not be kept.
QString Keep_Aside(const QString& path, QString* reason) {
    namespace fs = std::filesystem;
    const fs::path from = Fs_Path(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString aside =
            path + QStringLiteral(".previous.%1")
                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        std::error_code ec;
        fs::create_hard_link(from, Fs_Path(aside), ec);
        if (!ec)
            return aside;
        if (ec == std::errc::file_exists)
            continue;
        // No links here: a copy, flushed whole.
        QFile src(path), copy(aside);
        if (!src.open(QIODevice::ReadOnly)) {
            Set(reason, src.errorString());
            return {};
        }
        if (!copy.open(QIODevice::NewOnly)) {
            if (copy.error() == QFileDevice::OpenError && QFileInfo::exists(aside))
                continue;
            Set(reason, copy.errorString());
            return {};
        }
        bool ok = true;
        while (ok && !src.atEnd()) {
            const QByteArray chunk = src.read(64 * 1024);
            ok = src.error() == QFileDevice::NoError && copy.write(chunk) == chunk.size();
        }
        ok = ok && copy.flush() && copy.error() == QFileDevice::NoError;
        if (!ok) {
            Set(reason, src.error() != QFileDevice::NoError ? src.errorString() : copy.errorString());
            copy.close();
            QFile::remove(aside);
            return {};
        }
        return aside;
    }
    Set(reason, QStringLiteral("no free name beside the file"));
    return {};
}

} // namespace

bool Save_Files_Atomic(const QList<File_Content>& files, QString* failed_path, QString* reason) {
    const qsizetype n = files.size();
    auto fail = [&](qsizetype i, const QString& why) {
        if (failed_path)
            *failed_path = files[i].path;
        Set(reason, why);
        return false;
    };
    for (qsizetype i = 0; i < n; ++i)
        if (Link_Leads_Out(files[i].path, QFileInfo(files[i].path).absolutePath()))
            return fail(i, QStringLiteral("the file is a link leading out of its folder"));

    // 1. Every new file written whole beside its target.
    std::vector<std::unique_ptr<QSaveFile>> staged;
    for (qsizetype i = 0; i < n; ++i) {
        staged.push_back(std::make_unique<QSaveFile>(files[i].path));
        QSaveFile& f = *staged.back();
        if (!f.open(QIODevice::WriteOnly) || f.write(files[i].bytes) != files[i].bytes.size() || !f.flush() ||
            f.error() != QFileDevice::NoError) {
            const QString why = f.errorString();
            f.cancelWriting();
            return fail(i, why); // the staged files go with their QSaveFile
        }
    }
    // 2. The previous files kept aside, to be put back if a later one fails.
    QStringList previous(n);
    auto drop_previous = [&] {
        for (const QString& aside : previous)
            if (!aside.isEmpty())
                QFile::remove(aside);
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (!QFileInfo(files[i].path).isFile())
            continue;
        QString why;
        previous[i] = Keep_Aside(files[i].path, &why);
        if (previous[i].isEmpty()) {
            drop_previous();
            for (auto& s : staged)
                s->cancelWriting();
            return fail(i, why);
        }
    }
    // 3. In place one by one; on a failure the replaced ones get their old contents back.
    for (qsizetype i = 0; i < n; ++i) {
        if (staged[size_t(i)]->commit())
            continue;
        const QString why = staged[size_t(i)]->errorString();
        for (qsizetype j = 0; j < i; ++j) {
            if (!previous[j].isEmpty() && Replace_File(previous[j], files[j].path))
                previous[j].clear();
            else if (previous[j].isEmpty())
                QFile::remove(files[j].path);
        }
        for (qsizetype j = i + 1; j < n; ++j)
            staged[size_t(j)]->cancelWriting();
        drop_previous();
        return fail(i, why);
    }
    drop_previous();
    return true;
}

bool Save_Xml_File(const QString& path, const QDomDocument& doc, QString* reason, Links links) {
    return Save_File_Atomic(path, doc.toByteArray(2), reason, links);
}

} // namespace UComon
