// Runs the window test classes linked into this program on one application object.
#include "Accessibilite.h"
#include "Aide.h"
#include "Traduction.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

int main(int argc, char *argv[]) {
    setenv("MORVIX_SANS_ATTENTE", "1", 1);
    QApplication app(argc, argv);
    morvix::ui::InitTraduction(MORVIX_BIN_DIR "/locale");
    morvix::ui::InstalleTraductionsQt();
    morvix::ui::InstalleNomsAccessibles();
    morvix::ui::InitAide(QStringLiteral(MORVIX_BIN_DIR "/aide"));
    morvix::ui::InstalleAideContextuelle();
    int echecs = 0;
    // Each class gets the same arguments, and its object is deleted before the next one runs.
    for (morvix::test::FabriqueTest fabrique : morvix::test::TestsEnregistres()) {
        QObject *test = fabrique();
        echecs += QTest::qExec(test, argc, argv);
        delete test;
    }
    // Summed failure counts collapse to exit status 0 or 1.
    return echecs == 0 ? 0 : 1;
}
