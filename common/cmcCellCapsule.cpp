/*
 * Returns a capsule to an empty request: every pointer and callback null, every number zero, both
 * texts empty, and Jump and Sheet value-initialised.
 */
#include "common/cmcCellCapsule.h"

void cmcCellCapsule::Clear()
{
    Parent = nullptr;
    Sender = nullptr;
    Editor = nullptr;
    Cell = nullptr;
    Canvas = nullptr;
    Owner = nullptr;
    Rect = nullptr;
    SelStart = 0;
    SelLength = 0;
    Key = 0;
    Command = 0;
    EditText.clear();
    DispText.clear();
    Flags = 0;
    MarkPos = 0;
    Mode = 0;
    Jump = {};
    Sheet = {};
    OnRedraw = nullptr;
    OnEdit = nullptr;
}
