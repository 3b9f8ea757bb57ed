/*
 * Builds delimited text from an item model and hands it to a file, the clipboard or a context
 * menu. `colonnes` lists each model column, followed by a raw column when its header answers
 * RoleBrut. `TexteTableau` drops twin raw columns that no chosen row needs, then joins each row
 * through `ajouteLigne` and `cellule`, which escape cells for the format. `ExporteTableau` writes
 * every row through a QSaveFile, and `CopieSelection` copies the selected rows as TSV.
 * `InstalleExportTableau` adds the menu actions and a `FiltreCopie` that takes Ctrl+C before the
 * view's own copy handles it.
 */
#include "ExportTableau.h"

#include "Interaction.h"
#include "Traduction.h"
#include "util/NombresExacts.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSaveFile>

#include <algorithm>

namespace morvix::ui {

namespace {

// One output column: the model section it reads, whether it writes the RoleBrut value instead of
// the shown text, and whether that raw column is a twin (the header's RoleJumeau).
struct Colonne {
    int section;
    bool brute;
    bool jumeau = false;
};

// Each raw column comes right after its shown column; with 3 model columns of which only column 1
// answers RoleBrut, the result is (0), (1), (1 raw), (2).
std::vector<Colonne> colonnes(const QAbstractItemModel &m) {
    std::vector<Colonne> c;
    for (int s = 0; s < m.columnCount(); ++s) {
        c.push_back({s, false});
        if (m.headerData(s, Qt::Horizontal, RoleBrut).isValid()) {
            c.push_back({s, true, m.headerData(s, Qt::Horizontal, RoleJumeau).toBool()});
        }
    }
    return c;
}

// TSV has no quoting, so tabs and line breaks become blanks; a CSV cell is quoted only when
// needed, with inner quotes doubled, so a"b,c becomes "a""b,c".
QString cellule(QString t, FormatTableau f) {
    if (f == FormatTableau::Tsv) {
        for (QChar &ch : t) {
            if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
                ch = QLatin1Char(' ');
            }
        }
        return t;
    }
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) ||
        t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'))) {
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

// The separator goes only between cells, so n cells give n-1 separators; every line, even one with
// no cells, ends with "\n".
void ajouteLigne(QString &sortie, const QStringList &cellules, FormatTableau f) {
    const QLatin1Char sep(f == FormatTableau::Tsv ? '\t' : ',');
    for (qsizetype i = 0; i < cellules.size(); ++i) {
        if (i > 0) {
            sortie += sep;
        }
        sortie += cellule(cellules[i], f);
    }
    sortie += QLatin1Char('\n');
}

// An invalid variant gives an empty cell; doubles and floats go through ReelCourt instead of
// QVariant's own conversion.
QString texteBrut(const QVariant &v) {
    if (!v.isValid()) {
        return {};
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        return QString::fromStdString(ReelCourt(v.toDouble()));
    }
    return v.toString();
}

// The raw cell of a column; for a twin, empty when the shown text already says the value
// exactly.
QString brute(const Colonne &c, const QString &affiche, const QVariant &brut) {
    const QString t = texteBrut(brut);
    if (!c.jumeau) {
        return t;
    }
    if (t.isEmpty() || affiche == t) {
        return {};
    }
    // For numeric types DitExactement decides whether the shown text already states the value, and
    // the cell is then left empty; any other type always writes its raw text.
    switch (brut.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return DitExactement(affiche.toStdString(), brut.toDouble()) ? QString() : t;
    default:
        return t;
    }
}

// The view's own Ctrl+C copies one cell: rows are copied instead.
class FiltreCopie : public QObject {
  public:
    // Parented to the view, so the filter is deleted with it.
    explicit FiltreCopie(QAbstractItemView *vue) : QObject(vue), m_vue(vue) {}

  protected:
    bool eventFilter(QObject *objet, QEvent *event) override {
        // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress to the view
        // instead of firing a shortcut; copying only on the KeyPress means one press copies once,
        // and returning true for both keeps the view's single-cell copy from running.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto *touche = static_cast<QKeyEvent *>(event);
            if (touche->matches(QKeySequence::Copy)) {
                if (event->type() == QEvent::KeyPress) {
                    CopieSelection(m_vue);
                }
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(objet, event);
    }

  private:
    QAbstractItemView *m_vue;
};

} // namespace

QString TexteTableau(const QAbstractItemModel &m, const std::vector<int> &lignesDemandees,
                     FormatTableau f) {
    // Requested rows outside the model are dropped; the others keep their given order and any
    // duplicates. Only an empty request means every row, so a request whose rows are all out of
    // range writes just the header line.
    const int nb = m.rowCount();
    std::vector<int> lignes;
    for (int r : lignesDemandees) {
        if (r >= 0 && r < nb) {
            lignes.push_back(r);
        }
    }
    if (lignesDemandees.empty()) {
        for (int r = 0; r < nb; ++r) {
            lignes.push_back(r);
        }
    }
    // A twin column only where some shown value is rounded or replaced ("***").
    std::vector<Colonne> cols;
    for (const Colonne &c : colonnes(m)) {
        // Non-twin columns are always kept; a twin is kept as soon as one chosen row has a
        // non-empty raw cell, which calls `brute` per cell here and again when the rows are
        // written.
        const bool utile = !c.jumeau || std::any_of(lignes.begin(), lignes.end(), [&](int r) {
            const QModelIndex i = m.index(r, c.section);
            return !brute(c, m.data(i).toString(), m.data(i, RoleBrut)).isEmpty();
        });
        if (utile) {
            cols.push_back(c);
        }
    }
    QString sortie;
    QStringList entete;
    for (const Colonne &c : cols) {
        // A raw column takes its caption from the header's RoleBrut, a shown column from its
        // display text.
        entete << (c.brute ? m.headerData(c.section, Qt::Horizontal, RoleBrut).toString()
                           : m.headerData(c.section, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    ajouteLigne(sortie, entete, f);
    for (int r : lignes) {
        QStringList cellules;
        for (const Colonne &c : cols) {
            const QModelIndex i = m.index(r, c.section);
            const QString affiche = m.data(i).toString();
            cellules << (c.brute ? brute(c, affiche, m.data(i, RoleBrut)) : affiche);
        }
        ajouteLigne(sortie, cellules, f);
    }
    return sortie;
}

bool ExporteTableau(const QAbstractItemModel &m, const QString &chemin, QString *erreur) {
    // Any path that does not end in ".csv" (in any case), including one with no extension, is
    // written as TSV.
    const FormatTableau f = chemin.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
                                ? FormatTableau::Csv
                                : FormatTableau::Tsv;
    // QSaveFile writes to a temporary file and replaces `chemin` only on commit, so any failure
    // leaves an existing file as it was; `erreur` may be null.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) {
        if (erreur != nullptr) {
            *erreur = fichier.errorString();
        }
        return false;
    }
    const QByteArray octets = TexteTableau(m, {}, f).toUtf8();
    // A short write counts as a failure as well as a failed commit.
    if (fichier.write(octets) != octets.size() || !fichier.commit()) {
        if (erreur != nullptr) {
            *erreur = fichier.errorString();
        }
        return false;
    }
    return true;
}

void ExporteVue(QAbstractItemView *vue, const QString &nom) {
    if (vue == nullptr || vue->model() == nullptr) {
        return;
    }
    // Goes through the interaction functions so that tests can answer; an empty path means the
    // dialog was cancelled and nothing is written.
    const QString chemin = Interactions().choisitFichierEnregistrement(
        vue->window(), Tr("Exporter le tableau"),
        Tr("Texte séparé par des tabulations (*.tsv);;Valeurs séparées par des virgules (*.csv)"),
        nom);
    if (chemin.isEmpty()) {
        return;
    }
    QString erreur;
    if (!ExporteTableau(*vue->model(), chemin, &erreur)) {
        Message(vue->window(), QMessageBox::Warning, Tr("Morvix3"),
                Tr("Le tableau n'a pas pu être écrit dans %1 : %2").arg(chemin, erreur),
                QMessageBox::Ok);
    }
}

void CopieSelection(QAbstractItemView *vue) {
    if (vue == nullptr || vue->model() == nullptr || vue->selectionModel() == nullptr) {
        return;
    }
    std::vector<int> lignes;
    // selectedIndexes gives one index per selected cell, so a row appears once per selected cell;
    // sorting and removing duplicates gives each row once, in model order, whatever the order of
    // selection.
    for (const QModelIndex &i : vue->selectionModel()->selectedIndexes()) {
        lignes.push_back(i.row());
    }
    std::sort(lignes.begin(), lignes.end());
    lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
    if (lignes.empty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(TexteTableau(*vue->model(), lignes, FormatTableau::Tsv));
}

QAction *ActionExportTableau(QAbstractItemView *vue, const QString &nom) {
    auto *action = new QAction(Tr("Exporter le tableau..."), vue);
    action->setObjectName(QStringLiteral("ActionExportTableau"));
    // With the view as context the connection ends with the view; `nom` is captured by value.
    QObject::connect(action, &QAction::triggered, vue, [vue, nom] { ExporteVue(vue, nom); });
    return action;
}

void InstalleExportTableau(QAbstractItemView *vue, const QString &nom) {
    // With ActionsContextMenu the view's own actions become its context menu.
    vue->setContextMenuPolicy(Qt::ActionsContextMenu);
    vue->addAction(ActionExportTableau(vue, nom));
    auto *copie = new QAction(Tr("Copier"), vue);
    copie->setObjectName(QStringLiteral("ActionCopieSelection"));
    copie->setShortcut(QKeySequence::Copy);
    // The Copy shortcut applies only while the view has the focus; the event filter still takes
    // the key press itself, so the action mainly provides the menu item.
    copie->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copie, &QAction::triggered, vue, [vue] { CopieSelection(vue); });
    vue->addAction(copie);
    vue->installEventFilter(new FiltreCopie(vue));
}

} // namespace morvix::ui
