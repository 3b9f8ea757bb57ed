/*
 * Builds the Windows-1252 output from calls for text, tags and line ends. Two flags track whether
 * the current line is still empty and whether a blank is due, so spacing is decided when the next
 * text arrives. UTF-8 input collects in m_attente and goes through the converter in pieces of at
 * least 64 KiB. Converted bytes, or bytes that were already Windows-1252, collect in m_tampon,
 * which goes to the writer once it reaches the same size. Termine must end the output, since both
 * buffers may still hold bytes. SourceUtf8 flushes the converter when leaving UTF-8, so bytes of
 * the two encodings never mix.
 */
#include "import/SortieImport.h"

namespace morvix {

namespace {

// The threshold used for both buffers, 65536 bytes.
constexpr size_t kTamponMax = size_t{1} << 16;

bool blancAscii(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// In UTF-8, the length of a blank or invisible character that the conversion to Windows-1252
// makes a blank (`blanc`) or drops at `texte`'s start; 0 for any other character.
size_t horsJeuUtf8(std::string_view texte, bool &blanc) {
    // Every character tested here is encoded in exactly three bytes, so a shorter remainder cannot
    // be one of them.
    if (texte.size() < 3)
        return 0;
    const auto b0 = static_cast<unsigned char>(texte[0]);
    const auto b1 = static_cast<unsigned char>(texte[1]);
    const auto b2 = static_cast<unsigned char>(texte[2]);
    const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80)
        return 0;
    // Example: the bytes E2 80 AF give c = (2<<12)|(0<<6)|0x2F = 0x202F, which is counted as a
    // blank.
    blanc = (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000;
    const bool supprime = c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF;
    return blanc || supprime ? 3 : 0;
}

} // namespace

std::string NomBalise(std::string_view texte, size_t longueur, bool utf8) {
    std::string nom;
    for (size_t i = 0; i < texte.size(); ++i) {
        bool blanc = false;
        // Nothing is skipped for Windows-1252 input. A skipped blank becomes '_', an invisible
        // character vanishes, and i jumps past its two remaining bytes.
        if (const size_t n = utf8 ? horsJeuUtf8(texte.substr(i), blanc) : 0) {
            if (blanc)
                nom += '_';
            i += n - 1;
            continue;
        }
        const char c = texte[i];
        const auto b = static_cast<unsigned char>(c);
        // Each byte up to and including the space (control characters too), DEL and the three tag
        // delimiters become '_'; bytes above 0x7F pass through unchanged.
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
    // A name left empty, for instance one made only of invisible characters, becomes "_", so
    // neither side of a tag is ever empty.
    return nom.empty() ? std::string("_") : nom;
}

SortieImport::SortieImport(Ecrivain ecrivain) : m_ecrivain(std::move(ecrivain)) {}

void SortieImport::SourceUtf8(bool utf8) {
    // Only a switch away from UTF-8 needs a flush. A switch to UTF-8 finds m_attente already
    // empty, because Windows-1252 bytes bypass it.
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
        // Small pieces wait, so the converter sees large pieces.
        if (m_attente.size() < kTamponMax)
            return;
        convertit();
    } else {
        m_tampon.append(octets);
    }
    // Reached in both encodings; for UTF-8 input only after a conversion.
    if (m_tampon.size() >= kTamponMax) {
        m_ecrivain(m_tampon);
        m_tampon.clear();
    }
}

void SortieImport::Texte(std::string_view texte) {
    if (texte.empty())
        return;
    // A due blank is dropped at the start of a line, which is how Mots drops the leading blanks of
    // a line.
    if (m_blanc && !m_ligneVide)
        ecrit(" ");
    m_blanc = false;
    ecrit(texte);
    // Text that ends in a line feed counts as starting a new, empty line.
    m_ligneVide = texte.back() == '\n';
}

void SortieImport::Mots(std::string_view texte) {
    size_t i = 0;
    while (i < texte.size()) {
        // A run of ASCII white space only sets the flag, so it yields at most one blank before the
        // next word.
        if (blancAscii(static_cast<unsigned char>(texte[i]))) {
            m_blanc = true;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < texte.size() && !blancAscii(static_cast<unsigned char>(texte[j])) &&
               texte[j] != '<' && texte[j] != '>')
            ++j;
        // j equals i only when texte[i] is '<' or '>', because blanks were handled above.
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
    const std::string balise = "<" + NomBalise(cle, kLongueurCleImport, m_utf8) + "=" +
                               NomBalise(valeur, kLongueurValeurImport, m_utf8) + ">";
    // A blank is forced before the tag unless the tag opens the line, and always after it.
    if (!m_ligneVide)
        m_blanc = true;
    Texte(balise);
    m_blanc = true;
}

void SortieImport::FinLigne() {
    // Repeated FinLigne calls yield a single line end, whereas SautLigne always writes one.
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
