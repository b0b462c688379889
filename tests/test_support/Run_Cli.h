// Runs the built dravian-cli as a technician runs it.
#pragma once

#include <QByteArray>
#include <QStringList>

struct Cli_Run {
    int exit_code = -1; // -1 when it did not start, crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// With `file_size_limit` >= 0 the program runs under that limit on the size of any
// file it writes (RLIMIT_FSIZE, SIGXFSZ ignored): a write past it fails with EFBIG,
// as on a file system that is full.
Cli_Run Run_Dravian_Cli(const QStringList& args, long long file_size_limit = -1);
