#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

class QPushButton;
class QWidget;
class Segchar;
class cmcCellCapsule;

// The character pattern editor a user-character cell opens: the display's
// segments drawn large, a click switches one on or off, OK hands the pattern
// to the calling cell as a number, Cancel drops it. The main window stays
// disabled while it is open; the object lives exactly as long as its form.
class cuiSegEdit
{
public:
    // cellId is not used: the calling capsule names the cell.
    cuiSegEdit(const cmcCellCapsule* caller, int32_t cellId, int pattern);
    ~cuiSegEdit();
    cuiSegEdit(const cuiSegEdit&) = delete;
    cuiSegEdit& operator=(const cuiSegEdit&) = delete;

    void Commit();
    void Release();
    // A left click at a pixel of the paint box.
    void ClickAt(int x, int y);
    void Draw(QWidget* box);
    // Pixels per pattern unit.
    double Scale() const;

    QWidget* Form() const { return form; }
    QWidget* PaintBox() const { return paintBox; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* CancelButton() const { return cancelButton; }
    const Segchar& Segments() const { return *segments; }

private:
    QPointer<QWidget> ownerGrid;
    QWidget* mainForm;
    std::unique_ptr<cmcCellCapsule> caller;
    std::unique_ptr<Segchar> segments;
    QWidget* form = nullptr;
    QWidget* paintBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    bool released = false;
};
