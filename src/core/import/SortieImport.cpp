#include "import/SortieImport.h"

namespace morvix {

namespace {

constexpr size_t kTamponMax = size_t{1} << 16;

bool blancAscii(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::string NomBalise(std::string_view texte, size_t longueur) {
    std::string nom;
    for (char c : texte) {
        const auto b = static_cast<unsigned char>(c);
        nom += b <= ' ' || b == 0x7F || c == '<' || c == '>' || c == '=' ? '_' : c;
    }
    if (nom.size() > longueur) {
        size_t fin = longueur;
        // Back to the start of a UTF-8 sequence (a Windows-1252 byte above 0x7F is cut there
        // too, which only shortens the name).
        while (fin > 0 && (static_cast<unsigned char>(nom[fin]) & 0xC0) == 0x80)
            --fin;
        nom.resize(fin);
    }
    return nom.empty() ? std::string("_") : nom;
}

SortieImport::SortieImport(Ecrivain ecrivain) : m_ecrivain(std::move(ecrivain)) {}

void SortieImport::SourceUtf8(bool utf8) {
    if (utf8 != m_utf8 && m_utf8) {
        // What the conversion kept back belongs to the UTF-8 text written before.
        convertit();
        m_conv.Termine(m_tampon);
    }
    m_utf8 = utf8;
}

void SortieImport::convertit() {
    if (!m_attente.empty())
        m_conv.Ajoute(m_attente, m_tampon);
    m_attente.clear();
}

void SortieImport::ecrit(std::string_view octets) {
    if (octets.empty())
        return;
    if (m_utf8) {
        m_attente.append(octets);
        if (m_attente.size() < kTamponMax)
            return;
        convertit();
    } else {
        m_tampon.append(octets);
    }
    if (m_tampon.size() >= kTamponMax) {
        m_ecrivain(m_tampon);
        m_tampon.clear();
    }
}

void SortieImport::Texte(std::string_view texte) {
    if (texte.empty())
        return;
    if (m_blanc && !m_ligneVide)
        ecrit(" ");
    m_blanc = false;
    ecrit(texte);
    m_ligneVide = texte.back() == '\n';
}

void SortieImport::Mots(std::string_view texte) {
    size_t i = 0;
    while (i < texte.size()) {
        if (blancAscii(static_cast<unsigned char>(texte[i]))) {
            m_blanc = true;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < texte.size() && !blancAscii(static_cast<unsigned char>(texte[j])) &&
               texte[j] != '<' && texte[j] != '>')
            ++j;
        if (j == i) {
            // '‹' or '›' in the source's encoding.
            const bool ouvre = texte[i] == '<';
            Texte(m_utf8 ? (ouvre ? "\xE2\x80\xB9" : "\xE2\x80\xBA") : (ouvre ? "\x8B" : "\x9B"));
            ++i;
            continue;
        }
        Texte(texte.substr(i, j - i));
        i = j;
    }
}

void SortieImport::Balise(std::string_view cle, std::string_view valeur) {
    const std::string balise = "<" + NomBalise(cle, kLongueurCleImport) + "=" +
                               NomBalise(valeur, kLongueurValeurImport) + ">";
    if (!m_ligneVide)
        m_blanc = true;
    Texte(balise);
    m_blanc = true;
}

void SortieImport::FinLigne() {
    if (!m_ligneVide)
        SautLigne();
    m_blanc = false;
}

void SortieImport::SautLigne() {
    ecrit("\r\n");
    m_ligneVide = true;
    m_blanc = false;
}

void SortieImport::Termine() {
    if (m_utf8) {
        convertit();
        m_conv.Termine(m_tampon);
    }
    if (!m_tampon.empty())
        m_ecrivain(m_tampon);
    m_tampon.clear();
}

} // namespace morvix
