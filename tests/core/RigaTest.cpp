#include "core/Riga.h"

#include "core/Cp1252.h"
#include "core/MemoriaRighe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tempix {
namespace {

TEST(Riga, LeggiRigaValida) {
    const auto riga = LeggiRiga("5/3/2008;7.12.00;14.24.00;1;Mattina;7.12.00");
    ASSERT_TRUE(riga);
    EXPECT_EQ(riga->data, LeggiData("5/3/2008"));
    EXPECT_EQ(riga->entrata, (Ora{7, 12, 0}));
    EXPECT_EQ(riga->uscita, (Ora{14, 24, 0}));
    EXPECT_TRUE(riga->salto);
    EXPECT_EQ(riga->servizio, "Mattina");
    EXPECT_EQ(riga->fisso, (Ora{7, 12, 0}));
    EXPECT_TRUE(LeggiRiga("25/12/2008;0;0;0;Riposo;0"));
    EXPECT_TRUE(LeggiRiga("25/12/2008;00.00.00;08.00.00;0;Città;07.12.00"));
    EXPECT_TRUE(LeggiRiga("1/1/2008;0;0;0;;0")); // an empty service is the forms' concern, not damage
}

TEST(Riga, RigheDanneggiate) {
    for (const char* testo : {
             "",
             "5/3/2008;7.12.00;14.24.00;0;Mattina",          // five fields
             "5/3/2008;7.12.00;14.24.00;0;Matt;ina;7.12.00", // seven fields
             "31/2/2008;7.12.00;14.24.00;0;Mattina;7.12.00", // no such date
             "0/0/0;0;0;0;Riposo;0",
             "5/3/2008;25.00.00;14.24.00;0;Mattina;7.12.00", // no such time
             "5/3/2008;7.12.00;14.24;0;Mattina;7.12.00",
             "5/3/2008;7.12.00;14.24.00;0;Mattina;x",
             "5/3/2008;7.12.00;14.24.00;2;Mattina;7.12.00", // flag other than 0/1
             "5/3/2008;7.12.00;14.24.00;;Mattina;7.12.00",
             "5/3/2008;7.12.00;14.24.00;0;Mat\ttina;7.12.00", // control character
             "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00\r",
         })
        EXPECT_FALSE(LeggiRiga(testo)) << testo;
}

TEST(Riga, ValidaServizio) {
    EXPECT_TRUE(ValidaServizio("Mattina"));
    EXPECT_TRUE(ValidaServizio("Città - turno €")); // all held by Windows-1252
    EXPECT_TRUE(ValidaServizio("Œuvre Š Ž Ÿ"));
    struct Caso {
        const char* servizio;
        const char* parola; // a word the reason must contain
    };
    const Caso rifiutati[] = {
        {"Matt;ina", "\";\""},          {"Mattina\r\nSera", "capo"},
        {"Mattina\nSera", "capo"},      {"Turno \xe2\x98\x85", "\xe2\x98\x85"}, // a star: not in Windows-1252
        {"Turno \xce\xa9", "\xce\xa9"},                                         // Greek omega
        {"Turno \xff", "non validi"},                                           // not UTF-8
        {"Tab\there", "controllo"},
    };
    for (const auto& c : rifiutati) {
        const Esito esito = ValidaServizio(c.servizio);
        EXPECT_FALSE(esito.ok) << c.servizio;
        EXPECT_NE(esito.motivo.find(c.parola), std::string::npos) << esito.motivo;
    }
}

TEST(Riga, ComponiRigaDalModulo) {
    EXPECT_EQ(ComponiRiga("05/03/2008", "07.12.00", "14.24.00", false, "Mattina", "07.12.00"),
              "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00");
    EXPECT_EQ(ComponiRiga("25/12/2008", "00.00.00", "00.00.00", true, "Riposo", "00.00.00"),
              "25/12/2008;0;0;1;Riposo;0");
    EXPECT_EQ(ComponiRiga("01/01/2009", "00.30.00", "08.00.00", false, "Notte", "07.00.00"),
              "1/1/2009;0.30.00;8.00.00;0;Notte;7.00.00");
}

TEST(Riga, GiornoTipizzato) {
    const std::string riga = "5/3/2008;22.00.00;6.12.30;1;Permesso sindacale;7.12.00";
    const auto g = LeggiRiga(riga);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Chiave(), 20080305);
    EXPECT_EQ(g->entrata, (Ora{22, 0, 0}));
    EXPECT_EQ(g->uscita, (Ora{6, 12, 30}));
    EXPECT_EQ(g->fisso, (Ora{7, 12, 0}));
    EXPECT_TRUE(g->salto);
    EXPECT_EQ(g->tipo, TipoGiorno::PermessoContato);
    EXPECT_EQ(g->servizio, "Permesso sindacale");
    EXPECT_EQ(g->servizio.data(), riga.data() + riga.find("Permesso")); // no copy of the text
    EXPECT_EQ(g->MinutiLavorati(), 8 * 60 + 12);
    EXPECT_EQ(g->Differenza(), 8 * 60 + 12 - 432);
    // A seventh field is damage, whatever it holds.
    EXPECT_FALSE(LeggiRiga(riga + ";42"));
}

// The quick reading of file lines must never accept a line the full check
// refuses, nor give it another date or length: every line of every archive
// passes through it. Lines are mutated at random around realistic ones and
// put far from the end of the bytes (the word-wise reading) and at the end.
TEST(Riga, LetturaVeloceComeLaVerificaCompleta) {
    const std::vector<std::string> basi = {
        "5/3/2008;7.00.00;14.12.00;0;Mattina;7.12.00",
        "15/10/2008;14.00.00;21.12.00;1;Pomeriggio;7.12.00",
        "29/2/2008;0;0;0;Riposo;0",
        "4/3/2008;8.00.00;12.00.00;0;Citt\xe0;7.12.00",
        "01/01/2000;00.00.00;23.59.59;0;Donazione sangue e altre cose;0",
        "31/12/9999;9.05.07;0.00.00;1;;0",
        "28/2/1900;22.00.00;5.12.00;0;Notte \x80 \x93ok\x94;7.12.00",
    };
    const std::string alfabeto = std::string("0123456789/.;\r\n a\t\x7f\x81\x8d\x9d\xe0\x85", 25) + '\0';
    const std::string seguito = "6/3/2008;7.00.00;14.12.00;0;Mattina;7.12.00\r\n7/3/2008;0;0;0;Riposo;0\r\n";
    const std::vector<std::string> fini = {"\r\n" + seguito, "\n" + seguito, "", "\r", "\r\n", "\n"};
    std::mt19937 caso(20081215);
    auto pesca = [&caso](std::size_t n) { return static_cast<std::size_t>(caso() % n); };
    int accettate = 0;
    for (int giro = 0; giro < 60000; ++giro) {
        std::string riga = basi[pesca(basi.size())];
        const std::size_t modifiche = giro < 100 ? 0 : 1 + pesca(2);
        for (std::size_t m = 0; m < modifiche && !riga.empty(); ++m) {
            const std::size_t pos = pesca(riga.size());
            switch (pesca(3)) {
            case 0:
                riga[pos] = alfabeto[pesca(alfabeto.size())];
                break;
            case 1:
                riga.erase(pos, 1);
                break;
            default:
                riga.insert(riga.begin() + static_cast<std::ptrdiff_t>(pos), alfabeto[pesca(alfabeto.size())]);
            }
        }
        const std::string& fine = fini[pesca(fini.size())];
        const std::string byte = riga + fine;

        // The full check on the first line, split the way the archive is read.
        const std::size_t lf = byte.find('\n');
        std::string prima = byte.substr(0, lf);
        if (!prima.empty() && prima.back() == '\r')
            prima.pop_back();
        const auto utf8 = Cp1252ToUtf8(prima);
        const int chiave = utf8 ? ChiaveRiga(*utf8) : -1;

        RigaFile letta;
        if (!LeggiRigaFile(byte, letta)) {
            EXPECT_FALSE(modifiche == 0 && fine.size() > 60) << "a plain line missed the quick reading: " << riga;
            continue;
        }
        ++accettate;
        ASSERT_GE(chiave, 0) << "accepted a line the full check refuses: " << testing::PrintToString(byte);
        EXPECT_EQ(letta.chiave, chiave) << riga;
        EXPECT_EQ(letta.lunghezza, prima.size()) << riga;
        EXPECT_EQ(letta.avanti, lf == std::string::npos ? byte.size() : lf + 1) << riga;
        EXPECT_EQ(letta.cp1252, std::any_of(prima.begin(), prima.end(), [](char c) { return c & 0x80; })) << riga;
        // The same typed day as the full reading (the service only for ASCII lines, read in place).
        const auto giorno = LeggiRiga(*utf8);
        const Giorno& g = letta.giorno;
        EXPECT_EQ(g.Chiave(), chiave) << riga;
        EXPECT_TRUE(g.entrata == giorno->entrata && g.uscita == giorno->uscita && g.fisso == giorno->fisso &&
                    g.salto == giorno->salto)
            << riga;
        if (!letta.cp1252) {
            EXPECT_TRUE(g.servizio == giorno->servizio && g.tipo == giorno->tipo) << riga;
        }
    }
    EXPECT_GT(accettate, 2000); // the quick reading did take many lines, mutated ones too
}

// The reader's memory of line tails must answer exactly as the reading it
// spares: same verdict, lengths, date and day, the service in place. Tails
// come back with other dates (invalid ones too: 29/2 of a common year, 31/4),
// and mutated, so a remembered tail is never taken for a slightly different one.
TEST(Riga, MemoriaComeLaLetturaVeloce) {
    // Days of one month in a row too: the month and year are remembered, the day never.
    const std::vector<std::string> date = {"5/3/2008",  "29/2/2008", "29/2/2007",  "28/2/2007",  "31/4/2009",
                                           "30/4/2009", "1/1/0000",  "31/12/9999", "07/08/2010", "7/13/2010",
                                           "0/1/2010",  "12/1/20x0", "1/1/2010",   "1/10/2010",  "31/10/2010"};
    const std::vector<std::string> code = {";7.00.00;14.12.00;0;Mattina;7.12.00",
                                           ";14.00.00;21.12.00;1;Pomeriggio;7.12.00",
                                           ";0;0;0;Riposo;0",
                                           ";8.00.00;12.00.00;0;Citt\xe0;7.12.00",
                                           ";22.00.00;5.12.00;0;Notte;7.12.00",
                                           ";9.05.07;0.00.00;1;;0",
                                           ";0;0;0;Donazione sangue e altre cose assai lunghe;0"};
    const std::string alfabeto = std::string("0123456789/.;\r\n a\t\x7f\x81\xe0", 21) + '\0';
    const std::vector<std::string> fini = {"\r\n", "\n", "", "\r"};
    const std::string seguito = std::string(80, 'x');
    std::mt19937 caso(20261213);
    auto pesca = [&caso](std::size_t n) { return static_cast<std::size_t>(caso() % n); };
    MemoriaRighe memoria;
    int ricordate = 0;
    int convertite = 0;
    std::size_t quale = 0;
    for (int giro = 0; giro < 60000; ++giro) {
        std::string coda = code[pesca(code.size())];
        if (pesca(4) == 0) {
            const std::size_t pos = pesca(coda.size());
            if (pesca(2) == 0)
                coda[pos] = alfabeto[pesca(alfabeto.size())];
            else
                coda.erase(pos, 1);
        }
        quale = pesca(3) == 0 ? pesca(date.size()) : quale; // often the same date again, or its neighbour
        const std::string riga =
            date[pesca(2) == 0 ? quale : (quale + 1) % date.size()] + coda + fini[pesca(fini.size())];
        // Far from the end of the bytes, then at the end.
        for (const std::string& byte : {riga + seguito, riga}) {
            RigaFile attesa, letta;
            const bool atteso = LeggiRigaFile(byte, attesa);
            ASSERT_EQ(memoria.Leggi(byte, letta), atteso) << testing::PrintToString(byte);
            if (!atteso)
                continue;
            ++ricordate;
            EXPECT_EQ(letta.lunghezza, attesa.lunghezza) << riga;
            EXPECT_EQ(letta.avanti, attesa.avanti) << riga;
            EXPECT_EQ(letta.chiave, attesa.chiave) << riga;
            EXPECT_EQ(letta.cp1252, attesa.cp1252) << riga;
            const Giorno& g = letta.giorno;
            const Giorno& a = attesa.giorno;
            EXPECT_TRUE(g.data == a.data && g.entrata == a.entrata && g.uscita == a.uscita && g.fisso == a.fisso &&
                        g.salto == a.salto && g.tipo == a.tipo)
                << riga;
            EXPECT_EQ(g.servizio.data(), a.servizio.data()) << riga;
            EXPECT_EQ(g.servizio.size(), a.servizio.size()) << riga;
            // A remembered line with Windows-1252 letters comes with its tail in UTF-8.
            if (const auto* c = memoria.Convertita()) {
                ++convertite;
                ASSERT_TRUE(letta.cp1252);
                const auto utf8 = Cp1252ToUtf8(byte.substr(0, letta.lunghezza));
                ASSERT_TRUE(utf8);
                EXPECT_EQ(byte.substr(0, memoria.ByteData()) + c->utf8, *utf8);
                const auto giorno = LeggiRiga(*utf8);
                ASSERT_TRUE(giorno);
                EXPECT_EQ(c->utf8.substr(c->servizioDa, c->servizioByte), giorno->servizio);
                EXPECT_EQ(c->tipo, giorno->tipo);
            }
        }
    }
    EXPECT_GT(ricordate, 10000);
    EXPECT_GT(convertite, 300);
}

} // namespace
} // namespace tempix
