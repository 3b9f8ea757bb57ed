// Child windows stay wholly inside the document area: after "Mosaïque" of four windows on
// 1280 × 800, after a restore, after a move past the edge and when the frame shrinks. A new
// result window opens in front; a cancelled building leaves its window there.
#include "PartitionsUiSupport.h"

#include "concordance/TFenConcor.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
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
        // A new partition window comes minimised, out of the way of the tiling that follows.
        test::choisitCle(u, QStringLiteral("t"));
        fen.BtnPartClick();
        QTest::qWait(20);
        QCOMPARE(test::fenetresPartition(fen).size(), 1);
        auto *partition =
            qobject_cast<QMdiSubWindow *>(test::fenetresPartition(fen).front()->parentWidget());
        QVERIFY(partition->isMinimized());
        QStringList d = dehors(fen);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
        partition->showNormal();
        fen.Mdi()->subWindowList().back()->close(); // the graph
        fen.BtnSelFormesClick();
        QCoreApplication::processEvents();

        // Four windows (text, concordance, partition, form selection) tile, none of them
        // held larger than its tile by its contents.
        fen.Mosaique();
        QCoreApplication::processEvents();
        d = dehors(fen);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
        const QList<QMdiSubWindow *> tuiles = fen.Mdi()->subWindowList();
        QCOMPARE(tuiles.size(), 4);
        for (QMdiSubWindow *c : tuiles) {
            const QSize minimum = c->minimumSizeHint();
            QVERIFY2(minimum.width() <= c->width() && minimum.height() <= c->height(),
                     qPrintable(QStringLiteral("%1 needs %2x%3 in a tile of %4x%5")
                                    .arg(c->windowTitle())
                                    .arg(minimum.width())
                                    .arg(minimum.height())
                                    .arg(c->width())
                                    .arg(c->height())));
        }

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

    // A concordance building stopped by a click on Cancel leaves the concordance in front
    // (the button, hiding, once handed the focus on to the maximised text window).
    void annulationGardeDevant() {
        test::ScopedWorkDir dir;
        const std::string par =
            dir.path() + "/" + test::buildBase("parts", test::texteQuatreParties());
        ui::TFenPrinc fen;
        fen.resize(1000, 700);
        fen.show();
        fen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fen));
        QVERIFY(fen.OuvreBase(QString::fromStdString(par)));
        fen.BtnDocuClick();
        QMdiSubWindow *cadre = fen.Mdi()->activeSubWindow();
        auto *concor = qobject_cast<ui::TFenConcor *>(cadre->widget());
        QVERIFY(concor != nullptr);
        concor->EdForme()->setFocus();
        auto *annuler = fen.findChild<QPushButton *>(QStringLiteral("BtnAnnuler"));
        for (int fois = 0; fois < 2; ++fois) {
            concor->EdForme()->setText(QStringLiteral("alpha"));
            QTest::keyClick(concor->EdForme(), Qt::Key_Return);
            QVERIFY(annuler->isVisible());
            QTest::mouseClick(annuler, Qt::LeftButton);
            fen.Taches().Attend();
            QCOMPARE(fen.Mdi()->activeSubWindow(), cadre);
            QVERIFY(cadre->isMaximized());
            QCOMPARE(concor->StatusBar()->currentMessage(), QStringLiteral("Calcul annulé"));
            // Keyboard users reach the button by Tab; it gives the focus back as well.
            annuler->setFocusPolicy(Qt::StrongFocus);
        }
    }
};

MORVIX_TEST_FENETRE(TestPlacementFenetres)
#include "TestPlacementFenetres.moc"
