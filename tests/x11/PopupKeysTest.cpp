// Keys typed faster than the program reads them, put on the X server before
// the program reads any: each must reach the window the user meant, in the
// order typed, whether it was typed before a popup had the keyboard or after
// the popup had ended.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcEeprom.h"
#include "common/cmcFCache.h"
#include "common/cmcGTex.h"
#include "model/indCellId.h"
#include "model/indConvHost.h"
#include "ui/cuiGrid.h"
#include "ui/cuiInformation.h"
#include "ui/cuiPopupForm.h"

namespace
{

xcb_connection_t* XConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The key that types the keysym without modifiers; 0 when none does.
xcb_keycode_t KeyCodeOf(xcb_connection_t* c, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t code = 0;
    for (int k = 0; k < count && !code; ++k)
        if (syms[k * map->keysyms_per_keycode] == keysym)
            code = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    free(map);
    return code;
}

constexpr xcb_keysym_t kReturn = 0xFF0D;
constexpr xcb_keysym_t kEscape = 0xFF1B;
constexpr xcb_keysym_t kDown = 0xFF54;

// Presses and releases the keys, all sent to the X server, and handled by
// it, before the program reads any of them.
void TypeOnServer(xcb_connection_t* c, const std::vector<xcb_keysym_t>& keys)
{
    for (xcb_keysym_t key : keys) {
        const xcb_keycode_t code = KeyCodeOf(c, key);
        ASSERT_NE(code, 0) << "no key types keysym " << key;
        xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Whether the X server gives the popup the keys: its window has the input
// focus, or (a drop-down) it holds the keyboard grab, so that another client
// cannot take it.
bool HasKeyboard(xcb_connection_t* c, QWidget* popup)
{
    if (popup->windowType() != Qt::Popup) {
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const bool has = focus && focus->focus == popup->winId();
        free(focus);
        return has;
    }
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_grab_keyboard_reply_t* grab =
        xcb_grab_keyboard_reply(other,
                                xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr);
    const bool held = grab && grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    free(grab);
    xcb_disconnect(other);
    return held;
}

class PopupKeysTest : public ProgramFixture
{
protected:
    xcb_connection_t* x = nullptr;
    cuiSheet* sheet = nullptr;

    void StartOn(const std::string& sheetName)
    {
        Store([](indEnviron& e) { e.ModelType = static_cast<uint8_t>(indModelMpt); });
        Start();
        form->resize(1000, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        x = XConnection();
        ASSERT_TRUE(x) << "not on X11";
        ASSERT_TRUE(ChooseSheet(TreeSheetNamed(sheetName)));
        sheet = gMain->CurrentSheet;
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // The cell of the sheet with the cell id and index.
    SheetCell CellOf(int32_t cellId, int32_t index)
    {
        for (const SheetCell& at : CellsOf(*sheet, true))
            if (at.cellId == cellId && at.index == index) return at;
        ADD_FAILURE() << "no cell " << cellId << "[" << index << "]";
        return {};
    }

    void GoTo(const SheetCell& at)
    {
        cuiGrid* grid = sheet->Grid();
        grid->setFocus();
        sheet->FocusCell(at.col, at.row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 2000));
    }

    // The cell id's cells on the list's first two rows; the cursor on the first.
    std::pair<SheetCell, SheetCell> FirstTwoRowsOf(int32_t cellId)
    {
        const std::optional<SheetCell> first = FirstCellOf(*sheet, cellId);
        if (!first) {
            ADD_FAILURE() << "no cell " << cellId;
            return {};
        }
        GoTo(*first);
        return {*first, CellOf(cellId, first->index + 1)};
    }

    bool IsAt(const SheetCell& at) const
    {
        return sheet->Grid()->Col() == at.col && sheet->Grid()->Row() == at.row;
    }

    std::vector<cuiPopupForm*> OpenPopups() const { return OpenPopupsOf(sheet->Grid()); }

    // Enter on the current cell opens one popup; it is returned once the X
    // server gives it the keys.
    cuiPopupForm* OpenWithEnter()
    {
        QTest::keyClick(sheet->Grid(), Qt::Key_Return);
        std::vector<cuiPopupForm*> open;
        const bool ready = QTest::qWaitFor(
            [&] {
                open = OpenPopups();
                return open.size() == 1 && HasKeyboard(x, open[0]);
            },
            3000);
        EXPECT_TRUE(ready) << "no popup that has the keyboard";
        return ready ? open[0] : nullptr;
    }

    // Waits until no popup is open and the condition holds.
    bool Settled(const std::function<bool()>& done)
    {
        return QTest::qWaitFor([&] { return OpenPopups().empty() && done(); }, 5000);
    }

    static std::string QueryItem(int item)
    {
        return gConvHost.Lists().GetText("GI_Sheet_Sel_Query", CL_CallSC_Query, item);
    }
};

TEST_F(PopupKeysTest, ATextTypedAsFastAsTheServerDeliversKeysIsStoredWhole)
{
    StartOn("GI_Sheet_StatusCall");
    if (HasFatalFailure()) return;
    const std::optional<SheetCell> text = FirstCellOf(*sheet, CL_CallSC_Text);
    ASSERT_TRUE(text);
    GoTo(*text);
    if (HasFatalFailure()) return;
    cmcEeprom before;
    before.Assign(gMain->Image);

    // The first key opens the editor; the others reach the main window
    // before the editor's window has the keyboard.
    TypeOnServer(x, {'q', 'r', 's', 't'});
    if (HasFatalFailure()) return;
    std::vector<QPlainTextEdit*> memos;
    (void)QTest::qWaitFor(
        [&] {
            memos.clear();
            for (cuiPopupForm* popup : OpenPopups())
                if (auto* memo = popup->findChild<QPlainTextEdit*>()) memos.push_back(memo);
            return memos.size() == 1 && memos[0]->toPlainText().size() >= 4;
        },
        3000);
    ASSERT_EQ(memos.size(), 1u) << "one editor, opened by the first key";
    EXPECT_EQ(memos[0]->toPlainText().toStdString(), "qrst");
    EXPECT_TRUE(gMain->Image.IsSame(before)) << "stored before Enter";

    TypeOnServer(x, {kReturn});
    EXPECT_TRUE(Settled([] { return true; }));
    EXPECT_EQ(CellHolds(CT_StCall, CL_CallSC_Text, text->index), "qrst");
}

// Enter ends the editor, and the keys typed after it, still sent to the
// editor's window, fill the next row as they would at any speed.
TEST_F(PopupKeysTest, KeysTypedPastTheTextEditorsEnterFillTheNextRow)
{
    StartOn("GI_Sheet_StatusCall");
    if (HasFatalFailure()) return;
    const auto [first, next] = FirstTwoRowsOf(CL_CallSC_Text);
    if (HasFailure()) return;
    ASSERT_TRUE(OpenWithEnter());

    TypeOnServer(x, {'x', 'y', 'z', kReturn, kDown, 'a', 'b', 'c', kReturn});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Settled([&] { return CellHolds(CT_StCall, CL_CallSC_Text, next.index) == "abc"; }));
    EXPECT_EQ(CellHolds(CT_StCall, CL_CallSC_Text, first.index), "xyz");
    EXPECT_EQ(CellHolds(CT_StCall, CL_CallSC_Text, next.index), "abc");
    EXPECT_TRUE(IsAt(next)) << "the cursor is not on the next row";

    // At full speed from the sheet: each editor gets the keyboard only after
    // the keys that fill it and end it.
    GoTo(first);
    if (HasFatalFailure()) return;
    TypeOnServer(x, {'g', 'h', 'i', kReturn, kDown, 'j', 'k', 'l', kReturn});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Settled([&] { return CellHolds(CT_StCall, CL_CallSC_Text, next.index) == "jkl"; }));
    EXPECT_EQ(CellHolds(CT_StCall, CL_CallSC_Text, first.index), "ghi");
    EXPECT_TRUE(IsAt(next)) << "the cursor is not on the next row";
}

// The same for a drop-down: a pick, then the next row's list and its pick.
TEST_F(PopupKeysTest, KeysTypedPastTheListsPickReachTheNextRowsList)
{
    StartOn("GI_Sheet_StatusCall");
    if (HasFatalFailure()) return;
    const auto [first, next] = FirstTwoRowsOf(CL_CallSC_Query);
    if (HasFailure()) return;
    // The first row is the query row: its pick of "-" changes that.
    DriveCell(first.category, first.cellId, first.index, {0, 2, "", CL_CallSC_Query, 0}, nullptr);
    ASSERT_EQ(CellHolds(CT_StCall, CL_CallSC_Query, first.index), QueryItem(0));
    ASSERT_TRUE(OpenWithEnter());

    // Down and Enter pick "-"; Down goes to the next row, whose list opens on
    // "Query", and Enter picks that.
    TypeOnServer(x, {kDown, kReturn, kDown, kReturn, kReturn});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(
        Settled([&] { return CellHolds(CT_StCall, CL_CallSC_Query, next.index) == QueryItem(0); }));
    EXPECT_EQ(CellHolds(CT_StCall, CL_CallSC_Query, first.index), QueryItem(1));
    EXPECT_EQ(CellHolds(CT_StCall, CL_CallSC_Query, next.index), QueryItem(0));
    EXPECT_TRUE(IsAt(next)) << "the cursor is not on the next row";
}

// The character pattern editor disables the main window, but keys typed
// before it has the keyboard still reach the sheet's grid: Esc among them
// cancels the editor. Keys typed past its Enter (OK) reach the sheet.
TEST_F(PopupKeysTest, ThePatternEditorTakesTheKeysTypedAroundIt)
{
    StartOn("GI_Sheet_UserChar");
    if (HasFatalFailure()) return;
    const auto [first, next] = FirstTwoRowsOf(CL_CEdit);
    if (HasFailure()) return;
    cmcEeprom before;
    before.Assign(gMain->Image);
    int opened = 0;
    const auto open = gConvHost.OpenSegEdit;
    gConvHost.OpenSegEdit = [&](cmcCellCapsule* capsule, int pattern) {
        ++opened;
        open(capsule, pattern);
    };

    TypeOnServer(x, {kReturn, kEscape});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 1 && OpenPopups().empty(); }, 5000))
        << "Esc typed while it opened did not cancel it";
    gConvHost.OpenSegEdit = open;
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(gMain->Image.IsSame(before));
    EXPECT_TRUE(form->isEnabled());

    GoTo(first);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OpenWithEnter());
    TypeOnServer(x, {kReturn, kDown});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Settled([&] { return IsAt(next); })) << "Down typed past OK was lost";
    EXPECT_TRUE(form->isEnabled());
}

// The information dialog too disables the main window: Enter typed as it
// opens closes it, and Enter once it has the keyboard gives the sheet back
// the keys that follow.
TEST_F(PopupKeysTest, TheInformationDialogTakesTheKeysTypedAroundIt)
{
    StartOn("GI_Sheet_StatusCall");
    if (HasFatalFailure()) return;
    const auto [first, next] = FirstTwoRowsOf(CL_CallSC_Text);
    if (HasFailure()) return;
    QPointer<QWidget> dialog =
        (new cuiInformation(form, "Title", gGTex, "GI_Sheet_CloneInfo", nullptr))->Form();
    TypeOnServer(x, {kReturn});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000))
        << "Enter typed while it opened did not close it";
    EXPECT_TRUE(form->isEnabled());

    GoTo(first);
    if (HasFatalFailure()) return;
    dialog = (new cuiInformation(form, "Title", gGTex, "GI_Sheet_CloneInfo", nullptr))->Form();
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasKeyboard(x, dialog); }, 3000));
    ASSERT_FALSE(form->isEnabled());

    TypeOnServer(x, {kReturn, kDown});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() && IsAt(next); }, 5000))
        << "Down typed past OK was lost";
    EXPECT_TRUE(form->isEnabled());
}

} // namespace
