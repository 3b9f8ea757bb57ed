/*
 * Turns an input text into Windows-1252: it tells whether a file is UTF-8, a Unicode form marked
 * by a byte order mark, or already single-byte, and for UTF-8 or Unicode it writes a converted
 * copy named ".cp1252.txt" beside it. ValidateurUtf8 checks UTF-8 byte by byte, keeping its state
 * across pieces. ConvertisseurCp1252 holds back the last unfinished line and converts each
 * finished piece through UTF-16 and NFC, counting replaced and blanked characters. DetecteTexte
 * scans the whole file for NUL bytes and validity, and ConvertitTexte's choice between decoding,
 * converting and copying bytes unchanged depends on its result; ConvertitTexteCp1252 runs both and
 * reports failure, cancel or counts.
 */
#include "util/ConversionEntree.h"

#include "util/Encoding.h"
#include "util/EntreeTexte.h"
#include "util/FichierRemplace.h"
#include "util/ParallelRun.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace morvix {

namespace {

// Read size for conversion, 1 MiB.
constexpr size_t kMorceau = 1 << 20;
// The detection reads smaller pieces, which stay in the cache between the read and the search.
constexpr size_t kMorceauDetection = size_t{128} << 10;
// From this size on, the detection reads the text in two halves at once.
constexpr int64_t kPartageDetection = int64_t{4} << 20;
// A piece kept back without a line feed is converted anyway past this size, cut before an
// ASCII byte (a starter: nothing before it composes with what follows).
constexpr size_t kResteMax = 4 << 20;

// What a character with no Windows-1252 byte becomes: the substitute byte, a blank, or nothing.
enum class Sort { Garde, Blanc, Supprime };

// For example U+2009 (thin space) gives a blank, U+200D (zero width joiner) is dropped, and
// anything else unmapped is kept as a substitute.
Sort sortHorsJeu(char32_t c) {
    if ((c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000)
        return Sort::Blanc;
    if (c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF)
        return Sort::Supprime;
    return Sort::Garde;
}

std::string erreurFichier(const std::string &chemin) {
    // strerror reads errno when this is called, so it must come right after the failing call.
    return "le fichier " + chemin + " ne peut être lu : " + std::strerror(errno);
}

} // namespace

void ValidateurUtf8::Ajoute(std::string_view octets) {
    // m_reste counts the continuation bytes still due, and m_min and m_max bound the next one;
    // they persist between calls, so a character split across two pieces still validates. Once
    // invalid, the validator ignores all later bytes.
    for (char ch : octets) {
        if (!m_valide)
            return;
        const auto b = static_cast<unsigned char>(ch);
        if (m_reste > 0) {
            // Only the first continuation byte has narrowed bounds: E0 needs A0 to BF (no overlong
            // forms), ED needs 80 to 9F (no surrogates), F0 needs 90 to BF, and F4 needs 80 to 8F
            // (nothing above U+10FFFF); after it the bounds go back to 80 to BF.
            if (b < m_min || b > m_max) {
                m_valide = false;
                return;
            }
            --m_reste;
            m_min = 0x80;
            m_max = 0xBF;
            continue;
        }
        if (b < 0x80)
            continue;
        // Set for any byte of 0x80 or above, even one judged invalid just below.
        m_horsAscii = true;
        if (b >= 0xC2 && b <= 0xDF) {
            m_reste = 1;
        } else if (b == 0xE0) {
            m_reste = 2;
            m_min = 0xA0;
        } else if (b == 0xED) {
            m_reste = 2;
            m_max = 0x9F;
        } else if (b >= 0xE1 && b <= 0xEF) {
            m_reste = 2;
        } else if (b == 0xF0) {
            m_reste = 3;
            m_min = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            m_reste = 3;
        } else if (b == 0xF4) {
            m_reste = 3;
            m_max = 0x8F;
        } else {
            // Bytes 80 to C1 and F5 to FF cannot begin a character.
            m_valide = false;
        }
    }
}

ConvertisseurCp1252::ConvertisseurCp1252() = default;
ConvertisseurCp1252::~ConvertisseurCp1252() = default;

void ConvertisseurCp1252::Ajoute(std::string_view utf8, std::string &sortie) {
    m_reste.append(utf8);
    // Everything up to and including the last line feed is converted now; the rest waits for later
    // pieces or for Termine.
    size_t fin = m_reste.rfind('\n');
    if (fin != std::string::npos) {
        ++fin;
    } else if (m_reste.size() > kResteMax) {
        fin = m_reste.size();
        while (fin > 0 && static_cast<unsigned char>(m_reste[fin - 1]) >= 0x80)
            --fin;
        if (fin > 0) {
            --fin; // the ASCII byte stays with what follows
        } else {
            // No ASCII byte at all: cut before the last character's first byte, so that no
            // character is split (and the last one keeps the marks that may follow it).
            fin = m_reste.size() - 1;
            // Steps back over continuation bytes (10xxxxxx) to the last lead byte; if the only
            // lead byte is at 0, the whole piece is converted.
            while (fin > 0 && (static_cast<unsigned char>(m_reste[fin]) & 0xC0) == 0x80)
                --fin;
            if (fin == 0)
                fin = m_reste.size();
        }
    } else {
        return;
    }
    // Converted before erase because the view points into m_reste.
    convertit(std::string_view(m_reste).substr(0, fin), sortie);
    m_reste.erase(0, fin);
}

void ConvertisseurCp1252::Termine(std::string &sortie) {
    // Must be called once at the end, or the held-back tail is lost.
    convertit(m_reste, sortie);
    m_reste.clear();
}

void ConvertisseurCp1252::convertit(std::string_view utf8, std::string &sortie) {
    if (utf8.empty())
        return;
    // A UTF-8 byte order mark is dropped only at the very start of the stream.
    if (m_debut) {
        m_debut = false;
        if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
            utf8.remove_prefix(3);
    }
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // ASCII bytes are the same in Windows-1252, so a pure-ASCII piece skips ICU.
    if (ascii) {
        sortie.append(utf8);
        return;
    }
    UErrorCode statut = U_ZERO_ERROR;
    int32_t longueur = 0, substitutions = 0;
    // UTF-16 never needs more code units than UTF-8 has bytes; the extra one is room for a
    // terminator. Invalid UTF-8 becomes U+FFFD.
    m_utf16.resize(utf8.size() + 1);
    u_strFromUTF8WithSub(reinterpret_cast<UChar *>(m_utf16.data()),
                         static_cast<int32_t>(m_utf16.size()), &longueur, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, &substitutions, &statut);
    if (U_FAILURE(statut)) {
        // Only a piece larger than 2 GB could fail here; keep its ASCII.
        for (char c : utf8)
            if (static_cast<unsigned char>(c) < 0x80)
                sortie.push_back(c);
            else
                ++m_remplaces;
        return;
    }
    const UChar *texte = reinterpret_cast<const UChar *>(m_utf16.data());
    const UNormalizer2 *nfc = unorm2_getNFCInstance(&statut);
    // Normalizes only when the quick check does not answer YES. For instance, 'e' followed by
    // U+0301 composes to U+00E9, which has a single Windows-1252 byte, instead of 'e' plus a
    // substitute. If normalization fails, the unnormalized text is used.
    if (U_SUCCESS(statut) && unorm2_quickCheck(nfc, texte, longueur, &statut) != UNORM_YES &&
        U_SUCCESS(statut)) {
        m_nfc.resize(static_cast<size_t>(longueur) * 3 + 1);
        UErrorCode s2 = U_ZERO_ERROR;
        const int32_t n =
            unorm2_normalize(nfc, texte, longueur, reinterpret_cast<UChar *>(m_nfc.data()),
                             static_cast<int32_t>(m_nfc.size()), &s2);
        if (U_SUCCESS(s2)) {
            texte = reinterpret_cast<const UChar *>(m_nfc.data());
            longueur = n;
        }
    }
    sortie.reserve(sortie.size() + static_cast<size_t>(longueur));
    for (int32_t i = 0; i < longueur;) {
        UChar32 c;
        // U16_NEXT joins a surrogate pair into one code point.
        U16_NEXT(texte, i, longueur, c);
        const int octet = unicodeToCp1252(static_cast<char32_t>(c));
        if (octet >= 0) {
            sortie.push_back(static_cast<char>(octet));
            continue;
        }
        switch (sortHorsJeu(static_cast<char32_t>(c))) {
        case Sort::Blanc:
            sortie.push_back(' ');
            ++m_espaces;
            break;
        case Sort::Supprime:
            // Dropped characters are counted with the blanks, as the message from
            // ResumeRemplacements states.
            ++m_espaces;
            break;
        case Sort::Garde:
            sortie.push_back(kSubstitutCp1252);
            ++m_remplaces;
            break;
        }
    }
}

// One-shot conversion of a text held in memory; either count pointer may be null.
std::string Utf8VersCp1252(std::string_view utf8, int64_t *nbRemplaces, int64_t *nbEspaces) {
    ConvertisseurCp1252 conv;
    std::string sortie;
    conv.Ajoute(utf8, sortie);
    conv.Termine(sortie);
    if (nbRemplaces)
        *nbRemplaces = conv.NbRemplaces();
    if (nbEspaces)
        *nbEspaces = conv.NbEspaces();
    return sortie;
}

// A UTF-8 byte order mark is enough; otherwise the bytes must be valid and contain at least one
// non-ASCII byte, so pure ASCII gives false.
bool EstUtf8(std::string_view octets) {
    if (octets.substr(0, 3) == "\xEF\xBB\xBF")
        return true;
    ValidateurUtf8 v;
    v.Ajoute(octets);
    return v.Valide() && v.HorsAscii();
}

DetectionEncodage DetecteEncodageFichier(const std::string &chemin, EncodageEntree mode,
                                         const Annulation *annulation) {
    DetectionEncodage d;
    // An explicit mode reads nothing and keeps the default ok.
    if (mode != EncodageEntree::Auto) {
        d.utf8 = mode == EncodageEntree::Utf8;
        return d;
    }
    const int fd = openRegularForReading(chemin);
    if (fd < 0) {
        d.ok = false;
        d.message = "le fichier " + chemin + " ne peut être lu : " + causeOf(errno);
        return d;
    }
    const DetectionTexte t = DetecteTexte(fd, mode, chemin, annulation);
    ::close(fd);
    // A UTF-16 or UTF-32 text with a mark is refused here, with a message asking for UTF-8.
    d.ok = t.ok && !t.unicode;
    d.annule = t.annule;
    d.utf8 = t.utf8;
    d.message = t.unicode ? "le texte " + chemin + " est en " + NomForme(t.forme) +
                                " : enregistrez-le en UTF-8 pour ce format"
                          : t.message;
    return d;
}

// "/d/texte.v1.txt" gives "/d/texte.v1.cp1252.txt"; "/d.x/texte" gives "/d.x/texte.cp1252.txt"
// because a dot before the name is ignored; ".profil" gives ".profil.cp1252.txt" because a leading
// dot is not an extension.
std::string CheminCopieCp1252(const std::string &chemin) {
    const size_t barre = chemin.rfind('/');
    const size_t debutNom = barre == std::string::npos ? 0 : barre + 1;
    const size_t point = chemin.rfind('.');
    const size_t fin = point != std::string::npos && point > debutNom ? point : chemin.size();
    return chemin.substr(0, fin) + ".cp1252.txt";
}

namespace {

// What a reading of [from, to) (to -1: the end of the file) met first: a NUL byte, a read
// error or a cancel (nothing: it read through). `v`, when given, validates the bytes read
// while it stays valid.
struct Parcours {
    // Absolute file offset of the first NUL byte, -1 when none was met.
    int64_t nul = -1;
    std::string erreur; // the message of a read error
    bool annule = false;
    bool rien() const { return nul < 0 && erreur.empty() && !annule; }
};

Parcours parcourt(int fd, int64_t from, int64_t to, ValidateurUtf8 *v, const std::string &nom,
                  const Annulation *annulation) {
    Parcours p;
    std::string morceau(kMorceauDetection, '\0');
    // Stops at the first NUL, a read error, the end (a read of 0) or a cancel, which is checked
    // after each piece.
    for (int64_t position = from; to < 0 || position < to;) {
        const size_t voulu =
            to < 0 ? morceau.size()
                   : static_cast<size_t>(std::min<int64_t>(kMorceauDetection, to - position));
        const int64_t lu = readAt(fd, morceau.data(), voulu, position);
        if (lu < 0)
            p.erreur = erreurFichier(nom);
        if (lu <= 0)
            break;
        const std::string_view vue(morceau.data(), static_cast<size_t>(lu));
        if (const void *nul = std::memchr(vue.data(), 0, vue.size())) {
            p.nul = position + (static_cast<const char *>(nul) - vue.data());
            break;
        }
        if (v && !v->Invalide())
            v->Ajoute(vue);
        position += lu;
        if (Annulee(annulation)) {
            p.annule = true;
            break;
        }
    }
    return p;
}

} // namespace

DetectionTexte DetecteTexte(int fd, EncodageEntree mode, const std::string &nom,
                            const Annulation *annulation) {
    DetectionTexte d;
    char tete[4];
    // The first 4 bytes are enough to recognize any byte order mark.
    const int64_t n = readAt(fd, tete, sizeof tete, 0);
    if (n < 0) {
        d.ok = false;
        d.message = erreurFichier(nom);
        return d;
    }
    bool bom = false;
    if (mode == EncodageEntree::Auto) {
        const std::string_view debut(tete, static_cast<size_t>(n));
        size_t longueur = 0;
        // A Unicode mark returns at once without scanning for NUL bytes.
        if (MarqueUnicode(debut, d.forme, longueur)) {
            d.unicode = true;
            return d;
        }
        // A UTF-8 mark makes the text UTF-8 even when later bytes are invalid.
        bom = debut.substr(0, 3) == "\xEF\xBB\xBF";
    }
    ValidateurUtf8 v;
    ValidateurUtf8 *valide = mode == EncodageEntree::Auto ? &v : nullptr;
    // A long text is read in two halves at once, the second only for NUL bytes; the first
    // half's validation goes on through the second while it holds. What the first half meets
    // comes first, as when the text is read in one pass.
    struct stat st {};
    // When fstat fails, the size is 0 and the file is read in one pass.
    const int64_t taille = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    std::vector<Parcours> parts;
    if (taille < kPartageDetection) {
        parts.push_back(parcourt(fd, 0, -1, valide, nom, annulation));
    } else {
        parts.resize(2);
        // For a 10 MiB file, one thread validates [0, 5 MiB) while the other only looks for NULs
        // in [5 MiB, end); if both are clean and the validation still holds, the second half is
        // read again with the same validator, whose state carries over any character split at the
        // midpoint.
        runInParallel(2, [&](size_t k) {
            parts[k] = k == 0 ? parcourt(fd, 0, taille / 2, valide, nom, annulation)
                              : parcourt(fd, taille / 2, -1, nullptr, nom, annulation);
        });
        if (parts[0].rien() && parts[1].rien() && valide && !v.Invalide())
            parts.push_back(parcourt(fd, taille / 2, -1, valide, nom, annulation));
    }
    // Checked in order, so the first half's NUL, error or cancel is the one reported.
    for (const Parcours &p : parts) {
        if (p.nul >= 0) {
            d.ok = false;
            d.message = "le texte " + nom + " contient un octet nul (position " +
                        std::to_string(p.nul) +
                        ") : ce n'est pas un texte, ou un texte UTF-16 sans marque d'ordre des "
                        "octets";
            return d;
        }
        if (!p.erreur.empty()) {
            d.ok = false;
            d.message = p.erreur;
            return d;
        }
        if (p.annule) {
            d.annule = true;
            return d;
        }
    }
    // Utf8 mode always gives true and Cp1252 mode false; Auto needs a UTF-8 mark, or valid bytes
    // with at least one non-ASCII byte.
    d.utf8 = mode == EncodageEntree::Utf8 ||
             (mode == EncodageEntree::Auto && (bom || (v.Valide() && v.HorsAscii())));
    return d;
}

bool ConvertitTexte(int fd, const DetectionTexte &detection, const std::string &nom,
                    ConvertisseurCp1252 &conv, const std::function<void(std::string_view)> &ecrit,
                    std::string &erreur, bool &annule, const Annulation *annulation,
                    const std::function<void(int32_t)> &gauge) {
    std::string morceau(kMorceau, '\0'), utf8, converti;
    std::optional<DecodeurUtf16> decodeur;
    if (detection.unicode)
        decodeur.emplace(detection.forme);
    int64_t position = 0, lu;
    // Pieces of 1 MiB are read by offset from 0; a cancel is seen before the piece just read is
    // written.
    while ((lu = readAt(fd, morceau.data(), morceau.size(), position)) > 0) {
        if (Annulee(annulation)) {
            annule = true;
            return false;
        }
        std::string_view vue(morceau.data(), static_cast<size_t>(lu));
        position += lu;
        converti.clear();
        if (decodeur) {
            utf8.clear();
            decodeur->Ajoute(vue, utf8);
            vue = utf8;
        }
        // Unicode forms are first decoded to UTF-8 and then converted; single-byte text goes to
        // `ecrit` unchanged.
        if (detection.utf8 || decodeur) {
            conv.Ajoute(vue, converti);
            ecrit(converti);
        } else {
            ecrit(vue);
        }
        if (gauge)
            gauge(0);
    }
    // By now earlier pieces have already been written; it is up to the caller to drop the output.
    if (lu < 0) {
        erreur = erreurFichier(nom);
        return false;
    }
    converti.clear();
    if (decodeur) {
        utf8.clear();
        decodeur->Termine(utf8);
        conv.Ajoute(utf8, converti);
        // A NUL character is reported only after the whole text is decoded, and the final
        // converted piece is then not written.
        if (decodeur->PremierNul() >= 0) {
            erreur = "le texte " + nom + " (" + NomForme(detection.forme) +
                     ") contient un caractère nul (position " +
                     std::to_string(decodeur->PremierNul()) + ")";
            return false;
        }
    }
    // On the unchanged path `converti` is still empty, so `ecrit` receives an empty piece.
    if (detection.utf8 || decodeur)
        conv.Termine(converti);
    ecrit(converti);
    return true;
}

ResultatConversion ConvertitTexteCp1252(const std::string &chemin, EncodageEntree mode,
                                        const Annulation *annulation,
                                        const std::function<void(int32_t)> &gauge) {
    ResultatConversion r;
    r.chemin = chemin;
    // Returns a copy of r with the source path, since r.chemin may already hold the copy's path.
    auto echec = [&](std::string message) {
        r.ok = false;
        r.message = std::move(message);
        r.chemin = chemin;
        return r;
    };
    const std::string copie = CheminCopieCp1252(chemin);
    // A missing text in mode Cp1252 is the verification's to report.
    if (mode == EncodageEntree::Cp1252 && ::access(chemin.c_str(), F_OK) != 0)
        return r;
    EntreeTexte entree;
    if (!entree.Ouvre(chemin, folderOf(copie), kLimiteEntreeDefaut, annulation))
        return echec(entree.Erreur());
    const DetectionTexte d = DetecteTexte(entree.Fd(), mode, chemin, annulation);
    if (d.annule) {
        r.annule = true;
        return r;
    }
    if (!d.ok)
        return echec(d.message);
    // Single-byte text needs no copy: r says not converted, with the source path.
    if (!d.utf8 && !d.unicode)
        return r;

    r.chemin = copie;
    FichierRemplace sortie;
    if (!sortie.Ouvre(r.chemin))
        return echec("la copie Windows-1252 ne peut être écrite : " + sortie.Erreur());
    ConvertisseurCp1252 conv;
    std::string erreur;
    bool annule = false;
    if (!ConvertitTexte(
            entree.Fd(), d, chemin, conv, [&](std::string_view t) { sortie.Ecrit(t); }, erreur,
            annule, annulation, gauge)) {
        if (annule) {
            r.annule = true;
            r.chemin = chemin;
            return r;
        }
        return echec(erreur);
    }
    // Write errors from Ecrit are checked only here, once the whole text is written.
    if (!sortie.Valide())
        return echec("la copie Windows-1252 ne peut être écrite : " + sortie.Erreur());
    r.converti = true;
    r.nbRemplaces = conv.NbRemplaces();
    r.nbEspaces = conv.NbEspaces();
    return r;
}

std::string ResumeRemplacements(int64_t nbRemplaces, int64_t nbEspaces) {
    // Empty when both counts are 0; for (3, 1) it gives "3 caractères non représentables remplacés
    // par « ? », 1 espace ou caractère invisible remplacé par un blanc ou omis".
    std::string s;
    if (nbRemplaces > 0)
        s = std::to_string(nbRemplaces) +
            (nbRemplaces == 1 ? " caractère non représentable remplacé par « ? »"
                              : " caractères non représentables remplacés par « ? »");
    if (nbEspaces > 0) {
        if (!s.empty())
            s += ", ";
        s += std::to_string(nbEspaces) +
             (nbEspaces == 1 ? " espace ou caractère invisible remplacé par un blanc ou omis"
                             : " espaces ou caractères invisibles remplacés par des blancs ou "
                               "omis");
    }
    return s;
}

} // namespace morvix
