// A value typed into a display text cell as fast as the X server delivers
// keys: the first key opens the text editor, the others reach the main
// window before the editor's window has the keyboard.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcEeprom.h"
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

// Presses and releases the keys, all sent to the X server before the
// program reads any of them.
void TypeOnServer(xcb_connection_t* c, const std::vector<xcb_keysym_t>& keys)
{
    for (xcb_keysym_t key : keys) {
        const xcb_keycode_t code = KeyCodeOf(c, key);
        ASSERT_NE(code, 0) << "no key types keysym " << key;
        xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(c);
}

constexpr xcb_keysym_t kReturn = 0xFF0D;

class PopupKeysTest : public ProgramFixture
{
};

TEST_F(PopupKeysTest, ATextTypedAsFastAsTheServerDeliversKeysIsStoredWhole)
{
    Store([](indEnviron& e) { e.ModelType = static_cast<uint8_t>(indModelMpt); });
    Start();
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    xcb_connection_t* c = XConnection();
    ASSERT_TRUE(c) << "not on X11";
    ASSERT_TRUE(ChooseSheet(TreeSheetNamed("GI_Sheet_StatusCall")));
    cuiSheet* sheet = gMain->CurrentSheet;
    cuiGrid* grid = sheet->Grid();
    const std::optional<SheetCell> text = FirstCellOf(*sheet, CL_CallSC_Text);
    ASSERT_TRUE(text);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    grid->setFocus();
    sheet->FocusCell(text->col, text->row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 2000));
    cmcEeprom before;
    before.Assign(gMain->Image);

    const auto openEditors = [&] {
        std::vector<QPlainTextEdit*> memos;
        // The popup forms carry no meta-object of their own.
        for (QWidget* child : grid->findChildren<QWidget*>())
            if (auto* popup = dynamic_cast<cuiPopupForm*>(child); popup && popup->isVisible())
                if (auto* memo = popup->findChild<QPlainTextEdit*>()) memos.push_back(memo);
        return memos;
    };
    TypeOnServer(c, {'q', 'r', 's', 't'});
    if (HasFatalFailure()) return;
    std::vector<QPlainTextEdit*> memos;
    (void)QTest::qWaitFor(
        [&] {
            memos = openEditors();
            return memos.size() == 1 && memos[0]->toPlainText().size() >= 4;
        },
        3000);
    ASSERT_EQ(memos.size(), 1u) << "one editor, opened by the first key";
    EXPECT_EQ(memos[0]->toPlainText().toStdString(), "qrst");
    EXPECT_TRUE(gMain->Image.IsSame(before)) << "stored before Enter";

    TypeOnServer(c, {kReturn});
    EXPECT_TRUE(QTest::qWaitFor([&] { return openEditors().empty(); }, 3000));
    EXPECT_EQ(CellHolds(CT_StCall, CL_CallSC_Text, text->index), "qrst");
}

} // namespace
