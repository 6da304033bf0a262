/*
 * A frameless popup editor for a display-text cell, placed under the calling cell. It holds a memo
 * with the escaped text, a preview drawn as the display shows it, a pick sheet of characters, and
 * OK and Cancel buttons. Each memo edit is unescaped into `buffer` and repaints the preview, and a
 * picked character is inserted escaped at the caret. Commit, Cancel and Finish all end in Release,
 * with flags making each step run once; Commit first hands the memo text to the caller's cell
 * through indActiveCell. The form's destroy hook deletes the editor.
 */
#include "ui/cuiFSegText.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "model/indDisplayText.h"
#include "ui/cuiCloseWatch.h"
#include "ui/cuiFlector.h"
#include "ui/cuiFontColor.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPopupForm.h"
#include "ui/cuiSheet.h"
#include "ui/model/iuiDisplayText.h"

namespace
{

// The memo's cap in characters, enforced after each change.
constexpr int kMemoMax = 1024;

// `data` is the editor passed to SetCellHandler alongside this thunk.
uint8_t PickThunk(void* data, cmcCellCapsule* capsule, int notify)
{
    return static_cast<cuiFSegText*>(data)->PickCell(capsule, notify);
}

// The preview: the text as the radio's display shows it.
class PreviewBox : public QWidget
{
public:
    PreviewBox(cuiFSegText& editor, QWidget* parent) : QWidget(parent), editor(editor) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, width() - 1, height() - 1);
        // The text area lies 1 pixel inside the border left and right and 2 pixels inside top and
        // bottom.
        const QRect inner(1, 2, width() - 3, height() - 4);
        cmcCellCapsule c;
        c.Canvas = &painter;
        c.Rect = &inner;
        std::string text = editor.Buffer();
        // The buffer is padded with zero bytes to the field length plus one terminating byte: "AB"
        // with a field of 8 becomes 9 bytes. A longer buffer gets only the one extra zero.
        text.resize(std::max<size_t>(text.size(), editor.FieldLength()) + 1, '\0');
        indDrawDisplayText(&c, reinterpret_cast<const uint8_t*>(text.data()), editor.FieldLength(),
                           10, 1, editor.UserTable());
    }

private:
    cuiFSegText& editor;
};

// Keys of the memo and of the whole form, and the loss of activation.
class SegTextFilter : public QObject
{
public:
    SegTextFilter(cuiFSegText& editor, QObject* parent) : QObject(parent), editor(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the memo's Enter and Esc are taken here; Esc on the buttons comes through
        // cuiOnEscape.
        if (event->type() == QEvent::KeyPress && watched == editor.Memo()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                editor.Commit();
                return true;
            }
            if (key == Qt::Key_Escape) {
                editor.Cancel();
                return true;
            }
        }
        // When the form loses activation, its text is committed unless it was cancelled.
        if (event->type() == QEvent::WindowDeactivate && watched == editor.Form()) editor.Finish();
        return false;
    }

private:
    cuiFSegText& editor;
};

QFrame* InnerPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(5, 5, 5, 5);
    return panel;
}

} // namespace

cuiFSegText::cuiFSegText(const cmcCellCapsule* callerCapsule, cmcGTex* texts,
                         const std::string& bytes, int selectAll, int fieldLength,
                         const uint8_t* userTable)
    : ownerGrid(callerCapsule ? callerCapsule->Sender : nullptr),
      caller(std::make_unique<cmcCellCapsule>()), texts(texts), buffer(bytes),
      fieldLength(fieldLength)
{
    // The caller's capsule is copied into one this editor owns, so that Commit can replay it
    // later.
    if (callerCapsule) caller->Assign(*callerCapsule);
    // Without a table, the member table is not written.
    if (userTable) std::memcpy(this->userTable, userTable, sizeof this->userTable);

    auto* popup =
        new cuiPopupForm(qobject_cast<QWidget*>(ownerGrid), Qt::Tool | Qt::FramelessWindowHint);
    popup->OnDestroy = [this] { delete this; };
    form = popup;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    auto* body = new QFrame(form);
    body->setFrameStyle(QFrame::Panel | QFrame::Raised);
    body->setLineWidth(2);
    formLayout->addWidget(body);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(2, 2, 2, 2);
    bodyLayout->setSpacing(0);

    memoPanel = InnerPanel(body);
    previewPanel = InnerPanel(body);
    pickPanel = InnerPanel(body);
    auto* buttonPanel = new QFrame(body);
    bodyLayout->addWidget(memoPanel);
    bodyLayout->addWidget(previewPanel);
    bodyLayout->addWidget(pickPanel, 1);
    bodyLayout->addWidget(buttonPanel);

    memo = new QPlainTextEdit(memoPanel);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    const cmcCellObj* cell = caller->Cell;
    // The memo takes the cell's font, else its parent's, else keeps its default.
    const cmcFont* font = cell && cell->Font                           ? cell->Font.get()
                          : cell && cell->Parent && cell->Parent->Font ? cell->Parent->Font.get()
                                                                       : nullptr;
    if (font) memo->setFont(cuiToQFont(*font));
    memoPanel->layout()->addWidget(memo);
    // The memo is 1.5 lines high plus its frames: a 16-pixel font with a 1-pixel frame gives 26,
    // so the memo panel is 36 and the preview panel 38.
    const int memoHeight = QFontMetrics(memo->font()).height() * 3 / 2 + 2 * memo->frameWidth();
    memoPanel->setFixedHeight(memoHeight + 10);
    preview = new PreviewBox(*this, previewPanel);
    previewPanel->layout()->addWidget(preview);
    previewPanel->setFixedHeight(memoHeight + 12);

    // The memo shows the escaped form, while `buffer` keeps the raw bytes that the preview draws.
    memo->setPlainText(QString::fromLatin1(indEscapeText(buffer).c_str()));
    QTextCursor cursor = memo->textCursor();
    // A nonzero selectAll selects everything, so typing replaces the text; otherwise the caret
    // goes to the end.
    if (selectAll) {
        cursor.select(QTextCursor::Document);
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    memo->setTextCursor(cursor);
    QObject::connect(memo, &QPlainTextEdit::textChanged, form, [this] { MemoChanged(); });

    auto* pickHost = new QWidget(pickPanel);
    pickPanel->layout()->addWidget(pickHost);
    pickSheet = new cuiSheet(pickHost, caller.get(), Flex0, 0, texts, "GI_Sheet_Sel_Text",
                             static_cast<cuiImageList*>(caller->Owner));
    pickSheet->SetCellHandler(&PickThunk, this);
    pickSheet->Show();
    pickSheet->Grid()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pickSheet->Grid()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    okButton = new QPushButton(
        QString::fromUtf8(texts->GetText("GI_AppInd_Button_OkCancel", 0).c_str()), buttonPanel);
    cancelButton = new QPushButton(
        QString::fromUtf8(texts->GetText("GI_AppInd_Button_OkCancel", 1).c_str()), buttonPanel);
    okButton->setDefault(true);
    auto* buttons = new QHBoxLayout(buttonPanel);
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    QObject::connect(okButton, &QPushButton::clicked, form, [this] { Commit(); });
    QObject::connect(cancelButton, &QPushButton::clicked, form, [this] { Cancel(); });
    // Cancel is the cancel button: Esc on either button drops the text too.
    cuiOnEscape(form, {okButton, cancelButton}, [this] { Cancel(); });

    // The pick sheet shows five eighths of its height; the rest scrolls.
    form->adjustSize();
    // The form's size less the pick host's gives the space the other panels take, so the sheet can
    // be sized on its own: a full height of 400 shows 250 plus that space.
    const int extraWidth = form->sizeHint().width() - pickHost->sizeHint().width();
    const int fullWidth = pickSheet->GetFullWidth();
    const int fullHeight = pickSheet->GetFullHeight();
    const int otherHeight = form->sizeHint().height() - pickHost->sizeHint().height();
    form->resize(std::max(fullWidth + std::max(extraWidth, 0), form->minimumSizeHint().width()),
                 fullHeight * 5 / 8 + std::max(otherHeight, 0));

    // The popup is placed under the calling cell.
    cuiPlaceUnderCell(caller.get(), form);
    auto* filter = new SegTextFilter(*this, form);
    memo->installEventFilter(filter);
    form->installEventFilter(filter);
    form->show();
    form->activateWindow();
    memo->setFocus();
    // Keys typed on the grid before the popup gets the keyboard still reach the memo.
    cuiTakeKeysFor(form, ownerGrid.data());
    if (gEvMan) gEvMan->AddHandler<&cuiFSegText::OnEvent>(this);
}

cuiFSegText::~cuiFSegText()
{
    if (gEvMan) gEvMan->RemoveHandler<&cuiFSegText::OnEvent>(this);
    delete pickSheet;
}

void cuiFSegText::MemoChanged()
{
    const QString text = memo->toPlainText();
    // A caret at 1500 after a long paste is moved to 1024.
    if (text.size() > kMemoMax) {
        // Cut what a paste brought beyond the memo's size, caret kept.
        const int caret = std::min(memo->textCursor().position(), kMemoMax);
        // The blocker keeps setPlainText from raising textChanged and re-entering this method.
        const QSignalBlocker quiet(memo);
        memo->setPlainText(text.left(kMemoMax));
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(caret);
        memo->setTextCursor(cursor);
    }
    // The buffer is rebuilt from the memo each time, so it always follows what the memo shows.
    buffer = indUnescapeText(memo->toPlainText().toStdString());
    preview->update();
}

void cuiFSegText::InsertChar(int code)
{
    const std::string one(1, static_cast<char>(code));
    QTextCursor cursor = memo->textCursor();
    // A picked character replaces any selected text.
    cursor.removeSelectedText();
    cursor.insertText(QString::fromLatin1(indEscapeText(one).c_str()));
    memo->setTextCursor(cursor);
}

void cuiFSegText::Commit()
{
    // An edit is committed at most once, and never after the popup is released.
    if (committed || released) return;
    committed = true;
    cmcCellObj picked;
    picked.CellId = Flex0;
    picked.Index = 0;
    cmcCellCapsule choice;
    choice.Cell = &picked;
    choice.Mode = 2;
    choice.EditText = memo->toPlainText().toStdString();
    cmcCellCapsule call;
    call.Assign(*caller);
    // The call replays the caller's capsule with a parent choice that holds the Flex0 cell at
    // index 0 and the memo text; notify 1 makes the dispatcher apply it.
    call.Parent = &choice;
    call.Mode = 2;
    call.Key = 0;
    call.EditText = choice.EditText;
    indActiveCell dispatcher;
    dispatcher.Execute(&call, 1);
    Release();
}

void cuiFSegText::Cancel()
{
    // The flag stops the Finish that follows the loss of activation from committing.
    cancelled = true;
    Release();
}

void cuiFSegText::Finish()
{
    // The user went elsewhere: the focus stays where it went.
    leaving = true;
    if (!cancelled) Commit();
    Release();
}

void cuiFSegText::Release()
{
    if (released) return;
    // `released` is set before hiding, so the Finish that the deactivation triggers returns at
    // once.
    released = true;
    // Hiding deactivates the form, which must not count as leaving.
    const bool refocus = !leaving;
    cuiReleasePopup(form, ownerGrid.data());
    // Closed from within: the sheet gets the focus back, so its cursor shows as before.
    auto* grid = qobject_cast<QWidget*>(ownerGrid.data());
    if (refocus && grid && grid->isVisible()) {
        grid->activateWindow();
        grid->setFocus();
    }
}

// Flex0 cells are the pick characters, each cell's index being its character code. They are drawn
// here through the display-text drawing, with the key and text cleared so the sheet neither acts
// nor draws text itself. Other cells go to the dispatcher.
uint8_t cuiFSegText::PickCell(cmcCellCapsule* capsule, int notify)
{
    const cmcCellObj* cell = capsule->Cell;
    if (!cell) return CELL_ActNone;
    if (cell->CellId == Flex0) {
        const int key = capsule->Key;
        // Keys act only on notification and only while the popup is open. Keys 32 and 256 insert
        // the cell's own character, and 256 also returns to the memo. Key 13 commits, and keys 8
        // and 27 only return to the memo.
        if (notify && !released) {
            if (key == 32 || key == 256) {
                InsertChar(cell->Index);
                if (key == 256) memo->setFocus();
            } else if (key == 13) {
                Commit();
            } else if (key == 8 || key == 27) {
                memo->setFocus();
            } else if (key > 32 && key < 256 && indIsDisplayChar(key)) {
                InsertChar(key);
                memo->setFocus();
            }
        }
        capsule->Key = 0;
        capsule->DispText.clear();
        if (capsule->Canvas && capsule->Rect) {
            const uint8_t one[2] = {static_cast<uint8_t>(cell->Index), 0};
            indDrawDisplayText(capsule, one, 1, 1, 1, userTable);
        }
        return CELL_ActNone;
    }
    // A cell with the caller's own id answers no action, which keeps the pick sheet from starting
    // another edit of that cell.
    if (caller->Cell && cell->CellId == caller->Cell->CellId) return CELL_ActNone;
    indActiveCell dispatcher;
    return dispatcher.Execute(capsule, notify);
}

void cuiFSegText::OnEvent(const dst_EvMan_Event& event)
{
    // When the owner grid closes, the edit is dropped and the focus is not given back to the grid.
    if (event.Type == EV_Close && ownerGrid &&
        event.Param1 == reinterpret_cast<intptr_t>(ownerGrid.data())) {
        leaving = true;
        Cancel();
    } else if (event.Type == EV_EndEdit) {
        // An end-edit event commits unless the edit was cancelled.
        Finish();
    }
}
