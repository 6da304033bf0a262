/*
 * Checks plat::ShowMessage in two setups. With the default service and no window, it prints
 * "Title: Text" to stderr and returns the most cautious answer for the buttons. With
 * ScriptedMessages installed through ScopedMessageService, it returns the queued answers first,
 * then a fixed default, and records every message shown. When the scope ends, the stderr service
 * comes back.
 */
#include <gtest/gtest.h>

#include "platform/MessageService.h"

TEST(MessageService, WithoutWindowsTheCautiousAnswerComesBack)
{
    struct Case {
        plat::MsgButtons buttons;
        int answer;
    };
    // Each button set returns its least committing answer: Ok alone gives Ok, and the others give
    // Cancel or No.
    const Case cases[] = {
        {plat::MsgButtons::Ok, plat::IdOk},
        {plat::MsgButtons::OkCancel, plat::IdCancel},
        {plat::MsgButtons::YesNo, plat::IdNo},
        {plat::MsgButtons::YesNoCancel, plat::IdCancel},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(plat::ShowMessage({"Title", "Text", plat::MsgIcon::Warning, c.buttons}),
                  c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title: Text\n");
    }
}

TEST(MessageService, ScriptedAnswersAndRecord)
{
    // IdYes is returned once the queue is empty; the queue supplies IdNo for the first message.
    plat::ScriptedMessages script(plat::IdYes);
    script.answers = {plat::IdNo};
    {
        plat::ScopedMessageService use(script);
        EXPECT_EQ(plat::ShowMessage(
                      {"C", "first", plat::MsgIcon::Question, plat::MsgButtons::YesNoCancel}),
                  plat::IdNo);
        // This message gives only a title and text. The queue is now used up, so the default IdYes
        // comes back.
        EXPECT_EQ(plat::ShowMessage({"C", "second"}), plat::IdYes);
    }
    ASSERT_EQ(script.shown.size(), 2u);
    EXPECT_EQ(script.shown[0].text, "first");
    EXPECT_EQ(script.shown[0].icon, plat::MsgIcon::Question);
    testing::internal::CaptureStderr();
    plat::ShowMessage({"C", "after"}); // the stderr service is back
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "C: after\n");
    // The message shown after the scope ended was not recorded by the script.
    EXPECT_EQ(script.shown.size(), 2u);
}
