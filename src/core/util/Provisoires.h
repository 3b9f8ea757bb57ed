// Temporary files named after the process that writes them, "TARGET.tmp-<pid>-<host>-XXXXXX"
// (<host>: eight hexadecimal digits of a hash of the host's name), for
// the files written under a temporary name and renamed once complete. They are removed when
// the process is stopped by SIGINT, SIGTERM or SIGHUP (once InstalleNettoyageSignaux has
// run), and, after a kill that leaves no chance to do so, by the next creation of a
// temporary file for the same target, once their process no longer exists. POSIX only.
#pragma once

#include <string>

namespace morvix {

// Creates TARGET.tmp-<pid>-<host>-XXXXXX exclusively (mode 0644, no link followed) and registers it
// for removal on a stop signal, after removing the ones of TARGET whose process is gone.
// The descriptor, or -1 with errno set.
int CreeProvisoire(const std::string &cible, std::string &chemin);
// Gives the open file `fd` (unnamed, see TempFile) such a name, the same way; false with errno
// set.
bool LieProvisoire(int fd, const std::string &cible, std::string &chemin);

// The file is no longer to be removed on a signal (renamed over its target, or removed).
void OublieProvisoire(const std::string &chemin);

// Removes from the folder of `cible` its temporary files made on this host whose process no
// longer exists (a live process's, or another host's, stay); returns how many.
int NettoieProvisoires(const std::string &cible);

// Handlers of SIGINT, SIGTERM and SIGHUP that remove the registered temporary files, then let
// the process die of the same signal.
void InstalleNettoyageSignaux();

} // namespace morvix
