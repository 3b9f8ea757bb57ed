/*
 * Works out the user's folders from QStandardPaths. The cache folder is created on demand and
 * restricted to its owner. ChoisitDossierTemporaire points TEMP at it only when TEMP is unset or
 * does not name a directory. The report folder is created under documents, else home.
 */
#include "DossiersUtilisateur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace morvix::ui {

QString DossierCacheUtilisateur() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) {
        return {};
    }
    const QString dossier = base + QStringLiteral("/morvix");
    if (!QDir().mkpath(dossier)) {
        return {};
    }
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dossier;
}

void ChoisitDossierTemporaire() {
    const QString temp = qEnvironmentVariable("TEMP");
    // A TEMP naming an existing directory is kept.
    if (!temp.isEmpty() && QFileInfo(temp).isDir()) {
        return;
    }
    const QString cache = DossierCacheUtilisateur();
    if (!cache.isEmpty()) {
        // When the cache folder cannot be made, TEMP is left as it was.
        qputenv("TEMP", QFile::encodeName(cache));
    }
}

QString DossierRapportParDefaut() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty()) {
        base = QDir::homePath();
    }
    const QString dossier = base + QStringLiteral("/Morvix");
    QDir().mkpath(dossier);
    return dossier;
}

} // namespace morvix::ui
