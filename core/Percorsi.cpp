/*
 * Finds the program folder from $TEMPIX_DIR or the user's home, and prepares a per-user private
 * temporary folder under $TMPDIR or /tmp. PreparaPrivata creates the folder or accepts an existing
 * one, then refuses it unless lstat shows a directory owned by this user with no group or other
 * permission bits. EsisteFile stats a plain path directly. When the last component holds "*" or
 * "?", it scans the folder and matches each entry with Corrisponde.
 */
#include "core/Percorsi.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {
namespace {

std::string Ambiente(const char* nome) {
    const char* valore = std::getenv(nome);
    return valore ? std::string(valore) : std::string();
}

// May come back empty, in which case PercorsoProgramma yields "/.local/share/tempix/".
std::string CartellaUtente() {
    std::string casa = Ambiente("HOME");
    if (casa.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            casa = pw->pw_dir;
    }
    return casa;
}

// Makes (or checks) the private folder; empty `motivo` means success.
bool PreparaPrivata(const std::string& percorso, std::string& motivo, bool& assente) {
    // Set for any mkdir failure other than EEXIST; CartellaTemporanea uses it to decide whether to
    // try the next base.
    assente = false;
    // EEXIST is accepted here; the checks below decide whether the existing entry is usable.
    if (mkdir(percorso.c_str(), 0700) != 0 && errno != EEXIST) {
        assente = true;
        motivo = "Impossibile creare la cartella temporanea " + percorso + ": " + std::strerror(errno) + ".";
        return false;
    }
    struct stat st {};
    // lstat, not stat, so a symbolic link is examined itself and fails S_ISDIR.
    if (lstat(percorso.c_str(), &st) != 0) {
        motivo = "Impossibile leggere la cartella temporanea " + percorso + ": " + std::strerror(errno) + ".";
        return false;
    }
    // Someone else's folder, or a link planted under our name, could redirect
    // or expose the reports: refuse it rather than guess.
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
        motivo = "La cartella temporanea " + percorso +
                 " non è una cartella privata dell'utente: rimuoverla o correggerne i permessi.";
        return false;
    }
    return true;
}

// "*" any run of characters, "?" one character; everything else literal.
bool Corrisponde(std::string_view modello, std::string_view nome) {
    // On a mismatch, the last "*" absorbs one more character and matching resumes after it. For
    // "a*c" against "abbc", the star takes "b", then "bb", and then "c" matches.
    std::size_t m = 0, n = 0, stellaM = std::string_view::npos, stellaN = 0;
    while (n < nome.size()) {
        if (m < modello.size() && (modello[m] == '?' || modello[m] == nome[n])) {
            ++m;
            ++n;
        } else if (m < modello.size() && modello[m] == '*') {
            stellaM = m++;
            stellaN = n;
        } else if (stellaM != std::string_view::npos) {
            m = stellaM + 1;
            n = ++stellaN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" matches "ab".
    while (m < modello.size() && modello[m] == '*')
        ++m;
    return m == modello.size();
}

} // namespace

bool PreparaCartellaPrivata(const std::string& percorso, std::string& motivo) {
    bool assente = false;
    return PreparaPrivata(percorso, motivo, assente);
}

std::string ConBarraFinale(std::string percorso) {
    if (percorso.empty() || percorso.back() != '/')
        percorso += '/';
    return percorso;
}

std::string PercorsoProgramma() {
    const std::string dir = Ambiente("TEMPIX_DIR");
    if (!dir.empty())
        return ConBarraFinale(dir);
    return ConBarraFinale(CartellaUtente()) + ".local/share/tempix/";
}

std::string CartellaTemporanea(std::string* motivo) {
    // The user id in the name gives each user a separate folder under a shared base.
    const std::string nome = "tempix-" + std::to_string(getuid());
    std::string basi[2] = {Ambiente("TMPDIR"), "/tmp"};
    std::string errore;
    for (const auto& base : basi) {
        if (base.empty())
            continue;
        const std::string percorso = ConBarraFinale(base) + nome;
        bool assente = false;
        if (PreparaPrivata(percorso, errore, assente))
            return percorso + "/";
        // Only a base folder that does not exist sends us on to /tmp.
        if (!assente)
            break;
    }
    // Holds the error of the last base tried.
    if (motivo)
        *motivo = errore;
    return {};
}

bool EsisteFile(std::string_view percorso) {
    const std::string testo(percorso);
    const auto barra = testo.rfind('/');
    // A bare name is looked up in ".", and "/x" in "/".
    const std::string cartella = barra == std::string::npos ? "." : (barra == 0 ? "/" : testo.substr(0, barra));
    const std::string modello = barra == std::string::npos ? testo : testo.substr(barra + 1);
    // A path ending in "/" has no component to match and counts as absent.
    if (modello.empty())
        return false;
    // Without wildcards a single stat decides, following links and accepting directories too.
    if (modello.find_first_of("*?") == std::string::npos) {
        struct stat st {};
        return stat(testo.c_str(), &st) == 0;
    }
    DIR* dir = opendir(cartella.c_str());
    if (!dir)
        return false;
    bool trovato = false;
    // "." and ".." are skipped so "*" cannot match them; other names starting with a dot can still
    // match.
    while (const dirent* voce = readdir(dir)) {
        if (std::strcmp(voce->d_name, ".") == 0 || std::strcmp(voce->d_name, "..") == 0)
            continue;
        if (Corrisponde(modello, voce->d_name)) {
            trovato = true;
            break;
        }
    }
    closedir(dir);
    return trovato;
}

} // namespace tempix
