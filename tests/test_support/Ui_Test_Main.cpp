// Test main for window tests: a headless application and a guard that closes any
// modal window a test left open, so that a failing test never hangs.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    // Qt's offscreen platform on Windows reads its fonts from a folder alone: the
    // fonts/ folder beside the tests (scripts/windows.sh puts the Linux build's fonts
    // there, so that texts take the same room as on Linux).
    // The programs that tests copy into a program folder of their own (the updater)
    // find the platform plugins beside the tests.
    const QByteArray here =
        argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath().toLocal8Bit() : QByteArray(".");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", here + "/fonts");
    if (qEnvironmentVariableIsEmpty("QT_PLUGIN_PATH"))
        qputenv("QT_PLUGIN_PATH", here);
#endif
    QApplication app(argc, argv);
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(3000);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
