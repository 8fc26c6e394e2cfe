#pragma once
// The lock that keeps a second copy of the program off a data folder: a
// second copy would overwrite the first one's changes with its older tables.
//
// The lock file lives outside the data, in a folder only the user can write
// and that every copy of the user finds whatever its environment:
// /run/user/<uid>/tempix/ when the system gave the user that folder, else
// ~/.cache/tempix/ under the home the system's user database names. Its name
// is made from the data folder's device and inode, so every path to one
// folder (links, "..", bind mounts) meets the same lock. Neither folder is
// ever synchronised to another computer, so a data folder shared through a
// sync client or a network home never locks the other computer out.
//
// The lock is an flock() on that file: the system lets it go when its holder
// dies, however it dies, so a lock left by a power cut or a crash is simply
// free. What the file holds (program, process, computer, data folder) only
// says who holds a lock that is taken; an empty, unreadable or garbled file,
// or a folder in its place, is a stale leftover and is replaced.
#include <string>
#include <string_view>

namespace tempix {

enum class StatoBlocco {
    Preso,          // ours now
    AltraCopia,     // a live copy of the program on this computer holds it
    AltroProgramma, // a live process that is not the program holds it
    AltroComputer,  // the program on another computer holds it (a lock folder shared over the network)
    NonDisponibile, // no lock can be kept (no private folder, a file system without locks): nothing may be written
};

// What the lock file says of its holder.
struct ContenutoBlocco {
    bool tempix = false; // written by the program
    long pid = 0;
    std::string computer;
    std::string cartella; // the data folder's real path
};

std::string ScriviContenutoBlocco(const ContenutoBlocco& contenuto);
// Anything that is not the program's own text gives tempix = false.
ContenutoBlocco LeggiContenutoBlocco(std::string_view testo);

// What is known of a lock that someone else holds.
struct TitolareBlocco {
    ContenutoBlocco contenuto;
    long pidTitolare = 0;          // the process the system names as the holder; 0 when it cannot tell
    bool pidContenutoVivo = false; // the process the file names is running here
    std::string questoComputer;
};

// Who holds a lock that could not be taken: the program only when the file
// is the program's, names this computer and a live process, and that process
// is the holder the system names (when it names one). A file of the program
// naming another computer is that computer's copy. Anything else is another
// program, which the user may override.
StatoBlocco ValutaTitolare(const TitolareBlocco& titolare);

// The folder of the locks: `runtime` + "tempix/" when `runtime` is a folder
// of the user's that no one else can write, else `casa` + ".cache/tempix/";
// created when needed, checked to be the user's alone; ends with "/". Empty
// (with `motivo`) when neither can be had.
std::string ScegliCartellaBlocchi(const std::string& runtime, const std::string& casa, std::string* motivo = nullptr);

// ScegliCartellaBlocchi for this user: /run/user/<uid> and the home of the
// user database. The environment (XDG_RUNTIME_DIR, HOME, TMPDIR) is not
// asked: two copies started from different environments must meet.
std::string CartellaBlocchi(std::string* motivo = nullptr);

// The lock file's name for a data folder, from its device and inode (the
// folder is created first when absent); empty when the folder cannot be had.
std::string NomeBlocco(const std::string& cartella);

// The data folder's real path (created first when absent, so that every
// path to it resolves alike); the path as given when it cannot be resolved.
std::string CartellaReale(const std::string& cartella);

struct EsitoBlocco {
    StatoBlocco stato = StatoBlocco::NonDisponibile;
    std::string percorso;  // the lock file
    std::string motivo;    // NonDisponibile: why (Italian)
    long pid = 0;          // the holder, when known
    std::string programma; // the holder's program name, when known
    std::string computer;  // AltroComputer: the computer the file names
};

class BloccoCopia {
public:
    // The lock of the data folder `cartella`, in CartellaBlocchi() or, for
    // tests, in the user's own folder `cartellaBlocchi`.
    explicit BloccoCopia(std::string cartella, std::string cartellaBlocchi = {});
    ~BloccoCopia();
    BloccoCopia(const BloccoCopia&) = delete;
    BloccoCopia& operator=(const BloccoCopia&) = delete;

    // Takes the lock when it is free; otherwise says who holds it.
    EsitoBlocco Prendi();
    // Takes the lock over from a holder that is not a live copy of the program
    // here (the user agreed): the old file is removed and a new one taken.
    EsitoBlocco Subentra();
    void Rilascia();

    bool Preso() const { return fd_ >= 0; }
    // The lock file while the lock is ours.
    const std::string& Percorso() const { return percorso_; }
    const std::string& Cartella() const { return cartella_; }

private:
    EsitoBlocco Tenta(bool subentra);

    std::string cartella_;
    std::string cartellaBlocchi_;
    std::string percorso_; // the lock file while it is ours
    int fd_ = -1;
};

} // namespace tempix
