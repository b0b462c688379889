// What the fuzz targets share: a program folder of their own and a file written
// from the fuzzer's bytes.
#pragma once

#include "app/Settings.h"
#include "common/Comon_State.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

// The program folder of this fuzzing process, made (with its subfolders) at first use.
inline const QString& Fuzz_Dir() {
    static const QString dir = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/dravian-fuzz-%1").arg(::getpid());
        QDir().mkpath(d + QStringLiteral("/PROJECTS/P/bin"));
        std::atexit([] {
            QDir(QDir::tempPath() + QStringLiteral("/dravian-fuzz-%1").arg(::getpid())).removeRecursively();
        });
        Forms::Set_Program_Folders(d);
        return d;
    }();
    return dir;
}

// Replaces `path` with the fuzzer's bytes; aborts when it cannot, since a target
// that reads nothing fuzzes nothing.
inline void Fuzz_Write(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        __builtin_trap();
}
