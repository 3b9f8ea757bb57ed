// Saving the data behind a chart, a map or a result for a spreadsheet or R: the context-menu
// action "Exporter les données (CSV)...", and the chart's series gathered for the core's
// CSV writer. The file is replaced only once complete.
#pragma once

#include <QString>

#include <functional>
#include <string>

class QAction;
class QChart;
class QWidget;

namespace morvix::ui {

// The action (owned by `proprietaire`) that asks for a file, proposing `nom`, and writes
// what `donnees` returns (UTF-8); a failure is shown in a message box.
QAction *ActionExportDonnees(QWidget *proprietaire, std::function<std::string()> donnees,
                             QString nom);

// Writes `texte` to `chemin` through a temporary file; false with the reason in `erreur`.
bool EcritDonnees(const QString &chemin, const std::string &texte, QString *erreur);

// The CSV of what the chart draws: its line and scatter series as (series, x, y) rows, or
// its bar series as a row per category and a column per bar set.
std::string DonneesGraphique(const QChart &graphique);

} // namespace morvix::ui
