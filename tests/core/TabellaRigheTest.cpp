#include "core/TabellaRighe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tempix {
namespace {

const std::string kMattina = "5/3/2008;7.00.00;14.12.00;0;Mattina;7.12.00";
const std::string kRiposo = "6/3/2008;0;0;0;Riposo;0";
const std::string kCitta = "4/3/2008;8.00.00;12.00.00;0;Città;7.12.00";

TEST(TabellaRighe, LeRigheConLaLoroData) {
    TabellaRighe t{kMattina, "non è una riga", kCitta};
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], kMattina);
    EXPECT_EQ(t.back(), kCitta);
    EXPECT_EQ(t.Chiave(0), 20080305);
    EXPECT_EQ(t.Chiave(1), -1); // kept as given: the save refuses it
    EXPECT_EQ(t.Chiave(2), 20080304);
    EXPECT_TRUE(t.Ascii(0));
    EXPECT_FALSE(t.Ascii(2));
    EXPECT_FALSE(t.InOrdineDiData());
    EXPECT_EQ(t.Righe(), (std::vector<std::string>{kMattina, "non è una riga", kCitta}));
}

TEST(TabellaRighe, SostituisciEliminaECopia) {
    TabellaRighe t{kMattina, kRiposo};
    const TabellaRighe copia = t;
    t.Sostituisci(0, kCitta);
    EXPECT_EQ(t[0], kCitta);
    EXPECT_EQ(t.Chiave(0), 20080304);
    t.erase(t.begin() + 1);
    EXPECT_EQ(t.Righe(), std::vector<std::string>{kCitta});
    // The copy has its own text.
    EXPECT_EQ(copia.Righe(), (std::vector<std::string>{kMattina, kRiposo}));
    EXPECT_EQ(EliminaElemento(copia, 0).Righe(), std::vector<std::string>{kRiposo});
    EXPECT_EQ(EliminaElemento(copia, 5), copia);
    EXPECT_THROW(t.Sostituisci(3, kRiposo), std::out_of_range);
}

TEST(TabellaRighe, UnaRigaPresaDallaTabellaStessa) {
    // The line added is a view into the table's own text, which grows (and
    // moves) while it is copied: the sanitizer build catches a stale read.
    TabellaRighe t{kMattina};
    for (int i = 0; i < 200; ++i)
        t.push_back(t[t.size() - 1]);
    t.Sostituisci(0, t[100]);
    ASSERT_EQ(t.size(), 201u);
    for (const auto riga : t)
        EXPECT_EQ(riga, kMattina);
}

TEST(TabellaRighe, MolteModificheNonPerdonoRighe) {
    // Replaced text is dropped by compaction now and then; the lines stay right.
    TabellaRighe t{kMattina, kRiposo, kCitta, kRiposo};
    std::vector<std::string> attese = t.Righe();
    for (int i = 0; i < 20000; ++i) {
        const std::string riga = std::to_string(i % 28 + 1) + "/1/2009;0;0;0;Turno " + std::to_string(i) + ";0";
        const auto n = static_cast<std::size_t>(i) % t.size();
        t.Sostituisci(n, riga);
        attese[n] = riga;
        if (i % 5000 == 4999) {
            t.erase(t.begin());
            attese.erase(attese.begin());
            t.push_back(kMattina);
            attese.push_back(kMattina);
        }
    }
    EXPECT_EQ(t.Righe(), attese);
    for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(t.Chiave(i), TabellaRighe{attese[i]}.Chiave(0));
}

// The text given by the archive reader is shared with whoever keeps the file's
// bytes: no change of the table, emptying it included, may overwrite them.
TEST(TabellaRighe, IlTestoCondivisoNonCambia) {
    const std::string file = "5/3/2008;7.00.00;14.12.00;0;Mattina;7.12.00\r\n6/3/2008;0;0;0;Riposo;0\r\n";
    auto testo = std::make_unique<char[]>(file.size() + 64);
    std::memcpy(testo.get(), file.data(), file.size());
    TabellaRighe tabella;
    tabella.AdottaTesto(std::move(testo), file.size(), file.size() + 64);
    const auto condiviso = tabella.TestoCondiviso();
    tabella.push_back("7/3/2008;0;0;0;Ferie;0");
    tabella.clear();
    for (int i = 0; i < 100; ++i)
        tabella.push_back("8/3/2008;22.00.00;5.12.00;0;Notte;7.12.00");
    tabella.Sostituisci(0, "9/3/2008;0;0;0;Riposo;0");
    EXPECT_EQ(std::string_view(condiviso.get(), file.size()), file);
    EXPECT_EQ(tabella.size(), 100u);
    EXPECT_EQ(tabella[0], "9/3/2008;0;0;0;Riposo;0");
    EXPECT_EQ(tabella[1], "8/3/2008;22.00.00;5.12.00;0;Notte;7.12.00");
}

} // namespace
} // namespace tempix
