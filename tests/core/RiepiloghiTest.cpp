// The summaries the views show, from the archive's typed days: an archive
// read out of date order, the one-pass year and multi-year summaries, and
// the typed table that keeps each day beside its bytes.
#include "core/Riepiloghi.h"

#include "CartellaProva.h"
#include "core/Riga.h"
#include "core/StatoArchivio.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tempix {
namespace {

using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;

std::string Etichetta(const riepiloghi::Etichette& e, const char* nome) {
    const auto trovata = e.find(nome);
    return trovata == e.end() ? std::string("<assente>") : trovata->second;
}

// Lines brought from elsewhere: December before March, 2026 before 2023, and
// two lines of one date that must keep their order.
class ArchivioFuoriOrdine : public ::testing::Test {
protected:
    CartellaProva dir;
    StatoArchivio stato{dir.Percorso()};

    void SetUp() override {
        ScriviByte(stato.PercorsoArchivio(), "1/12/2026;8.00.00;16.00.00;0;Mattina;7.00.00\r\n"
                                             "1/3/2026;8.00.00;15.00.00;0;Mattina;7.00.00\r\n"
                                             "5/1/2023;8.00.00;10.00.00;0;Prima;7.00.00\r\n"
                                             "5/1/2023;14.00.00;15.00.00;0;Seconda;0\r\n");
        ASSERT_TRUE(stato.CaricaArchivio());
        stato.CaricaAnni();
    }
};

TEST_F(ArchivioFuoriOrdine, LetturaInOrdineDiData) {
    ASSERT_EQ(stato.Archivio.size(), 4u);
    EXPECT_EQ(stato.Archivio[0], "5/1/2023;8.00.00;10.00.00;0;Prima;7.00.00");
    EXPECT_EQ(stato.Archivio[1], "5/1/2023;14.00.00;15.00.00;0;Seconda;0");
    EXPECT_EQ(stato.Archivio[2], "1/3/2026;8.00.00;15.00.00;0;Mattina;7.00.00");
    EXPECT_EQ(stato.Archivio[3], "1/12/2026;8.00.00;16.00.00;0;Mattina;7.00.00");
    // Each day stays beside its own bytes.
    EXPECT_EQ(stato.Archivio.Giorno(1).servizio, "Seconda");
    EXPECT_EQ(stato.Archivio.Giorno(3).uscita, (Ora{16, 0, 0}));
    EXPECT_EQ(stato.ElencoAnni, (std::vector<int>{2023, 2026}));
    // The next day proposed follows the latest date, not the last line of the file.
    EXPECT_EQ(stato.GiornoSuccessivo(), LeggiData("2/12/2026"));
}

TEST_F(ArchivioFuoriOrdine, VistaAnnoFinoADicembre) {
    const auto vista = riepiloghi::CalcolaVistaAnno(stato.Archivio, 2026);
    ASSERT_EQ(vista.righe.size(), 12u);
    EXPECT_EQ(vista.righe[2][0], "Marzo 2026");
    EXPECT_EQ(vista.righe[2][10], "0");
    EXPECT_EQ(vista.righe[11][0], "Dicembre 2026");
    EXPECT_EQ(vista.righe[11][10], "60");
    EXPECT_EQ(Etichetta(vista.etichette, "lblOrelav"), "15.00");
    EXPECT_EQ(Etichetta(vista.etichette, "lblDiff"), "60");
    ASSERT_EQ(vista.grafico.size(), 12u);
    EXPECT_EQ(vista.grafico.back().saldo, 60);
}

TEST_F(ArchivioFuoriOrdine, AnniEBancaOreInOrdine) {
    const auto vista = riepiloghi::CalcolaVistaAnni(stato.Archivio, stato.ElencoAnni);
    ASSERT_EQ(vista.righe.size(), 2u);
    EXPECT_EQ(vista.righe[0][0], "2026"); // the newest year first
    EXPECT_EQ(vista.righe[1][0], "2023");
    EXPECT_EQ(vista.righe[1][10], "-240");
    ASSERT_EQ(vista.grafico.size(), 2u);
    EXPECT_EQ(vista.grafico[0].etichetta, "2023");
    EXPECT_EQ(vista.grafico[0].saldo, -240);
    EXPECT_EQ(vista.grafico[1].saldo, -240 + 60);
    // A year list in another order gives the same summary.
    const auto rovescio = riepiloghi::CalcolaVistaAnni(stato.Archivio, {2026, 2023});
    EXPECT_EQ(rovescio.righe, vista.righe);
    EXPECT_EQ(rovescio.grafico, vista.grafico);
    EXPECT_EQ(riepiloghi::TitoloAnni({2026, 2023}), "Riepilogo orari di servizio ANNI 2023 - 2026");
    EXPECT_EQ(riepiloghi::SaldoFinoA(stato.Archivio, *LeggiData("31/3/2026")), -240);
    EXPECT_EQ(riepiloghi::SaldoFinoA(stato.Archivio, *LeggiData("31/12/2026")), -180);
}

// Every row carries the numbers its cells were written from, so a grid sorts by them and not by the text.
TEST_F(ArchivioFuoriOrdine, ChiaviDiOrdinamentoAccantoAlleRighe) {
    using std::chrono::sys_days;
    const auto mese = riepiloghi::CalcolaVistaMese(stato.Archivio, 2023, 1);
    ASSERT_EQ(mese.chiavi.size(), mese.righe.size());
    ASSERT_EQ(mese.righe.size(), 2u);
    const riepiloghi::ChiaviGiorno& k = mese.chiavi[1]; // 5/1/2023 14.00-15.00 Seconda, nothing expected
    EXPECT_EQ(k[0], std::nullopt);
    EXPECT_EQ(k[1], sys_days{*LeggiData("5/1/2023")}.time_since_epoch().count());
    EXPECT_EQ(k[2], 14 * 3600);
    EXPECT_EQ(k[3], 15 * 3600);
    EXPECT_EQ(k[5], std::nullopt);
    EXPECT_EQ(k[6], 60);
    EXPECT_EQ(k[7], 0);
    EXPECT_EQ(k[8], 60);
    EXPECT_EQ(mese.chiavi[0][8], 120 - 420);

    const auto trovati =
        riepiloghi::CalcolaRicerca(stato.Archivio, 2026, 0, riepiloghi::ModoRicerca::Servizio, "Mattina");
    ASSERT_EQ(trovati.chiavi.size(), 2u);
    EXPECT_EQ(trovati.chiavi[0][1], sys_days{*LeggiData("1/3/2026")}.time_since_epoch().count());
    EXPECT_EQ(trovati.chiavi[1][6], 480);

    const auto anno = riepiloghi::CalcolaVistaAnno(stato.Archivio, 2026);
    ASSERT_EQ(anno.chiavi.size(), anno.righe.size());
    EXPECT_EQ(anno.chiavi[2][0], 3); // "Marzo 2026"
    EXPECT_EQ(anno.chiavi[2][8], 420);
    EXPECT_EQ(anno.chiavi[2][10], 0);

    // The multi-year rows run newest first: their keys with them.
    const auto anni = riepiloghi::CalcolaVistaAnni(stato.Archivio, stato.ElencoAnni);
    ASSERT_EQ(anni.chiavi.size(), 2u);
    EXPECT_EQ(anni.chiavi[0][0], 2026);
    EXPECT_EQ(anni.chiavi[0][8], 900);
    EXPECT_EQ(anni.chiavi[1][0], 2023);
    EXPECT_EQ(anni.chiavi[1][9], 420);
    EXPECT_EQ(anni.chiavi[1][10], -240);
}

TEST_F(ArchivioFuoriOrdine, IlFileTornaInOrdineAlProssimoCambiamento) {
    // Reading writes nothing.
    EXPECT_TRUE(LeggiByte(stato.PercorsoArchivio()).starts_with("1/12/2026"));
    ASSERT_TRUE(stato.Inserisci("2/3/2026;0;0;0;Riposo;0"));
    EXPECT_EQ(LeggiByte(stato.PercorsoArchivio()), "5/1/2023;8.00.00;10.00.00;0;Prima;7.00.00\r\n"
                                                   "5/1/2023;14.00.00;15.00.00;0;Seconda;0\r\n"
                                                   "1/3/2026;8.00.00;15.00.00;0;Mattina;7.00.00\r\n"
                                                   "2/3/2026;0;0;0;Riposo;0\r\n"
                                                   "1/12/2026;8.00.00;16.00.00;0;Mattina;7.00.00\r\n");
}

TEST(Riepiloghi, IlVecchioIndiceSparisceAlPrimoSalvataggio) {
    CartellaProva dir;
    StatoArchivio stato(dir.Percorso());
    ScriviByte(stato.PercorsoArchivio(), "5/3/2008;0;0;0;Riposo;0\r\n");
    ScriviByte(dir / "tempix.idx", "un indice di una versione precedente");
    ASSERT_TRUE(stato.CaricaArchivio());
    EXPECT_TRUE(std::filesystem::exists(dir / "tempix.idx")); // a read writes nothing
    ASSERT_TRUE(stato.Inserisci("6/3/2008;0;0;0;Riposo;0"));
    EXPECT_FALSE(std::filesystem::exists(dir / "tempix.idx"));
    EXPECT_EQ(LeggiByte(stato.PercorsoArchivio()), "5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Riposo;0\r\n");
}

TEST(Riepiloghi, OgniFormaDellaDataNelMese) {
    const TabellaRighe archivio{"5/3/2008;0;0;0;A;0",  "15/03/2008;0;0;0;B;0", "05/12/2008;0;0;0;C;0",
                                "5/3/2018;0;0;0;E;0",  "5/3/20;0;0;0;F;0",     "12/3/2008;0;0;0;G;0",
                                "1/1/2008;0;0;0;H;0"};
    const auto marzo = riepiloghi::CalcolaVistaMese(archivio, 2008, 3);
    std::vector<std::string> servizi;
    for (const auto& riga : marzo.righe)
        servizi.push_back(riga[5]);
    EXPECT_EQ(servizi, (std::vector<std::string>{"A", "B", "G"}));
    // Each row names its line and its place in the archive.
    EXPECT_EQ(marzo.linee[1], "15/03/2008;0;0;0;B;0");
    EXPECT_EQ(marzo.righe[1][9], "1");
    EXPECT_EQ(riepiloghi::CalcolaVistaMese(archivio, 2008, 12).righe.size(), 1u);
    EXPECT_EQ(riepiloghi::CalcolaVistaAnno(archivio, 2008).righe.size(), 12u);
}

// The year's balance is the sum of its months and the hour bank the sum of
// the years, on an archive with split days, night shifts and leave.
TEST(Riepiloghi, SommeCoerenti) {
    const TabellaRighe archivio{
        "31/12/2007;22.00.00;6.00.00;0;Notte;7.12.00",   "5/3/2008;8.00.00;12.00.00;0;Mattina;7.12.00",
        "5/3/2008;14.00.00;18.00.00;0;Mattina;0",         "6/3/2008;0;0;1;Riposo;0",
        "1/5/2008;8.00.00;14.00.00;0;Mattina;7.12.00",    "1/1/2009;8.00.00;20.00.00;0;Mattina;7.12.00",
        "2/1/2009;0;0;0;Donazione sangue;7.12.00"};
    long long banca = 0;
    for (const int anno : {2007, 2008, 2009}) {
        const auto vista = riepiloghi::CalcolaVistaAnno(archivio, anno);
        long long mesi = 0;
        for (const auto& riga : vista.righe)
            mesi += std::stoll(riga[10]);
        EXPECT_EQ(std::to_string(mesi), Etichetta(vista.etichette, "lblDiff")) << anno;
        EXPECT_EQ(mesi, riepiloghi::DiffAnno(archivio, anno)) << anno;
        banca += mesi;
    }
    EXPECT_EQ(banca, riepiloghi::SaldoFinoA(archivio, *LeggiData("31/12/2009")));
    const auto anni = riepiloghi::CalcolaVistaAnni(archivio, {2007, 2008, 2009});
    EXPECT_EQ(anni.grafico.back().saldo, banca);
    EXPECT_EQ(riepiloghi::DiffAnno(archivio, 2008), (240 + 240 + 360) - 2 * 432);
}

TEST(TabellaGiorni, IlServizioSegueLaRigaQuandoIlTestoSiSposta) {
    TabellaRighe tabella{"5/3/2008;8.00.00;14.00.00;0;Mattina;7.12.00"};
    // Enough lines to move the text more than once, and a replacement that leaves text behind.
    for (int i = 0; i < 5000; ++i)
        tabella.push_back("6/3/2008;8.00.00;14.00.00;0;Servizio numero " + std::to_string(i) + ";7.12.00");
    for (int i = 0; i < 3000; ++i)
        tabella.Sostituisci(1, "7/3/2008;0;0;0;Sostituita " + std::to_string(i) + ";0");
    EXPECT_EQ(tabella.Giorno(0).servizio, "Mattina");
    EXPECT_EQ(tabella.Giorno(1).servizio, "Sostituita 2999");
    EXPECT_EQ(tabella.Giorno(5000).servizio, "Servizio numero 4999");
    const TabellaRighe copia = tabella;
    tabella.clear();
    tabella.push_back("8/3/2008;0;0;0;Altro testo al posto del vecchio;0");
    // The copy's days point into the copy's own text.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{4000}}) {
        const std::string_view riga = copia[i];
        const std::string_view servizio = copia.Giorno(i).servizio;
        EXPECT_TRUE(servizio.data() >= riga.data() && servizio.data() + servizio.size() <= riga.data() + riga.size());
    }
    EXPECT_EQ(copia.Giorno(4000).servizio, "Servizio numero 3999");
    // Sorting keeps each day with its line; a line that is not valid has an empty day.
    TabellaRighe disordinata{"9/3/2008;0;0;0;Dopo;0", "8/3/2008;0;0;0;Prima;0"};
    disordinata.OrdinaPerData();
    EXPECT_EQ(disordinata[0], "8/3/2008;0;0;0;Prima;0");
    EXPECT_EQ(disordinata.Giorno(0).servizio, "Prima");
    TabellaRighe conDanno{"non valida"};
    EXPECT_EQ(conDanno.Chiave(0), -1);
    EXPECT_TRUE(conDanno.Giorno(0).servizio.empty());
}

} // namespace
} // namespace tempix
