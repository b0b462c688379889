/*
 * Starts the built dravian-cli with given arguments and waits up to 30 s. On Unix it can cap the
 * size of files it writes, and it collects exit code, stdout and stderr. A missing binary or a
 * timeout adds a test failure and returns exit code -1.
 */
#include "test_support/Run_Cli.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

Cli_Run Run_Dravian_Cli(const QStringList& args, long long file_size_limit) {
    const QString cli = QStringLiteral(DRAVIAN_BIN_DIR "/dravian-cli" DRAVIAN_EXE_SUFFIX);
    Cli_Run r;
    if (!QFileInfo(cli).isExecutable()) {
        ADD_FAILURE() << "dravian-cli is not built: " << cli.toStdString();
        return r;
    }
    QProcess p;
#ifdef Q_OS_UNIX
    if (file_size_limit >= 0)
        p.setChildProcessModifier([file_size_limit] {
            const rlimit l{rlim_t(file_size_limit), rlim_t(file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &l);
            std::signal(SIGXFSZ, SIG_IGN); // kept across exec
        });
#else
    (void)file_size_limit;
#endif
    p.start(cli, args);
    // On timeout the process is killed and reaped so no child outlives the test.
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << "dravian-cli did not finish";
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash is reported as -1, not as its exit code.
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
