#include "core/BloccoCopia.h"

#include "core/Percorsi.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace tempix {
namespace {

constexpr std::string_view kFirma = "Tempix timbratura";

std::string QuestoComputer() {
    char nome[HOST_NAME_MAX + 1] = {};
    if (gethostname(nome, sizeof nome - 1) != 0)
        return {};
    return nome;
}

bool ProcessoVivo(long pid) {
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The process the system names as holding an flock() on the file, from
// /proc/locks; 0 when it cannot tell (no /proc, another pid namespace).
long TitolareDaSistema(const struct stat& file) {
    std::ifstream blocchi("/proc/locks");
    std::string riga;
    while (std::getline(blocchi, riga)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; waiters carry "->".
        std::istringstream campi(riga);
        std::string numero, tipo, modo, accesso, dispositivo;
        long pid = 0;
        if (!(campi >> numero >> tipo) || tipo != "FLOCK" || !(campi >> modo >> accesso >> pid >> dispositivo))
            continue;
        unsigned maggiore = 0, minore = 0;
        unsigned long long inode = 0;
        const char* p = dispositivo.data();
        const char* fine = p + dispositivo.size();
        auto r = std::from_chars(p, fine, maggiore, 16);
        if (r.ec != std::errc() || r.ptr == fine || *r.ptr != ':')
            continue;
        r = std::from_chars(r.ptr + 1, fine, minore, 16);
        if (r.ec != std::errc() || r.ptr == fine || *r.ptr != ':')
            continue;
        r = std::from_chars(r.ptr + 1, fine, inode);
        if (r.ec != std::errc() || inode != file.st_ino || maggiore != major(file.st_dev) ||
            minore != minor(file.st_dev))
            continue;
        return pid > 0 ? pid : 0;
    }
    return 0;
}

std::string NomeProgramma(long pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
    std::string nome;
    std::getline(f, nome);
    return nome;
}

// Removes what stands at the lock's name: a stale file, a link, a folder.
// The lock folder is the user's own, so nothing there belongs to anyone else.
bool RimuoviIntralcio(const std::string& percorso) {
    std::error_code ec;
    const auto stato = std::filesystem::symlink_status(percorso, ec);
    if (ec || !std::filesystem::exists(stato))
        return true;
    if (std::filesystem::is_directory(stato))
        std::filesystem::remove_all(percorso, ec);
    else
        std::filesystem::remove(percorso, ec);
    return !ec;
}

std::string LeggiDa(int fd) {
    std::string testo(4096, '\0');
    const ssize_t n = pread(fd, testo.data(), testo.size(), 0);
    testo.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return testo;
}

} // namespace

std::string ScriviContenutoBlocco(const ContenutoBlocco& contenuto) {
    return std::string(kFirma) + "\npid=" + std::to_string(contenuto.pid) + "\ncomputer=" + contenuto.computer +
           "\ncartella=" + contenuto.cartella + "\n";
}

ContenutoBlocco LeggiContenutoBlocco(std::string_view testo) {
    ContenutoBlocco c;
    std::size_t inizio = 0;
    bool prima = true;
    while (inizio < testo.size()) {
        std::size_t fine = testo.find('\n', inizio);
        if (fine == std::string_view::npos)
            fine = testo.size();
        const std::string_view riga = testo.substr(inizio, fine - inizio);
        inizio = fine + 1;
        if (prima) {
            prima = false;
            if (riga != kFirma)
                return {};
            c.tempix = true;
            continue;
        }
        const auto uguale = riga.find('=');
        if (uguale == std::string_view::npos)
            continue;
        const std::string_view chiave = riga.substr(0, uguale), valore = riga.substr(uguale + 1);
        if (chiave == "pid") {
            long pid = 0;
            const auto r = std::from_chars(valore.data(), valore.data() + valore.size(), pid);
            c.pid = r.ec == std::errc() && r.ptr == valore.data() + valore.size() && pid > 0 ? pid : 0;
        } else if (chiave == "computer") {
            c.computer = valore;
        } else if (chiave == "cartella") {
            c.cartella = valore;
        }
    }
    return c;
}

StatoBlocco ValutaTitolare(const TitolareBlocco& titolare) {
    const ContenutoBlocco& c = titolare.contenuto;
    if (!c.tempix)
        return StatoBlocco::AltroProgramma;
    if (!c.computer.empty() && c.computer != titolare.questoComputer)
        return StatoBlocco::AltroComputer;
    if (c.pid > 0 && titolare.pidContenutoVivo && (titolare.pidTitolare == 0 || titolare.pidTitolare == c.pid))
        return StatoBlocco::AltraCopia;
    return StatoBlocco::AltroProgramma;
}

std::string CartellaBlocchi(std::string* motivo) {
    // The runtime folder is the user's own, in memory, and emptied at logout.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat st {};
        if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0) {
            const std::string cartella = ConBarraFinale(runtime) + "tempix";
            std::string perche;
            if (PreparaCartellaPrivata(cartella, perche))
                return cartella + "/";
        }
    }
    // Else a folder of its own inside the private temporary folder, apart
    // from the help page and the reports that are cleared there.
    const std::string temporanea = CartellaTemporanea(motivo);
    if (temporanea.empty())
        return {};
    const std::string cartella = temporanea + "blocchi";
    std::string perche;
    if (!PreparaCartellaPrivata(cartella, perche)) {
        if (motivo)
            *motivo = perche;
        return {};
    }
    return cartella + "/";
}

std::string NomeBlocco(std::string_view cartellaReale) {
    // FNV-1a: a fixed, short name for any path.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : cartellaReale) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    char cifre[17];
    for (int i = 15; i >= 0; --i, h >>= 4)
        cifre[i] = "0123456789abcdef"[h & 15];
    cifre[16] = '\0';
    return std::string("dati-") + cifre + ".lock";
}

std::string CartellaReale(const std::string& cartella) {
    std::string senzaBarra = cartella;
    while (senzaBarra.size() > 1 && senzaBarra.back() == '/')
        senzaBarra.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(senzaBarra, ec);
    if (char* reale = realpath(senzaBarra.c_str(), nullptr)) {
        std::string r = reale;
        std::free(reale);
        return r;
    }
    return senzaBarra;
}

BloccoCopia::BloccoCopia(std::string cartella) : cartella_(std::move(cartella)) {}

BloccoCopia::~BloccoCopia() {
    Rilascia();
}

EsitoBlocco BloccoCopia::Prendi() {
    return Tenta(false);
}

EsitoBlocco BloccoCopia::Subentra() {
    return Tenta(true);
}

void BloccoCopia::Rilascia() {
    if (fd_ < 0)
        return;
    // Removed while still held, so nobody takes a name about to vanish; a
    // copy that opened it just before checks the name again after its lock.
    struct stat nome {};
    struct stat nostro {};
    if (stat(percorso_.c_str(), &nome) == 0 && fstat(fd_, &nostro) == 0 && nome.st_ino == nostro.st_ino &&
        nome.st_dev == nostro.st_dev)
        unlink(percorso_.c_str());
    close(fd_);
    fd_ = -1;
}

EsitoBlocco BloccoCopia::Tenta(bool subentra) {
    EsitoBlocco esito;
    const std::string cartella = CartellaBlocchi(&esito.motivo);
    if (cartella.empty())
        return esito;
    const std::string reale = CartellaReale(cartella_);
    esito.percorso = cartella + NomeBlocco(reale);
    if (fd_ >= 0) {
        esito.percorso = percorso_;
        esito.stato = StatoBlocco::Preso;
        return esito;
    }
    // The holder keeps its lock on the old file; from now on the name is ours.
    if (subentra && !RimuoviIntralcio(esito.percorso)) {
        esito.motivo = "Impossibile rimuovere il file di blocco " + esito.percorso + ".";
        return esito;
    }
    int attese = 0;
    for (int tentativo = 0; tentativo < 50; ++tentativo) {
        const int fd =
            open(esito.percorso.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            // A folder, a link, a FIFO, a file that cannot be opened: a leftover.
            if (fd >= 0)
                close(fd);
            if (!RimuoviIntralcio(esito.percorso)) {
                esito.motivo = "Impossibile rimuovere il file di blocco " + esito.percorso + ".";
                return esito;
            }
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int codice = errno;
            if (codice != EWOULDBLOCK) {
                close(fd);
                esito.motivo = "Il file di blocco " + esito.percorso + " non può essere bloccato.";
                return esito;
            }
            TitolareBlocco titolare;
            titolare.contenuto = LeggiContenutoBlocco(LeggiDa(fd));
            titolare.pidTitolare = TitolareDaSistema(st);
            titolare.pidContenutoVivo = ProcessoVivo(titolare.contenuto.pid);
            titolare.questoComputer = QuestoComputer();
            close(fd);
            esito.stato = ValutaTitolare(titolare);
            // A copy that has just taken the lock writes who it is a moment
            // later: give it that moment before calling it a stranger.
            if (esito.stato == StatoBlocco::AltroProgramma && !subentra && attese++ < 10) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            esito.pid = titolare.pidTitolare ? titolare.pidTitolare : titolare.contenuto.pid;
            esito.programma = esito.pid > 0 ? NomeProgramma(esito.pid) : std::string();
            esito.computer = titolare.contenuto.computer;
            return esito;
        }
        // Ours, unless the name was removed or given to another file between
        // the open and the lock.
        struct stat nome {};
        if (stat(esito.percorso.c_str(), &nome) != 0 || nome.st_ino != st.st_ino || nome.st_dev != st.st_dev) {
            close(fd);
            continue;
        }
        ContenutoBlocco noi;
        noi.pid = static_cast<long>(getpid());
        noi.computer = QuestoComputer();
        noi.cartella = reale;
        const std::string testo = ScriviContenutoBlocco(noi);
        // A failed write leaves the lock held all the same; only the description is missing.
        [[maybe_unused]] const bool descritto =
            ftruncate(fd, 0) == 0 && pwrite(fd, testo.data(), testo.size(), 0) == static_cast<ssize_t>(testo.size());
        // The runtime folder's clean-up spares files with the sticky bit.
        fchmod(fd, 01600);
        fd_ = fd;
        percorso_ = esito.percorso;
        esito.stato = StatoBlocco::Preso;
        esito.pid = noi.pid;
        return esito;
    }
    esito.stato = StatoBlocco::NonDisponibile;
    esito.motivo = "Impossibile prendere il file di blocco " + esito.percorso + ".";
    return esito;
}

} // namespace tempix
