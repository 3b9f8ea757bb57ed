// The user's folders the desktop program writes into (it never writes into its own): the
// cache folder for temporary pages and report working folders, the documents folder for the
// report saved on closing. Both come from the desktop's conventions (QStandardPaths).
#pragma once

#include <QString>

namespace morvix::ui {

// "morvix" in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), created private to
// the user; "" when it cannot be created.
QString DossierCacheUtilisateur();

// Points the temporary folder of the core (TEMP) at DossierCacheUtilisateur(), unless TEMP
// names a folder already. Call at start-up, before any thread starts.
void ChoisitDossierTemporaire();

// Where a modified report is saved when the user says so on closing: "Morvix" in the user's
// documents folder (else the home folder), created if needed.
QString DossierRapportParDefaut();

} // namespace morvix::ui
