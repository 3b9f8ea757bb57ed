/*
 * Finds the running executable's folder through the /proc/self/exe link and derives the data
 * folder from it: "<prefix>/share/morvix/" when the executable sits in a "bin" folder and that
 * folder exists, otherwise the executable's folder. The folders returned end with '/', except a
 * caller-supplied folder returned as given.
 */
#include "util/Programme.h"

#include <filesystem>
#include <system_error>

namespace morvix {

std::string DossierProgramme() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path())
        return "./";
    std::string dossier = exe.parent_path().string();
    if (dossier.empty() || dossier.back() != '/')
        dossier += '/';
    return dossier;
}

std::string DossierDonnees(const std::string &dossierProgramme) {
    namespace fs = std::filesystem;
    const fs::path programme(dossierProgramme);
    // "<prefix>/bin/" gives "<prefix>/share/morvix/"; any other folder keeps its own files.
    const fs::path bin = programme.has_filename() ? programme : programme.parent_path();
    if (bin.filename() == "bin") {
        const fs::path donnees = bin.parent_path() / "share" / "morvix";
        std::error_code ec;
        // With the error_code form, a path that cannot be examined counts as no folder instead of
        // throwing.
        if (fs::is_directory(donnees, ec))
            return donnees.string() + "/";
    }
    return dossierProgramme;
}

std::string DossierDonnees() { return DossierDonnees(DossierProgramme()); }

} // namespace morvix
