/*
 * Reads and writes the program's files within fixed bounds and replaces them all or nothing.
 * Read_Bounded_File refuses missing paths, folders, dangling links and, when confined, links
 * leading out of the file's folder. Load_Xml_File then has Check_Xml_Shape stream the bytes for
 * well-formedness and depth before any DOM is built. Saving goes through QSaveFile, which writes
 * beside the target and renames into place. Save_Files_Atomic extends this to a set: it stages
 * every file, keeps the previous ones aside as hard links or copies, and renames them back when a
 * later commit fails. Small helpers test for and strip characters that XML cannot hold.
 */
#include "common/Xml_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace UComon {

namespace {

// Stores a reason only when the caller asked for one.
void Set(File_Reason* reason, File_Reason why) {
    if (reason)
        *reason = std::move(why);
}

// Fills the caller's problem, if one was given, with the cannot-be-saved line, and returns false
// so a failing save can return its result directly.
bool Not_Saved(File_Problem* problem, const QString& path, File_Reason why) {
    if (problem)
        *problem = Make_Problem(File_Not_Saved_Line, path, std::move(why));
    return false;
}

// The canonical form of a folder, or its clean absolute form when it does not exist.
QString Folder_Form(const QString& folder) {
    // canonicalFilePath resolves links and is empty for a path that does not exist, hence the
    // cleaned absolute fallback.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

bool Inside(const QString& path, const QString& folder) {
    const QString f = Folder_Form(folder);
    // A separator is appended before the prefix test so that, for example, "/a/bc" is not taken as
    // inside "/a/b". A folder form already ending in "/", such as the root, is used as is.
    return path == f || path.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

} // namespace

bool Link_Leads_Out(const QString& path, const QString& folder) {
    const QFileInfo fi(path);
    // A path that is not itself a link never leads out, wherever it lies.
    if (!fi.isSymLink())
        return false;
    // Where the whole chain of links ends; for a dangling link, where it points.
    QString target = fi.canonicalFilePath();
    if (target.isEmpty()) {
        // A dangling link has no canonical path, so its target is resolved relative to the link's
        // own folder. The target's parent is then canonicalised when it exists, so a target under
        // a linked folder is compared by its real location.
        target = QDir::cleanPath(QDir(fi.absolutePath()).absoluteFilePath(fi.symLinkTarget()));
        const QFileInfo parent(QFileInfo(target).absolutePath());
        const QString canonical_parent = parent.canonicalFilePath();
        if (!canonical_parent.isEmpty())
            target = canonical_parent + QLatin1Char('/') + QFileInfo(target).fileName();
    }
    return !Inside(target, folder);
}

File_Problem Read_Bounded_File(const QString& path, qint64 max_size, QByteArray& bytes, Links links) {
    bytes.clear();
    auto unreadable = [&](File_Reason why) { return Make_Problem(File_Not_Read_Line, path, std::move(why)); };
    const QFileInfo fi(path);
    // exists() follows links and is false for a dangling one, so isSymLink is tested too. Only a
    // path with nothing at all there is reported as missing.
    if (!fi.exists() && !fi.isSymLink()) {
        File_Problem p = unreadable({});
        p.missing = true;
        return p;
    }
    // The link is tested before existence, so a link leading out is refused for that reason even
    // when it also dangles.
    if (links == Links::Confined && Link_Leads_Out(path, fi.absolutePath()))
        return unreadable(Own_Reason(Reason_Link_Out_Line));
    if (!fi.exists())
        return unreadable(Own_Reason(Reason_Dangling_Link_Line));
    if (!fi.isFile())
        return unreadable(Own_Reason(Reason_Not_A_File_Line));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return unreadable(Given_Reason(f.errorString()));
    // Never more than the limit in memory, whatever the size the file claims.
    bytes = f.read(max_size + 1);
    // Any partial bytes are dropped, so a failed read never hands back content.
    if (f.error() != QFileDevice::NoError) {
        bytes.clear();
        return unreadable(Given_Reason(f.errorString()));
    }
    // Reading one byte past the limit tells a file of exactly max_size bytes (accepted) from a
    // larger one (refused) without trusting the reported size. For example, with 256 KiB at most
    // 262145 bytes are read.
    if (bytes.size() > max_size) {
        bytes.clear();
        return unreadable(Own_Reason(Reason_Too_Large_Line, {max_size}));
    }
    return {};
}

bool Check_Xml_Shape(const QByteArray& bytes, File_Reason* reason) {
    QXmlStreamReader x(bytes);
    // Namespaces are not resolved: this check only cares about well-formedness and nesting.
    x.setNamespaceProcessing(false);
    int depth = 0;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // depth counts the elements currently open. With Max_Xml_Depth 32, the 33rd nested
            // start element stops the reading at once and reports its position.
            if (++depth > Max_Xml_Depth) {
                Set(reason,
                    Own_Reason(Reason_Too_Deep_Line, {Max_Xml_Depth, x.lineNumber(), x.columnNumber()}));
                return false;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // The loop also ends on a reader error, including an early end of the document, so the error
    // is checked after it.
    if (x.hasError()) {
        Set(reason, Given_Reason(QStringLiteral("%1 (line %2, column %3)")
                                     .arg(x.errorString())
                                     .arg(x.lineNumber())
                                     .arg(x.columnNumber())));
        return false;
    }
    return true;
}

File_Problem Load_Xml_File(const QString& path, QDomDocument& doc, qint64 max_size, Links links) {
    // Cleared first, so a failed load never leaves an earlier document in doc.
    doc.clear();
    QByteArray bytes;
    File_Problem problem = Read_Bounded_File(path, max_size, bytes, links);
    if (!problem.Ok())
        return problem;
    File_Reason why;
    if (!Check_Xml_Shape(bytes, &why))
        return Make_Problem(File_Not_Xml_Line, path, why);
    QString msg;
    int line = 0, column = 0;
    // Reached only for bytes that are already known to be well-formed and shallow enough.
    if (!doc.setContent(bytes, &msg, &line, &column)) {
        // Drops whatever was partly built, so the caller gets an empty document on failure.
        doc.clear();
        return Make_Problem(
            File_Not_Xml_Line, path,
            Given_Reason(QStringLiteral("%1 (line %2, column %3)").arg(msg).arg(line).arg(column)));
    }
    return {};
}

QDomElement Root_Element(const QDomDocument& doc) { return doc.documentElement(); }

// When several children share the name, only the first counts. A child with no text gives an empty
// string and true.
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
    // An empty text adds no text node, so the element is written empty.
    if (!text.isEmpty())
        e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

namespace {

// Length of the character at `i` (1, or 2 for a surrogate pair) when XML can hold it, else 0.
int Holdable_Length(const QString& text, qsizetype i) {
    // For example, U+D83D followed by U+DE00 is one character of length 2. U+D83D at the end, or
    // followed by anything else, is a lone surrogate and gives 0.
    const char16_t u = text.at(i).unicode();
    if (QChar::isHighSurrogate(u))
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 0;
    if (QChar::isLowSurrogate(u))
        return 0;
    // Below U+0020 only tab, line feed and carriage return may stand.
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
    // Text that is already holdable is returned as it is, without being rebuilt.
    if (Xml_Can_Hold(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const int n = Holdable_Length(text, i);
        if (n > 0)
            out.append(text.constData() + i, n);
        // A refused unit is skipped on its own, so after a lone high surrogate the next unit is
        // judged separately.
        i += n > 0 ? n : 1;
    }
    return out;
}

bool Save_File_Atomic(const QString& path, const QByteArray& bytes, File_Problem* problem, Links links) {
    // Only the target's own folder counts as inside, and the test runs before anything is opened
    // for writing.
    if (links == Links::Confined && Link_Leads_Out(path, QFileInfo(path).absolutePath()))
        return Not_Saved(problem, path, Own_Reason(Reason_Link_Out_Line));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Not_Saved(problem, path, Given_Reason(f.errorString()));
    // commit() would put the file in place even after its own final flush failed,
    // so every byte is flushed and checked here first.
    if (f.write(bytes) != bytes.size() || !f.flush() || f.error() != QFileDevice::NoError) {
        const QString why = f.errorString();
        // Cancelling makes QSaveFile discard its temporary file, so the target stays untouched.
        f.cancelWriting();
        return Not_Saved(problem, path, Given_Reason(why));
    }
    // commit renames the temporary into place; when it fails, the old file is left as it was.
    if (!f.commit())
        return Not_Saved(problem, path, Given_Reason(f.errorString()));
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
    // The error_code overload reports failure instead of throwing; an existing target is replaced
    // by the rename.
    std::filesystem::rename(Fs_Path(from), Fs_Path(to), ec);
    return !ec;
}

// Keeps the previous `path` aside under a new name beside it: a second link to the same
// file where the file system has them (no data written), else a flushed copy. Empty
// when it could not be kept.
QString Keep_Aside(const QString& path, File_Reason* reason) {
    namespace fs = std::filesystem;
    const fs::path from = Fs_Path(path);
    // Each name gets a random 8-hex-digit suffix, such as "a.xml.previous.0f3a9c21". Up to 16
    // names are tried while they turn out to be taken.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString aside =
            path + QStringLiteral(".previous.%1")
                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        std::error_code ec;
        fs::create_hard_link(from, Fs_Path(aside), ec);
        if (!ec)
            return aside;
        // Only a taken name moves on to the next attempt. Any other link failure falls through to
        // a copy under the same name.
        if (ec == std::errc::file_exists)
            continue;
        // No links here: a copy, flushed whole.
        QFile src(path), copy(aside);
        if (!src.open(QIODevice::ReadOnly)) {
            Set(reason, Given_Reason(src.errorString()));
            return {};
        }
        // NewOnly refuses an existing file, so a name taken since the link attempt is not
        // overwritten; that case tries another name.
        if (!copy.open(QIODevice::NewOnly)) {
            if (copy.error() == QFileDevice::OpenError && QFileInfo::exists(aside))
                continue;
            Set(reason, Given_Reason(copy.errorString()));
            return {};
        }
        bool ok = true;
        while (ok && !src.atEnd()) {
            const QByteArray chunk = src.read(64 * 1024);
            ok = src.error() == QFileDevice::NoError && copy.write(chunk) == chunk.size();
        }
        ok = ok && copy.flush() && copy.error() == QFileDevice::NoError;
        // A failed copy is removed, so no partial file is left beside the target.
        if (!ok) {
            Set(reason,
                Given_Reason(src.error() != QFileDevice::NoError ? src.errorString() : copy.errorString()));
            copy.close();
            QFile::remove(aside);
            return {};
        }
        return aside;
    }
    // Every name tried was taken: the system's words for that.
    Set(reason, Given_Reason(QString::fromStdString(std::make_error_code(std::errc::file_exists).message())));
    return {};
}

} // namespace

bool Save_Files_Atomic(const QList<File_Content>& files, File_Problem* problem) {
    const qsizetype n = files.size();
    auto fail = [&](qsizetype i, File_Reason why) {
        return Not_Saved(problem, files[i].path, std::move(why));
    };
    // Every path of a set is tested for a link leading out; a set has no Links option.
    for (qsizetype i = 0; i < n; ++i)
        if (Link_Leads_Out(files[i].path, QFileInfo(files[i].path).absolutePath()))
            return fail(i, Own_Reason(Reason_Link_Out_Line));

    // 1. Every new file written whole beside its target.
    std::vector<std::unique_ptr<QSaveFile>> staged;
    // Each QSaveFile stays open in staged until step 3. A failure here returns at once, and
    // destroying the staged objects discards the temporaries written so far.
    for (qsizetype i = 0; i < n; ++i) {
        staged.push_back(std::make_unique<QSaveFile>(files[i].path));
        QSaveFile& f = *staged.back();
        if (!f.open(QIODevice::WriteOnly) || f.write(files[i].bytes) != files[i].bytes.size() || !f.flush() ||
            f.error() != QFileDevice::NoError) {
            const QString why = f.errorString();
            f.cancelWriting();
            return fail(i, Given_Reason(why)); // the staged files go with their QSaveFile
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
        File_Reason why;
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
        // Commits run in list order, so when file i fails, exactly files 0 to i-1 have been
        // replaced.
        if (staged[size_t(i)]->commit())
            continue;
        const File_Reason why = Given_Reason(staged[size_t(i)]->errorString());
        // A replaced target with a kept previous file gets it renamed back, and its entry is
        // cleared because that name no longer exists. A target that had no previous file has its
        // new file removed.
        for (qsizetype j = 0; j < i; ++j) {
            if (!previous[j].isEmpty() && Replace_File(previous[j], files[j].path))
                previous[j].clear();
            else if (previous[j].isEmpty())
                QFile::remove(files[j].path);
        }
        // Files after i were never committed; cancelling discards their temporaries.
        for (qsizetype j = i + 1; j < n; ++j)
            staged[size_t(j)]->cancelWriting();
        drop_previous();
        return fail(i, why);
    }
    // On success the kept previous files are deleted.
    drop_previous();
    return true;
}

bool Save_Xml_File(const QString& path, const QDomDocument& doc, File_Problem* problem, Links links) {
    // The document is serialised with an indent of two spaces.
    return Save_File_Atomic(path, doc.toByteArray(2), problem, links);
}

} // namespace UComon
