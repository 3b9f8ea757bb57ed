#include "report/ConvertisseurDoc.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace morvix {

namespace {

struct Sortie {
    bool lance = false;
    bool annule = false;
    int statut = -1;     // exit status, -1 when killed
    int signal = 0;      // the signal that ended it
    std::string depasse; // the limit it was killed for
    std::string sortie;
    std::string erreurs;
    std::string raison; // why it could not be started
};

// The program's path found in PATH (a name holding '/' is taken as it is), or "".
std::string chercheProgramme(const std::string &nom) {
    if (nom.find('/') != std::string::npos)
        return ::access(nom.c_str(), X_OK) == 0 ? nom : std::string();
    const char *path = std::getenv("PATH");
    std::string dossiers = path ? path : "/usr/bin:/bin";
    size_t debut = 0;
    while (debut <= dossiers.size()) {
        size_t fin = dossiers.find(':', debut);
        if (fin == std::string::npos)
            fin = dossiers.size();
        std::string d = dossiers.substr(debut, fin - debut);
        const std::string candidat = (d.empty() ? std::string(".") : d) + "/" + nom;
        struct stat st {};
        if (::stat(candidat.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidat.c_str(), X_OK) == 0)
            return candidat;
        debut = fin + 1;
    }
    return {};
}

std::string enMio(int64_t octets) { return std::to_string(octets >> 20) + " Mio"; }

// Runs `arguments` with its output and errors read back; stdin is /dev/null. The child
// gets its limits before it runs (fork, setrlimit, execve: nothing between fork and execve
// allocates) and is killed past the duration or the output bound.
Sortie execute(const std::vector<std::string> &arguments, const LimitesConvertisseur &limites,
               int64_t maxSortie, const Annulation *annulation) {
    Sortie s;
    const std::string programme = chercheProgramme(arguments[0]);
    if (programme.empty()) {
        s.raison = arguments[0] + " est introuvable";
        return s;
    }
    int tubeSortie[2], tubeErreurs[2];
    if (::pipe2(tubeSortie, O_CLOEXEC) != 0) {
        s.raison = std::strerror(errno);
        return s;
    }
    if (::pipe2(tubeErreurs, O_CLOEXEC) != 0) {
        s.raison = std::strerror(errno);
        ::close(tubeSortie[0]);
        ::close(tubeSortie[1]);
        return s;
    }
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const rlimit memoire{static_cast<rlim_t>(limites.memoire),
                         static_cast<rlim_t>(limites.memoire)};
    const rlimit processeur{static_cast<rlim_t>(limites.secondes),
                            static_cast<rlim_t>(limites.secondes) + 1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nul = ::open("/dev/null", O_RDONLY);
        if (nul < 0 || ::dup2(nul, 0) < 0 || ::dup2(tubeSortie[1], 1) < 0 ||
            ::dup2(tubeErreurs[1], 2) < 0)
            ::_exit(127);
        ::setpgid(0, 0);
        ::setrlimit(RLIMIT_AS, &memoire);
        ::setrlimit(RLIMIT_CPU, &processeur);
        ::execve(programme.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    ::close(tubeSortie[1]);
    ::close(tubeErreurs[1]);
    if (pid < 0) {
        s.raison = std::strerror(errno);
        ::close(tubeSortie[0]);
        ::close(tubeErreurs[0]);
        return s;
    }
    s.lance = true;
    const auto debut = std::chrono::steady_clock::now();
    pollfd fds[2] = {{tubeSortie[0], POLLIN, 0}, {tubeErreurs[0], POLLIN, 0}};
    int ouverts = 2;
    char tampon[65536];
    while (ouverts > 0) {
        if (Annulee(annulation))
            s.annule = true;
        else if (static_cast<int64_t>(s.sortie.size()) > maxSortie)
            s.depasse = "plus de " + enMio(maxSortie) + " de texte";
        else if (std::chrono::steady_clock::now() - debut > std::chrono::seconds(limites.secondes))
            s.depasse = "plus de " + std::to_string(limites.secondes) + " s";
        if (s.annule || !s.depasse.empty()) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            break;
        }
        const int n = ::poll(fds, 2, 100);
        if (n < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2 && n > 0; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t lu = ::read(fds[i].fd, tampon, sizeof tampon);
            if (lu > 0) {
                std::string &cible = i == 0 ? s.sortie : s.erreurs;
                if (i == 0 || cible.size() < 65536)
                    cible.append(tampon, static_cast<size_t>(lu));
            } else if (lu == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --ouverts;
            }
        }
    }
    for (pollfd &f : fds)
        if (f.fd >= 0)
            ::close(f.fd);
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    s.statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    s.signal = WIFSIGNALED(statut) ? WTERMSIG(statut) : 0;
    if (s.signal == SIGXCPU && s.depasse.empty())
        s.depasse = "plus de " + std::to_string(limites.secondes) + " s de calcul";
    if (s.lance && s.statut == 127 && s.sortie.empty())
        s.raison = arguments[0] + " ne peut être lancé";
    return s;
}

// One paragraph per line of the converter's output; the empty lines that frame the text are
// the converter's, not the document's.
std::vector<std::string> lignes(const std::string &texte) {
    std::vector<std::string> v;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos)
            fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        ligne.erase(std::remove(ligne.begin(), ligne.end(), '\f'), ligne.end());
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        v.push_back(std::move(ligne));
        debut = fin + 1;
    }
    while (!v.empty() && v.back().empty())
        v.pop_back();
    const auto premier = std::find_if(v.begin(), v.end(), [](auto &l) { return !l.empty(); });
    v.erase(v.begin(), premier);
    return v;
}

std::string premiereLigne(const std::string &texte) {
    std::string l = texte.substr(0, texte.find('\n'));
    while (!l.empty() && (l.back() == '\r' || l.back() == ' '))
        l.pop_back();
    return l;
}

// Why a run gave no text, or "" when nothing is known.
std::string raisonDe(const Sortie &s, const std::string &nom) {
    if (!s.depasse.empty())
        return nom + " a été arrêté : " + s.depasse;
    if (s.signal != 0)
        return nom + " s'est arrêté sur le signal " + std::to_string(s.signal) + " (" +
               strsignal(s.signal) + ")";
    return s.erreurs.empty() ? std::string() : premiereLigne(s.erreurs);
}

} // namespace

const std::vector<Convertisseur> &ConvertisseursDoc() {
    static const std::vector<Convertisseur> liste = {
        {"antiword", "-m", "UTF-8.txt", "-w", "0", "--"}, {"catdoc", "-d", "utf-8", "-w", "--"}};
    return liste;
}

bool SignatureWord(const std::string &chemin) {
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char tete[8] = {};
    struct stat st {};
    const ssize_t n =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::read(fd, tete, sizeof tete) : 0;
    ::close(fd);
    static const unsigned char kOle[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    return (n == 8 && std::memcmp(tete, kOle, 8) == 0) ||
           (n >= 2 && tete[0] == 0xDB && tete[1] == 0xA5);
}

TexteDoc ConvertitDoc(const std::string &chemin, const std::vector<Convertisseur> &convertisseurs,
                      const LimitesConvertisseur &limites, const Annulation *annulation) {
    TexteDoc t;
    auto echec = [&](const std::string &raison) {
        t.ok = false;
        t.message = "le document " + chemin + " ne peut être converti : " + raison;
        return t;
    };
    // Other files named ".doc" (RTF, HTML, plain text) would be dumped as they are; a FIFO
    // or a device would block or feed the converter without end.
    if (!SignatureWord(chemin))
        return echec("ce n'est pas un document Word");
    struct stat st {};
    ::stat(chemin.c_str(), &st);
    const int64_t maxSortie =
        limites.sortie > 0 ? limites.sortie : 4 * static_cast<int64_t>(st.st_size) + (1 << 20);
    std::string raison, introuvables;
    bool lance = false;
    for (const Convertisseur &c : convertisseurs) {
        std::vector<std::string> arguments = c;
        arguments.push_back(chemin);
        const Sortie s = execute(arguments, limites, maxSortie, annulation);
        if (s.annule) {
            t.annule = true;
            return t;
        }
        if (!s.lance) {
            introuvables += (introuvables.empty() ? "" : ", ") + c[0];
            if (raison.empty())
                raison = s.raison;
            continue;
        }
        lance = true;
        // antiword refuses some documents (short ones written by other programs among them):
        // an empty output is no text, and the next converter is tried.
        if (s.depasse.empty() && s.statut == 0) {
            if (s.sortie.find_first_not_of("\n\f") != std::string::npos) {
                t.lignes = lignes(s.sortie);
                return t;
            }
            if (&c == &convertisseurs.back())
                return t; // the last converter found an empty document
        }
        // A converter stopped by a limit or a signal says more than another's message.
        const std::string r = raisonDe(s, c[0]);
        if (!r.empty() && (raison.empty() || !s.depasse.empty() || s.signal != 0))
            raison = r;
    }
    if (!lance)
        return echec("aucun convertisseur ne peut être lancé (" + introuvables + " : " + raison +
                     ")");
    return echec(raison.empty() ? "ce n'est pas un document Word lisible" : raison);
}

} // namespace morvix
