#pragma once

// A window's outer rectangle in screen pixels.
struct cmcRect {
    int left;
    int top;
    int width;
    int height;

    bool operator==(const cmcRect&) const = default;
};

// Centres the control over the other one, then keeps it in the work area.
cmcRect cmcCenterControl(cmcRect control, const cmcRect& other, const cmcRect& workArea);

// Moves the control into the work area; one larger than the area ends at the
// area's left or top edge.
cmcRect cmcKeepInWorkArea(cmcRect control, const cmcRect& workArea);
