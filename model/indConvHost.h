#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "common/cmcColor.h"

class cmcCellCapsule;
class cmcFCache;
class Segchar;

// What the converters need from the program around them: the value lists,
// the display's segment set, and the window layer's popups and painting.
// The main window fills it in when it creates them. A converter whose popup
// slot is empty still answers CELL_ActDialog; nothing opens.
class indConvHost
{
public:
    // The value lists; a list cell drawn before the main window set them up
    // is a fault of the program and ends it.
    cmcFCache& Lists();

    cmcFCache* Cache = nullptr;  // not owned
    Segchar* Segments = nullptr; // not owned

    // The list drop-down under the cell: pickable cell id, value to preselect, list sheet.
    std::function<void(cmcCellCapsule* capsule, int32_t pickCellId, int preselect,
                       const std::string& sheet)>
        OpenList;
    // The display text editor: display bytes, whole text selected (else caret
    // at the end), field length, user character table (16 x 2 bytes).
    std::function<void(cmcCellCapsule* capsule, const std::string& bytes, int selectAll,
                       int fieldLength, const uint8_t* userTable)>
        OpenSegText;
    // The character pattern editor on a pattern.
    std::function<void(cmcCellCapsule* capsule, int pattern)> OpenSegEdit;
    // Draws display bytes (zero-ended within length) into the capsule's
    // rectangle on its canvas.
    std::function<void(cmcCellCapsule* capsule, const uint8_t* text, int length, int perLine,
                       int lines, const uint8_t* userTable)>
        DrawDisplayText;
    // The canvas's font colour while a cell is painted.
    std::function<void(cmcCellCapsule* capsule, cmcColor color)> SetFontColor;
};

extern indConvHost gConvHost;
