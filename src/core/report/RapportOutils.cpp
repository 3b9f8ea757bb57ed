/*
 * Builds the shared pieces of report pages and writes their files: the localized date and header
 * table, HTML escaping, file names reduced to a small byte set, and the page and JPEG writers.
 * Both writers fill a uniquely named sibling of the destination made by mkstemp, then hand it to
 * replaceFile, and remove the temporary on any failure, so the destination is replaced only by a
 * complete file. libjpeg's fatal errors are routed through setjmp/longjmp back into encodeJpeg,
 * which then returns false instead of letting the library end the process.
 */
#include "report/RapportOutils.h"

#include "report/TextesRapport.h"
#include "util/TextWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace morvix {

namespace {

// Indexed by tm_wday, 0 being Sunday's id; the ids are translated only when a date is formatted,
// so the translator installed at that moment applies.
const char *const kJours[] = {MarqueTexteRapport("dimanche"), MarqueTexteRapport("lundi"),
                              MarqueTexteRapport("mardi"),    MarqueTexteRapport("mercredi"),
                              MarqueTexteRapport("jeudi"),    MarqueTexteRapport("vendredi"),
                              MarqueTexteRapport("samedi")};
// Indexed by tm_mon, 0 to 11.
const char *const kMois[] = {
    MarqueTexteRapport("janvier"), MarqueTexteRapport("février"),  MarqueTexteRapport("mars"),
    MarqueTexteRapport("avril"),   MarqueTexteRapport("mai"),      MarqueTexteRapport("juin"),
    MarqueTexteRapport("juillet"), MarqueTexteRapport("août"),     MarqueTexteRapport("septembre"),
    MarqueTexteRapport("octobre"), MarqueTexteRapport("novembre"), MarqueTexteRapport("décembre")};

// ASCII letter of an accented Windows-1252 letter, 0 for any other byte.
char lettreSansAccent(unsigned char c) {
    // 64 entries, one per byte from 0xC0 to 0xFF, indexed by c - 0xC0, so every byte reaching this
    // line stays inside the string.
    static const char haut[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (c >= 0xC0)
        return haut[c - 0xC0];
    switch (c) {
    case 0x8A:
        return 'S';
    case 0x8E:
        return 'Z';
    case 0x9A:
        return 's';
    case 0x9E:
        return 'z';
    case 0x9F:
        return 'Y';
    default:
        return 0;
    }
}

// A temporary file beside `chemin`; its descriptor, or -1.
int fichierTemporaire(const std::string &chemin, std::string &temporaire) {
    temporaire = chemin + ".tmp-XXXXXX";
    // mkstemp replaces the six trailing X in the buffer itself, which is why it gets the string's
    // writable data; it creates the file with mode 0600.
    int fd = ::mkstemp(temporaire.data());
    if (fd >= 0)
        ::fchmod(fd, 0644); // saved pages are read by the browser like any document
    return fd;
}

// jpeg_error_mgr must stay the first member: sortieErreurJpeg casts cinfo->err, which points at
// mgr, back to the whole struct to reach the jump target.
struct ErreurJpeg {
    jpeg_error_mgr mgr;
    std::jmp_buf saut;
};

// Replaces libjpeg's default error_exit, which would exit the process; it never returns, jumping
// back to the setjmp in encodeJpeg with the value 1.
void sortieErreurJpeg(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErreurJpeg *>(cinfo->err)->saut, 1);
}

// Kept free of C++ objects with destructors: a libjpeg error jumps back into it.
bool encodeJpeg(std::FILE *f, int32_t largeur, int32_t hauteur, const unsigned char *rgb,
                int32_t pas, int32_t qualite) {
    jpeg_compress_struct cinfo;
    ErreurJpeg erreur;
    cinfo.err = jpeg_std_error(&erreur.mgr);
    erreur.mgr.error_exit = sortieErreurJpeg;
    // Nonzero only when reached again through longjmp after a libjpeg fatal error; destroying the
    // compressor frees what the library had allocated.
    if (setjmp(erreur.saut)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(largeur);
    cinfo.image_height = static_cast<JDIMENSION>(hauteur);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantization tables to baseline-compatible values.
    jpeg_set_quality(&cinfo, qualite, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One row per call; row k starts k * pas bytes after rgb, computed in 64 bits so a tall image
    // with a wide stride does not overflow int32.
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is non-const, but compression only reads the rows.
        JSAMPROW ligne =
            const_cast<JSAMPROW>(rgb + static_cast<int64_t>(cinfo.next_scanline) * pas);
        jpeg_write_scanlines(&cinfo, &ligne, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

std::string DateRapport(std::time_t t) {
    std::tm tm{};
    // localtime_r fills this caller-owned tm rather than a shared static buffer.
    localtime_r(&t, &tm);
    char heure[16];
    // Hours and minutes padded to two digits, e.g. 8 h 5 gives "08:05".
    std::snprintf(heure, sizeof heure, "%02d:%02d", tm.tm_hour, tm.tm_min);
    // Day name, day of the month, month name, year, time.
    return RemplitTexteRapport(TexteRapport("%1 %2 %3 %4 - %5"),
                               {TexteRapport(kJours[tm.tm_wday]), std::to_string(tm.tm_mday),
                                TexteRapport(kMois[tm.tm_mon]), std::to_string(tm.tm_year + 1900),
                                heure});
}

std::string EnteteRapport(std::string_view nomBase, const std::string *cle, std::time_t t) {
    // One table row of two cells, or three when a partition key is given; the values go into the
    // page as they are passed.
    std::string s = "<TABLE WIDTH=100% ALIGN=CENTER BORDER=1><TD>" + TexteRapport("Corpus :") + " ";
    s += nomBase;
    s += "</TD>\n<TD>" + TexteRapport("Date :") + " " + DateRapport(t) + "</TD>\n";
    if (cle)
        s += "<TD>" + TexteRapport("Partition =") + " " + *cle + "</TD>\n";
    s += "</TABLE>";
    return s;
}

// Only these three bytes change; every other byte, quotes and Windows-1252 bytes included, is
// copied as is.
void AjouteHtmlEchappe(std::string &page, std::string_view texte) {
    for (char c : texte) {
        switch (c) {
        case '&':
            page += "&amp;";
            break;
        case '<':
            page += "&lt;";
            break;
        case '>':
            page += "&gt;";
            break;
        default:
            page += c;
        }
    }
}

std::string EchappeHtml(std::string_view texte) {
    std::string page;
    // The escaped text is at least as long as the input, so this reserve is a lower bound.
    page.reserve(texte.size());
    AjouteHtmlEchappe(page, texte);
    return page;
}

std::string NomFichierRapport(std::string_view nom) {
    std::string s;
    s.reserve(nom.size());
    for (char ch : nom) {
        auto c = static_cast<unsigned char>(ch);
        // Bytes in this set pass unchanged; the others become a plain letter or '_'.
        bool sur = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '.' || c == '-' || c == '_' || c == '+';
        if (sur)
            s += ch;
        else if (char l = lettreSansAccent(c); l && l != 'x' && l != '/')
            s += l;
        else
            s += '_';
    }
    // Covers the empty name and names such as "." or "..": "" gives "_", ".." gives "_..".
    if (s.find_first_not_of('.') == std::string::npos)
        s = "_" + s;
    constexpr size_t kMax = 200;
    // Example: a 250-byte name ending in ".html" has its dot 5 bytes from the end, so it keeps 195
    // bytes plus ".html", 200 in all; with no dot, or a dot more than 10 bytes from the end, the
    // name is simply cut to 200 bytes.
    if (s.size() > kMax) {
        size_t point = s.rfind('.');
        std::string ext =
            (point != std::string::npos && s.size() - point <= 10) ? s.substr(point) : "";
        s = s.substr(0, kMax - ext.size()) + ext;
    }
    return s;
}

bool EcritPageRapport(const std::string &chemin, std::string_view page) {
    std::string temporaire;
    int fd = fichierTemporaire(chemin, temporaire);
    if (fd < 0)
        return false;
    ::close(fd);
    TextWriter w;
    bool ok = w.open(temporaire);
    if (ok) {
        w.write(page);
        ok = w.close();
    }
    // The destination is replaced only after the close reported success, so a page cut short by a
    // write error never takes its place.
    if (ok)
        ok = replaceFile(temporaire, chemin);
    if (!ok)
        std::remove(temporaire.c_str());
    return ok;
}

bool EcritJpeg(const std::string &chemin, int32_t largeur, int32_t hauteur,
               const unsigned char *rgb, int32_t pas, int32_t qualite) {
    // 65500 is the largest dimension libjpeg accepts; a stride below 3 bytes per pixel would make
    // the rows overlap.
    if (largeur <= 0 || hauteur <= 0 || !rgb || pas < largeur * 3 || largeur > 65500 ||
        hauteur > 65500)
        return false;
    std::string temporaire;
    int fd = fichierTemporaire(chemin, temporaire);
    if (fd < 0)
        return false;
    // Once fdopen succeeds the stream owns the descriptor and fclose closes it; on failure it must
    // be closed here.
    std::FILE *f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        std::remove(temporaire.c_str());
        return false;
    }
    // Quality clamped into 1..100, e.g. 0 gives 1 and 150 gives 100.
    bool ok = encodeJpeg(f, largeur, hauteur, rgb, pas,
                         qualite < 1     ? 1
                         : qualite > 100 ? 100
                                         : qualite);
    // Data still buffered by stdio can fail to reach the file, so both the stream's error flag and
    // fclose, which flushes it, are checked.
    if (std::ferror(f))
        ok = false;
    if (std::fclose(f) != 0)
        ok = false;
    if (ok)
        ok = replaceFile(temporaire, chemin);
    if (!ok)
        std::remove(temporaire.c_str());
    return ok;
}

} // namespace morvix
