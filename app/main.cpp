#include "app/Collegamenti.h"
#include "app/RigaDiComando.h"
#include "finestre/Registro.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // The command line runs before any window system is touched, so it works
    // with no display at all.
    const std::vector<std::string> argomenti(argv + 1, argv + argc);
    if (tempix::ComandoRichiesto(argomenti))
        return tempix::EseguiComando(argomenti, std::cout, std::cerr);

    QApplication app(argc, argv);
    tempix::CollegaFinestre();
    if (!tempix::Finestre::Avvio())
        return 1;
    return QApplication::exec();
}
