#pragma once
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

class QFrame;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class cmcCellCapsule;
class cmcGTex;
class cuiSheet;
struct dst_EvMan_Event;

// The display text editor a display-text cell opens under itself: the text
// escaped in a memo, a preview drawn like the radio's display and a sheet of
// characters to pick. Its text goes to the calling cell once, on Enter, OK,
// the loss of activation or the end of editing; Esc and Cancel drop it.
// The object lives exactly as long as its form.
class cuiFSegText
{
public:
    cuiFSegText(const cmcCellCapsule* caller, cmcGTex* texts, const std::string& bytes,
                int selectAll, int fieldLength, const uint8_t* userTable);
    ~cuiFSegText();
    cuiFSegText(const cuiFSegText&) = delete;
    cuiFSegText& operator=(const cuiFSegText&) = delete;

    void InsertChar(int code);
    void Commit();
    void Cancel();
    // Deactivation and the end of editing: the text goes unless cancelled.
    void Finish();
    uint8_t PickCell(cmcCellCapsule* capsule, int notify);
    void OnEvent(const dst_EvMan_Event& event);
    void MemoChanged();

    QWidget* Form() const { return form; }
    QPlainTextEdit* Memo() const { return memo; }
    QWidget* Preview() const { return preview; }
    cuiSheet* PickSheet() const { return pickSheet; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* CancelButton() const { return cancelButton; }
    const std::string& Buffer() const { return buffer; }
    int FieldLength() const { return fieldLength; }
    const uint8_t* UserTable() const { return userTable; }

private:
    void Release();

    QPointer<QObject> ownerGrid;
    std::unique_ptr<cmcCellCapsule> caller;
    cmcGTex* texts;
    QWidget* form;
    QFrame* memoPanel = nullptr;
    QFrame* previewPanel = nullptr;
    QFrame* pickPanel = nullptr;
    QPlainTextEdit* memo = nullptr;
    QWidget* preview = nullptr;
    cuiSheet* pickSheet = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    std::string buffer;
    bool cancelled = false;
    bool committed = false;
    bool released = false;
    bool leaving = false; // closed because the user or the sheet went elsewhere
    int fieldLength;
    uint8_t userTable[32] = {};
};
