/*
 * Opens an input text so that it can be read again by offset. A regular file keeps its own
 * descriptor. Standard input, a pipe or a FIFO is drained by CopieBornee into a scratch file whose
 * duplicated descriptor is kept. CopieBornee polls a non-blocking descriptor every 100 ms, so that
 * it can notice cancellation, give up on a FIFO that no program writes into, and stop at the size
 * bound that TailleOctets parses. EntreeTexte closes its descriptor only when it owns it, which is
 * never the case for standard input.
 */
#include "util/EntreeTexte.h"

#include "util/SafeFiles.h"
#include "util/TempFile.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvix {

namespace {

// The bound is written in the largest unit that divides it exactly: 2 << 30 gives "2 Gio", 1536
// gives "1536 octets".
std::string taille(int64_t octets) {
    if (octets % (int64_t{1} << 30) == 0)
        return std::to_string(octets >> 30) + " Gio";
    if (octets % (int64_t{1} << 20) == 0)
        return std::to_string(octets >> 20) + " Mio";
    return std::to_string(octets) + " octets";
}

// A pipe handed over by name (/dev/fd/N of a process substitution) has its writer already;
// a FIFO of a folder may have none yet.
bool tubeAnonyme(const std::string &chemin) {
    // readlink does not terminate the buffer and may cut the target at 16 bytes; the comparison
    // only needs the first five.
    char cible[16];
    const ssize_t n = ::readlink(chemin.c_str(), cible, sizeof cible);
    return n >= 5 && std::string_view(cible, 5) == "pipe:";
}

} // namespace

bool CopieBornee(int entree, int sortie, int64_t limite, const std::string &chemin,
                 std::string &erreur, const Annulation *annulation, int attenteMs) {
    const std::string nom = chemin == "-" ? std::string("l'entrée standard") : chemin;
    // Standard input and an anonymous pipe already have their writer, so they are waited for
    // without limit (-1).
    if (chemin == "-" || tubeAnonyme(chemin))
        attenteMs = -1;
    ::fcntl(entree, F_SETFL, ::fcntl(entree, F_GETFL) | O_NONBLOCK);
    std::vector<char> tampon(1 << 16);
    int64_t ecrits = 0;
    bool ecrivain = false; // a writer showed itself: data, or the end of its writing
    int attendu = 0;
    for (;;) {
        if (Annulee(annulation)) {
            erreur = "lecture de " + nom + " annulée";
            return false;
        }
        pollfd p{entree, POLLIN, 0};
        // Waits at most 100 ms, so cancellation is checked about ten times a second and the wait
        // for a writer is counted in 100 ms steps.
        const int n = ::poll(&p, 1, 100);
        if (n < 0 && errno != EINTR) {
            erreur = "le texte " + nom + " ne peut être lu (" + causeOf(errno) + ")";
            return false;
        }
        if (n <= 0) {
            // Timeouts and interrupted polls both count here; with attenteMs at 5000, a FIFO that
            // stays silent fails after fifty of them, but once data came the wait has no limit.
            attendu += 100;
            if (!ecrivain && attenteMs >= 0 && attendu >= attenteMs) {
                erreur = "aucun programme n'écrit dans le tube " + nom + " (attendu " +
                         std::to_string(attenteMs / 1000) + " s)";
                return false;
            }
            continue;
        }
        const ssize_t lu = ::read(entree, tampon.data(), tampon.size());
        if (lu < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (lu < 0) {
            erreur = "le texte " + nom + " ne peut être lu (" + causeOf(errno) + ")";
            return false;
        }
        // Zero bytes read is the end of the writing and ends the copy with success, even before
        // any data, which gives an empty text.
        if (lu == 0)
            return true;
        ecrivain = true;
        // The bound is checked before writing, so the copy never exceeds `limite`: with 1 Mio, a
        // read taking the total to 1 Mio + 1 fails and none of it is written.
        if (ecrits + lu > limite) {
            erreur = "le texte " + nom + " lu sur un tube dépasse " + taille(limite) +
                     " : donnez une limite plus grande (--limite-entree) ou enregistrez-le "
                     "d'abord dans un fichier";
            return false;
        }
        // Each piece goes at its own offset, so the copy starts at offset 0 of `sortie` whatever
        // its file position.
        if (!writeAllAt(sortie, tampon.data(), static_cast<size_t>(lu), ecrits)) {
            erreur = "le texte " + nom + " ne peut être copié (" + causeOf(errno) + ")";
            return false;
        }
        ecrits += lu;
    }
}

// Digits then at most one suffix letter: "512k" gives 524288, "2G" gives 2147483648. Passing 2^50
// stops the digits; a sign, a space, a lower-case m or g, or two letters give -1.
int64_t TailleOctets(const std::string &texte) {
    if (texte.empty())
        return -1;
    int64_t valeur = 0;
    size_t i = 0;
    for (; i < texte.size() && texte[i] >= '0' && texte[i] <= '9'; ++i) {
        valeur = valeur * 10 + (texte[i] - '0');
        if (valeur > (int64_t{1} << 50))
            return -1;
    }
    if (i == 0)
        return -1;
    if (i == texte.size())
        return valeur;
    if (i + 1 != texte.size())
        return -1;
    switch (texte[i]) {
    case 'K':
    case 'k':
        return valeur << 10;
    case 'M':
        return valeur << 20;
    case 'G':
        return valeur << 30;
    default:
        return -1;
    }
}

EntreeTexte::~EntreeTexte() {
    if (m_proprietaire && m_fd >= 0)
        ::close(m_fd);
}

bool EntreeTexte::Ouvre(const std::string &chemin, const std::string &dossierCopie, int64_t limite,
                        const Annulation *annulation, int attenteMs) {
    m_erreur.clear();
    int entree = STDIN_FILENO;
    if (chemin != "-") {
        // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOCTTY keeps a terminal
        // from becoming the controlling one.
        entree = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (entree < 0) {
            m_erreur = "le fichier " + chemin + " ne peut être lu (" + causeOf(errno) + ")";
            return false;
        }
    }
    struct stat st {};
    if (::fstat(entree, &st) != 0) {
        m_erreur = "le fichier " + chemin + " ne peut être lu (" + causeOf(errno) + ")";
        if (entree != STDIN_FILENO)
            ::close(entree);
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        m_fd = entree;
        // A regular file is read in place; standard input is not owned, so the destructor leaves
        // it open.
        m_proprietaire = entree != STDIN_FILENO;
        return true;
    }
    // Standard input is read whatever it is (a terminal, a device within the bound); a
    // named device, socket or folder is not a text.
    if (entree != STDIN_FILENO && !S_ISFIFO(st.st_mode)) {
        m_erreur = S_ISDIR(st.st_mode)
                       ? "le texte " + chemin + " est un dossier"
                       : "le texte " + chemin +
                             " n'est pas un fichier ordinaire (périphérique ou socket) : "
                             "il n'est pas lu";
        ::close(entree);
        return false;
    }
    TempFile copie;
    // The copy runs only once the scratch file exists; either step that fails leaves its cause in
    // m_erreur.
    const bool cree = copie.create(dossierCopie + "entree", true, m_erreur);
    const bool copiee =
        cree && CopieBornee(entree, copie.fd(), limite, chemin, m_erreur, annulation, attenteMs);
    // The source is closed whether or not the copy succeeded, since only the copy is read from now
    // on.
    if (entree != STDIN_FILENO)
        ::close(entree);
    if (!copiee)
        return false;
    // The object owns a duplicate of the scratch file's descriptor, so m_fd stays open whatever
    // `copie` does with its own at the end of this scope.
    m_fd = ::dup(copie.fd());
    m_proprietaire = true;
    m_copie = true;
    return m_fd >= 0;
}

} // namespace morvix
