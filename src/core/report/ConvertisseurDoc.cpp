#include "report/ConvertisseurDoc.h"

#include "import/ModuleDocuments.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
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

// Little-endian integers of a byte buffer.
uint32_t lit32(const unsigned char *p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t lit16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The streams at the top of a compound file, the regular file at `chemin` opened once,
// read by libgsf through the documents module. A damaged file, or a missing module, only
// tells nothing, and the converter's text is kept as it is.
class Compose {
  public:
    explicit Compose(const std::string &chemin) {
        std::string erreur;
        module_ = ModuleDocuments::Charge(erreur);
        if (module_ == nullptr)
            return;
        std::FILE *f = fopenRegular(chemin);
        if (f == nullptr)
            return;
        fichier_ = module_->ouvreCompose(chemin.c_str(), f);
    }
    ~Compose() {
        if (fichier_ != nullptr)
            module_->fermeCompose(fichier_);
    }
    Compose(const Compose &) = delete;
    Compose &operator=(const Compose &) = delete;

    int64_t taille() const { return fichier_ != nullptr ? module_->tailleCompose(fichier_) : 0; }

    // The first `n` bytes of the stream named `nom`, or an empty buffer.
    std::vector<unsigned char> debut(const std::string &nom, size_t n) const {
        std::vector<unsigned char> v(n);
        if (fichier_ == nullptr || module_->debutCompose(fichier_, nom.c_str(), v.data(), n) == 0)
            v.clear();
        return v;
    }

  private:
    const MorvixDocuments *module_ = nullptr;
    void *fichier_ = nullptr;
};

// Cuts catdoc's output after `n` characters (UTF-8 sequences).
void garde(std::string &texte, int64_t n) {
    for (size_t i = 0; i < texte.size(); ++i)
        if ((static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80 && n-- == 0) {
            texte.resize(i);
            return;
        }
}

// What catdoc's output is checked against: the main text of a Word 97–2003 document, one
// code unit per character position, and its fields, each as the positions of its start
// mark, separator (-1 when it has no result) and end mark.
struct TextePrincipal {
    std::vector<char16_t> unites;
    struct Champ {
        int64_t debut = 0;
        int64_t separateur = -1;
        int64_t fin = 0;
    };
    std::vector<Champ> champs;
};

// The fields from the main text's field table (n + 1 positions, then n two-byte descriptions
// whose low five bits tell the mark); false when the table is not sound.
bool litChamps(const unsigned char *plc, int64_t lcb, int64_t texte,
               std::vector<TextePrincipal::Champ> &champs) {
    const int64_t n = (lcb - 4) / 6;
    std::vector<TextePrincipal::Champ> ouverts;
    int64_t avant = -1;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t cp = static_cast<int32_t>(lit32(plc + 4 * i));
        const int marque = plc[4 * (n + 1) + 2 * i] & 0x1F;
        if (cp <= avant || cp >= texte)
            return false;
        avant = cp;
        if (marque == 0x13) {
            ouverts.push_back({cp, -1, 0});
        } else if (marque == 0x14 && !ouverts.empty() && ouverts.back().separateur < 0) {
            ouverts.back().separateur = cp;
        } else if (marque == 0x15 && !ouverts.empty()) {
            champs.push_back(ouverts.back());
            champs.back().fin = cp;
            ouverts.pop_back();
        } else {
            return false;
        }
    }
    return ouverts.empty();
}

// The main text through the piece table (each piece 8-bit Windows-1252 or UTF-16), when the
// document has fields; empty when it has none or when the file cannot tell.
TextePrincipal textePrincipal(const std::string &chemin) {
    TextePrincipal t;
    const Compose fichier(chemin);
    const int64_t taille = fichier.taille();
    // Word 97's layout: 14 short and 22 long counts, then the offsets and sizes of the
    // structures in the table stream (the field table 16th, the piece table 33rd).
    const std::vector<unsigned char> fib = fichier.debut("WordDocument", 0x1AA);
    const bool fib97 = fib.size() == 0x1AA && lit16(fib.data()) == 0xA5EC &&
                       lit16(fib.data() + 2) >= 0xC1 && lit16(fib.data() + 0x20) == 14 &&
                       lit16(fib.data() + 0x3E) == 22 && lit16(fib.data() + 0x98) >= 34;
    const int64_t texte = fib97 ? static_cast<int32_t>(lit32(fib.data() + 0x4C)) : 0;
    const int64_t fcChamps = fib97 ? lit32(fib.data() + 0x11A) : 0;
    const int64_t lcbChamps = fib97 ? lit32(fib.data() + 0x11E) : 0;
    const int64_t fcPieces = fib97 ? lit32(fib.data() + 0x1A2) : 0;
    const int64_t lcbPieces = fib97 ? lit32(fib.data() + 0x1A6) : 0;
    std::vector<unsigned char> table;
    const int64_t finTable = std::max(fcChamps + lcbChamps, fcPieces + lcbPieces);
    if (texte > 0 && texte <= taille && lcbChamps >= 10 && (lcbChamps - 4) % 6 == 0 &&
        lcbPieces > 0 && finTable <= taille) {
        const char *nom = (lit16(fib.data() + 0x0A) & 0x0200) != 0 ? "1Table" : "0Table";
        table = fichier.debut(nom, static_cast<size_t>(finTable));
    }
    if (table.empty() || !litChamps(table.data() + fcChamps, lcbChamps, texte, t.champs))
        return {};
    // The piece table: property runs (0x01, size, bytes), then 0x02, its size, n + 1
    // positions and n eight-byte pieces whose bytes 2–5 say where the text is and how wide.
    const unsigned char *clx = table.data() + fcPieces;
    int64_t k = 0;
    while (k + 3 <= lcbPieces && clx[k] == 0x01)
        k += 3 + lit16(clx + k + 1);
    const int64_t lcb = k + 5 <= lcbPieces && clx[k] == 0x02 ? lit32(clx + k + 1) : 0;
    if (lcb < 16 || (lcb - 4) % 12 != 0 || k + 5 + lcb > lcbPieces)
        return {};
    const unsigned char *plc = clx + k + 5;
    const int64_t n = (lcb - 4) / 12;
    struct Piece {
        int64_t debut, fin, octet;
        bool etroit;
    };
    std::vector<Piece> pieces;
    int64_t finFlux = 0;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t debut = static_cast<int32_t>(lit32(plc + 4 * i));
        const int64_t fin = std::min<int64_t>(static_cast<int32_t>(lit32(plc + 4 * i + 4)), texte);
        if (debut >= texte)
            break;
        const uint32_t fc = lit32(plc + 4 * (n + 1) + 8 * i + 2);
        const bool etroit = (fc & 0x40000000) != 0;
        const int64_t octet = etroit ? (fc & 0x3FFFFFFF) / 2 : fc;
        if (debut != (pieces.empty() ? 0 : pieces.back().fin) || fin <= debut)
            return {};
        pieces.push_back({debut, fin, octet, etroit});
        finFlux = std::max(finFlux, octet + (fin - debut) * (etroit ? 1 : 2));
    }
    const std::vector<unsigned char> flux =
        !pieces.empty() && pieces.back().fin == texte && finFlux <= taille
            ? fichier.debut("WordDocument", static_cast<size_t>(finFlux))
            : std::vector<unsigned char>{};
    if (flux.empty())
        return {};
    t.unites.reserve(static_cast<size_t>(texte));
    for (const Piece &p : pieces)
        for (int64_t cp = 0; cp < p.fin - p.debut; ++cp)
            t.unites.push_back(p.etroit ? static_cast<char16_t>(flux[p.octet + cp])
                                        : static_cast<char16_t>(lit16(&flux[p.octet + 2 * cp])));
    return t;
}

// The byte offset in catdoc's output (UTF-8) of each character position of the main text,
// -1 for a character it leaves out, and at the end where the main text ends there; empty
// when the output is not the main text as expected. catdoc gives a paragraph end as a line
// feed, a field's mark as a blank, a printable character as itself (one other character for
// a character outside ASCII) and another control character as one character or none.
std::vector<int64_t> aligne(const std::vector<char16_t> &unites, const std::string &sortie) {
    std::vector<size_t> car; // the byte offset of each character of the output
    for (size_t i = 0; i < sortie.size(); ++i)
        if ((static_cast<unsigned char>(sortie[i]) & 0xC0) != 0x80)
            car.push_back(i);
    const auto va = [&](char16_t u, size_t j) {
        if (j >= car.size())
            return false;
        const auto o = static_cast<unsigned char>(sortie[car[j]]);
        if (u == 0x0D)
            return o == '\n';
        if (u == 0x13 || u == 0x14 || u == 0x15)
            return o == ' ';
        if (u >= 0x20 && u < 0x80)
            return o == u;
        return u >= 0x80 && (o >= 0x80 || o == '?');
    };
    std::vector<int64_t> position(unites.size() + 1, -1);
    size_t j = 0;
    for (size_t i = 0; i < unites.size(); ++i) {
        const char16_t u = unites[i];
        if (u >= 0xDC00 && u < 0xE000)
            continue; // the second half of a pair, given with the first
        const bool autreControle = u < 0x20 && u != 0x0D && (u < 0x13 || u > 0x15);
        if (autreControle && (j >= car.size() || (i + 1 < unites.size() && va(unites[i + 1], j))))
            continue;
        if (!autreControle && !va(u, j))
            return {};
        position[i] = static_cast<int64_t>(car[j++]);
    }
    position.back() = static_cast<int64_t>(j < car.size() ? car[j] : sortie.size());
    return position;
}

// Cuts catdoc's output after the main text and takes its fields' codes out: from the start
// mark to the separator (to the end mark when there is no result), and the end mark, the
// result kept. False, the output untouched, when it does not match the main text.
bool gardeTextePrincipal(std::string &sortie, const TextePrincipal &t, bool coupe) {
    // The table's marks must be the text's: a mark is never left out, so each has its blank.
    const auto est = [&](int64_t cp, char16_t m) {
        return cp >= 0 && cp < static_cast<int64_t>(t.unites.size()) &&
               t.unites[static_cast<size_t>(cp)] == m;
    };
    for (const TextePrincipal::Champ &c : t.champs)
        if (!est(c.debut, 0x13) || !est(c.fin, 0x15) ||
            (c.separateur >= 0 && !est(c.separateur, 0x14)))
            return false;
    if (t.unites.empty())
        return false;
    const std::vector<int64_t> position = aligne(t.unites, sortie);
    if (position.empty())
        return false;
    const auto fin = static_cast<size_t>(position.back());
    if (!coupe && sortie.find_first_not_of("\n\f", fin) != std::string::npos)
        return false;
    std::vector<bool> retire(fin, false);
    const auto marque = [&](int64_t debut, int64_t dernier) {
        std::fill(retire.begin() + position[static_cast<size_t>(debut)],
                  retire.begin() + position[static_cast<size_t>(dernier)] + 1, true);
    };
    for (const TextePrincipal::Champ &c : t.champs) {
        marque(c.debut, c.separateur >= 0 ? c.separateur : c.fin);
        marque(c.fin, c.fin);
    }
    std::string reste;
    reste.reserve(fin);
    for (size_t i = 0; i < fin; ++i)
        if (!retire[i])
            reste += sortie[i];
    sortie = std::move(reste);
    return true;
}

} // namespace

int64_t CaracteresTextePrincipal(const std::string &chemin) {
    if (!SignatureWord(chemin))
        return -1;
    const std::vector<unsigned char> fib = Compose(chemin).debut("WordDocument", 0x6C);
    // Word 97 and later: the main text's length, then those of the footnotes, headers and
    // footers, a reserved count, annotations, endnotes, text boxes and header text boxes.
    if (fib.size() < 0x6C || lit16(fib.data()) != 0xA5EC || lit16(fib.data() + 2) < 0xC1)
        return -1;
    const int64_t principal = static_cast<int32_t>(lit32(fib.data() + 0x4C));
    int64_t autres = 0;
    for (int o = 0x50; o < 0x6C; o += 4)
        if (o != 0x58)
            autres += static_cast<int32_t>(lit32(fib.data() + o));
    return principal > 0 && autres > 0 ? principal : -1;
}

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
    int64_t principal = 0; // characters of the main text to keep, -1 when all are
    for (const Convertisseur &c : convertisseurs) {
        std::vector<std::string> arguments = c;
        arguments.push_back(chemin);
        const bool catdoc = c[0] == "catdoc" || (c[0].size() > 7 && c[0].ends_with("/catdoc"));
        // Without the module catdoc's text could not be checked against the document's.
        std::string erreurModule;
        if (catdoc && ModuleDocuments::Charge(erreurModule) == nullptr)
            return echec(erreurModule);
        Sortie s = execute(arguments, limites, maxSortie, annulation);
        // catdoc gives the headers, footers, notes and text boxes after the main text, and
        // fields with their codes: the main text is kept, without the codes, where its output
        // matches the document's text; else cut after as many characters as the main text.
        TextePrincipal lu;
        if (catdoc) {
            if (principal == 0)
                principal = CaracteresTextePrincipal(chemin);
            lu = textePrincipal(chemin);
        }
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
                if (!gardeTextePrincipal(s.sortie, lu, principal > 0) && principal > 0)
                    garde(s.sortie, principal);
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
