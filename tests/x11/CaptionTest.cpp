// Window captions as the X server holds them: exactly the program's texts,
// nothing added by the toolkit.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "common/cmcGTex.h"
#include "ui/RadioFixture.h"

namespace
{

// Interns the name with only_if_exists 0, so the atom is created if absent. It returns
// XCB_ATOM_NONE when no reply comes, and frees the reply that xcb allocates.
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The caption a window manager shows: the window's _NET_WM_NAME.
std::string XCaption(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return "(not on X11)";
    xcb_connection_t* c = x11->connection();
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    // Reads from offset 0 up to 1024 32-bit units of the UTF8_STRING property. With no reply the
    // caption stays empty.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 0, 1024),
        nullptr);
    std::string name;
    if (reply)
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    size_t(xcb_get_property_value_length(reply)));
    free(reply);
    return name;
}

// The read's result callback does nothing, since this test checks only captions.
void Record(void*, dst_CDrv_Result*) {}

using CaptionTest = RadioFixture;

TEST_F(CaptionTest, TheProgressWindowAndTheMainWindowShowExactlyTheirCaptions)
{
    StartWithRadio();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(XCaption(form), "Untitled - " + gGTex->GetText("GI_Sys_AppTitle", 0));

    indCloneMan& man = gMain->CloneMan();
    // The clone manager gets the model and image size before StartRead, which is what opens the
    // progress window.
    man.SetModel(gMain->ModelCode, 0);
    man.SetImageSize(gMain->ImageSize);
    const std::vector<dst_AdrRange> map = gMain->GetCloneMap(1);
    man.StartRead(map.data(), &Record, nullptr);
    ASSERT_NE(man.ProgressWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(man.ProgressWindow()));
    EXPECT_EQ(XCaption(man.ProgressWindow()), "Cloning");
    // Lets the started read run to its end within the test, and requires it to succeed.
    ASSERT_TRUE(RunJobs());
}

} // namespace
