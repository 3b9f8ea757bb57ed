/*
 * Extracts PDF text in a forked child, under an address-space limit and with core dumps off. The
 * child calls the documents module the parent loaded and streams each page back on a pipe as a
 * length-prefixed record. The parent polls the pipe and stops on cancellation, on a page that
 * takes too long, or on a page or total too large, killing the child in those cases before reaping
 * it. The collected pages are cut into lines, running heads and feet can be dropped, and words
 * hyphenated across lines are rejoined. The text is written as UTF-8 under one page tag per page.
 * ExtraitPagesPdf and ExtraitPagesPdfMemoire instead call the module in the calling process.
 */
#include "import/LecturePdf.h"

#include "import/ModuleDocuments.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <unicode/uchar.h>

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds leave the child's address space unlimited.
#define MORVIX_SANS_LIMITE_MEMOIRE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVIX_SANS_LIMITE_MEMOIRE 1
#endif
#endif

namespace morvix {

namespace {

// Through the documents module: `donnees` null reads the file `chemin`.
bool extrait(const MorvixDocuments *module, const char *chemin, std::string_view *donnees,
             const std::function<bool(std::string &&)> &page, std::string &erreur) {
    // No module: false with `erreur` left as the loader set it.
    if (module == nullptr)
        return false;
    // A lambda without captures converts to the C function pointer the module takes; the
    // std::function travels as the context, and its false becomes 0, which stops extraction.
    auto rappel = [](void *contexte, const char *texte, size_t n) -> int {
        const auto &p = *static_cast<const std::function<bool(std::string &&)> *>(contexte);
        return p(std::string(texte, n)) ? 1 : 0;
    };
    const int statut =
        module->extraitPdf(chemin, donnees != nullptr ? donnees->data() : nullptr,
                           donnees != nullptr ? static_cast<int>(donnees->size()) : 0, rappel,
                           const_cast<void *>(static_cast<const void *>(&page)));
    // Other nonzero statuses give false without touching `erreur`.
    if (statut == MORVIX_PDF_ILLISIBLE)
        erreur = "ce n'est pas un PDF lisible";
    else if (statut == MORVIX_PDF_VERROUILLE)
        erreur = "il est protégé par un mot de passe";
    return statut == MORVIX_PDF_OK;
}

// --- the child -------------------------------------------------------------------------
// Records on the pipe: one type byte ('P' a page, 'E' an error), a 32-bit length, the bytes.

bool ecritTout(int fd, const char *p, size_t n) {
    while (n > 0) {
        const ssize_t k = ::write(fd, p, n);
        // Partial writes are continued and EINTR retried; a write of 0 bytes counts as failure.
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

bool ecritEnregistrement(int fd, char type, std::string_view octets) {
    // A longer page is cut to kPagePdfMax + 1 bytes, still enough for the parent to see it is over
    // the limit. The length goes little-endian: 300 becomes bytes 0x2C, 0x01, 0, 0.
    const auto n = static_cast<uint32_t>(std::min(octets.size(), kPagePdfMax + 1));
    char tete[5] = {type, static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                    static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
    return ecritTout(fd, tete, sizeof tete) && ecritTout(fd, octets.data(), n);
}

// `module` was loaded by the parent: the child takes no lock another thread may have held
// at the fork.
[[noreturn]] void enfant(const MorvixDocuments *module, const std::string &chemin, int fd) {
#ifndef MORVIX_SANS_LIMITE_MEMOIRE
    // The address space of the child (a sanitizer's shadow memory would not fit in it).
    constexpr rlim_t kMemoirePdf = rlim_t{4} << 30;
    const rlimit memoire{kMemoirePdf, kMemoirePdf};
    ::setrlimit(RLIMIT_AS, &memoire);
#endif
    // No core file from a child that crashes on a bad PDF.
    const rlimit coeur{0, 0};
    ::setrlimit(RLIMIT_CORE, &coeur);
    std::string erreur;
    const bool ok = extrait(
        module, chemin.c_str(), nullptr,
        [fd](std::string &&page) { return ecritEnregistrement(fd, 'P', page); }, erreur);
    // A failure travels as an 'E' record, and the exit status stays 0; _exit skips the parent's
    // atexit handlers and stdio buffers inherited at the fork.
    if (!ok)
        ecritEnregistrement(fd, 'E', erreur);
    ::_exit(0);
}

// --- the parent ------------------------------------------------------------------------

class LecturePipe {
  public:
    explicit LecturePipe(int fd) : m_fd(fd) {}
    // Reads what is there; false at the end of the pipe.
    bool Lit() {
        char tampon[1 << 16];
        const ssize_t n = ::read(m_fd, tampon, sizeof tampon);
        if (n < 0)
            return errno == EINTR || errno == EAGAIN;
        if (n == 0)
            return false;
        m_recu.append(tampon, static_cast<size_t>(n));
        return true;
    }
    // The next complete record, if any; `trop` is set for a record above the limit.
    bool Suivant(char &type, std::string &octets, bool &trop) {
        // Nothing is returned until the 5-byte header is complete.
        if (m_recu.size() - m_debut < 5)
            return false;
        const auto *t = reinterpret_cast<const unsigned char *>(m_recu.data() + m_debut);
        const uint32_t n = t[1] | (t[2] << 8) | (t[3] << 16) | (uint32_t{t[4]} << 24);
        // The length is judged from the header alone, so an oversized page is refused before its
        // body is buffered.
        if (n > kPagePdfMax) {
            trop = true;
            return false;
        }
        if (m_recu.size() - m_debut < 5 + size_t{n})
            return false;
        type = static_cast<char>(t[0]);
        octets.assign(m_recu, m_debut + 5, n);
        m_debut += 5 + n;
        // Consumed bytes are dropped only past 1 MiB, so the erase is not paid on every record.
        if (m_debut > (1u << 20)) {
            m_recu.erase(0, m_debut);
            m_debut = 0;
        }
        return true;
    }

  private:
    int m_fd;
    std::string m_recu;
    size_t m_debut = 0;
};

// The code point starting at byte i of UTF-8 text, -1 when malformed.
UChar32 pointCode(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces; a continuation byte found as
    // lead gives -1.
    const int n = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // For n > 0 all n following bytes must lie inside the text; a single byte always fits.
    if (n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1 : 0))
        return -1;
    // "é" (C3 A9): n = 1, c = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    UChar32 c = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    return c;
}

// Whether text ends with a letter (fin) or starts with a lower-case letter.
bool lettre(std::string_view s, bool fin) {
    if (s.empty())
        return false;
    if (!fin) {
        const UChar32 c = pointCode(s, 0);
        return c >= 0 && u_islower(c);
    }
    // Steps back over continuation bytes to the start of the last character.
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    const UChar32 c = pointCode(s, i);
    return c >= 0 && u_isalpha(c);
}

// The hyphen a line ends with (ASCII, soft or Unicode hyphen), or 0.
size_t trait(std::string_view ligne) {
    // The hyphen must follow a letter: "porte-" yes, "12-" no, a lone "-" no.
    for (std::string_view t :
         {std::string_view("-"), std::string_view("\xC2\xAD"), std::string_view("\xE2\x80\x90")})
        if (ligne.size() > t.size() && ligne.substr(ligne.size() - t.size()) == t &&
            lettre(ligne.substr(0, ligne.size() - t.size()), true))
            return t.size();
    return 0;
}

// Cut at '\n' and form feed, trailing blanks and CR removed. Because the loop runs while i <=
// size, a trailing separator adds an empty last line, and an empty page gives one empty line.
std::vector<std::string> lignes(const std::string &page) {
    std::vector<std::string> l;
    size_t i = 0;
    while (i <= page.size()) {
        size_t j = page.find_first_of("\n\f", i);
        if (j == std::string::npos)
            j = page.size();
        std::string ligne = page.substr(i, j - i);
        while (!ligne.empty() && (ligne.back() == ' ' || ligne.back() == '\r'))
            ligne.pop_back();
        l.push_back(std::move(ligne));
        i = j + 1;
    }
    return l;
}

bool vide(const std::string &ligne) {
    return ligne.find_first_not_of(" \t\r") == std::string::npos;
}

// A running head or foot compared across pages: its digits (page numbers) all alike.
std::string cle(const std::string &ligne) {
    std::string k;
    for (char c : ligne)
        if (c != ' ' && c != '\t')
            k += c >= '0' && c <= '9' ? '#' : c;
    return k;
}

// Indexes of the first two and last two lines holding text.
std::vector<size_t> bords(const std::vector<std::string> &l) {
    std::vector<size_t> b;
    for (size_t i = 0, vus = 0; i < l.size() && vus < 2; ++i)
        if (!vide(l[i])) {
            b.push_back(i);
            ++vus;
        }
    for (size_t i = l.size(), vus = 0; i > 0 && vus < 2; --i)
        if (!vide(l[i - 1])) {
            if (std::find(b.begin(), b.end(), i - 1) == b.end())
                b.push_back(i - 1);
            ++vus;
        }
    return b;
}

} // namespace

bool ExtraitPagesPdf(const std::string &chemin, const std::function<bool(std::string &&)> &page,
                     std::string &erreur) {
    return extrait(ModuleDocuments::Charge(erreur), chemin.c_str(), nullptr, page, erreur);
}

bool ExtraitPagesPdfMemoire(std::string_view donnees,
                            const std::function<bool(std::string &&)> &page, std::string &erreur) {
    if (donnees.size() > static_cast<size_t>(INT32_MAX)) {
        erreur = "il est trop grand";
        return false;
    }
    return extrait(ModuleDocuments::Charge(erreur), nullptr, &donnees, page, erreur);
}

bool EcritPagesPdf(std::vector<std::string> &pages, bool sansEntetes, SortieImport &sortie) {
    std::vector<std::vector<std::string>> texte;
    texte.reserve(pages.size());
    bool unTexte = false;
    for (std::string &p : pages) {
        texte.push_back(lignes(p));
        // Each page's raw text is freed once split, so that a page is not held twice at once.
        std::string().swap(p);
        for (const std::string &l : texte.back())
            unTexte = unTexte || !vide(l);
    }
    // No line with text on any page: false, which the caller reports as a scanned document.
    if (!unTexte)
        return false;
    // A key counts once per page. A border line goes when its key is on more than half the pages:
    // with 10 pages, a key on 6 gives 12 > 10 and is cleared, while a key on 5 stays.
    if (sansEntetes && texte.size() >= 2) {
        std::map<std::string, size_t> pagesParCle;
        std::vector<std::vector<size_t>> candidats;
        for (const auto &l : texte) {
            candidats.push_back(bords(l));
            std::vector<std::string> vues;
            for (size_t i : candidats.back())
                vues.push_back(cle(l[i]));
            std::sort(vues.begin(), vues.end());
            vues.erase(std::unique(vues.begin(), vues.end()), vues.end());
            for (const std::string &k : vues)
                ++pagesParCle[k];
        }
        for (size_t p = 0; p < texte.size(); ++p)
            for (size_t i : candidats[p])
                if (pagesParCle[cle(texte[p][i])] * 2 > texte.size())
                    texte[p][i].clear();
    }
    sortie.SourceUtf8(true);
    for (size_t p = 0; p < texte.size(); ++p) {
        // Each page starts with a page tag holding its 1-based number, between line ends.
        sortie.FinLigne();
        sortie.Balise("page", std::to_string(p + 1));
        sortie.FinLigne();
        std::vector<std::string> &l = texte[p];
        for (size_t i = 0; i < l.size(); ++i) {
            if (vide(l[i]))
                continue;
            std::string ligne = std::move(l[i]);
            // A word cut at the line end goes on with the next line that holds text.
            size_t k;
            while ((k = trait(ligne)) > 0) {
                // Lines emptied by the head removal or an earlier join are skipped too.
                size_t j = i + 1;
                while (j < l.size() && vide(l[j]))
                    ++j;
                if (j == l.size())
                    break;
                // l[j] holds text, so `debut` is a valid position.
                const size_t debut = l[j].find_first_not_of(" \t");
                // The next line must start with a lower-case letter: "infor-" followed by "mation"
                // joins into "information", but "Paris" is left alone.
                if (!lettre(std::string_view(l[j]).substr(debut), false))
                    break;
                ligne.resize(ligne.size() - k);
                ligne += l[j].substr(debut);
                l[j].clear();
                // The joined line is emptied and the scan goes on from it, so a chain of cut words
                // keeps joining.
                i = j;
            }
            sortie.Mots(ligne);
            sortie.FinLigne();
        }
    }
    return true;
}

ResultatImport LitPdf(const std::string &chemin, const OptionsImport &options, SortieImport &sortie,
                      const Annulation *annulation) {
    ResultatImport r;
    auto echec = [&](const std::string &cause) {
        r.ok = false;
        r.message = "le PDF " + chemin + " ne peut être lu : " + cause;
        return r;
    };
    // A FIFO or a device is refused before the reader is started: a FIFO without writer
    // would block it.
    const int fd = openRegularForReading(chemin);
    if (fd < 0)
        return echec(causeOf(errno));
    ::close(fd);
    // The module is loaded here, not in the child, so that its absence is told as such.
    std::string erreurModule;
    const MorvixDocuments *module = ModuleDocuments::Charge(erreurModule);
    if (module == nullptr)
        return echec(erreurModule);
    int tube[2];
    // O_CLOEXEC keeps the pipe out of any program started later.
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return echec(std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(tube[0]);
        ::close(tube[1]);
        return echec(std::strerror(e));
    }
    if (pid == 0) {
        ::close(tube[0]);
        // enfant never returns.
        enfant(module, chemin, tube[1]);
    }
    ::close(tube[1]);
    LecturePipe pipe(tube[0]);
    std::vector<std::string> pages;
    size_t total = 0;
    std::string cause;
    int attente = 0; // tenths of a second since the last page
    bool ouvert = true;
    while (ouvert && cause.empty()) {
        pollfd p{tube[0], POLLIN, 0};
        // 100 ms polls: `attente` counts empty polls, and kSecondesPagePdf * 10 of them in a row
        // means a stalled page.
        const int k = ::poll(&p, 1, 100);
        if (Annulee(annulation)) {
            r.annule = true;
            break;
        }
        if (k == 0) {
            if (++attente > kSecondesPagePdf * 10)
                cause = "une page prend plus de " + std::to_string(kSecondesPagePdf) +
                        " secondes (fichier piégé ?)";
            continue;
        }
        // False at the end of the pipe, which ends the loop once the records already read have
        // been handled.
        ouvert = pipe.Lit();
        char type = 0;
        std::string octets;
        bool trop = false;
        while (cause.empty() && pipe.Suivant(type, octets, trop)) {
            attente = 0;
            if (type == 'E') {
                cause = octets.empty() ? "erreur de lecture" : octets;
            } else {
                total += octets.size();
                if (total > kTextePdfMax)
                    cause = "son texte dépasse 512 Mo";
                // A page past the total limit is still stored, but `cause` now ends the read and
                // the pages are dropped.
                pages.push_back(std::move(octets));
            }
        }
        if (trop)
            cause = "une page dépasse 64 Mo de texte";
    }
    ::close(tube[0]);
    // The child is killed only when the parent stops early; otherwise it has closed the pipe by
    // exiting.
    if (r.annule || !cause.empty())
        ::kill(pid, SIGKILL);
    int statut = 0;
    // The child is always reaped, retrying on EINTR, so it never lingers.
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    if (r.annule)
        return r;
    if (!cause.empty())
        return echec(cause);
    // A child killed by a signal, or exiting nonzero, has failed even when some pages came
    // through.
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
        return echec("son analyse a échoué (mémoire ou temps dépassés, ou fichier endommagé)");
    if (pages.empty())
        return echec("il n'a aucune page");
    // Counts pages received, including pages without text.
    r.nbUnites = static_cast<int64_t>(pages.size());
    if (!EcritPagesPdf(pages, options.pdfSansEntetes, sortie))
        return echec("il n'a pas de texte (un document numérisé ?) ; il faut d'abord le passer "
                     "par une reconnaissance de caractères");
    sortie.Termine();
    r.nbRemplaces = sortie.NbRemplaces();
    r.nbEspaces = sortie.NbEspaces();
    return r;
}

} // namespace morvix
