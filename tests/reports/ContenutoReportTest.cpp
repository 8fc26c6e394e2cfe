// What each report prints, computed from the archive for its period: the
// rows the view shows (cut to the printed columns), its statistics, and the
// rows in the order the view hands over.
#include "reports/ContenutoReport.h"
#include "core/Calendario.h"
#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"
#include "reports/Csv.h"
#include "reports/Impaginazione.h"
#include "tests/core/CartellaProva.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

const TabellaRighe Archivio{
    "12/5/2005;8.00.00;14.00.00;0;Mattino;7.12.00",
    "7/1/2008;8.00.00;14.31.00;0;Mattino;7.12.00",
    "1/3/2008;0;0;0;Riposo;0",
    "2/3/2008;22.00.00;6.00.00;1;Notte;7.12.00",
    "3/3/2008;8.00.00;14.00.00;0;Mattino;7.12.00",
    "24/3/2008;8.00.00;14.00.00;0;Mattino;7.12.00",
    "1/5/2008;0;0;0;Ferie;0",
};

class ContenutoReport : public ::testing::Test {
protected:
    void SetUp() override { ImpostaOggi(Data{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{13}}); }
    void TearDown() override { ImpostaOggi(std::nullopt); }
};

TEST_F(ContenutoReport, MeseComeLaVista) {
    const DatiMese d = ContenutoMese(Archivio, 2008, 3);
    EXPECT_EQ(d.anno, 2008);
    EXPECT_EQ(d.mese, 3);
    EXPECT_EQ(d.annoStampa, 2026);
    ASSERT_EQ(d.righe.size(), 4u);
    // Nine printed cells: the archive index stays out.
    const std::vector<std::string> seconda{"domenica", "2/3/2008", "22.00.00", "6.00.00", "1",
                                           "Notte",    "8.00.00",  "7.12.00",  "48"};
    EXPECT_EQ(d.righe[1], seconda);
    // The skipped rest is counted as such, not as a working day.
    EXPECT_EQ(d.Etichetta("lblLav"), "2");
    EXPECT_EQ(d.Etichetta("lblRip"), "1");
    EXPECT_EQ(d.Etichetta("lblSalti"), "1");
    EXPECT_EQ(d.Etichetta("lblMin"), "-96");
    EXPECT_EQ(d.Etichetta("lblDiff"), "-1.36");
    // The year's balance takes January and May too; the hour bank at the end
    // of March also takes 2005, but not the days after March.
    EXPECT_EQ(d.Etichetta("lblMinAnno"), "-137");
    EXPECT_EQ(d.Etichetta("lblMinTot"), "-209");
    EXPECT_EQ(d.Etichetta("lblDiffTot"), "-3.29");
    EXPECT_EQ(d.Etichetta("lblSera"), "1");

    // The same figures the month view computes, label by label.
    const auto vista = riepiloghi::CalcolaVistaMese(Archivio, 2008, 3);
    for (const auto& [nome, testo] : vista.etichette)
        EXPECT_EQ(d.Etichetta(nome), testo) << nome;
}

TEST_F(ContenutoReport, OrdineDellaVista) {
    const DatiMese d = ContenutoMese(Archivio, 2008, 3, {3, 0, 2, 1});
    ASSERT_EQ(d.righe.size(), 4u);
    EXPECT_EQ(d.Cella(0, 1), "24/3/2008");
    EXPECT_EQ(d.Cella(1, 1), "1/3/2008");
    EXPECT_EQ(d.Cella(2, 1), "3/3/2008");
    EXPECT_EQ(d.Cella(3, 1), "2/3/2008");
    // A position that names no row is left out.
    EXPECT_EQ(ContenutoMese(Archivio, 2008, 3, {1, 9}).righe.size(), 1u);
}

TEST_F(ContenutoReport, AnnoEAnni) {
    const DatiAnno anno = ContenutoAnno(Archivio, 2008);
    // January to May: the months without days are rows of zeros.
    ASSERT_EQ(anno.righe.size(), 5u);
    EXPECT_EQ(anno.Cella(0, 0), "Gennaio 2008");
    EXPECT_EQ(anno.Cella(1, 1), "0");
    EXPECT_EQ(anno.Cella(2, 1), "2");
    EXPECT_EQ(anno.Etichetta("lblGior"), "3");
    EXPECT_EQ(anno.Etichetta("lblDiff"), "-137");
    EXPECT_EQ(anno.Etichetta("lblDiffOre"), "-2.17");

    const DatiAnni anni = ContenutoAnni(Archivio, {2005, 2008});
    EXPECT_EQ(anni.primoAnno, 2005);
    EXPECT_EQ(anni.ultimoAnno, 2008);
    ASSERT_EQ(anni.righe.size(), 2u);
    EXPECT_EQ(anni.Cella(0, 0), "2008"); // newest first
    EXPECT_EQ(anni.Cella(1, 0), "2005");
    EXPECT_EQ(ContenutoAnni(Archivio, {2005, 2008}, {1, 0}).Cella(0, 0), "2005");
    EXPECT_EQ(anni.Etichetta("Label1"), "Totali anni:");
    EXPECT_EQ(anni.Etichetta("lblGior"), "4");
    EXPECT_EQ(anni.Etichetta("lblDiff"), "-209");
    EXPECT_EQ(anni.Etichetta("lblDiffOre"), "-3.29");
}

// Minutes of an "H.MM" cell ("-1.05" gives -65).
long long Minuti(std::string_view testo) {
    const bool meno = !testo.empty() && testo.front() == '-';
    if (meno)
        testo.remove_prefix(1);
    const auto punto = testo.find('.');
    const long long m = riepiloghi::ValoreNumerico(testo.substr(0, punto)) * 60 +
                        (punto == std::string_view::npos ? 0 : riepiloghi::ValoreNumerico(testo.substr(punto + 1)));
    return meno ? -m : m;
}

// The chart's bars are the table's figures: worked and expected hours of
// each row, the balance the running sum of its differences, in calendar
// order whatever order the rows are printed in.
TEST_F(ContenutoReport, GraficoComeLaTabella) {
    const DatiAnno anno = ContenutoAnno(Archivio, 2008, {4, 3, 2, 1, 0});
    ASSERT_EQ(anno.grafico.size(), 5u);
    long long saldo = 0;
    for (std::size_t i = 0; i < anno.grafico.size(); ++i) {
        const std::size_t r = 4 - i; // the rows were handed over in reverse
        const auto& p = anno.grafico[i];
        EXPECT_EQ(anno.Cella(r, 0).substr(0, 3), p.etichetta);
        EXPECT_EQ(p.lavorati, Minuti(anno.Cella(r, 8))) << p.etichetta;
        EXPECT_EQ(p.previsti, Minuti(anno.Cella(r, 9))) << p.etichetta;
        saldo += riepiloghi::ValoreNumerico(anno.Cella(r, 10));
        EXPECT_EQ(p.saldo, saldo) << p.etichetta;
    }
    EXPECT_EQ(std::to_string(saldo), anno.Etichetta("lblDiff"));

    const DatiAnni anni = ContenutoAnni(Archivio, {2005, 2008}, {1, 0});
    ASSERT_EQ(anni.grafico.size(), 2u);
    EXPECT_EQ(anni.grafico[0].etichetta, "2005");
    EXPECT_EQ(anni.grafico[1].etichetta, "2008");
    saldo = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& p = anni.grafico[i];
        EXPECT_EQ(anni.Cella(i, 0), p.etichetta); // the rows: 2005, then 2008
        EXPECT_EQ(p.lavorati, Minuti(anni.Cella(i, 8)));
        EXPECT_EQ(p.previsti, Minuti(anni.Cella(i, 9)));
        saldo += riepiloghi::ValoreNumerico(anni.Cella(i, 10));
        EXPECT_EQ(p.saldo, saldo);
    }
    // The bank at the end of the chart is the multi-year total.
    EXPECT_EQ(std::to_string(saldo), anni.Etichetta("lblDiff"));
}

// An archive brought from elsewhere with December before March and 2026
// before 2023: the reports and the CSV follow the calendar, and the
// multi-year report is named from the oldest year to the newest.
TEST_F(ContenutoReport, ArchivioFuoriOrdine) {
    prova::CartellaProva dir;
    StatoArchivio stato(dir.Percorso());
    prova::ScriviByte(stato.PercorsoArchivio(), "1/12/2026;8.00.00;16.00.00;0;Mattina;7.00.00\r\n"
                                                "1/3/2026;8.00.00;15.00.00;0;Mattina;7.00.00\r\n"
                                                "3/3/2026;0;0;0;Riposo;0\r\n"
                                                "2/3/2026;8.00.00;15.00.00;0;Sera;7.00.00\r\n"
                                                "5/1/2023;8.00.00;10.00.00;0;Mattina;7.00.00\r\n");
    ASSERT_TRUE(stato.CaricaArchivio());
    stato.CaricaAnni();

    const DatiAnni anni = ContenutoAnni(stato.Archivio, stato.ElencoAnni);
    EXPECT_EQ(NomeFileAnni(anni.primoAnno, anni.ultimoAnno), "Tempix 2023 - 2026.pdf");
    EXPECT_EQ(CsvAnni(stato.Archivio, stato.ElencoAnni),
              "Anno,Giornate,Salti,Riposi,Fest. Infr.,Ferie,Malattia,Altro,Ore lavorative,Ore previste,Differenza\r\n"
              "2026,3,0,1,0,0,0,0,22.00,21.00,60\r\n"
              "2023,1,0,0,0,0,0,0,2.00,7.00,-300\r\n");

    // The year runs to December, and its totals are the sum of its rows.
    const DatiAnno anno = ContenutoAnno(stato.Archivio, 2026);
    ASSERT_EQ(anno.righe.size(), 12u);
    const std::string csvAnno = CsvAnno(stato.Archivio, 2026);
    EXPECT_NE(csvAnno.find("\r\nMarzo 2026,2,0,1,0,0,0,0,14.00,14.00,0\r\n"), std::string::npos) << csvAnno;
    EXPECT_NE(csvAnno.find("\r\nDicembre 2026,1,0,0,0,0,0,0,8.00,7.00,60\r\n"), std::string::npos) << csvAnno;

    // The month lists its days by date.
    const std::string csvMese = CsvMese(stato.Archivio, 2026, 3);
    EXPECT_LT(csvMese.find(",1/3/2026,"), csvMese.find(",2/3/2026,"));
    EXPECT_LT(csvMese.find(",2/3/2026,"), csvMese.find(",3/3/2026,"));
}

} // namespace
} // namespace tempix
