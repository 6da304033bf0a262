/*
 * Exercises cmcEvManager's listener list and its three ways of delivering events, through Ear
 * listeners that log each event as name:type and may run an action. Send and Query call the
 * listeners at once, newest first. Post queues an event for a later delivery pass driven by the
 * manual clock. Query collects the Answer calls listeners make into a chain of cmcEvAns. Because
 * the actions can add or remove listeners, post, or answer from inside a delivery, the tests can
 * check what the list and the queue do while a walk is in progress. TearDown destroys the manager
 * and advances the clock so its delivery timer can stop.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "platform/TimeSource.h"

namespace
{

// A listener that records what it hears and may act on it.
struct Ear {
    std::string name;
    std::vector<std::string>* log;
    std::function<void(const dst_EvMan_Event&)> act;

    void OnEvent(const dst_EvMan_Event& e)
    {
        log->push_back(name + ":" + std::to_string(e.Type));
        if (act) act(e);
    }
};

struct cmcEvManTest : ::testing::Test {
    plat::ManualTimeSource clock{0};
    plat::ScopedTimeSource scope{clock};
    // Held by pointer so a test can destroy the manager early and check what becomes of queued
    // events and timers.
    std::unique_ptr<cmcEvMan> ev = std::make_unique<cmcEvMan>();
    std::vector<std::string> log;

    Ear MakeEar(const std::string& name) { return Ear{name, &log, {}}; }
    void Listen(Ear& e) { ev->AddHandler<&Ear::OnEvent>(&e); }
    void Ignore(Ear& e) { ev->RemoveHandler<&Ear::OnEvent>(&e); }

    void TearDown() override
    {
        ev.reset();
        clock.Advance(20); // the released delivery task ends itself
        EXPECT_EQ(clock.ActiveTimers(), 0);
    }
};

// Follows Next through an answer chain and collects each Value1, so chains compare as plain
// vectors.
std::vector<int32_t> Values(cmcEvAns* a)
{
    std::vector<int32_t> v;
    for (; a; a = a->Next())
        v.push_back(a->Value1);
    return v;
}

} // namespace

TEST_F(cmcEvManTest, NewestListenerHearsFirstAndARepeatedRegistrationOnce)
{
    Ear a = MakeEar("A"), b = MakeEar("B"), c = MakeEar("C");
    Listen(a);
    Listen(b);
    Listen(c);
    // Listening again moves A to the front instead of adding a second entry, and the null-handler
    // registration adds no call, so the order is A, C, B.
    Listen(a); // moves A to the front
    ev->AddHandler(nullptr, &a);
    ev->Send(EV_MenuRefresh, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"A:9", "C:9", "B:9"}));
}

TEST_F(cmcEvManTest, SentEventsCarryParametersAndACopyOfTheText)
{
    Ear a = MakeEar("A");
    dst_EvMan_Event seen;
    a.act = [&](const dst_EvMan_Event& e) { seen = e; };
    Listen(a);
    std::string text = "Clone read finished";
    ev->SendText(EV_StatusText, 0x80000008, static_cast<int32_t>(0x8000000F), text);
    // SendText keeps its own copy of the text, so changing the caller's string afterwards does not
    // alter what the listener received.
    text[0] = 'X';
    EXPECT_EQ(seen.Type, EV_StatusText);
    EXPECT_EQ(seen.Mode, EVM_Send);
    EXPECT_EQ(seen.Param1, 0x80000008);
    EXPECT_EQ(seen.Param2, static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(seen.DataLen(), 20u); // the terminating zero included
    EXPECT_EQ(seen.Text(), "Clone read finished");
    ev->Send(EV_EndEdit, 1, 2);
    // A plain Send carries no data, so DataLen is 0 even though the previous event had text.
    EXPECT_EQ(seen.DataLen(), 0u);
}

TEST_F(cmcEvManTest, RemovedListenersAreSkippedAtOnceAlsoWithinTheWalk)
{
    Ear a = MakeEar("A"), b = MakeEar("B"), c = MakeEar("C");
    Listen(a);
    Listen(b);
    Listen(c);
    // C hears first, removes itself and A; B still hears this event.
    c.act = [&](const dst_EvMan_Event&) {
        Ignore(c);
        Ignore(a);
    };
    ev->Send(EV_MenuRefresh, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"C:9", "B:9"}));
    log.clear();
    ev->Send(EV_MenuRefresh, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"B:9"}));
}

TEST_F(cmcEvManTest, AListenerAddedDuringAWalkHearsOnlyLaterEvents)
{
    Ear a = MakeEar("A"), late = MakeEar("L");
    // L is registered while A is being called. The walk in progress does not reach it, but on the
    // next event L, as the newest listener, hears first.
    a.act = [&](const dst_EvMan_Event&) { Listen(late); };
    Listen(a);
    ev->Send(EV_MenuRefresh, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"A:9"}));
    log.clear();
    ev->Send(EV_ToolBarRefresh, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"L:20", "A:20"}));
}

TEST_F(cmcEvManTest, RemovedRegistrationsAreNotFreedWhileASendWalksTheList)
{
    Ear a = MakeEar("A"), b = MakeEar("B"), c = MakeEar("C");
    Listen(a);
    Listen(b);
    Listen(c);
    size_t heldInside = 0;
    // B removes itself and C (already heard), then a modal box runs the
    // event loop long enough for delivery passes.
    b.act = [&](const dst_EvMan_Event& e) {
        if (e.Type != EV_MenuRefresh) return;
        Ignore(b);
        Ignore(c);
        // Advancing the clock inside the listener runs delivery passes before Send has finished
        // its walk. The two removed registrations must still be held (3), and only after Send
        // returns and another 10 ms pass does the count fall to 1.
        clock.Advance(30);
        heldInside = ev->Registrations();
    };
    ev->Send(EV_MenuRefresh, 0, 0);
    EXPECT_EQ(heldInside, 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"C:9", "B:9", "A:9"}));
    clock.Advance(10);
    EXPECT_EQ(ev->Registrations(), 1u);
}

TEST_F(cmcEvManTest, PostsArriveAtTheNextPassInOrderAndPostsFromAPassOneLater)
{
    Ear a = MakeEar("A");
    a.act = [&](const dst_EvMan_Event& e) {
        if (e.Type == EV_RedrawAll) ev->Post(EV_EeDebugRedraw, 0, 0);
    };
    Listen(a);
    ev->Post(EV_RedrawIndex, 0, 4);
    ev->Post(EV_RedrawAll, 0, 0);
    struct Key {
        int32_t category, cellId, index;
    } key{3, 7, 12};
    ev->PostData(EV_CellSelected, &key, sizeof key);
    EXPECT_TRUE(log.empty());
    // Nothing arrives before 10 ms. At 10 ms the three posts arrive in posting order (16, 13, 19).
    // The post made while handling 13 waits for the pass at 20 ms (23).
    clock.Advance(9);
    EXPECT_TRUE(log.empty());
    clock.Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:16", "A:13", "A:19"}));
    clock.Advance(9);
    EXPECT_EQ(log.size(), 3u);
    clock.Advance(1);
    EXPECT_EQ(log.back(), "A:23");
    clock.Advance(50);
    EXPECT_EQ(log.size(), 4u); // each delivered once
}

TEST_F(cmcEvManTest, PostedDataAndTextAreCopies)
{
    Ear a = MakeEar("A");
    std::vector<dst_EvMan_Event> seen;
    a.act = [&](const dst_EvMan_Event& e) { seen.push_back(e); };
    Listen(a);
    int32_t key[3] = {3, 7, 12};
    ev->PostData(EV_CellSelected, key, sizeof key);
    std::string name = "GI_PMenu_NoItem";
    ev->PostText(EV_SubMenuBuild, 0, 12, name);
    // Changing the key and clearing the name after posting must not reach the delivered events,
    // because PostData and PostText copy their input.
    key[2] = 99;
    name.clear();
    clock.Advance(10);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Mode, EVM_Post);
    int32_t got[3];
    ASSERT_EQ(seen[0].DataLen(), sizeof got);
    std::memcpy(got, seen[0].Data.data(), sizeof got);
    EXPECT_EQ(got[2], 12);
    EXPECT_EQ(seen[1].Text(), "GI_PMenu_NoItem");
    EXPECT_EQ(seen[1].Param2, 12);
}

TEST_F(cmcEvManTest, QueryCollectsAnswersInAnsweringOrder)
{
    EXPECT_EQ(ev->Query(EV_QueryCell, 0, 0), nullptr);
    Ear a = MakeEar("A"), b = MakeEar("B"), silent = MakeEar("S");
    a.act = [&](const dst_EvMan_Event& e) {
        if (e.Mode == EVM_Query) ev->AnswerData("abc", 4);
    };
    b.act = [&](const dst_EvMan_Event& e) {
        if (e.Mode == EVM_Query) ev->Answer(5, 6, nullptr, 0);
    };
    // Listeners hear newest first, so the chain starts with B's answer 5, 6, skips the silent
    // listener, and ends with A's 4-byte "abc" including its zero, with Value1 0.
    Listen(a);
    Listen(silent);
    Listen(b);
    cmcEvAns* first = ev->Query(EV_QueryCell, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Value1, 5);
    EXPECT_EQ(first->Value2, 6);
    EXPECT_TRUE(first->Data.empty());
    cmcEvAns* second = first->Next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Next(), nullptr);
    EXPECT_EQ(second->Value1, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(second->Data.data()), "abc");
    EXPECT_EQ(first->GetLast(), second);
    EXPECT_EQ(second->GetFirst(), first);
}

TEST_F(cmcEvManTest, ANestedQueryKeepsTheOuterAnswerChain)
{
    constexpr uint8_t Inner = 30;
    Ear outer = MakeEar("O"), helper = MakeEar("H");
    std::vector<int32_t> innerAnswers;
    outer.act = [&](const dst_EvMan_Event& e) {
        if (e.Type != EV_QueryCell) return;
        ev->Answer(1, 0, nullptr, 0);
        innerAnswers = Values(ev->Query(Inner, 0, 0));
        EXPECT_EQ(ev->Query(EV_About, 0, 0), nullptr); // nobody answers
        ev->Answer(2, 0, nullptr, 0);
    };
    helper.act = [&](const dst_EvMan_Event& e) {
        if (e.Type == Inner) {
            ev->Answer(10, 0, nullptr, 0);
            ev->Answer(11, 0, nullptr, 0);
        } else if (e.Type == EV_QueryCell) {
            ev->Answer(3, 0, nullptr, 0);
        }
    };
    // Helper hears first and answers 3. Outer then answers 1, runs an inner query that helper
    // answers with 10 and 11, runs a query nobody answers, and answers 2. The outer chain must
    // come out as 3, 1, 2 despite the nested queries.
    Listen(outer);
    Listen(helper);
    cmcEvAns* first = ev->Query(EV_QueryCell, 0, 0);
    EXPECT_EQ(Values(first), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(innerAnswers, (std::vector<int32_t>{10, 11}));

    // The next query at the top level replaces the chain.
    helper.act = [&](const dst_EvMan_Event& e) {
        if (e.Type == Inner) ev->Answer(7, 0, nullptr, 0);
    };
    EXPECT_EQ(Values(ev->Query(Inner, 0, 0)), (std::vector<int32_t>{7}));
}

TEST_F(cmcEvManTest, AnAnswerOutsideAQueryIsDropped)
{
    // This Answer is made with no query running, so it must not show up in the chain of the later
    // query.
    ev->Answer(1, 2, "x", 2);
    Ear a = MakeEar("A");
    a.act = [&](const dst_EvMan_Event& e) {
        if (e.Mode == EVM_Query) ev->Answer(4, 0, nullptr, 0);
    };
    Listen(a);
    EXPECT_EQ(Values(ev->Query(EV_QueryCell, 0, 0)), (std::vector<int32_t>{4}));
}

TEST_F(cmcEvManTest, DestructionDropsQueuedEventsUndelivered)
{
    Ear a = MakeEar("A");
    Listen(a);
    ev->Post(EV_RedrawAll, 0, 0);
    // Destroying the manager with a post still queued means the event is never delivered, even
    // after the timer would have fired.
    ev.reset();
    clock.Advance(50);
    EXPECT_TRUE(log.empty());
}

TEST_F(cmcEvManTest, AnAnsweredCellIsTheAnswersOwnDeepCopy)
{
    auto current = std::make_unique<cmcCellObj>();
    current->Category = 14;
    current->CellId = 5;
    current->Index = 3;
    current->SetDispText("145.500");
    current->RefText = "ref";
    current->PopupMenu = "Fix_PMenu_Row";
    current->Font = std::make_unique<cmcFont>();
    current->Font->name = "Sheet Face";
    Ear sheet = MakeEar("S");
    sheet.act = [&](const dst_EvMan_Event& e) {
        // AnswerCell stores a deep copy: after the original cell and its font are destroyed, every
        // field, the font name included, can still be read from the answer.
        if (e.Type == EV_QueryCell) ev->AnswerCell(*current);
    };
    Listen(sheet);
    cmcEvAns* a = ev->Query(EV_QueryCell, 0, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Cell, nullptr);
    EXPECT_NE(a->Cell.get(), current.get());
    current.reset(); // the sheet closes while the menu still holds the answer
    EXPECT_EQ(a->Cell->Category, 14);
    EXPECT_EQ(a->Cell->CellId, 5);
    EXPECT_EQ(a->Cell->Index, 3);
    EXPECT_EQ(a->Cell->GetDispText(), "145.500");
    EXPECT_EQ(a->Cell->RefText, "ref");
    EXPECT_EQ(a->Cell->PopupMenu, "Fix_PMenu_Row");
    ASSERT_NE(a->Cell->Font, nullptr);
    EXPECT_EQ(a->Cell->Font->name, "Sheet Face");
}
