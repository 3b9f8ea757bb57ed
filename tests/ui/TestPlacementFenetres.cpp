// Child windows stay wholly inside the document area: after "Mosaïque" with a concordance, a
// partition window and the dictionary on 1280 × 800, after a restore, after a move past the
// edge and when the frame shrinks.
#include "PartitionsUiSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace morvix;

namespace {

// The windows lying partly outside the area, by title.
QStringList dehors(ui::TFenPrinc &fen) {
    QStringList d;
    const QRect zone(QPoint(0, 0), fen.Mdi()->viewport()->size());
    for (QMdiSubWindow *c : fen.Mdi()->subWindowList()) {
        if (c->isVisible() && !c->isMinimized() && !zone.contains(c->geometry())) {
            d << QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                     .arg(c->windowTitle())
                     .arg(c->x())
                     .arg(c->y())
                     .arg(c->width())
                     .arg(c->height())
                     .arg(zone.width())
                     .arg(zone.height());
        }
    }
    return d;
}

} // namespace

class TestPlacementFenetres : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void toujoursDedans() {
        test::ScopedWorkDir dir;
        test::Utilisateur u;
        const std::string par =
            dir.path() + "/" + test::buildBase("parts", test::texteQuatreParties());
        ui::TFenPrinc fen;
        fen.resize(1280, 800);
        fen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fen));
        QVERIFY(fen.OuvreBase(QString::fromStdString(par)));
        fen.BtnDocuClick();
        QVERIFY(test::ouvrePartition(fen, u, QStringLiteral("t")) != nullptr);
        QCoreApplication::processEvents();

        fen.Mosaique();
        QCoreApplication::processEvents();
        QStringList d = dehors(fen);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));

        // A window moved past the right edge comes back; so does one restored.
        QMdiSubWindow *cadre = fen.Mdi()->subWindowList().front();
        cadre->move(fen.Mdi()->viewport()->width() - 50, 10);
        QCoreApplication::processEvents();
        cadre->showMaximized();
        cadre->showNormal();
        QCoreApplication::processEvents();
        d = dehors(fen);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));

        // The frame made smaller: every window is brought back inside.
        fen.resize(900, 600);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        d = dehors(fen);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
    }

    // A new result opens in front of a maximised predecessor, maximised too.
    void nouveauResultatDevant() {
        ui::TFenPrinc fen;
        fen.resize(1000, 700);
        fen.show();
        QMdiSubWindow *ancien = fen.MontreDevant(new QWidget, true);
        QVERIFY(ancien->isMaximized());
        QMdiSubWindow *nouveau = fen.MontreDevant(new QWidget);
        QCOMPARE(fen.Mdi()->activeSubWindow(), nouveau);
        QVERIFY(nouveau->isMaximized());

        // In front of a window at its normal size, at its normal size.
        ui::TFenPrinc autre;
        autre.resize(1000, 700);
        autre.show();
        QMdiSubWindow *normal = autre.MontreDevant(new QWidget);
        QMdiSubWindow *suivant = autre.MontreDevant(new QWidget);
        QCOMPARE(autre.Mdi()->activeSubWindow(), suivant);
        QVERIFY(!normal->isMaximized());
        QVERIFY(!suivant->isMaximized());
    }
};

MORVIX_TEST_FENETRE(TestPlacementFenetres)
#include "TestPlacementFenetres.moc"
