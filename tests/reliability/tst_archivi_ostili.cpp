// Every hostile archive is read, feeds every table and counter, and comes
// back from a rewrite with all of its lines: valid ones in date order, the
// damaged ones after them exactly as they were.
#include <gtest/gtest.h>

#include "ArchiviOstili.h"
#include "core/Cp1252.h"
#include "core/Riepiloghi.h"
#include "core/Riga.h"
#include "core/StatoArchivio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string Leggi(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Scrivi(const fs::path& p, const std::string& byte) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

// The lines of a file as a reader sees them: split at LF, one CR before it
// dropped; a line of nothing but blanks holds no day, so it is left out.
std::vector<std::string> RigheFile(const std::string& byte) {
    std::vector<std::string> r;
    std::size_t inizio = 0;
    while (inizio < byte.size()) {
        // "a\r\n \r\nb" gives {"a", "b"}. Only one CR is dropped, but the blank test also treats
        // CR as blank, so a line of "\r\r" is left out as well.
        std::size_t fine = byte.find('\n', inizio);
        const std::size_t dopo = fine == std::string::npos ? byte.size() : fine + 1;
        if (fine == std::string::npos)
            fine = byte.size();
        std::string riga = byte.substr(inizio, fine - inizio);
        if (!riga.empty() && riga.back() == '\r')
            riga.pop_back();
        if (riga.find_first_not_of(" \t\r") != std::string::npos)
            r.push_back(std::move(riga));
        inizio = dopo;
    }
    return r;
}

class ArchiviOstili : public testing::TestWithParam<tempix::ostili::ArchivioOstile> {
protected:
    void SetUp() override {
        std::string modello = (fs::temp_directory_path() / "tempix-ostili-XXXXXX").string();
        // An ASSERT in SetUp ends the test before the body runs if no folder could be made; each
        // case gets its own folder and its own tempix.txt.
        ASSERT_NE(mkdtemp(modello.data()), nullptr);
        cartella_ = modello;
    }
    void TearDown() override {
        std::error_code e;
        // The error_code form keeps TearDown from throwing when removal fails.
        fs::remove_all(cartella_, e);
    }
    fs::path cartella_;
};

TEST_P(ArchiviOstili, LettoMostratoERiscrittoSenzaPerdite) {
    const auto& caso = GetParam();
    const fs::path file = cartella_ / "tempix.txt";
    Scrivi(file, caso.byte);
    // The expected lines come from the bytes written, computed independently of the program's
    // reader.
    const auto righeIniziali = RigheFile(caso.byte);

    tempix::StatoArchivio s(cartella_.string());
    const tempix::EsitoAvvio avvio = s.PreparaAvvio();
    ASSERT_TRUE(avvio.leggibile) << avvio.motivo;
    if (caso.valide >= 0) {
        EXPECT_EQ(s.Archivio.size(), static_cast<std::size_t>(caso.valide));
        // The archive should count as present exactly when at least one line is valid.
        EXPECT_EQ(avvio.presente, caso.valide > 0);
    }
    if (caso.danneggiate >= 0) {
        EXPECT_EQ(avvio.righeDanneggiate.size(), static_cast<std::size_t>(caso.danneggiate));
    }
    // Each non-blank line of the file must end up in exactly one of the two lists: none lost, none
    // counted twice.
    ASSERT_EQ(s.Archivio.size() + s.RigheDanneggiate.size(), righeIniziali.size());

    // Everything the views and the entry forms build from the archive.
    s.CaricaServizi();
    // These calls are made only to show they cope with the case; their results are not checked.
    s.GiornoSuccessivo();
    namespace riepiloghi = tempix::riepiloghi;
    std::size_t righeMesi = 0;
    long long banca = 0;
    for (const int anno : s.ElencoAnni) {
        const auto vistaAnno = riepiloghi::CalcolaVistaAnno(s.Archivio, anno);
        // Each year listed in ElencoAnni has at least one month row and never more than 12.
        EXPECT_TRUE(!vistaAnno.righe.empty() && vistaAnno.righe.size() <= 12) << anno;
        for (int mese = 1; mese <= 12; ++mese) {
            const auto vistaMese = riepiloghi::CalcolaVistaMese(s.Archivio, anno, mese);
            righeMesi += vistaMese.righe.size();
            EXPECT_EQ(vistaMese.righe.size(), vistaMese.linee.size());
        }
        for (const auto modo :
             {riepiloghi::ModoRicerca::Servizio, riepiloghi::ModoRicerca::Salti, riepiloghi::ModoRicerca::Festivi})
            EXPECT_LE(riepiloghi::CalcolaRicerca(s.Archivio, anno, 0, modo, "Mattina").righe.size(), s.Archivio.size());
        // banca sums the yearly differences; it is compared below with the last point of the
        // multi-year chart and with SaldoFinoA.
        banca += riepiloghi::DiffAnno(s.Archivio, anno);
    }
    EXPECT_EQ(righeMesi, s.Archivio.size()) << "every valid line belongs to exactly one month";
    const auto anni = riepiloghi::CalcolaVistaAnni(s.Archivio, s.ElencoAnni);
    EXPECT_EQ(anni.grafico.size(), s.ElencoAnni.size());
    if (!s.ElencoAnni.empty()) {
        EXPECT_EQ(anni.grafico.back().saldo, banca);
        // 31 December of the last listed year, so that every valid day falls within the balance.
        const tempix::Data fine{std::chrono::year{s.ElencoAnni.back()}, std::chrono::December, std::chrono::day{31}};
        EXPECT_EQ(riepiloghi::SaldoFinoA(s.Archivio, fine), banca) << "the hour bank is the sum of the years";
    }

    ASSERT_TRUE(s.SalvaArchivio());
    const auto righeScritte = RigheFile(Leggi(file));

    // Nothing lost, nothing added.
    auto prima = righeIniziali;
    auto dopo = righeScritte;
    // Sorting turns the comparison into multiset equality, since the rewrite reorders lines.
    std::sort(prima.begin(), prima.end());
    std::sort(dopo.begin(), dopo.end());
    EXPECT_TRUE(prima == dopo) << "lines before " << prima.size() << ", after " << dopo.size();

    // Valid lines first in date order, then the damaged ones as they came.
    ASSERT_GE(righeScritte.size(), s.Archivio.size());
    int chiavePrecedente = 0;
    for (std::size_t i = 0; i < s.Archivio.size(); ++i) {
        // Written lines are CP1252 bytes and are converted before taking the key; a failed
        // conversion gives -1, which fails the next assertion.
        const auto utf8 = tempix::Cp1252ToUtf8(righeScritte[i]);
        const int chiave = utf8 ? tempix::ChiaveRiga(*utf8) : -1;
        ASSERT_GE(chiave, 0) << "line " << i + 1 << " of the rewrite is not a valid line";
        EXPECT_LE(chiavePrecedente, chiave) << "line " << i + 1 << " out of date order";
        chiavePrecedente = chiave;
    }
    for (std::size_t j = 0; j < s.RigheDanneggiate.size(); ++j)
        EXPECT_EQ(righeScritte[s.Archivio.size() + j], s.RigheDanneggiate[j].byte);

    // A second program run reads the same, and its rewrite changes nothing.
    tempix::StatoArchivio ancora(cartella_.string());
    const auto riavvio = ancora.PreparaAvvio();
    EXPECT_EQ(ancora.Archivio.size(), s.Archivio.size());
    EXPECT_EQ(riavvio.righeDanneggiate.size(), avvio.righeDanneggiate.size());
    // The second rewrite must reproduce the first file exactly, so saving a file this code just
    // wrote changes nothing.
    const std::string scritto = Leggi(file);
    ASSERT_TRUE(ancora.SalvaArchivio());
    EXPECT_TRUE(Leggi(file) == scritto);
}

INSTANTIATE_TEST_SUITE_P(Core, ArchiviOstili, testing::ValuesIn(tempix::ostili::Tutti()),
                         [](const auto& info) { return info.param.nome; });

} // namespace
