#include <QApplication>

#include "views/Finestre.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tempix::Finestre::Avvio();
    return QApplication::exec();
}
