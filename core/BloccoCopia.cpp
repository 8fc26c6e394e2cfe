#include "core/BloccoCopia.h"

#include "core/FileDisco.h"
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
#include <pwd.h>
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

std::string ScegliCartellaBlocchi(const std::string& runtime, const std::string& casa, std::string* motivo) {
    // The runtime folder the system makes at login is the user's own, in
    // memory, and emptied at logout; it counts only when it really is.
    struct stat st {};
    if (!runtime.empty() && lstat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
        (st.st_mode & 022) == 0) {
        const std::string cartella = ConBarraFinale(runtime) + "tempix";
        std::string perche;
        if (PreparaCartellaPrivata(cartella, perche))
            return cartella + "/";
    }
    // Else the user's cache folder: not a shared temporary folder, where
    // another user could take the name first and leave every copy unlocked.
    std::string perche = "nessuna cartella personale in cui tenere il blocco della cartella dei dati.";
    if (!casa.empty() && casa.starts_with('/')) {
        const std::string cache = ConBarraFinale(casa) + ".cache";
        mkdir(cache.c_str(), 0700);
        // A link to another disk is the user's choice; a folder others can write is not safe.
        if (stat(cache.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            perche = "La cartella " + cache + " non esiste e non può essere creata.";
        else if (st.st_uid != getuid() || (st.st_mode & 022) != 0)
            perche = "La cartella " + cache + " non è solo dell'utente: il blocco non vi viene tenuto.";
        else if (PreparaCartellaPrivata(cache + "/tempix", perche))
            return cache + "/tempix/";
    }
    // The private folder's reasons speak of the temporary folder.
    if (const auto dove = perche.find("cartella temporanea"); dove != std::string::npos)
        perche.replace(dove, std::string_view("cartella temporanea").size(), "cartella dei blocchi");
    if (motivo)
        *motivo = perche;
    return {};
}

std::string CartellaBlocchi(std::string* motivo) {
    // The user database, not $HOME: a copy started with another HOME (sudo,
    // a script, a sandbox) must find the same lock as the desktop's copy.
    std::string casa;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        casa = pw->pw_dir;
    return ScegliCartellaBlocchi("/run/user/" + std::to_string(getuid()), casa, motivo);
}

std::string NomeBlocco(const std::string& cartella) {
    std::string senzaBarra = cartella;
    while (senzaBarra.size() > 1 && senzaBarra.back() == '/')
        senzaBarra.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(senzaBarra, ec);
    struct stat st {};
    if (stat(senzaBarra.c_str(), &st) != 0)
        return {};
    std::ostringstream nome;
    nome << "dati-" << std::hex << static_cast<unsigned long long>(st.st_dev) << '-'
         << static_cast<unsigned long long>(st.st_ino) << ".lock";
    return nome.str();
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

BloccoCopia::BloccoCopia(std::string cartella, std::string cartellaBlocchi)
    : cartella_(std::move(cartella)), cartellaBlocchi_(ConBarraFinale(std::move(cartellaBlocchi))) {
    if (cartellaBlocchi_ == "/")
        cartellaBlocchi_.clear();
}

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
    std::string cartella = cartellaBlocchi_;
    if (cartella.empty())
        cartella = CartellaBlocchi(&esito.motivo);
    else if (!PreparaCartellaPrivata(cartella.substr(0, cartella.size() - 1), esito.motivo))
        cartella.clear();
    if (cartella.empty())
        return esito;
    const std::string nome = NomeBlocco(cartella_);
    if (nome.empty()) {
        esito.motivo = "Impossibile leggere la cartella dei dati " + cartella_ + ": " + DescriviErrore(errno) + ".";
        return esito;
    }
    const std::string reale = CartellaReale(cartella_);
    esito.percorso = cartella + nome;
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
