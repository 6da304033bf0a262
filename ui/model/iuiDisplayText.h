#pragma once
#include <cstdint>

class cmcCellCapsule;

// Draws a zero-ended display text into the capsule's rectangle on its canvas
// the way the radio's display shows it, in the canvas's font colour (the
// pen's colour); nothing without a canvas.
void indDrawDisplayText(cmcCellCapsule* c, const uint8_t* text, int length, int perLine, int lines,
                        const uint8_t* userTable);
// Gives the converters the window layer's drawing and font colour.
void iuiInstallConvDrawing();
