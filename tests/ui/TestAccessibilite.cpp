// Every control of every window speaks to a screen reader: the main window on the sample
// with its text and dictionary, a concordance, the partition window, a form selection, a
// factorial map and a dendrogram; each button, field, spin box, list and table has a name,
// without line breaks, that holds the caption the user reads; every table cell tells a screen
// reader the value it shows.
#include "PartitionsUiSupport.h"

#include "Accessibilite.h"
#include "afc/Dendrogramme.h"
#include "afc/EcritCoran.h"
#include "afc/LanceAfc.h"
#include "afc/TFenDendrogramme.h"
#include "afc/TFenGrapheAFC.h"
#include "base/charg1.h"
#include "concordance/Concordance.h"
#include "cooccurrences/TFenCooc.h"
#include "groups/Tgen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace morvix;

namespace {

bool controle(const QWidget *w) {
    return qobject_cast<const QAbstractButton *>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox *>(w) != nullptr ||
           qobject_cast<const QComboBox *>(w) != nullptr ||
           qobject_cast<const QLineEdit *>(w) != nullptr ||
           qobject_cast<const QAbstractItemView *>(w) != nullptr;
}

// The problems of every control under `racine`, one line each.
QStringList defauts(QWidget *racine) {
    QStringList d;
    for (QWidget *w : racine->findChildren<QWidget *>()) {
        // Qt's own parts (headers, corner buttons, the combo's popup) are named by Qt's views.
        const QString classe = QString::fromLatin1(w->metaObject()->className());
        if (!controle(w) || w->objectName().startsWith(QStringLiteral("qt_")) ||
            qobject_cast<const QHeaderView *>(w) != nullptr ||
            classe == QStringLiteral("QTableCornerButton") ||
            classe == QStringLiteral("CloseButton") ||
            classe == QStringLiteral("QComboBoxListView")) {
            continue;
        }
        const QString qui =
            QStringLiteral("%1 (%2 in %3)")
                .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                     w->window()->objectName());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        const QString nom = a != nullptr ? a->text(QAccessible::Name) : QString();
        if (nom.trimmed().isEmpty()) {
            d << qui + QStringLiteral(": no name");
        } else if (nom.contains(QLatin1Char('\r')) || nom.contains(QLatin1Char('\n'))) {
            d << qui + QStringLiteral(": a line break in \"") + nom + QLatin1Char('"');
        }
        if (const auto *b = qobject_cast<QAbstractButton *>(w)) {
            QString texte = b->text();
            texte.remove(QLatin1Char('&'));
            texte = texte.simplified();
            if (std::any_of(texte.begin(), texte.end(), [](QChar c) { return c.isLetter(); }) &&
                !nom.contains(texte, Qt::CaseInsensitive)) {
                d << qui + QStringLiteral(": named \"") + nom + QStringLiteral("\", reads \"") +
                         texte + QLatin1Char('"');
            }
        }
    }
    return d;
}

// The cells (the first rows of each view) whose accessible name lacks the text they show.
QStringList cellulesMuettes(QWidget *racine) {
    QStringList d;
    QSet<std::pair<const QAbstractItemView *, int>> vues;
    for (QAbstractItemView *vue : racine->findChildren<QAbstractItemView *>()) {
        QAbstractItemModel *m = vue->model();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(vue);
        QAccessibleTableInterface *table = a != nullptr ? a->tableInterface() : nullptr;
        if (m == nullptr || table == nullptr) {
            continue;
        }
        // A tree reads its rows from its layout, which a hidden one may not have made.
        vue->doItemsLayout();
        const auto *grille = qobject_cast<QTableView *>(vue);
        for (int r = 0; r < std::min(m->rowCount(vue->rootIndex()), 30); ++r) {
            for (int c = 0; c < m->columnCount(vue->rootIndex()); ++c) {
                if (grille != nullptr && grille->isColumnHidden(c)) {
                    continue;
                }
                const QModelIndex i = m->index(r, c, vue->rootIndex());
                const auto *delegue =
                    qobject_cast<QStyledItemDelegate *>(vue->itemDelegateForIndex(i));
                const QVariant valeur = i.data(Qt::DisplayRole);
                // Digits grouped on screen ("34 025") are read as the number they are.
                QString montre = delegue != nullptr && valeur.isValid()
                                     ? delegue->displayText(valeur, vue->locale())
                                     : valeur.toString();
                if (valeur.typeId() != QMetaType::QString) {
                    montre.remove(vue->locale().groupSeparator());
                }
                QAccessibleInterface *cellule = table->cellAt(r, c);
                const QString nom =
                    cellule != nullptr ? cellule->text(QAccessible::Name) : QString();
                const bool image = !i.data(Qt::DecorationRole).isNull();
                // One line per column of a view.
                const bool muette = (!montre.isEmpty() && !nom.contains(montre)) ||
                                    (montre.isEmpty() && image && nom.isEmpty());
                if (muette && !vues.contains({vue, c})) {
                    vues.insert({vue, c});
                    d << QStringLiteral("%1 in %2, cell (%3, %4): shows \"%5\", read \"%6\"")
                             .arg(vue->objectName(), vue->window()->objectName())
                             .arg(r)
                             .arg(c)
                             .arg(montre, nom);
                }
            }
        }
    }
    return d;
}

} // namespace

class TestAccessibilite : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void toutesLesFenetres() {
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        const std::string par =
            dir.path() + "/" + test::buildBase("romans", test::readFile(MORVIX_SAMPLE));
        ui::TFenPrinc fen;
        fen.setObjectName(QStringLiteral("TFenPrinc"));
        fen.resize(1280, 800);
        fen.show();
        QVERIFY(fen.OuvreBase(QString::fromStdString(par)));
        fen.BtnDocuClick();
        fen.BtnSelFormesClick();
        ui::TFenStatPart *partition = test::ouvrePartition(fen, u, QStringLiteral("titre"));
        QVERIFY(partition != nullptr);
        Partition &p = partition->LaPartition();

        DossierPrive echange;
        ResultatLanceAfc r = LanceAfc(p, ParamAfcInitiaux(p), echange.Chemin(),
                                      std::string(MORVIX_BIN_DIR) + "/qz5afc");
        QVERIFY2(r.ok(), r.Detail.c_str());
        fen.AjouteEnfant(
               new ui::TFenGrapheAFC(p, std::move(r.Points), std::move(r.ValeursPropres), {}))
            ->show();
        ResultatCah simple;
        std::string erreur;
        QVERIFY(AnalyseCah("Fusions\nNoeud\n7 0 1 2 1\n8 2 3 2 2\n9 4 5 2 3\n10 7 8 4 4\n"
                           "11 9 6 3 5\n12 10 11 7 6\n",
                           simple, erreur));
        fen.AjouteEnfant(new ui::TFenDendrogramme(p, simple, {}))->show();
        QCoreApplication::processEvents();

        const QStringList d = defauts(&fen);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));

        // The lists and tables of results beside them: segments, the specificity table, a
        // specificity list, the chronological specificities and co-occurrences.
        p.Selec[0] = true;
        u.dialogue = [](QDialog &dialogue) {
            dialogue.accept();
            return static_cast<int>(QDialog::Accepted);
        };
        QTimer::singleShot(0, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                d->accept();
            }
        });
        fen.BtnSRClick();
        fen.Taches().Attend();
        partition->BtnSpTotClick();
        fen.Taches().Attend();
        partition->BtnSpecifsClick();
        fen.Taches().Attend();
        partition->BtnSpDiacClick();
        fen.Taches().Attend();
        fen.AjouteEnfant(
               new ui::TFenCooc(*fen.Base(), fen.Taches(), {}, PoleDepuisForme(*fen.Base(), "la")))
            ->show();
        fen.Taches().Attend();
        u.dialogue = nullptr;
        QCoreApplication::processEvents();
        const QStringList muettes = cellulesMuettes(&fen);
        QVERIFY2(muettes.isEmpty(), qPrintable(muettes.join(QLatin1Char('\n'))));
    }
};

MORVIX_TEST_FENETRE(TestAccessibilite)
#include "TestAccessibilite.moc"
