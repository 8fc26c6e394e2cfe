/*
 * Tests where the program keeps its files. The data folder is TEMPIX_DIR with a slash added when
 * it lacks one, or HOME's .local/share/tempix/ without it, and Stato() is one shared instance over
 * that folder. The temporary folder is tempix-<uid> under TMPDIR or under /tmp. It is accepted
 * only as a real directory with mode 0700; otherwise an empty path comes back with a reason.
 */
#include "core/Percorsi.h"

#include "CartellaProva.h"
#include "ProveSistema.h"
#include "core/StatoArchivio.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {
namespace {

using prova::CartellaProva;
using prova::Variabile;

TEST(Percorsi, PercorsoProgramma) {
    {
        Variabile v("TEMPIX_DIR", "/dati/tempix");
        EXPECT_EQ(PercorsoProgramma(), "/dati/tempix/");
    }
    {
        Variabile v("TEMPIX_DIR", "/dati/tempix/");
        EXPECT_EQ(PercorsoProgramma(), "/dati/tempix/");
    }
    {
        Variabile v("TEMPIX_DIR", nullptr);
        Variabile casa("HOME", "/home/mario");
        EXPECT_EQ(PercorsoProgramma(), "/home/mario/.local/share/tempix/");
    }
    EXPECT_EQ(ConBarraFinale("/tmp"), "/tmp/");
    EXPECT_EQ(ConBarraFinale("/tmp/"), "/tmp/");
}

TEST(Percorsi, LIstanzaDelProgrammaUsaLaSuaCartella) {
    Variabile v("TEMPIX_DIR", "/dati/tempix");
    EXPECT_EQ(Stato().Cartella(), "/dati/tempix/");
    EXPECT_EQ(Stato().PercorsoArchivio(), "/dati/tempix/tempix.txt");
    // The same address on each call: one shared state.
    EXPECT_EQ(&Stato(), &Stato());
}

TEST(Percorsi, CartellaTemporaneaPrivata) {
    CartellaProva base;
    Variabile v("TMPDIR", base.Percorso().c_str());
    const std::string attesa = base / ("tempix-" + std::to_string(getuid()) + "/");
    EXPECT_EQ(CartellaTemporanea(), attesa);
    struct stat st {};
    ASSERT_EQ(lstat(attesa.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(CartellaTemporanea(), attesa); // an existing private folder is reused
}

TEST(Percorsi, CartellaTemporaneaNonPrivataRifiutata) {
    CartellaProva base;
    Variabile v("TMPDIR", base.Percorso().c_str());
    const std::string nome = base / ("tempix-" + std::to_string(getuid()));

    ASSERT_EQ(mkdir(nome.c_str(), 0755), 0);
    // mkdir's mode is reduced by the umask, so chmod sets 0755 exactly.
    chmod(nome.c_str(), 0755);
    std::string motivo;
    // The refusal is an empty path, and the reason names the folder as not private.
    EXPECT_EQ(CartellaTemporanea(&motivo), "");
    EXPECT_NE(motivo.find("privata"), std::string::npos);
    rmdir(nome.c_str());

    // A link planted under the folder's name could send the reports elsewhere.
    ASSERT_EQ(mkdir((base / "altrove").c_str(), 0700), 0);
    ASSERT_EQ(symlink((base / "altrove").c_str(), nome.c_str()), 0);
    EXPECT_EQ(CartellaTemporanea(&motivo), "");
    unlink(nome.c_str());

    // A plain file under the folder's name is refused too.
    prova::ScriviByte(nome, "x");
    EXPECT_EQ(CartellaTemporanea(&motivo), "");
}

TEST(Percorsi, TmpdirInesistenteUsaTmp) {
    Variabile v("TMPDIR", "/nessuna/cartella/così");
    const std::string cartella = CartellaTemporanea();
    // A TMPDIR that does not exist falls back to /tmp.
    EXPECT_EQ(cartella, "/tmp/tempix-" + std::to_string(getuid()) + "/");
}

} // namespace
} // namespace tempix
