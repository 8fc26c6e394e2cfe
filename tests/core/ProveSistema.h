#pragma once
// What the tests of files need from the system: an environment variable set
// for one test, a full disk, an unprivileged user, a limit on how long a
// call may block.
#include <csignal>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tempix::prova {

// Sets an environment variable for one test and puts the old value back.
class Variabile {
public:
    Variabile(const char* nome, const char* valore) : nome_(nome) {
        if (const char* v = getenv(nome))
            vecchio_ = v, c_era_ = true;
        if (valore)
            setenv(nome, valore, 1);
        else
            unsetenv(nome);
    }
    ~Variabile() {
        if (c_era_)
            setenv(nome_, vecchio_.c_str(), 1);
        else
            unsetenv(nome_);
    }
    Variabile(const Variabile&) = delete;
    Variabile& operator=(const Variabile&) = delete;

private:
    const char* nome_;
    std::string vecchio_;
    bool c_era_ = false;
};

// A disk that takes no more than `byte` bytes per file, as a full one would:
// writes beyond fail with EFBIG. Root is held to it too.
class DiscoPieno {
public:
    explicit DiscoPieno(rlim_t byte) {
        getrlimit(RLIMIT_FSIZE, &vecchio_);
        segnale_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit nuovo{byte, vecchio_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &nuovo);
    }
    ~DiscoPieno() {
        setrlimit(RLIMIT_FSIZE, &vecchio_);
        std::signal(SIGXFSZ, segnale_);
    }
    DiscoPieno(const DiscoPieno&) = delete;
    DiscoPieno& operator=(const DiscoPieno&) = delete;

private:
    rlimit vecchio_{};
    void (*segnale_)(int) = SIG_DFL;
};

// A call that blocks (a FIFO read without a writer) ends the test program
// after `secondi` instead of hanging it until the suite's time-out.
class Sveglia {
public:
    explicit Sveglia(unsigned secondi) { alarm(secondi); }
    ~Sveglia() { alarm(0); }
    Sveglia(const Sveglia&) = delete;
    Sveglia& operator=(const Sveglia&) = delete;
};

// The ids of an unprivileged user, when the tests run as root and the
// system has "nobody"; permissions can only be tested as such a user.
inline bool UtenteSenzaPrivilegi(uid_t& uid, gid_t& gid) {
    if (geteuid() != 0)
        return false;
    const passwd* pw = getpwnam("nobody");
    if (!pw || pw->pw_uid == 0)
        return false;
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    return true;
}

// Runs `prova` in a child process as that user and gives its result (the
// child's exit status); -1 when the child did not end normally.
inline int ComeUtenteSenzaPrivilegi(const std::function<bool()>& prova) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (!UtenteSenzaPrivilegi(uid, gid))
        return -1;
    const pid_t figlio = fork();
    if (figlio == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(3);
        _exit(prova() ? 0 : 1);
    }
    int stato = 0;
    if (figlio < 0 || waitpid(figlio, &stato, 0) != figlio || !WIFEXITED(stato))
        return -1;
    return WEXITSTATUS(stato);
}

} // namespace tempix::prova
