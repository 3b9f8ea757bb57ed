// The factorial map of the seven novels of the bundled sample: no two labels overlap and
// none leaves the map, at several window sizes, after zooming and after a label is moved by
// hand; the exported picture is the window's; the zoom comes back to the whole map.
#include "TestSupport.h"
#include "UiTestSupport.h"

#include "ExportImage.h"
#include "afc/EcritCoran.h"
#include "afc/LanceAfc.h"
#include "afc/TFenGrapheAFC.h"
#include "afc/TListePoints.h"
#include "afc/VueCarteAFC.h"
#include "base/charg1.h"
#include "partitions/Partition.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using namespace morvix;

namespace {

// Every visible label inside the map, no two overlapping; the hidden ones counted.
void verifieEtiquettes(const ui::VueCarteAFC &vue) {
    const auto &b = vue.Carte().Boites();
    const auto &reperes = vue.Carte().Reperes();
    int masquees = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i].l == 0) {
            const QPoint point(reperes[i].x + kDemiRepere, reperes[i].y + kDemiRepere);
            masquees += vue.rect().contains(point) ? 1 : 0; // out of view is not hidden
            continue;
        }
        const QRect r(b[i].x, b[i].y, b[i].l, b[i].h);
        QVERIFY2(vue.rect().contains(r), qPrintable(QStringLiteral("label %1 clipped").arg(i)));
        for (size_t k = i + 1; k < b.size(); ++k) {
            const QRect s(b[k].x, b[k].y, b[k].l, b[k].h);
            QVERIFY2(b[k].l == 0 || !r.intersects(s),
                     qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(i).arg(k)));
        }
    }
    QCOMPARE(masquees, vue.Carte().NbMasquees());
}

} // namespace

class TestCarteEtiquettes : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<test::ScopedWorkDir> m_dir;
    std::unique_ptr<charg1> m_base;
    std::unique_ptr<Partition> m_partition;
    std::unique_ptr<ui::TFenGrapheAFC> m_fen;

  private Q_SLOTS:
    void initTestCase() {
        m_dir = std::make_unique<test::ScopedWorkDir>();
        m_base = std::make_unique<charg1>();
        QCOMPARE(m_base->ChargeBase(test::buildBase("romans", test::readFile(MORVIX_SAMPLE))), 0);
        m_partition = std::make_unique<Partition>(*m_base, Partition::CodeCle(*m_base, "titre"));
        QCOMPARE(m_partition->NbParties, 7);
        DossierPrive dossier;
        ParamAfc param = ParamAfcInitiaux(*m_partition);
        ResultatLanceAfc r = LanceAfc(*m_partition, param, dossier.Chemin(),
                                      std::string(MORVIX_BIN_DIR) + "/qz5afc");
        QVERIFY2(r.ok(), r.Detail.c_str());
        m_fen = std::make_unique<ui::TFenGrapheAFC>(*m_partition, std::move(r.Points),
                                                    std::move(r.ValeursPropres), ui::ServicesAfc{});
        m_fen->show();
    }
    void cleanupTestCase() {
        m_fen.reset();
        m_partition.reset();
        m_base.reset();
        m_dir.reset();
    }

    void tailles() {
        for (const QSize taille : {QSize(900, 650), QSize(640, 480), QSize(420, 300)}) {
            m_fen->resize(taille);
            QCoreApplication::processEvents();
            verifieEtiquettes(*m_fen->Carte());
        }
        m_fen->resize(900, 650);
        QCoreApplication::processEvents();
        QCOMPARE(m_fen->Carte()->Carte().NbMasquees(), 0); // seven labels fit
    }

    // The wheel zooms around the mouse, "Tout voir" shows everything again; Alt+drag moves
    // a label, which others then avoid.
    void zoomEtDeplacement() {
        ui::VueCarteAFC *vue = m_fen->Carte();
        const Cadrage complet = vue->Vue();
        const QPointF centre(vue->width() / 2.0, vue->height() / 2.0);
        QWheelEvent roue(centre, vue->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vue, &roue);
        QVERIFY(vue->Vue().MaxX - vue->Vue().MinX < complet.MaxX - complet.MinX);
        verifieEtiquettes(*vue);
        m_fen->findChild<QToolButton *>(QStringLiteral("BtnToutVoir"))->click();
        QCOMPARE(vue->Vue(), complet);

        const Boite avant = vue->Carte().Boites()[0];
        const QPoint depart(avant.x + 2, avant.y + 2);
        QTest::mousePress(vue, Qt::LeftButton, Qt::AltModifier, depart);
        QTest::mouseMove(vue, depart + QPoint(25, 15));
        QTest::mouseRelease(vue, Qt::LeftButton, Qt::AltModifier, depart + QPoint(25, 15));
        const Boite apres = vue->Carte().Boites()[0];
        QVERIFY(apres.x != avant.x || apres.y != avant.y);
        verifieEtiquettes(*vue);
        QCOMPARE(m_partition->Selec, std::vector<bool>(7, false)); // moving selects nothing
    }

    // The picture saved is the map as the window shows it, at its size or at a chosen width.
    void export_() {
        ui::VueCarteAFC *vue = m_fen->Carte();
        const QImage ecran = vue->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage image = ui::ImageDessin(vue->Dessin()).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), vue->size());
        int differents = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                differents += image.pixel(x, y) != ecran.pixel(x, y) ? 1 : 0;
            }
        }
        QCOMPARE(differents, 0);
        const QString png = QString::fromStdString(m_dir->path() + "/carte.png");
        QString erreur;
        const ui::DessinExport d = vue->Dessin();
        QVERIFY(ui::EnregistreDessin(png, d.taille(), d.dessine, 2 * vue->width(), &erreur));
        QCOMPARE(QImage(png).size(), 2 * vue->size());
    }
};

MORVIX_TEST_FENETRE(TestCarteEtiquettes)
#include "TestCarteEtiquettes.moc"
