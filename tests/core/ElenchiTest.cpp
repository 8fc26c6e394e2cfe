/*
 * Tests the list helpers. EliminaElemento returns a copy without one index. EliminaDuplicati keeps
 * the first of each group of equal elements in their original order, matches strings regardless of
 * letter case, and returns how many it removed. MinuscoloTesto lowercases accented Latin capitals.
 */
#include "core/Elenchi.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

TEST(Elenchi, EliminaElemento) {
    const std::vector<std::string> elenco = {"a", "b", "c"};
    EXPECT_EQ(EliminaElemento(elenco, 0), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(EliminaElemento(elenco, 1), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(EliminaElemento(elenco, 2), (std::vector<std::string>{"a", "b"}));
    // Index 3 is past the end, so the list comes back unchanged.
    EXPECT_EQ(EliminaElemento(elenco, 3), elenco);
}

TEST(Elenchi, EliminaDuplicatiIgnoraMaiuscole) {
    std::vector<std::string> servizi = {"Mattina", "Pomeriggio", "mattina", "Riposo", "MATTINA", "Pomeriggio"};
    // Six items become three, so three are removed. The returned value counts the removed items,
    // not the kept ones.
    EXPECT_EQ(EliminaDuplicati(servizi), 3);
    EXPECT_EQ(servizi, (std::vector<std::string>{"Mattina", "Pomeriggio", "Riposo"}));
}

TEST(Elenchi, EliminaDuplicatiLettereAccentate) {
    // Accented letters fold with their own capitals, never with the plain letter.
    std::vector<std::string> servizi = {"Città", "CITTÀ", "Citta", "Ŝ", "Œuvre", "œuvre", "Perché", "PERCHÉ"};
    // CITTÀ, œuvre and PERCHÉ are removed (3). "Citta" stays because à does not fold to a, and Ŝ
    // has no other match.
    EXPECT_EQ(EliminaDuplicati(servizi), 3);
    EXPECT_EQ(servizi, (std::vector<std::string>{"Città", "Citta", "Ŝ", "Œuvre", "Perché"}));
    // × is not a letter and stays as it is, while Ÿ becomes ÿ.
    EXPECT_EQ(MinuscoloTesto("ÀÉÎÕÜ×Þ ŠŽŸ"), "àéîõü×þ šžÿ");
}

TEST(Elenchi, EliminaDuplicatiAnni) {
    std::vector<int> anni = {2008, 2007, 2008, 2009, 2007};
    // Five years become three, so two are removed, and the first-seen order 2008, 2007, 2009 is
    // kept.
    EXPECT_EQ(EliminaDuplicati(anni), 2);
    EXPECT_EQ(anni, (std::vector<int>{2008, 2007, 2009}));
    std::vector<int> vuoto;
    EXPECT_EQ(EliminaDuplicati(vuoto), 0);
}

} // namespace
} // namespace tempix
