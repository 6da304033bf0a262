#pragma once

class QPlainTextEdit;
class QWidget;
struct dst_EvMan_Event;

// The free debug window: a text log of the debug-text events. The object
// lives exactly as long as its window; closing the window deletes both.
class cuiDebugWin
{
public:
    // Builds and shows the window over the owner (the main form).
    explicit cuiDebugWin(QWidget* owner);
    ~cuiDebugWin();
    cuiDebugWin(const cuiDebugWin&) = delete;
    cuiDebugWin& operator=(const cuiDebugWin&) = delete;

    void FormDestroy();
    void OnEvent(const dst_EvMan_Event& event);

    QWidget* Form() const { return form; }
    QPlainTextEdit* Memo() const { return memo; }

private:
    QWidget* form;
    QPlainTextEdit* memo;
};
