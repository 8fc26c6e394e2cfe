// Without the lock of its data folder the program may show the archive but
// must write nothing: every change is refused with the reason, and no file
// of the folder changes.
#include "core/StatoArchivio.h"

#include "CartellaProva.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tempix {
namespace {

using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;

TEST(ModificheNegate, OgniModificaRifiutataLaLetturaFunziona) {
    CartellaProva dir;
    const std::string file = "3/1/2008;0;0;0;Riposo;0\r\n15/1/2008;8.00.00;14.00.00;0;Mattina;7.12.00\r\n";
    ScriviByte(dir / "tempix.txt", file);
    StatoArchivio stato(dir.Percorso());
    const std::string motivo = "Il blocco della cartella dei dati non è disponibile.";
    stato.NegaModifiche(motivo);
    ASSERT_TRUE(stato.CaricaArchivio());
    stato.CaricaAnni();
    ASSERT_EQ(stato.Archivio.size(), 2u);

    const RigaMostrata riga{1, "15/1/2008;8.00.00;14.00.00;0;Mattina;7.12.00"};
    Predefiniti p;
    p.patrono = Ricorrenza{4, 10};
    const std::pair<const char*, std::function<Esito()>> modifiche[] = {
        {"Inserisci", [&] { return stato.Inserisci("16/1/2008;8.00.00;14.00.00;0;Mattina;7.12.00"); }},
        {"Modifica", [&] { return stato.Modifica(riga, "15/1/2008;8.00.00;15.00.00;0;Mattina;7.12.00"); }},
        {"Elimina", [&] { return stato.Elimina(riga); }},
        {"SalvaArchivio", [&] { return stato.SalvaArchivio(); }},
        {"ImpostaOrePreviste", [&] { return stato.ImpostaOrePreviste("08.00.00"); }},
        {"ImpostaPredefiniti", [&] { return stato.ImpostaPredefiniti(p); }},
    };
    for (const auto& [nome, modifica] : modifiche) {
        const Esito e = modifica();
        EXPECT_FALSE(e.ok) << nome;
        EXPECT_EQ(e.motivo, motivo) << nome;
    }
    EXPECT_EQ(LeggiByte(dir / "tempix.txt"), file);
    std::vector<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(dir.Percorso()))
        nomi.push_back(voce.path().filename().string());
    EXPECT_EQ(nomi, std::vector<std::string>{"tempix.txt"});
    EXPECT_EQ(stato.Archivio.size(), 2u);
}

// The start-up's clean-ups write too: without the lock another copy may be in
// the middle of a save, so its temporary file and waiting settings stay.
TEST(ModificheNegate, LAvvioNonToccaIFileDiUnAltraCopia) {
    CartellaProva dir;
    const std::string file = "3/1/2008;0;0;0;Riposo;0\r\n";
    ScriviByte(dir / "tempix.txt", file);
    ScriviByte(dir / "tempix.txt.tmp-abc123", file + file);
    ScriviByte(dir / "impostazioni.sospese", "orepre=08.00.00\r\n");
    StatoArchivio stato(dir.Percorso());
    stato.NegaModifiche("Il blocco della cartella dei dati non è disponibile.");
    const EsitoAvvio avvio = stato.PreparaAvvio();
    EXPECT_TRUE(avvio.presente);
    EXPECT_EQ(LeggiByte(dir / "tempix.txt.tmp-abc123"), file + file);
    EXPECT_EQ(LeggiByte(dir / "impostazioni.sospese"), "orepre=08.00.00\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "orepre.txt"));

    // With the lock the same start-up completes and clears them.
    StatoArchivio conBlocco(dir.Percorso());
    conBlocco.PreparaAvvio();
    EXPECT_FALSE(std::filesystem::exists(dir / "tempix.txt.tmp-abc123"));
    EXPECT_FALSE(std::filesystem::exists(dir / "impostazioni.sospese"));
    EXPECT_EQ(conBlocco.LeggiOrePreviste(), "08.00.00");
}

} // namespace
} // namespace tempix
