/*
 * Builds a text of one "NAME VERSION" line per library: ICU, PCRE2, libxml2 and libzip are asked
 * at run time, Eigen and Hunspell come from compile-time macros, and poppler and libgsf from the
 * loaded documents module.
 */
#include "util/Versions.h"

#include "import/ModuleDocuments.h"

#include <cstdlib>

#include <Eigen/Core>
#include <libxml/parser.h>
#include <unicode/uversion.h>
#include <zip.h>

// pcre2.h requires this width to be defined before it is included; 8 selects the byte-oriented
// functions, so pcre2_config resolves to its 8-bit form.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace morvix {

const char *VersionMorvix() { return MORVIX_VERSION; }

std::string VersionsBibliotheques(const std::string &qt) {
    std::string s;
    UVersionInfo icu;
    u_getVersion(icu);
    char texteIcu[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(icu, texteIcu);
    s += std::string("ICU ") + texteIcu + "\n";
    // The zeroed buffer keeps the text terminated; pcre2_config writes the version string into it.
    char pcre[64] = {};
    pcre2_config(PCRE2_CONFIG_VERSION, pcre);
    s += std::string("PCRE2 ") + pcre + "\n";
    // The caller may pass an empty string to leave the Qt line out.
    if (!qt.empty())
        s += "Qt " + qt + "\n";
    s += "Eigen " + std::to_string(EIGEN_WORLD_VERSION) + "." +
         std::to_string(EIGEN_MAJOR_VERSION) + "." + std::to_string(EIGEN_MINOR_VERSION) + "\n";
#ifdef MORVIX_HUNSPELL_VERSION
    s += std::string("Hunspell ") + MORVIX_HUNSPELL_VERSION + "\n";
#endif
    // libxml2 gives its version as one number, 20914 for 2.9.14.
    const int xml = std::atoi(xmlParserVersion);
    s += "libxml2 " + std::to_string(xml / 10000) + "." + std::to_string(xml / 100 % 100) + "." +
         std::to_string(xml % 100) + "\n";
    s += std::string("libzip ") + zip_libzip_version() + "\n";
    // Read from the documents module, loaded for this.
    std::string erreur;
    // If the module cannot be loaded, a single line names both libraries with the load error
    // instead of two version lines.
    if (const MorvixDocuments *d = ModuleDocuments::Charge(erreur)) {
        s += std::string("poppler ") + d->versionPoppler + "\n";
        s += std::string("libgsf ") + d->versionGsf + "\n";
    } else {
        s += "poppler, libgsf : " + erreur + "\n";
    }
    return s;
}

} // namespace morvix
