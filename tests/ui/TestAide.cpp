// The user guide: every window has a chapter whose anchor exists in both languages, every
// link and picture of the built guide resolves, and F1 opens the chapter of the window that
// has the focus.
#include "Aide.h"
#include "TestSupport.h"
#include "Traduction.h"
#include "UiTestSupport.h"
#include "mainwindow/TFenOpt.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextStream>

using namespace morvix;

namespace {

// Root of the built guide, holding one folder per language ("fr", "en") as the page paths below
// assume; it is also handed back to ui::InitAide after the missing-guide case so later checks see
// the real guide.
const QString kAide = QStringLiteral(MORVIX_BIN_DIR "/aide");

// Reads a whole file as UTF-8; a file that cannot be opened gives an empty string, so any search
// on it fails at the caller's check instead of stopping the test here.
QString lit(const QString &chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// Plain text search for id="anchor" with double quotes; a missing page reads as empty and so has
// no anchor, and an id written with single quotes or spaces around the equals sign is not found.
bool aLAncre(const QString &page, const QString &ancre) {
    return lit(page).contains(QStringLiteral("id=\"%1\"").arg(ancre));
}

} // namespace

class TestAide : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Each chapter's page is built as root/lang/page, for example kAide/fr/ plus c.page, and must
    // carry the chapter's anchor in both languages; the failure message gives the class, the page
    // path and the anchor.
    void chaqueChapitreExisteDansLesDeuxLangues() {
        // An empty table would let the loop below pass without a single check.
        QVERIFY(!ui::ChapitresAide().empty());
        for (const ui::ChapitreAide &c : ui::ChapitresAide()) {
            for (const char *langue : {"fr", "en"}) {
                const QString page = kAide + QLatin1Char('/') + QLatin1String(langue) +
                                     QLatin1Char('/') + QLatin1String(c.page);
                QVERIFY2(
                    aLAncre(page, QLatin1String(c.ancre)),
                    qPrintable(QStringLiteral("%1: %2#%3")
                                   .arg(QLatin1String(c.classe), page, QLatin1String(c.ancre))));
            }
        }
    }

    // A window added without a chapter would open the contents page: every window and dialog
    // class of the interface is in the table.
    void chaqueFenetreAUnChapitre() {
        // The class names the table knows, for the membership test on each header's classes.
        QSet<QString> connues;
        for (const ui::ChapitreAide &c : ui::ChapitresAide()) {
            connues.insert(QLatin1String(c.classe));
        }
        // Matches, at the start of a line, a class whose name begins with one of the four prefixes
        // and which derives publicly; [^;]* lets the match run past words such as final but stops
        // at a semicolon, so a forward declaration like "class TFenX;" is not counted.
        const QRegularExpression classe(
            QStringLiteral("^class\\s+((?:TFen|Tfrm|TOptions|TSplash)\\w+)\\b[^;]*:\\s*public"),
            QRegularExpression::MultilineOption);
        int vues = 0;
        // Every header under src/ui, subfolders included, is scanned.
        QDirIterator it(QStringLiteral(MORVIX_SOURCE_DIR "/src/ui"), {QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString fichier = it.next();
            auto m = classe.globalMatch(lit(fichier));
            while (m.hasNext()) {
                const QString nom = m.next().captured(1);
                ++vues;
                QVERIFY2(connues.contains(nom),
                         qPrintable(nom + QStringLiteral(" (") + fichier +
                                    QStringLiteral(") has no chapter in ui::ChapitresAide")));
            }
        }
        // A floor on the classes found, so a wrong path or a regex that matches nothing fails
        // instead of passing with no checks made.
        QVERIFY(vues >= 20);
    }

    // Every page exists in both languages; every relative link reaches a file, and its
    // anchor an id of that file; every picture exists.
    void liensEtImagesDuGuide() {
        // Captures the quoted value of every href or src attribute; group 2 is the address itself.
        const QRegularExpression cible(QStringLiteral("(href|src)=\"([^\"]*)\""));
        int pages = 0;
        int liens = 0;
        QDirIterator it(kAide, {QStringLiteral("*.html")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString page = it.next();
            ++pages;
            const QString dossier = QFileInfo(page).absolutePath();
            // Only pages inside a language folder need a twin: aide/fr/x.html must have
            // aide/en/x.html and the reverse; pages outside both folders skip this check.
            if (page.contains(QStringLiteral("/fr/")) || page.contains(QStringLiteral("/en/"))) {
                QString jumelle = page;
                jumelle.replace(page.contains(QStringLiteral("/fr/")) ? QStringLiteral("/fr/")
                                                                      : QStringLiteral("/en/"),
                                page.contains(QStringLiteral("/fr/")) ? QStringLiteral("/en/")
                                                                      : QStringLiteral("/fr/"));
                QVERIFY2(QFileInfo::exists(jumelle), qPrintable(jumelle));
            }
            auto m = cible.globalMatch(lit(page));
            while (m.hasNext()) {
                const QString adresse = m.next().captured(2);
                // A colon marks an address with a scheme, such as http: or mailto:, which is not
                // followed here.
                if (adresse.contains(QLatin1Char(':'))) {
                    continue; // an outside address (a reference's DOI)
                }
                ++liens;
                // "page.html#id" is split at the first '#'; a bare "#id" leaves an empty file
                // part, which points back to the current page.
                const qsizetype diese = adresse.indexOf(QLatin1Char('#'));
                const QString fichier = diese < 0 ? adresse : adresse.left(diese);
                // Relative to the current page's folder, so "../en/x.html" from aide/fr becomes
                // aide/fr/../en/x.html, a path QFileInfo::exists still resolves.
                const QString vers =
                    fichier.isEmpty() ? page : dossier + QLatin1Char('/') + fichier;
                const QString message = page + QStringLiteral(" -> ") + adresse;
                QVERIFY2(QFileInfo::exists(vers), qPrintable(message));
                if (diese >= 0) {
                    QVERIFY2(aLAncre(vers, adresse.mid(diese + 1)), qPrintable(message));
                }
            }
        }
        // Floors that prove the walk found the built guide; more links than pages means more than
        // one link per page on average.
        QVERIFY(pages >= 30);
        QVERIFY(liens > pages);
    }

    // F1 in a dialog opens its chapter in the interface's language; a widget of no known
    // window opens the contents; a missing guide is said, not handed to a browser.
    void f1OuvreLeChapitreDeLaFenetre() {
        // Records the documents the application asks to open and the messages it shows; every
        // count checked below reads from it.
        test::Utilisateur utilisateur;
        ui::TFenOpt dialogue{QString()};
        dialogue.show();
        // F1 sent to a field inside the dialog must resolve to the dialog's chapter, and by
        // default in French.
        QTest::keyClick(dialogue.EdMaxart(), Qt::Key_F1);
        QCOMPARE(utilisateur.documents.size(), size_t(1));
        QVERIFY2(utilisateur.documents[0].endsWith(
                     QStringLiteral("/aide/fr/fenetre-principale.html#options")),
                 qPrintable(utilisateur.documents[0]));

        // The language is switched to English and the catalogues reloaded for one key press only,
        // then put back at once so later tests run in French again.
        qputenv("LANGUAGE", "en");
        ui::RelitCatalogues();
        QTest::keyClick(dialogue.EdEtiqs(), Qt::Key_F1);
        qunsetenv("LANGUAGE");
        ui::RelitCatalogues();
        QCOMPARE(utilisateur.documents.size(), size_t(2));
        QVERIFY(utilisateur.documents[1].endsWith(
            QStringLiteral("/aide/en/fenetre-principale.html#options")));

        // A line edit with no window around it belongs to no known window, so F1 falls back on the
        // contents page.
        QLineEdit seul;
        seul.show();
        QTest::keyClick(&seul, Qt::Key_F1);
        QCOMPARE(utilisateur.documents.size(), size_t(3));
        QVERIFY(utilisateur.documents[2].endsWith(QStringLiteral("/aide/fr/index.html")));
        QVERIFY(utilisateur.messages.empty());

        // An empty work folder as the guide root: the page is missing, so no document is added and
        // the count stays at 3, while one message names the page; the real root is restored before
        // the checks so a failing check cannot leave the empty one behind.
        test::ScopedWorkDir vide;
        ui::InitAide(QString::fromStdString(vide.path()));
        QTest::keyClick(dialogue.EdMaxart(), Qt::Key_F1);
        ui::InitAide(kAide);
        QCOMPARE(utilisateur.documents.size(), size_t(3));
        QCOMPARE(utilisateur.messages.size(), size_t(1));
        QVERIFY(utilisateur.messages[0].texte.contains(QStringLiteral("fenetre-principale.html")));
    }
};

MORVIX_TEST_FENETRE(TestAide)
#include "TestAide.moc"
