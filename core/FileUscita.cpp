#include "core/FileUscita.h"

#include "core/FileDisco.h"
#include "core/Percorsi.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {
namespace {

std::string CartellaDi(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos)
        return ".";
    return barra == 0 ? "/" : percorso.substr(0, barra);
}

std::string NomeDi(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}

// The folder's real path, for comparing files that do not exist yet; for a
// folder not made yet, its parent's real path and its name (the daily copies'
// folder may come later, and a write would create it).
std::string Reale(const std::string& cartella) {
    if (char* r = realpath(cartella.c_str(), nullptr)) {
        std::string reale = r;
        std::free(r);
        return reale;
    }
    std::string senzaBarra = cartella;
    while (senzaBarra.size() > 1 && senzaBarra.back() == '/')
        senzaBarra.pop_back();
    if (errno != ENOENT || senzaBarra.find('/') == std::string::npos)
        return {};
    if (char* r = realpath(CartellaDi(senzaBarra).c_str(), nullptr)) {
        std::string reale = r;
        std::free(r);
        return (reale == "/" ? "" : reale) + "/" + NomeDi(senzaBarra);
    }
    return {};
}

// A link another user could have planted: in a folder others may write, and
// owned by neither us nor the folder's owner. The kernel refuses to follow
// such links in sticky folders (protected_symlinks); a folder without the
// sticky bit is even more open, so it gets the same rule.
bool CollegamentoEstraneo(const std::string& collegamento, const struct stat& st) {
    struct stat cartella {};
    if (stat(CartellaDi(collegamento).c_str(), &cartella) != 0)
        return true;
    const bool apertaAdAltri = (cartella.st_mode & (S_IWOTH | S_IWGRP)) != 0;
    return apertaAdAltri && st.st_uid != geteuid() && st.st_uid != cartella.st_uid;
}

// Follows the links of the last component, refusing a planted one.
Esito Risolvi(const std::string& percorso, std::string& destinazione) {
    std::string attuale = percorso;
    for (int salti = 0; salti < 40; ++salti) {
        struct stat st {};
        if (lstat(attuale.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            destinazione = attuale;
            return Esito::Riuscito();
        }
        if (CollegamentoEstraneo(attuale, st))
            return Esito::Fallito("il collegamento " + attuale +
                                  " appartiene a un altro utente, in una cartella in cui altri possono scrivere: "
                                  "non viene seguito");
        std::string bersaglio(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = readlink(attuale.c_str(), bersaglio.data(), bersaglio.size());
        if (n < 0 || static_cast<std::size_t>(n) >= bersaglio.size())
            continue; // changed under us: look again
        bersaglio.resize(static_cast<std::size_t>(n));
        attuale = bersaglio.starts_with('/') ? bersaglio : CartellaDi(attuale) + "/" + bersaglio;
    }
    return Esito::Fallito("impossibile seguire il collegamento " + percorso + " (" + DescriviErrore(ELOOP) + ")");
}

struct FileDati {
    std::string nome;
    std::string cosa;
};

// Every file a data folder holds, and what it is to the user.
const FileDati FileDellaCartella[] = {
    {"tempix.txt", "l'archivio dei dati"},
    {"tempix.txt.bak", "la copia di sicurezza dell'archivio"},
    {"orepre.txt", "un file delle impostazioni"},
    {"predefiniti.txt", "un file delle impostazioni"},
    {"contratto.txt", "il file del contratto"},
    {"impostazioni.sospese", "un file delle impostazioni"},
    {"tempix.diario", "il diario delle modifiche"},
    {"tempix.idx", "l'indice dell'archivio"},
};

// What a data folder's file `destinazione` is, or empty when it is none.
// An existing target is compared by device and inode (a hard link or a bind
// mount is the same file); one that does not exist yet by real folder and name.
std::string FileDiDati(const std::string& destinazione, const std::string& cartellaDati, std::string& quale) {
    const std::string cartella = ConBarraFinale(cartellaDati);
    struct stat dst {};
    const bool esiste = stat(destinazione.c_str(), &dst) == 0;
    const std::string cartellaReale = Reale(CartellaDi(destinazione));
    const std::string nome = NomeDi(destinazione);
    auto stesso = [&](const std::string& file) {
        struct stat st {};
        if (esiste)
            return stat(file.c_str(), &st) == 0 && st.st_dev == dst.st_dev && st.st_ino == dst.st_ino;
        if (lstat(file.c_str(), &st) == 0)
            return false; // it exists and the target does not: not the same file
        const std::string finale = DestinazioneFinale(file);
        return !finale.empty() && !cartellaReale.empty() && NomeDi(finale) == nome &&
               Reale(CartellaDi(finale)) == cartellaReale;
    };
    for (const FileDati& f : FileDellaCartella) {
        // The backup lies beside the file a linked archive points to.
        std::string file = cartella + f.nome;
        if (f.nome == "tempix.txt.bak") {
            const std::string archivio = DestinazioneFinale(cartella + "tempix.txt");
            file = (archivio.empty() ? cartella + "tempix.txt" : archivio) + ".bak";
        }
        // The index counts only while it exists: a later program has none.
        if (f.nome == "tempix.idx" && !esiste)
            continue;
        if (stesso(file) || (f.nome == "tempix.txt.bak" && stesso(cartella + f.nome))) {
            quale = file;
            return f.cosa;
        }
    }
    // Whatever lies in the daily copies' folder is one of them.
    const std::string copie = Reale(cartella + "copie");
    if (!copie.empty() && !cartellaReale.empty() && cartellaReale == copie) {
        quale = cartella + "copie/" + nome;
        return "una copia giornaliera dell'archivio";
    }
    return {};
}

std::string CasaUtente() {
    if (const char* casa = std::getenv("HOME"); casa && casa[0])
        return casa;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

} // namespace

std::vector<std::string> CartelleDatiNote(const std::string& inUso) {
    std::vector<std::string> cartelle;
    auto aggiungi = [&](const std::string& c) {
        if (c.empty())
            return;
        const std::string con = ConBarraFinale(c);
        if (std::find(cartelle.begin(), cartelle.end(), con) == cartelle.end())
            cartelle.push_back(con);
    };
    aggiungi(inUso);
    aggiungi(PercorsoProgramma());
    if (const std::string casa = CasaUtente(); !casa.empty())
        aggiungi(ConBarraFinale(casa) + ".local/share/tempix/");
    return cartelle;
}

Esito PreparaFileUscita(const std::string& percorso, const std::vector<std::string>& cartelleDati,
                        std::string& destinazione) {
    destinazione.clear();
    std::string finale;
    if (Esito risolto = Risolvi(percorso, finale); !risolto)
        return risolto;
    const std::string mostrato = finale == percorso ? "il file " + percorso : "il file " + percorso + " (" + finale + ")";
    for (const std::string& cartella : cartelleDati) {
        std::string quale;
        if (const std::string cosa = FileDiDati(finale, cartella, quale); !cosa.empty())
            return Esito::Fallito(mostrato + " è " + cosa + " " + quale + ": non viene sovrascritto, scegliere un " +
                                  "altro file");
    }
    struct stat st {};
    if (stat(finale.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return Esito::Fallito(mostrato + " non è un file normale ma " + DescriviTipoFile(st.st_mode));
        if (FileInSolaLettura(finale))
            return Esito::Fallito(mostrato + " è in sola lettura");
    }
    destinazione = finale;
    return Esito::Riuscito();
}

Esito ScriviFileUscita(const std::string& percorso, std::string_view contenuto,
                       const std::vector<std::string>& cartelleDati) {
    std::string destinazione;
    if (Esito pronto = PreparaFileUscita(percorso, cartelleDati, destinazione); !pronto)
        return pronto;
    return ScriviFileAtomico(destinazione, contenuto, {}, 0666);
}

} // namespace tempix
