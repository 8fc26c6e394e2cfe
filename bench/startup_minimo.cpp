// The yardstick for the start-up benchmark: the smallest Qt Widgets program
// that shows a window, built with the same compiler options as Tempix.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle("Tempix minimo");
    finestra.resize(640, 480);
    finestra.show();
    return QApplication::exec();
}
