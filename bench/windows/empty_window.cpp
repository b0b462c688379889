// The yardstick of the Windows start-up benchmark: an empty Qt window, built and
// started as the configurator is.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Empty Qt window"));
    w.resize(640, 480);
    w.show();
    return app.exec();
}
