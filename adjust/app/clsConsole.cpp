/*
 * Keeps the console's items and mirrors each one as a line of the attached list box. Setters clamp
 * the value to Min..Max and redraw, and setting a value marks the item for sending. SendE8 then
 * either hands the item to its owner's event or sends its direct adjust command and asks the owner
 * for the pause, and in both cases writes the byte into the image. A line comes from the owner
 * when the item has a display event, otherwise from DefaultString. The list box, owner, sequence
 * and image pointers may each be null; the steps that need them are then skipped.
 */
#include "adjust/app/clsConsole.h"

#include "adjust/app/AdjListBox.h"
#include "adjust/app/clsConsoleOwner.h"
#include "adjust/link/Common.h"
#include "adjust/link/clsCmcEeprom.h"
#include "adjust/link/clsCmcQdx3Sequence.h"

#include <cmath>

void clsConsole::Clear()
{
    items_.clear();
    barWidth_ = kBarWidth;
    if (lboList != nullptr) lboList->Clear();
}

void clsConsole::AddItem()
{
    items_.emplace_back();
    if (lboList != nullptr) {
        // The list box may hold fewer lines than the console, so it is padded with empty lines
        // until SetLine can find the new item's row.
        while (lboList->ListCount() < ListCount())
            lboList->AddItem("");
    }
    Disp(static_cast<int16_t>(ListCount() - 1));
}

void clsConsole::Title(int16_t i, const std::string& s)
{
    items_[i].Title = s;
    Disp(i);
}

void clsConsole::clampValue(int16_t i)
{
    ConsoleItem& it = items_[i];
    if (it.Value < it.Min) it.Value = it.Min;
    if (it.Value > it.Max) it.Value = it.Max;
}

void clsConsole::Value(int16_t i, int16_t v)
{
    const int16_t old = items_[i].Value;
    items_[i].Value = v;
    clampValue(i);
    if (items_[i].Value != old) Disp(i);
    items_[i].flgChanged = true;
}

void clsConsole::Min(int16_t i, int16_t v)
{
    items_[i].Min = v;
    // Raising Min past Max drags Max along, so Min <= Max holds before the value is clamped.
    if (items_[i].Max < v) items_[i].Max = v;
    clampValue(i);
    Disp(i);
}

void clsConsole::Max(int16_t i, int16_t v)
{
    items_[i].Max = v;
    // Lowering Max below Min drags Min along in the same way.
    if (v < items_[i].Min) items_[i].Min = v;
    clampValue(i);
    Disp(i);
}

void clsConsole::flgChanged(int16_t i, bool b)
{
    items_[i].flgChanged = b;
    if (b) {
        clampValue(i);
        Disp(i);
    }
}

void clsConsole::flgEnterOn(int16_t i, bool b)
{
    if (b) {
        // Setting the mark first clears it on every item, so a new Enter replaces an older one
        // that is still pending.
        for (ConsoleItem& it : items_)
            it.flgEnterOn = false;
    }
    items_[i].flgEnterOn = b;
}

void clsConsole::Event_Disp(int16_t i, int16_t e)
{
    items_[i].Event_Disp = e;
    Disp(i);
}

std::string clsConsole::DefaultString(int16_t i) const
{
    const ConsoleItem& it = items_[i];
    // Example: value 5 gives "   5" and value -12 gives " -12"; taking the last four characters
    // keeps the column.
    const std::string number = "   " + std::to_string(it.Value);
    std::string line = it.Title + ":" + number.substr(number.size() - 4);
    if (it.BarExist) line += BarString(i);
    return line;
}

std::string clsConsole::BarString(int16_t i) const
{
    const ConsoleItem& it = items_[i];
    int n = 0;
    // Limits that meet leave no span to show: the bar stays empty.
    if (it.Max > it.Min) {
        // Example: Min 0, Max 255 and Value 128 give 128 * 20 / 255 = 10.04, so 10 '#' and 10 '-'.
        const double share = double(it.Value - it.Min) * barWidth_ / double(it.Max - it.Min);
        n = static_cast<int>(std::nearbyint(share)); // a half goes to the even number
    }
    return " [" + std::string(n, '#') + std::string(barWidth_ - n, '-') + "]";
}

void clsConsole::UpDown(int16_t i, int16_t step)
{
    const ConsoleItem& it = items_[i];
    int v = it.Value + step;
    if (it.LoopVal) {
        // Wrapping happens only from an end. With Min 0 and Max 5, value 5 and step +1 give 0,
        // while value 4 and step +2 give 6, which Value clamps to 5.
        if (it.Value >= it.Max && step > 0)
            v = it.Min;
        else if (it.Value <= it.Min && step < 0)
            v = it.Max;
    }
    // The sum is held in an int, so stepping past the 16-bit range is cut to its ends before the
    // cast.
    if (v > INT16_MAX) v = INT16_MAX;
    if (v < INT16_MIN) v = INT16_MIN;
    Value(i, static_cast<int16_t>(v));
}

void clsConsole::Disp(int16_t i)
{
    if (lboList == nullptr) return;
    std::string line;
    // The owner draws the line only when the item has a display event and an owner is attached;
    // otherwise the default text is used.
    if (items_[i].Event_Disp < 0 || objOwner == nullptr) {
        line = DefaultString(i);
    } else {
        int16_t index = i;
        line = objOwner->ConsEv_Disp(*this, index, items_[i].Event_Disp, items_[i].Value);
    }
    lboList->SetLine(i, line);
}

void clsConsole::ReadFromEe(int16_t i)
{
    if (items_[i].EeAdr < 0 || objEeprom == nullptr) return;
    int v = objEeprom->ReadByte(items_[i].EeAdr);
    // A signed item reads bytes 128..255 as negative, so 200 becomes -56; Value then clamps the
    // result to the item's range.
    if (items_[i].EeDataSigned && v >= 128) v -= 256;
    Value(i, static_cast<int16_t>(v));
}

void clsConsole::WriteToEe(int16_t i)
{
    if (items_[i].EeAdr < 0 || objEeprom == nullptr) return;
    // Only the low byte of the value is stored, so -56 is written back as 200.
    objEeprom->WriteByte(items_[i].EeAdr, static_cast<uint8_t>(items_[i].Value & 0xFF));
}

void clsConsole::SendE8(int16_t i)
{
    const ConsoleItem& it = items_[i];
    // An owner send event takes precedence over the direct command; with neither, only the image
    // write happens.
    if (it.Event_SendE8 >= 0) {
        if (objOwner != nullptr) {
            int16_t index = i;
            objOwner->ConsEv_SendE8(*this, index, it.Event_SendE8, it.Value);
        }
    } else if (it.E8Command >= 0) {
        // Built the same way as clsAdjCommand::Payload: the command's hex text followed by the
        // value's low byte as ASCII hex.
        const std::string payload = Hex2(static_cast<uint16_t>(it.E8Command)) +
                                    AsciiHex(static_cast<uint16_t>(it.Value & 0xFF));
        if (objSequence != nullptr) objSequence->easySendE8NoAnswer(payload);
        if (objOwner != nullptr) objOwner->WaitE8Required(it.WaitAfterE8);
    }
    // The image byte is written after the send from either branch.
    WriteToEe(i);
}

void clsConsole::EnterExec(int16_t i)
{
    // Items without an Enter event ignore the key. After the owner's procedure the line is redrawn
    // to show its new state.
    if (items_[i].Event_Enter < 0) return;
    if (objOwner != nullptr) {
        int16_t index = i;
        objOwner->ConsEv_Enter(*this, index, items_[i].Event_Enter, items_[i].Value);
    }
    Disp(i);
}
