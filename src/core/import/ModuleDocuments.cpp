/*
 * Finds the documents module, loads it once and keeps its function table behind a mutex. Charge
 * uses the path set for tests, or else the first existing file from Candidats, and passes it to
 * charge. charge opens the file with dlopen, looks up the entry symbol and checks the interface
 * version. Either the table or an error message is stored in the shared Etat, and every later call
 * returns that result without trying again. DefinitChemin resets the state so that the next Charge
 * searches again.
 */
#include "import/ModuleDocuments.h"

#include "util/Programme.h"

#include <filesystem>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

namespace morvix {

namespace {

// Load state for the whole process, each field read and written only under verrou; essaye stays
// true after a failed attempt, so a missing module is not searched for again.
struct Etat {
    std::mutex verrou;
    bool essaye = false;
    const MorvixDocuments *interface = nullptr;
    std::string erreur;
    std::string chemin; // set by tests
};

// Function-local static built on the first call and shared by Charge and DefinitChemin.
Etat &etat() {
    static Etat e;
    return e;
}

// Returns the table, or null with cause set. On success the handle is not closed, so the table's
// function pointers stay usable. RTLD_NOW resolves every symbol at open, so a module with
// unresolved dependencies fails here rather than at a later call.
const MorvixDocuments *charge(const std::string &fichier, std::string &cause) {
    void *module = ::dlopen(fichier.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char *e = ::dlerror();
        cause = e != nullptr ? e : "dlopen a échoué";
        // dlerror names the file first; the message names it already.
        if (cause.starts_with(fichier + ": "))
            cause.erase(0, fichier.size() + 2);
        return nullptr;
    }
    auto entree = reinterpret_cast<MorvixEntreeDocuments>(::dlsym(module, MORVIX_DOCUMENTS_ENTREE));
    if (entree == nullptr) {
        const char *e = ::dlerror();
        cause = e != nullptr ? e : "pas de point d'entrée " MORVIX_DOCUMENTS_ENTREE;
        return nullptr;
    }
    const MorvixDocuments *d = entree();
    // A null table is reported as version -1 in the message.
    if (d == nullptr || d->version != MORVIX_DOCUMENTS_INTERFACE) {
        cause = "version d'interface " + std::to_string(d != nullptr ? d->version : -1) +
                " au lieu de " + std::to_string(MORVIX_DOCUMENTS_INTERFACE);
        return nullptr;
    }
    return d;
}

} // namespace

std::vector<std::string> ModuleDocuments::Candidats(const std::string &dossierProgramme) {
    const std::filesystem::path installe =
        dossierProgramme + MORVIX_MODULE_RELATIF "/" MORVIX_MODULE_NOM;
    // The installed location comes first and is always present, so c.front() in Charge is never
    // taken from an empty list.
    std::vector<std::string> c{installe.lexically_normal().string()};
    // The program's folder is resolved (/proc/self/exe): so is the build's.
    std::error_code ec;
    const std::string construction =
        std::filesystem::weakly_canonical(MORVIX_DOSSIER_CONSTRUCTION, ec).string() + "/";
    // A set ec drops the build's copy. The trailing '/' stops a sibling folder that only shares
    // the prefix, such as X2 beside X, from matching.
    if (!ec && dossierProgramme.starts_with(construction))
        c.push_back(MORVIX_MODULE_CONSTRUIT);
    return c;
}

const MorvixDocuments *ModuleDocuments::Charge(std::string &erreur) {
    Etat &e = etat();
    const std::lock_guard<std::mutex> garde(e.verrou);
    if (!e.essaye) {
        e.essaye = true;
        std::string fichier = e.chemin;
        if (fichier.empty()) {
            // The first that exists; the one beside the program when none does.
            const std::vector<std::string> c = Candidats(DossierProgramme());
            // When no candidate exists, the installed path is kept, so the error message names
            // where the module was expected.
            fichier = c.front();
            for (const std::string &f : c)
                if (::access(f.c_str(), F_OK) == 0) {
                    fichier = f;
                    break;
                }
        }
        std::string cause;
        e.interface = charge(fichier, cause);
        if (e.interface == nullptr)
            e.erreur = "le module " + fichier + " ne peut être chargé : " + cause;
    }
    // The stored error is copied into erreur on every failing call, not only on the first.
    if (e.interface == nullptr)
        erreur = e.erreur;
    return e.interface;
}

void ModuleDocuments::DefinitChemin(const std::string &chemin) {
    Etat &e = etat();
    const std::lock_guard<std::mutex> garde(e.verrou);
    e.chemin = chemin;
    e.essaye = false;
    e.interface = nullptr;
    e.erreur.clear();
}

} // namespace morvix
