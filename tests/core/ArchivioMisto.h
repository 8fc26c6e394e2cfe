#pragma once
// A mixed archive for the reading tests: valid lines, lines in Windows-1252
// beyond ASCII, damaged lines of every kind, LF and CR LF line ends, and a
// last line without its line end; with what a full check of each line says.
#include "core/Cp1252.h"
#include "core/Riga.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tempix::prova {

struct ArchivioMisto {
    std::string file;
    std::vector<std::string> valide;                              // UTF-8, in file order
    std::vector<std::pair<std::size_t, std::string>> danneggiate; // line number, bytes (blank lines left out)
};

inline ArchivioMisto CreaArchivioMisto(unsigned seme, std::size_t righe = 6000) {
    const std::vector<std::string> modelli = {
        "5/3/2008;7.00.00;14.12.00;0;Mattina;7.12.00", "29/2/2008;0;0;0;Riposo;0",
        "4/3/2008;8.00.00;12.00.00;0;Citt\xe0;7.12.00", "1/1/2008;0;0;0;\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80;0",
        "30/2/2008;0;0;0;Riposo;0", "5/3/2008;7.00.00;14.12.00;0;Matt\x81ina;7.12.00", "", "5/3/2008;0;0;0;a;b;0"};
    std::mt19937 caso(seme);
    ArchivioMisto a;
    for (std::size_t numero = 1; numero <= righe; ++numero) {
        std::string riga = modelli[caso() % modelli.size()];
        if (caso() % 4 == 0 && !riga.empty())
            riga[caso() % riga.size()] = "0/.;x\xe8"[caso() % 6];
        a.file += riga + (caso() % 3 == 0 ? "\n" : "\r\n");
        const auto utf8 = Cp1252ToUtf8(riga);
        if (utf8 && ChiaveRiga(*utf8) >= 0)
            a.valide.push_back(*utf8);
        else if (!riga.empty()) // a blank line holds nothing and is not reported
            a.danneggiate.emplace_back(numero, riga);
    }
    a.file += modelli[0];
    a.valide.push_back(modelli[0]);
    return a;
}

} // namespace tempix::prova
