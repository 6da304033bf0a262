/*
 * Exercises clsConsole, a list of adjustable items, against a recording owner, an in-memory list
 * box and a radio sequence on a fake link. Items are added and titled, and then their values,
 * limits, flags and events are set through indexed accessors. Depending on the item's settings, a
 * change redraws its line in the list box, reads or writes the radio's image, or sends an E8
 * command through the sequence. The owner stands in for the events: it draws owner lines, takes
 * sends and Enters, and records the pauses the console asks for.
 */
#include "adjust/app/clsConsole.h"

#include "FakeAdjustView.h"
#include "adjust/app/clsConsoleOwner.h"
#include "adjust/link/FakeComLink.h"
#include "adjust/link/clsCmcEeprom.h"
#include "adjust/link/clsCmcRadio.h"
#include "platform/TimeSource.h"

#include <gtest/gtest.h>

using namespace adjtest;

namespace
{

// Draws owner lines as index/event/value and logs sends, Enters and requested pauses, so tests can
// check exactly what the console delegated.
class RecordingOwner : public clsConsoleOwner
{
public:
    std::string ConsEv_Disp(clsConsole&, int16_t& Index, int16_t event, int16_t value) override
    {
        return "own " + std::to_string(Index) + "/" + std::to_string(event) + "/" +
               std::to_string(value);
    }
    void ConsEv_SendE8(clsConsole&, int16_t& Index, int16_t event, int16_t value) override
    {
        calls.push_back("send " + std::to_string(Index) + "/" + std::to_string(event) + "/" +
                        std::to_string(value));
    }
    void ConsEv_Enter(clsConsole&, int16_t& Index, int16_t event, int16_t value) override
    {
        calls.push_back("enter " + std::to_string(Index) + "/" + std::to_string(event) + "/" +
                        std::to_string(value));
    }
    void WaitE8Required(int32_t ms) override { waits.push_back(ms); }

    std::vector<std::string> calls;
    std::vector<int32_t> waits;
};

class clsConsoleTest : public ::testing::Test
{
protected:
    // Wires the driver to the fake link and sets the radio's two codes. The console then gets its
    // list box, owner, sequence and the radio's image before it is cleared.
    void SetUp() override
    {
        drv.myObjCom = &com;
        radio.radioNameM("2727");
        radio.radionameS("0100");
        console.lboList = &list;
        console.objOwner = &owner;
        console.objSequence = &seq;
        console.objEeprom = &radio.eepImage();
        console.Clear();
    }

    // Appends an item and titles the new last one, returning its index.
    int16_t add(const std::string& title)
    {
        console.AddItem();
        const auto i = static_cast<int16_t>(console.ListCount() - 1);
        console.Title(i, title);
        return i;
    }

    plat::ManualTimeSource clock;
    plat::ScopedTimeSource useClock{clock};
    clsCmcQdx3Drv drv;
    FakeComLink com{&drv};
    clsCmcRadio radio;
    clsCmcQdx3Sequence seq{drv, com, radio};
    MemListBox list;
    RecordingOwner owner;
    clsConsole console;
};

} // namespace

TEST_F(clsConsoleTest, NewItemsHaveTheirDefaultsAndALineEach)
{
    add("A");
    add("B");
    EXPECT_EQ(console.ListCount(), 2);
    ASSERT_EQ(list.lines.size(), 2u);
    // A default line is the title, a colon and the value right-aligned in four characters.
    EXPECT_EQ(list.lines[1], "B:   0");
    // New items range up to 255, pause 200 after a send, have no image address and no command
    // (both -1), and are unchanged.
    EXPECT_EQ(console.Max(0), 255);
    EXPECT_EQ(console.WaitAfterE8(0), 200);
    EXPECT_EQ(console.EeAdr(0), -1);
    EXPECT_EQ(console.E8Command(0), -1);
    EXPECT_FALSE(console.flgChanged(0));
    console.Clear();
    EXPECT_EQ(console.ListCount(), 0);
    EXPECT_TRUE(list.lines.empty());
}

TEST_F(clsConsoleTest, Stepping)
{
    struct Case {
        bool loop;
        int16_t start, step, expected;
    } cases[] = {
        {true, 255, 1, 0},   {true, 255, 5, 0},    {true, 0, -1, 255},   {true, 0, -5, 255},
        {true, 253, 5, 255}, {true, 100, 5, 105},  {false, 255, 1, 255}, {false, 0, -5, 0},
        {false, 3, -5, 0},   {false, 100, 0, 100}, {false, 252, 5, 255},
    };
    const int16_t i = add("X");
    // With loop on, a step wraps only from a limit to the opposite one, so 255 + 5 gives 0. A step
    // that overshoots from inside stops at the limit, so 253 + 5 gives 255. Without loop every
    // step clamps.
    for (const Case& c : cases) {
        console.LoopVal(i, c.loop);
        console.Value(i, c.start);
        console.flgChanged(i, false);
        console.UpDown(i, c.step);
        EXPECT_EQ(console.Value(i), c.expected) << c.loop << " " << c.start << " " << c.step;
        // Every step marks the item, also one that leaves the value.
        EXPECT_TRUE(console.flgChanged(i));
    }
}

TEST_F(clsConsoleTest, LimitsPushEachOtherAndClampTheValue)
{
    const int16_t i = add("X");
    console.Value(i, 200);
    // Raising Min above Max lifts Max with it and clamps the value up. Lowering Max below Min does
    // the reverse.
    console.Min(i, 300);
    EXPECT_EQ(console.Max(i), 300);
    EXPECT_EQ(console.Value(i), 300);
    console.Max(i, 10);
    EXPECT_EQ(console.Min(i), 10);
    EXPECT_EQ(console.Value(i), 10);
}

TEST_F(clsConsoleTest, DefaultLineAndBar)
{
    struct Case {
        int16_t value;
        bool bar;
        std::string line;
    } cases[] = {
        {7, false, "T:   7"},
        {-12, false, "T: -12"},
        {128, true, "T: 128 [##########----------]"},
        {0, true, "T:   0 [--------------------]"},
        {255, true, "T: 255 [####################]"},
        {77, true, "T:  77 [######--------------]"},
        {-1234, false, "T:1234"},
    };
    const int16_t i = add("T");
    console.Min(i, -2000);
    for (const Case& c : cases) {
        // Min is widened for the negative cases so the value is not clamped.
        console.Min(i, c.value < 0 ? -2000 : 0);
        console.BarExist(i, c.bar);
        console.Value(i, c.value);
        // The bar is 20 characters filled in proportion to the value over the range: 128 of 255
        // gives 10.04, so 10, and 77 gives 6.04, so 6. A value wider than four characters keeps
        // its last four, so -1234 shows as 1234.
        EXPECT_EQ(console.DefaultString(i), c.line);
        EXPECT_EQ(list.lines[i], c.line);
    }
    // Halves of a bar character go to the even count.
    console.Min(i, 0);
    console.Max(i, 40);
    console.BarExist(i, true);
    console.Value(i, 5); // 2.5 characters: even 2
    EXPECT_EQ(console.BarString(i), " [##------------------]");
    console.Value(i, 7); // 3.5 characters: even 4
    EXPECT_EQ(console.BarString(i), " [####----------------]");
}

TEST_F(clsConsoleTest, ImageBytesSignedAndUnsigned)
{
    clsCmcEeprom& eep = radio.eepImage();
    const int16_t i = add("S");
    // The item reads and writes image byte 100.
    console.EeAdr(i, 100);
    eep.WriteByte(100, 240);
    console.ReadFromEe(i);
    EXPECT_EQ(console.Value(i), 240);
    console.EeDataSigned(i, true);
    console.ReadFromEe(i); // -16 clamped to 0
    EXPECT_EQ(console.Value(i), 0);
    console.Min(i, -128);
    console.Max(i, 127);
    // With a signed range, byte 240 reads as -16. Writing stores -16 back as 240.
    console.ReadFromEe(i);
    EXPECT_EQ(console.Value(i), -16);
    eep.WriteByte(100, 0);
    console.WriteToEe(i);
    EXPECT_EQ(eep.ReadByte(100), 240);

    // A new item has no address. Reading keeps its value, and writing leaves the whole 8160-byte
    // image as it was.
    const int16_t none = add("N");
    console.Value(none, 55);
    const Bytes before = eep.ReadBlock(0, 8160);
    console.ReadFromEe(none);
    console.WriteToEe(none);
    EXPECT_EQ(console.Value(none), 55);
    EXPECT_EQ(eep.ReadBlock(0, 8160), before);
}

TEST_F(clsConsoleTest, SendByCommandOwnerOrNothing)
{
    clsCmcEeprom& eep = radio.eepImage();
    const int16_t direct = add("D");
    console.E8Command(direct, 9);
    console.EeAdr(direct, 130);
    console.WaitAfterE8(direct, 500);
    console.Value(direct, 128);
    // An item with its own command sends the payload through the sequence, asks the owner for the
    // item's pause and writes the value to its image byte.
    console.SendE8(direct);
    EXPECT_EQ(seq.e8HexStrToSend(), "093830");
    EXPECT_EQ(owner.waits, std::vector<int32_t>{500});
    EXPECT_EQ(eep.ReadByte(130), 128);

    const int16_t own = add("O");
    // A send event hands the send to the owner instead. The console makes no pause request and
    // uses no command.
    console.Event_SendE8(own, 0);
    console.E8Command(own, 4);
    console.Value(own, 3);
    console.SendE8(own);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"send 1/0/3"});
    EXPECT_EQ(owner.waits.size(), 1u);

    const int16_t quiet = add("Q");
    // With neither a command nor an event nothing is sent, but the value still reaches the image.
    console.EeAdr(quiet, 131);
    console.Value(quiet, 77);
    const std::string sentBefore = seq.e8HexStrToSend();
    console.SendE8(quiet);
    EXPECT_EQ(seq.e8HexStrToSend(), sentBefore);
    EXPECT_EQ(eep.ReadByte(131), 77);
}

TEST_F(clsConsoleTest, OwnerLinesAndEnter)
{
    const int16_t a = add("A");
    const int16_t b = add("B");
    console.Value(b, 9);
    // A display event lets the owner draw the line in place of the default one.
    console.Event_Disp(b, 4);
    EXPECT_EQ(list.lines[b], "own 1/4/9");

    console.Event_Enter(b, 7);
    // Enter marks only an item that has an Enter event.
    console.EnterPushed(a);
    console.EnterPushed(b);
    EXPECT_FALSE(console.flgEnterOn(a));
    EXPECT_TRUE(console.flgEnterOn(b));
    // Running Enter calls the owner with the item's index, its event and its value.
    console.EnterExec(b);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"enter 1/7/9"});
    // Enter execution leaves the mark to the caller.
    EXPECT_TRUE(console.flgEnterOn(b));

    // Without an Enter event nothing happens, not even a redraw.
    const int writes = list.writes;
    console.EnterExec(a);
    EXPECT_EQ(list.writes, writes);
    EXPECT_EQ(owner.calls.size(), 1u);
}
