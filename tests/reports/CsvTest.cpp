// The views' rows as CSV: RFC 4180 quoting, the view's column titles, the
// texts the view shows.
#include "reports/Csv.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

// A service name with a comma, one with quotes, a rest day and one day in 2009, so the multi-year
// export has two rows.
const TabellaRighe Archivio{
    "2/3/2008;22.00.00;6.00.00;1;Notte, lunga;7.12.00",
    "3/3/2008;8.00.00;14.00.00;0;Il \"Mattino\";7.12.00",
    "4/3/2008;0;0;0;Riposo;0",
    "7/1/2009;8.00.00;15.12.00;0;Mattino;7.12.00",
};

TEST(Csv, Campi) {
    // Commas, quotes and line breaks force quoting, with each inner quote doubled; accented text
    // passes through unquoted.
    const std::pair<const char*, const char*> casi[] = {
        {"Mattino", "Mattino"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"Il \"M\"", "\"Il \"\"M\"\"\""},
        {"due\r\nrighe", "\"due\r\nrighe\""},
        {"città", "città"},
    };
    for (const auto& [testo, atteso] : casi)
        EXPECT_EQ(CampoCsv(testo), atteso) << testo;
}

TEST(Csv, Mese) {
    // Each row ends in CRLF and the skipped rest is written Sì or No; 22.00 to 6.00 is 8.00.00
    // worked, 48 minutes over 7.12.00.
    EXPECT_EQ(CsvMese(Archivio, 2008, 3),
              "Giorno,Data,Entrata,Uscita,Salto riposo,Servizio,Ore lav.,Previste,Differenza\r\n"
              "domenica,2/3/2008,22.00.00,6.00.00,Sì,\"Notte, lunga\",8.00.00,7.12.00,48\r\n"
              "lunedì,3/3/2008,8.00.00,14.00.00,No,\"Il \"\"Mattino\"\"\",6.00.00,7.12.00,-72\r\n"
              "martedì,4/3/2008,0,0,No,Riposo,0,0,0\r\n");
    // The view's order, when it hands one over.
    const std::string riordinato = CsvMese(Archivio, 2008, 3, {2, 0, 1});
    // The CRLF before martedì shows the reordered rest day comes straight after the header.
    EXPECT_NE(riordinato.find("\r\nmartedì"), std::string::npos);
    EXPECT_LT(riordinato.find("martedì"), riordinato.find("domenica"));
}

TEST(Csv, AnnoEAnni) {
    const std::string anno = CsvAnno(Archivio, 2008);
    EXPECT_TRUE(anno.starts_with("Mese,Giornate,Salti,Riposi,Fest. Infr.,Ferie,Malattia,Altro,Ore lavorative,"
                                 "Ore previste,Differenza\r\n"))
        << anno;
    // March has one working day, one skipped rest and one rest: 8 plus 6 hours worked against
    // twice 7.12, so 24 minutes short.
    EXPECT_NE(anno.find("\r\nMarzo 2008,1,1,1,0,0,0,0,14.00,14.24,-24\r\n"), std::string::npos) << anno;
    // The newest year comes first.
    EXPECT_EQ(CsvAnni(Archivio, {2008, 2009}),
              "Anno,Giornate,Salti,Riposi,Fest. Infr.,Ferie,Malattia,Altro,Ore lavorative,Ore previste,Differenza\r\n"
              "2009,1,0,0,0,0,0,0,7.12,7.12,0\r\n"
              "2008,1,1,1,0,0,0,0,14.00,14.24,-24\r\n");
}

} // namespace
} // namespace tempix
