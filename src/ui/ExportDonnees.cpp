/*
 * Writes data from windows as CSV. EcritDonnees writes through QSaveFile. ActionExportDonnees
 * builds an action that asks for a file name, produces the data only once a name is chosen, and
 * reports a failed write. DonneesGraphique reads a chart's series back into bar or XY tables and
 * formats them with CsvBarres or CsvSeriesXY.
 */
#include "ExportDonnees.h"

#include "Interaction.h"
#include "Traduction.h"
#include "exportation/DonneesGraphiques.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QSaveFile>
#include <QXYSeries>

namespace morvix::ui {

bool EcritDonnees(const QString &chemin, const std::string &texte, QString *erreur) {
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile fichier(chemin);
    // A short write counts as a failure; errorString gives the reason.
    if (!fichier.open(QIODevice::WriteOnly) ||
        fichier.write(texte.data(), static_cast<qint64>(texte.size())) !=
            static_cast<qint64>(texte.size()) ||
        !fichier.commit()) {
        if (erreur != nullptr) {
            *erreur = fichier.errorString();
        }
        return false;
    }
    return true;
}

QAction *ActionExportDonnees(QWidget *proprietaire, std::function<std::string()> donnees,
                             QString nom) {
    auto *action = new QAction(Tr("Exporter les données (CSV)..."), proprietaire);
    action->setObjectName(QStringLiteral("ActionExportDonnees"));
    // With the owner as context, the connection ends when the owner is destroyed.
    QObject::connect(
        action, &QAction::triggered, proprietaire,
        [proprietaire, donnees = std::move(donnees), nom = std::move(nom)] {
            const QString chemin = Interactions().choisitFichierEnregistrement(
                proprietaire->window(), Tr("Exporter les données"),
                Tr("Valeurs séparées par des virgules (*.csv)"), nom);
            // An empty path ends the export silently.
            if (chemin.isEmpty()) {
                return;
            }
            QString erreur;
            // The data is produced only here, after a file was chosen.
            if (!EcritDonnees(chemin, donnees(), &erreur)) {
                Message(
                    proprietaire->window(), QMessageBox::Warning, Tr("Morvix3"),
                    Tr("Les données n'ont pas pu être écrites dans %1 : %2").arg(chemin, erreur),
                    QMessageBox::Ok);
            }
        });
    return action;
}

std::string DonneesGraphique(const QChart &graphique) {
    std::vector<SerieXY> courbes;
    TableauBarres barres;
    QString nomX = QStringLiteral("x"), nomY = QStringLiteral("y"),
            nomCategorie = QStringLiteral("categorie");
    // The last non-empty axis title wins; untitled axes keep "x" and "y".
    for (QAbstractAxis *axe : graphique.axes(Qt::Horizontal)) {
        if (!axe->titleText().isEmpty()) {
            nomX = axe->titleText();
        }
    }
    for (QAbstractAxis *axe : graphique.axes(Qt::Vertical)) {
        if (!axe->titleText().isEmpty()) {
            nomY = axe->titleText();
        }
    }
    for (QAbstractSeries *serie : graphique.series()) {
        if (auto *xy = qobject_cast<QXYSeries *>(serie)) {
            SerieXY s;
            s.nom = xy->name().toStdString();
            for (const QPointF &p : xy->points()) {
                s.points.emplace_back(p.x(), p.y());
            }
            courbes.push_back(std::move(s));
        } else if (auto *b = qobject_cast<QAbstractBarSeries *>(serie)) {
            // Categories come from the first category axis found; later ones do not replace them.
            for (QAbstractAxis *axe : serie->attachedAxes()) {
                if (auto *categories = qobject_cast<QBarCategoryAxis *>(axe);
                    categories != nullptr && barres.categories.empty()) {
                    for (const QString &c : categories->categories()) {
                        barres.categories.push_back(c.toStdString());
                    }
                    if (!categories->titleText().isEmpty()) {
                        nomCategorie = categories->titleText();
                    }
                }
            }
            for (QBarSet *set : b->barSets()) {
                barres.series.push_back(set->label().toStdString());
                std::vector<double> v;
                for (int i = 0; i < set->count(); ++i) {
                    v.push_back(set->at(i));
                }
                // Missing categories are numbered from 1: two categories and a set of four values
                // add "3" and "4".
                if (barres.categories.size() < v.size()) {
                    for (size_t i = barres.categories.size(); i < v.size(); ++i) {
                        barres.categories.push_back(std::to_string(i + 1));
                    }
                }
                barres.valeurs.push_back(std::move(v));
            }
        }
    }
    // One bar set makes the whole export a bar table, leaving out any curves.
    if (!barres.series.empty()) {
        return CsvBarres(barres, nomCategorie.toStdString());
    }
    return CsvSeriesXY(courbes, nomX.toStdString(), nomY.toStdString());
}

} // namespace morvix::ui
