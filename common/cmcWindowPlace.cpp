/*
 * Places a window rectangle by centring it over another one and then shifting it back inside the
 * work area's edges.
 */
#include "common/cmcWindowPlace.h"

cmcRect cmcCenterControl(cmcRect control, const cmcRect& other, const cmcRect& workArea)
{
    // Integer halving: a control 300 wide over one 500 wide at left 100 lands at left 200.
    control.left = other.left + (other.width - control.width) / 2;
    control.top = other.top + (other.height - control.height) / 2;
    return cmcKeepInWorkArea(control, workArea);
}

cmcRect cmcKeepInWorkArea(cmcRect control, const cmcRect& workArea)
{
    const int right = workArea.left + workArea.width;
    const int bottom = workArea.top + workArea.height;
    if (control.left + control.width > right) control.left = right - control.width;
    // Runs after the right-edge check, so the left edge wins for a control wider than the area.
    if (control.left < workArea.left) control.left = workArea.left;
    if (control.top + control.height > bottom) control.top = bottom - control.height;
    if (control.top < workArea.top) control.top = workArea.top;
    return control;
}
