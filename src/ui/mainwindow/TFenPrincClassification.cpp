// The main window's command that classifies the text's segments and opens the classification
// window: the parameter dialog, then the classification and the base of the classes on the
// job runner.
#include "mainwindow/TFenPrinc.h"

#include "Interaction.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "classification/BaseClasses.h"
#include "classification/CategoriesActives.h"
#include "classification/TFenClassification.h"
#include "classification/TFenParamClassification.h"

#include <QGuiApplication>
#include <QProgressBar>

namespace morvix::ui {

namespace {

// Carries the job's outcome to the completion callback. resultat stays null when the categories
// could not be turned into eligible forms, and that is how the callback tells this failure apart
// from the others.
struct Classement {
    std::shared_ptr<ResultatClassification> resultat;
    ResultatBaseClasses baseClasses;
    std::string erreur; // why the categories could not be read (UTF-8)
    bool annule = false;
};

// Every other call of a 200-call gauge: two steps share the progress bar.
std::function<void(int32_t)> DemiJauge(const std::function<void(int32_t)> &pas) {
    // The counter lives in a shared_ptr, so every copy of the returned std::function counts on the
    // same value.
    auto appels = std::make_shared<int32_t>(0);
    return [pas, appels](int32_t) {
        // Only the odd calls (the 2nd, 4th, ...) advance pas. A stage that calls its gauge 200
        // times therefore moves the bar 100 steps, so two such stages fill it between them.
        if ((*appels)++ % 2 == 1 && pas) {
            pas(0);
        }
    };
}

} // namespace

bool TFenPrinc::BtnClassifDisponible() { return true; }

void TFenPrinc::BtnClassifClick() {
    if (!m_base) {
        return;
    }
    TFenParamClassification dialogue(*m_base, this);
    if (ExecuteDialogue(dialogue) != QDialog::Accepted) {
        return;
    }
    // Copies are taken here because the dialogue is destroyed when this method returns, while the
    // job runs later. The announcements are translated now and handed to the job as std::string.
    OptionsClassification options = dialogue.Options();
    const std::vector<Categorie> categories = dialogue.Categories();
    const std::string annonceLemmes = Tr("Lemmatisation").toStdString();
    const std::string annonceClasses = Tr("Classification des segments").toStdString();
    StatusMessage(Tr("Classification des segments"));
    m_gauge->setValue(0);
    // The busy cursor is restored by the completion callback, or just below when the job is not
    // started.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const charg1 *base = m_base.get();
    const bool lance = m_taches.Lance<Classement>(
        this,
        [base, options, categories, annonceLemmes, annonceClasses](const Progression &p) mutable {
            Classement c;
            // With no categories, the lemmatisation stage is skipped and the classification uses
            // options as the dialogue left them.
            if (!categories.empty()) {
                p.Message(annonceLemmes);
                OptionsLemmes lemmes;
                lemmes.annulation = p.annulation;
                FormesActives actives = FormesDesCategories(*base, categories, lemmes);
                c.annule = actives.annule;
                c.erreur = actives.message;
                // This returns without resultat, so the callback warns with erreur unless annule
                // was set.
                if (!actives.ok)
                    return c;
                options.eligibles = std::move(actives.eligibles);
                p.Message(annonceClasses);
            }
            options.annulation = p.annulation;
            // The classification and the writing of the base of classes each get half of the bar,
            // each through its own DemiJauge counter.
            options.gauge = DemiJauge(p.StepIt);
            c.resultat = std::make_shared<ResultatClassification>(ClasseSegments(*base, options));
            // A cancelled classification skips writing the base of classes.
            if (!c.resultat->annule) {
                c.baseClasses =
                    EcritBaseClasses(*base, *c.resultat, p.annulation, DemiJauge(p.StepIt));
            }
            return c;
        },
        [this](Classement c) {
            QGuiApplication::restoreOverrideCursor();
            StatusMessage(QString());
            m_gauge->setValue(0);
            if (!c.resultat && !c.annule) {
                Message(this, QMessageBox::Warning, Tr("Morvix3"), QString::fromStdString(c.erreur),
                        QMessageBox::Ok);
                return;
            }
            // c.annule is tested first because resultat is null when the categories stage was
            // cancelled.
            if (c.annule || c.resultat->annule || c.baseClasses.annule) {
                StatusMessage(Tr("Classification annulée"));
                return;
            }
            // The report getter reads m_rapport at each call, so the window sees a report that was
            // replaced after it opened.
            auto *fen = new TFenClassification(
                *m_base, std::move(c.resultat), std::move(c.baseClasses),
                [this] { return m_rapport.get(); }, [this](const QString &par) { OuvreBase(par); });
            MontreDevant(fen);
        });
    // The job was refused, so the cursor set above is put back here.
    if (!lance) {
        QGuiApplication::restoreOverrideCursor();
        StatusMessage(Tr("Un calcul est en cours"));
    }
}

} // namespace morvix::ui
