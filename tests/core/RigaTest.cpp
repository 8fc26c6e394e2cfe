#include "core/Riga.h"

#include <gtest/gtest.h>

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

TEST(Riga, CampiEIndice) {
    const std::string riga = "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00;42";
    EXPECT_EQ(Campo(riga, 0), "5/3/2008");
    EXPECT_EQ(Campo(riga, 4), "Mattina");
    EXPECT_EQ(Campo(riga, 7), "");
    EXPECT_EQ(DividiCampi(riga).size(), 7u);
    EXPECT_EQ(IndiceRiga(riga), 42);
    EXPECT_EQ(IndiceRiga("5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"), -1);
    EXPECT_EQ(IndiceRiga("5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00;4x"), -1);
    EXPECT_TRUE(LeggiRigaTabella(riga));
    EXPECT_FALSE(LeggiRigaTabella("5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"));
}

} // namespace
} // namespace tempix
