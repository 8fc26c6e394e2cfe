/*
 * Builds the table of hostile archive cases shared by the reliability tests. Each case pairs a
 * name with the raw bytes of a tempix.txt file and the counts of lines that the reader must accept
 * or set aside. Tutti assembles the list from literal byte strings, from Righe for CR
 * LF-terminated lines, and from AnnoAffollato for a large generated year. PrintTo keeps test
 * output to the case name.
 */
#pragma once
// Hostile "tempix.txt" files: what an old installation, another program or a
// damaged disk may leave. Each one must be read without harm, show what it
// can and come back from a rewrite with every line it had.
#include <ostream>
#include <string>
#include <vector>

namespace tempix::ostili {

// A count of -1 sets no expectation and makes the tests skip that check, as testo_utf8 does for
// both counts.
struct ArchivioOstile {
    std::string nome;
    std::string byte;
    int valide;      // lines the tables must hold
    int danneggiate; // lines kept aside and written back verbatim
};

// Test names and failure messages show the case's name, never its bytes.
inline void PrintTo(const ArchivioOstile& a, std::ostream* os) {
    *os << a.nome;
}

// A well-formed line of six ';'-separated fields, placed in most cases so that each such file has
// one line that must be read.
inline const std::string RigaBuona = "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00";

// Every line, the last included, gets a CR LF; an empty list gives an empty string.
inline std::string Righe(std::initializer_list<std::string> righe) {
    std::string r;
    for (const auto& riga : righe)
        r += riga + "\r\n";
    return r;
}

// A whole year of 20,000 lines: many lines a day, every kind of day.
inline std::string AnnoAffollato() {
    static const char* servizi[] = {"Mattina", "Pomeriggio", "Notte",    "Riposo",
                                    "Ferie",   "Malattia",   "Recupero", "Permesso sindacale"};
    std::string r;
    // Room for about 48 bytes a line, avoiding repeated growth over 20,000 appends.
    r.reserve(20'000 * 48);
    // February has 29 days because the generated year is 2008.
    const int giorniMese[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int i = 0;
    // At 55 lines a day, the cap of 20,000 is reached on the 364th day, partway through 29
    // December, after 363 full days (19,965 lines).
    for (int mese = 1; mese <= 12 && i < 20'000; ++mese)
        for (int giorno = 1; giorno <= giorniMese[mese - 1] && i < 20'000; ++giorno)
            for (int volta = 0; volta < 55 && i < 20'000; ++volta, ++i) {
                const char* s = servizi[i % 8];
                // i % 8 < 3 picks Mattina, Pomeriggio or Notte, which get times; the other five
                // services get "0;0;" for both times and "0" as the last field.
                const bool lavoro = i % 8 < 3;
                // For i = 0 this gives "1/1/2008;6.00.00;14.30.00;1;Mattina;7.12.00". Minutes run
                // from 00 to 05, and exit hours wrap to 0–2, so some exits fall before their
                // entries.
                r += std::to_string(giorno) + "/" + std::to_string(mese) + "/2008;" +
                     (lavoro ? std::to_string(6 + i % 17) + ".0" + std::to_string(i % 6) + ".00;" +
                                   std::to_string((14 + i % 13) % 24) + ".30.00;"
                             : std::string("0;0;")) +
                     (i % 11 == 0 ? "1;" : "0;") + s + (lavoro ? ";7.12.00" : ";0") + "\r\n";
            }
    return r;
}

inline std::vector<ArchivioOstile> Tutti() {
    // Lines made only of blanks count as neither valid nor damaged. A 10 MiB line without a
    // newline is one damaged line, and fine_lf_e_senza_fine expects LF endings and a missing final
    // newline to still give two valid lines.
    std::vector<ArchivioOstile> t = {
        {"vuoto", "", 0, 0},
        {"solo_crlf", "\r\n", 0, 0},
        {"molte_righe_vuote", "\r\n\r\n\n\r\n", 0, 0},
        {"riga_10mb", std::string(10 * 1024 * 1024, 'x'), 0, 1},
        {"riga_10mb_con_separatori",
         std::string(5 * 1024 * 1024, ';') + std::string(5 * 1024 * 1024, '9') + "\r\n" + RigaBuona + "\r\n", 1, 1},
        {"byte_nul",
         Righe({RigaBuona, std::string("6/3/2008;7.12.00;14.24.00;0;Matt\0ina;7.12.00", 45), std::string("\0\0\0", 3)}),
         1, 2},
        {"testo_utf8", Righe({"5/3/2008;7.12.00;14.24.00;0;Caff\xC3\xA8 \xE2\x82\xAC;7.12.00"}), -1, -1},
        {"byte_non_cp1252", Righe({RigaBuona, "6/3/2008;0;0;0;Ri\x81poso;0"}), 1, 1},
        {"campi_1", Righe({RigaBuona, "5/3/2008"}), 1, 1},
        {"campi_2", Righe({RigaBuona, "5/3/2008;7.12.00"}), 1, 1},
        {"campi_3", Righe({RigaBuona, "5/3/2008;7.12.00;14.24.00"}), 1, 1},
        {"campi_4", Righe({RigaBuona, "5/3/2008;7.12.00;14.24.00;0"}), 1, 1},
        {"campi_5", Righe({RigaBuona, "5/3/2008;7.12.00;14.24.00;0;Mattina"}), 1, 1},
        {"campi_7", Righe({RigaBuona, "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00;3"}), 1, 1},
        {"campi_9", Righe({RigaBuona, "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00;;;"}), 1, 1},
        {"data_31_2_2008", Righe({RigaBuona, "31/2/2008;7.12.00;14.24.00;0;Mattina;7.12.00"}), 1, 1},
        {"data_0_0_0", Righe({RigaBuona, "0/0/0;7.12.00;14.24.00;0;Mattina;7.12.00"}), 1, 1},
        {"data_99_99_99999", Righe({RigaBuona, "99/99/99999;7.12.00;14.24.00;0;Mattina;7.12.00"}), 1, 1},
        {"solo_date_sbagliate", Righe({"31/2/2008;0;0;0;Riposo;0", "0/0/0;0;0;0;Riposo;0"}), 0, 2},
        {"ora_24", Righe({RigaBuona, "6/3/2008;24.00.00;14.24.00;0;Mattina;7.12.00"}), 1, 1},
        {"ora_negativa", Righe({RigaBuona, "6/3/2008;7.12.00;-1.00.00;0;Mattina;7.12.00"}), 1, 1},
        {"ora_abc", Righe({RigaBuona, "6/3/2008;7.12.00;14.24.00;0;Mattina;abc"}), 1, 1},
        {"salto_2", Righe({RigaBuona, "6/3/2008;7.12.00;14.24.00;2;Mattina;7.12.00"}), 1, 1},
        {"fine_lf_e_senza_fine", "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00\n6/3/2008;0;0;0;Riposo;0", 2, 0},
        {"mescolato",
         Righe({"abc", RigaBuona, ";;;;;", "1/1/2009;0;0;0;Ferie;0", "24.00.00", "3/1/2007;0;0;1;Riposo;0"}), 3, 3},
        {"anno_20000_righe", AnnoAffollato(), 20'000, 0},
    };
    return t;
}

} // namespace tempix::ostili
