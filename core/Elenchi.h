#pragma once
// List helpers shared by the archive tables.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

// The list without element `indice` (unchanged when out of range).
template <typename T> std::vector<T> EliminaElemento(const std::vector<T>& elenco, std::size_t indice) {
    std::vector<T> risultato;
    risultato.reserve(elenco.size());
    for (std::size_t i = 0; i < elenco.size(); ++i)
        if (i != indice)
            risultato.push_back(elenco[i]);
    return risultato;
}

// Letter case folded the way EliminaDuplicati compares texts: A-Z and the
// accented and other letters of Windows-1252 (À-Þ, Š, Œ, Ž, Ÿ) become lower
// case; an accented letter stays different from its plain one (è != e).
std::string MinuscoloTesto(std::string_view testo);

// Removes, in place, every element equal to an earlier kept one (texts
// compared ignoring letter case); kept elements keep their order. Returns
// how many were removed.
int EliminaDuplicati(std::vector<std::string>& elenco);
int EliminaDuplicati(std::vector<int>& elenco);

} // namespace tempix
