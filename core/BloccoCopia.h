#pragma once
// The lock that keeps a second copy of the program off a data folder: a
// second copy would overwrite the first one's changes with its older tables.
//
// The lock file lives outside the data, in the user's runtime folder
// ($XDG_RUNTIME_DIR/tempix/), or, when there is none, in a folder of the
// private temporary folder (.../tempix-<uid>/blocchi/); its name is made from the data folder's real path, so
// every path to one folder meets the same lock. Neither folder is ever
// synchronised to another computer, so a data folder shared through a sync
// client or a network home never locks the other computer out.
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
    NonDisponibile, // no lock can be kept (no private folder, a file system without locks): the program runs without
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

// The folder of the locks: $XDG_RUNTIME_DIR/tempix/ when the runtime folder
// is a private folder of the user, else "blocchi/" in the private temporary
// folder; empty
// (with `motivo`) when neither can be had. Created when needed; ends with "/".
std::string CartellaBlocchi(std::string* motivo = nullptr);

// The lock file's name for a data folder's real path.
std::string NomeBlocco(std::string_view cartellaReale);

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
    // The lock of the data folder `cartella`.
    explicit BloccoCopia(std::string cartella);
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
    std::string percorso_; // the lock file while it is ours
    int fd_ = -1;
};

} // namespace tempix
