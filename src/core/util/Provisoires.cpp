#include "util/Provisoires.h"

#include "util/SafeFiles.h"
#include "util/TempFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace morvix {

namespace {

// The registry read by the signal handler: fixed slots, since a handler may neither allocate
// nor take a lock. A slot's path is complete before it is marked used.
constexpr int kPlaces = 64;
constexpr size_t kLongueurMax = 4096;
struct Place {
    std::atomic<int> etat{0}; // 0 free, 1 being filled, 2 registered
    char chemin[kLongueurMax];
};
Place g_places[kPlaces];

void enregistre(const std::string &chemin) {
    if (chemin.size() >= kLongueurMax)
        return;
    for (Place &p : g_places) {
        int libre = 0;
        if (!p.etat.compare_exchange_strong(libre, 1))
            continue;
        std::memcpy(p.chemin, chemin.c_str(), chemin.size() + 1);
        p.etat.store(2, std::memory_order_release);
        return;
    }
}

extern "C" void surSignal(int signal) {
    for (Place &p : g_places)
        if (p.etat.load(std::memory_order_acquire) == 2)
            ::unlink(p.chemin);
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

std::string nomDe(const std::string &chemin) {
    const size_t barre = chemin.find_last_of('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

bool alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The host's part of the names: a hash of its name, so that in a folder shared by several
// machines another machine's live process is never taken for a dead one of ours.
const std::string &hote() {
    static const std::string h = [] {
        char nom[256] = {};
        ::gethostname(nom, sizeof nom - 1);
        uint32_t empreinte = 2166136261u;
        for (const char *c = nom; *c != '\0'; ++c)
            empreinte = (empreinte ^ static_cast<unsigned char>(*c)) * 16777619u;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", empreinte);
        return std::string(hex);
    }();
    return h;
}

// The process id of "NAME.tmp-<pid>-<host>-XXXXXX" for the target's NAME and this host, or 0.
pid_t processusDe(const std::string &entree, const std::string &nom) {
    const std::string debut = nom + ".tmp-";
    const std::string fin = "-" + hote() + "-";
    if (entree.size() < debut.size() + 1 + fin.size() + 6 ||
        entree.compare(0, debut.size(), debut) != 0)
        return 0;
    const size_t tiret = entree.size() - 7, point = tiret + 1 - fin.size();
    if (entree.compare(point, fin.size(), fin) != 0)
        return 0;
    for (size_t i = tiret + 1; i < entree.size(); ++i)
        if (!alnum(entree[i]))
            return 0;
    int64_t pid = 0;
    for (size_t i = debut.size(); i < point; ++i) {
        if (entree[i] < '0' || entree[i] > '9' || i - debut.size() >= 10)
            return 0;
        pid = pid * 10 + (entree[i] - '0');
    }
    return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// Gives `cible` temporary names until `essaie` takes one (returns true) or fails otherwise
// than on an existing name; the name taken is registered for removal on a stop signal.
template <typename Essai>
bool nommeProvisoire(const std::string &cible, std::string &chemin, Essai essaie) {
    NettoieProvisoires(cible);
    static thread_local std::mt19937_64 generateur{std::random_device{}()};
    static constexpr char kCaracteres[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int essai = 0; essai < 100; ++essai) {
        chemin = cible + ".tmp-" + std::to_string(::getpid()) + "-" + hote() + "-";
        for (int i = 0; i < 6; ++i)
            chemin += kCaracteres[generateur() % (sizeof kCaracteres - 1)];
        if (essaie(chemin)) {
            enregistre(chemin);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

bool vivant(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

int NettoieProvisoires(const std::string &cible) {
    const std::string dossier = folderOf(cible), nom = nomDe(cible);
    DIR *d = ::opendir(dossier.empty() ? "." : dossier.c_str());
    if (d == nullptr)
        return 0;
    int retires = 0;
    while (const dirent *e = ::readdir(d)) {
        const pid_t pid = processusDe(e->d_name, nom);
        if (pid <= 0 || pid == ::getpid() || vivant(pid))
            continue;
        const std::string chemin = dossier + e->d_name;
        struct stat st {};
        if (::lstat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::unlink(chemin.c_str()) == 0)
            ++retires;
    }
    ::closedir(d);
    return retires;
}

int CreeProvisoire(const std::string &cible, std::string &chemin) {
    int fd = -1;
    nommeProvisoire(cible, chemin, [&](const std::string &nom) {
        fd = ::open(nom.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        return fd >= 0;
    });
    return fd;
}

bool LieProvisoire(int fd, const std::string &cible, std::string &chemin) {
    return nommeProvisoire(cible, chemin,
                           [&](const std::string &nom) { return linkOpenFile(fd, nom); });
}

void OublieProvisoire(const std::string &chemin) {
    for (Place &p : g_places) {
        if (p.etat.load(std::memory_order_acquire) != 2 || chemin != p.chemin)
            continue;
        p.etat.store(0, std::memory_order_release);
        return;
    }
}

void InstalleNettoyageSignaux() {
    struct sigaction action {};
    action.sa_handler = surSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction avant {};
        // A signal the caller's parent chose to ignore stays ignored.
        if (::sigaction(s, nullptr, &avant) == 0 && avant.sa_handler == SIG_IGN)
            continue;
        ::sigaction(s, &action, nullptr);
    }
}

} // namespace morvix
