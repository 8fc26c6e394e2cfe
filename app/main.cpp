#include <QApplication>

#include "views/Finestre.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (!tempix::Finestre::Avvio())
        return 1;
    return QApplication::exec();
}
