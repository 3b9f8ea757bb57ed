/*
 * Runs the external correspondence-analysis and clustering programs in an exchange folder and
 * collects their results. DossierEchangeAfc picks the folder: the program folder when it is
 * writable, otherwise a per-user private folder under a temporary directory. LanceAfc and LanceCah
 * each hold an exclusive lock on "coran.lock" for the whole run, so concurrent runs in the same
 * folder do not mix their files. Under that lock they delete old outputs, start the program
 * through execute, and judge the result only by the files it leaves. A cancellation kills the
 * program's process group and deletes its files.
 */
#include "afc/LanceAfc.h"

#include "partitions/Partition.h"
#include "util/Annulation.h"
#include "util/Programme.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvix {

namespace {

// An empty folder stays empty, which the launchers use to detect "no folder".
std::string avecSeparateur(std::string d) {
    if (!d.empty() && d.back() != '/')
        d += '/';
    return d;
}

// A folder private to the user: created 0700, refused if it is a link or someone else's.
bool dossierPrive(const std::string &chemin) {
    // An existing entry is accepted only after lstat, which does not follow links. It must be a
    // directory owned by the effective user. Any group or other bits are then cleared.
    if (::mkdir(chemin.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(chemin.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 0077) == 0 || ::chmod(chemin.c_str(), 0700) == 0;
}

class Verrou {
  public:
    explicit Verrou(const std::string &chemin)
        : m_fd(::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~Verrou() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    Verrou(const Verrou &) = delete;
    Verrou &operator=(const Verrou &) = delete;
    // False when the lock file cannot be opened (a link planted under its name, for one).
    bool Tenu() const { return m_fd >= 0; }

  private:
    int m_fd;
};

// NonLancee: the program could not be started; Tuee: it ended on a signal.
enum class Execution { Terminee, NonLancee, Tuee, Annulee };

// Starts `programme` in `dossier` with /dev/null as standard input and output and waits
// for it, polling `annulation`: once it is raised the program is killed. Its standard
// error is collected in `messages`.
Execution execute(const std::string &programme, const std::string &dossier, std::string &messages,
                  const Annulation *annulation) {
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return Execution::NonLancee;
    // Both pipes are close-on-exec: a successful execv closes temoin's write end, so the parent
    // reads 0 bytes, while a failed one sends errno through it.
    int temoin[2]; // tells the parent why exec failed
    if (::pipe2(temoin, O_CLOEXEC) != 0) {
        ::close(tube[0]);
        ::close(tube[1]);
        return Execution::NonLancee;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {tube[0], tube[1], temoin[0], temoin[1]})
            ::close(fd);
        return Execution::NonLancee;
    }
    if (pid == 0) {
        // A process group of its own, so that a cancellation stops whatever it started.
        ::setpgid(0, 0);
        int nul = ::open("/dev/null", O_RDWR);
        if (nul >= 0) {
            ::dup2(nul, 0);
            ::dup2(nul, 1);
        }
        ::dup2(tube[1], 2);
        int err = 0;
        if (::chdir(dossier.c_str()) == 0) {
            char *const argv[] = {const_cast<char *>(programme.c_str()), nullptr};
            ::execv(programme.c_str(), argv);
        }
        err = errno;
        [[maybe_unused]] ssize_t w = ::write(temoin[1], &err, sizeof err);
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(tube[1]);
    ::close(temoin[1]);
    // Until the program closes its standard error (it ends), with a look at the flag every
    // tenth of a second.
    bool tue = false;
    char buf[4096];
    // The 100 ms poll timeout bounds how long a cancellation waits. EOF on the pipe means every
    // holder of its write end has closed it. Messages are appended only while below 64 KiB, so at
    // most one buffer of 4096 bytes more is kept.
    while (true) {
        if (Annulee(annulation)) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            tue = true;
            break;
        }
        pollfd pf{tube[0], POLLIN, 0};
        const int pret = ::poll(&pf, 1, 100);
        if (pret < 0 && errno != EINTR)
            break;
        if (pret <= 0)
            continue;
        const ssize_t n = ::read(tube[0], buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            break;
        }
        if (messages.size() < 65536)
            messages.append(buf, static_cast<size_t>(n));
    }
    ::close(tube[0]);
    int err = 0;
    ssize_t lu;
    // By now the child has either run execv or exited, so this read does not block for long; only
    // a full errno counts as a failed start.
    while ((lu = ::read(temoin[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(temoin[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A normal exit counts as finished whatever its code; the caller judges the outputs.
    if (tue)
        return Execution::Annulee;
    if (lu == static_cast<ssize_t>(sizeof err)) {
        messages = programme + " ne peut être lancé : " + std::strerror(err);
        return Execution::NonLancee;
    }
    // A program killed by a signal (memory exhausted, a crash) is no result.
    if (WIFSIGNALED(status)) {
        if (!messages.empty() && messages.back() != '\n')
            messages += '\n';
        messages += programme + " s'est arrêté sur le signal " + std::to_string(WTERMSIG(status)) +
                    " (" + strsignal(WTERMSIG(status)) + ")";
        return Execution::Tuee;
    }
    return Execution::Terminee;
}

// Removes the exchange files `noms` from `dossier`, with the temporary files the program
// may have left under them when it was killed ("NAME.tmp", "NAME.tmp-XXXXXX").
void supprime(const std::string &dossier, std::initializer_list<const char *> noms) {
    std::error_code ec;
    for (const char *nom : noms)
        std::filesystem::remove(dossier + nom, ec);
    // A directory that cannot be read leaves ec set and yields no entries. Every entry starting
    // with "NAME.tmp" is removed.
    for (const auto &e : std::filesystem::directory_iterator(dossier, ec)) {
        const std::string f = e.path().filename().string();
        for (const char *nom : noms) {
            const std::string tmp = std::string(nom) + ".tmp";
            if (f.compare(0, tmp.size(), tmp) == 0) {
                std::error_code ignore;
                std::filesystem::remove(e.path(), ignore);
            }
        }
    }
}

void retireFinDeLigne(std::string &s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
}

} // namespace

std::string DossierEchangeAfc() {
    std::string programme = DossierProgramme();
    // The program folder must be both writable and searchable. Otherwise TEMP is tried, then
    // TMPDIR, then /tmp. For example, TMPDIR=/var/tmp and euid 1000 give
    // "/var/tmp/morvix-afc-1000/". An empty result means no usable folder.
    if (::access(programme.c_str(), W_OK | X_OK) == 0)
        return programme;
    for (const char *var : {"TEMP", "TMPDIR"}) {
        const char *v = std::getenv(var);
        if (v && *v) {
            std::string d = avecSeparateur(v) + "morvix-afc-" + std::to_string(::geteuid());
            if (dossierPrive(d))
                return d + "/";
        }
    }
    std::string d = "/tmp/morvix-afc-" + std::to_string(::geteuid());
    return dossierPrive(d) ? d + "/" : std::string();
}

ResultatLanceAfc LanceAfc(const Partition &partition, const ParamAfc &param,
                          const std::string &dossier, const std::string &programme,
                          const Annulation *annulation) {
    ResultatLanceAfc r;
    const std::string d = avecSeparateur(dossier);
    const std::string prog = programme.empty() ? DossierProgramme() + "qz5afc" : programme;
    if (d.empty()) {
        r.Code = CodeAfc::Parametres;
        r.Message = kErreurParametresAfc;
        r.Detail = "aucun dossier d'échange utilisable";
        return r;
    }
    // Deletes the input and all outputs and resets r, so a cancelled run returns no partial
    // result.
    auto annule = [&] {
        supprime(d, {"coran.don", "facteurs.txt", "vp.txt", "lignes.txt"});
        r = ResultatLanceAfc{};
        r.Code = CodeAfc::Annule;
        return std::move(r);
    };
    Verrou verrou(d + "coran.lock");
    if (!verrou.Tenu()) {
        r.Code = CodeAfc::Parametres;
        r.Message = kErreurParametresAfc;
        r.Detail = d + "coran.lock ne peut être ouvert : " + std::strerror(errno);
        return r;
    }
    // Checked again after the lock is taken, since waiting for it can be long.
    if (Annulee(annulation))
        return annule();
    // The size test comes before writing, so a table that is too small leaves no "coran.don"
    // behind.
    if (std::string cause = CauseTableauTropPetit(partition, param); !cause.empty()) {
        r.Code = CodeAfc::Tableau;
        r.Message = kErreurTableauAfc;
        r.Detail = std::move(cause);
        return r;
    }
    if (!EcritCoranDon(d + "coran.don", partition, param, r.Detail)) {
        r.Code = CodeAfc::Parametres;
        r.Message = kErreurParametresAfc;
        return r;
    }
    r.Facteurs = d + "facteurs.txt";
    // Old outputs are deleted so that a run that writes nothing cannot be read as a success with
    // the previous factors.
    for (const char *f : {"facteurs.txt", "vp.txt", "lignes.txt"})
        std::remove((d + f).c_str());
    std::string messages;
    const Execution e = execute(prog, d, messages, annulation);
    // A cancellation raised after the program ended still discards its result.
    if (e == Execution::Annulee || Annulee(annulation))
        return annule();
    retireFinDeLigne(messages);
    r.Detail = messages;
    r.Points = std::make_unique<TListePoints>(r.Facteurs, partition.NbParties);
    if (e == Execution::NonLancee) {
        r.Points.reset();
        r.Code = CodeAfc::Programme;
        r.Message = kErreurProgrammeAfc;
        return r;
    }
    if (e != Execution::Terminee || !r.Points->Valide()) {
        // Without any message from the program, the reader's own error explains the failure.
        if (e == Execution::Terminee && messages.empty())
            r.Detail = r.Points->Erreur();
        r.Points.reset();
        r.Code = CodeAfc::Facteurs;
        r.Message = kErreurFacteurs;
        return r;
    }
    // The eigenvalues: at least one for each factor read (the program lists every factor
    // that can be non-zero), none negative.
    if (!LitValeursPropres(d + "vp.txt", r.ValeursPropres) ||
        r.ValeursPropres.size() < static_cast<size_t>(r.Points->NbFact)) {
        r.Detail = d + "vp.txt ne donne pas les " + std::to_string(r.Points->NbFact) +
                   " valeurs propres positives ou nulles des facteurs lus";
        r.Points.reset();
        r.ValeursPropres.clear();
        r.Code = CodeAfc::Facteurs;
        r.Message = kErreurFacteurs;
        return r;
    }
    return r;
}

ResultatLanceCah LanceCah(const std::string &dossier, const std::string &programme,
                          const Annulation *annulation) {
    ResultatLanceCah r;
    const std::string d = avecSeparateur(dossier);
    if (d.empty()) {
        r.Detail = "aucun dossier d'échange utilisable";
        return r;
    }
    const std::string prog = programme.empty() ? DossierProgramme() + "qz5cah" : programme;
    Verrou verrou(d + "coran.lock");
    if (!verrou.Tenu()) {
        r.Detail = d + "coran.lock ne peut être ouvert : " + std::strerror(errno);
        return r;
    }
    if (Annulee(annulation)) {
        r.Annule = true;
        return r;
    }
    r.Cah = d + "cah.txt";
    std::remove(r.Cah.c_str());
    const Execution e = execute(prog, d, r.Detail, annulation);
    if (e == Execution::Annulee) {
        supprime(d, {"cah.txt"});
        r = ResultatLanceCah{};
        r.Annule = true;
        return r;
    }
    retireFinDeLigne(r.Detail);
    // Only checks that "cah.txt" exists and can be read; its content is not parsed here.
    r.Ok = e == Execution::Terminee && ::access(r.Cah.c_str(), R_OK) == 0;
    if (!r.Ok && r.Detail.empty())
        r.Detail = prog + " n'a pas écrit " + r.Cah;
    return r;
}

} // namespace morvix
