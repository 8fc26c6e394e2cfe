// The yardstick for the start-up benchmark: the smallest Qt Widgets program
// that shows a window with some text (so the fonts are loaded, as in any real
// window), built with the same compiler options as Tempix.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle("Tempix minimo");
    auto* layout = new QVBoxLayout(&finestra);
    layout->addWidget(new QLabel("Programma minimo", &finestra));
    layout->addWidget(new QPushButton("Chiudi", &finestra));
    finestra.resize(640, 480);
    finestra.show();
    return QApplication::exec();
}
