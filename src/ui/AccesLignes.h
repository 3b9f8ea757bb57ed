// What a screen reader gets from a view that draws only the lines on screen (a text or a
// concordance may hold millions): a read-only multi-line text made of those lines joined by
// "\n", offsets counted from the start of the first one, its value the first line shown.
// The caret is the selection's end when it is on screen, else offset 0; setting the caret or
// the selection sets the view's. A view gives its lines and selection through the hooks.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <cstdint>

class QAbstractScrollArea;

namespace morvix::ui {

class AccesLignes : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    // A character of the view: a line and a character of it.
    struct Place {
        int32_t ligne = 0;
        int32_t colonne = 0;
        bool operator<(const Place &o) const {
            return ligne != o.ligne ? ligne < o.ligne : colonne < o.colonne;
        }
    };

    explicit AccesLignes(QAbstractScrollArea *vue);

    // Makes screen readers get `Acces` for every widget of class `Vue` (once).
    template <class Vue, class Acces> static void Installe() {
        static const bool installee = [] {
            QAccessible::installFactory(
                [](const QString &, QObject *objet) -> QAccessibleInterface * {
                    auto *vue = qobject_cast<Vue *>(objet);
                    return vue != nullptr ? new Acces(vue) : nullptr;
                });
            return true;
        }();
        (void)installee;
    }
    // Tells screen readers that the lines on screen or the caret of `vue` changed.
    static void Annonce(QWidget *vue);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int index, int *debut, int *fin) const override;
    int selectionCount() const override;
    void addSelection(int debut, int fin) override;
    void removeSelection(int index) override;
    void setSelection(int index, int debut, int fin) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int debut, int fin) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int debut, int fin) override;
    QString attributes(int offset, int *debut, int *fin) const override;

  protected:
    // The lines on screen: the first and how many.
    virtual int32_t premiereLigne() const = 0;
    virtual int32_t nbLignes() const = 0;
    virtual QString texteLigne(int32_t ligne) const = 0;
    // The selection's ends in text order (equal when nothing is selected).
    virtual Place debutSelection() const = 0;
    virtual Place finSelection() const = 0;
    virtual void selectionne(Place debut, Place fin) = 0;
    // The rectangle of a character, and the character under a point, in the viewport.
    virtual QRect rectCaractere(Place p) const = 0;
    virtual Place placeEn(const QPoint &point) const = 0;

  private:
    QAbstractScrollArea *vue() const;
    QString texteVisible() const;
    // Offset of a character, clamped to the lines on screen.
    int decalageDe(Place p) const;
    Place placeDe(int offset) const;
};

} // namespace morvix::ui
