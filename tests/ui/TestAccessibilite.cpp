// Every control of every window speaks to a screen reader: the main window on the sample
// with its text and dictionary, a concordance, the partition window, a form selection, a
// factorial map and a dendrogram; each button, field, spin box, list and table has a name,
// without line breaks, that holds the caption the user reads.
#include "PartitionsUiSupport.h"

#include "Accessibilite.h"
#include "afc/Dendrogramme.h"
#include "afc/EcritCoran.h"
#include "afc/LanceAfc.h"
#include "afc/TFenDendrogramme.h"
#include "afc/TFenGrapheAFC.h"
#include "base/charg1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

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
    }
};

MORVIX_TEST_FENETRE(TestAccessibilite)
#include "TestAccessibilite.moc"
