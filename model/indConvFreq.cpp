/*
 * Converts channel frequencies, held in hertz, between the record and a right-aligned MHz cell. A
 * commit parses the typed megahertz, rounds it to whole hertz and clamps it. It then snaps up to
 * the first 2.5 or 3.125 kHz raster step within the typed precision. A receive entry on an unused
 * channel, or on one whose frequencies matched, also moves the transmit frequency and marks the
 * channel in use. Keys then choose how the editor opens, and an idle transmit cell shows "<-" when
 * it equals receive.
 */
#include "model/indConvFreq.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "model/datCh.h"
#include "model/indConv.h"

namespace
{

std::string MHzText(int hz)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d.%06d", hz / 1000000, hz % 1000000);
    return buf;
}

} // namespace

int indFreqRaster(int hz)
{
    return (hz % 2500 == 0 ? 1 : 0) | (hz % 3125 == 0 ? 2 : 0);
}

int indSnapFreq(int hz)
{
    int a = 1;
    // a becomes the largest power of ten up to 100000 that divides hz, the weight of the last
    // typed digit. For 145012500, a is 100.
    while (a < 100000 && hz % (a * 10) == 0)
        a *= 10;
    // Candidates run in 625 Hz steps from the 100 kHz boundary below hz up to hz + a - 1. For
    // 145012500, that value is itself a multiple of 2500 and is returned.
    for (long long f = hz - hz % 100000; f <= static_cast<long long>(hz) + a - 1; f += 625) {
        if (f >= hz && (f % 2500 == 0 || f % 3125 == 0)) return static_cast<int>(f);
    }
    return -1;
}

int indConvFreq(cmcCellCapsule* c, datCh* ch, int rx, uint8_t* action)
{
    int v = rx ? ch->RxFreq : ch->TxFreq;
    const bool wereEqual = ch->RxFreq == ch->TxFreq;
    int changed = 0;
    if (c->Mode == 1) {
        const std::string kept = indFilterText(c->EditText, ".").substr(0, 9);
        double hz = std::strtod(kept.c_str(), nullptr) * 1000000.0 + 0.5;
        if (hz < 0) hz = 0;
        if (hz > 799999999.5) hz = 799999999.5;
        const int snapped = indSnapFreq(static_cast<int>(hz));
        // An entry with no digits, or with no raster step in reach, keeps the old frequency and
        // reports no change.
        if (snapped >= 0 && !kept.empty()) {
            v = snapped;
            changed = 1;
        }
    }
    if (v < 0) v = 0;
    if (v > 999999999) v = 999999999;

    indSetAlign(c, 2);
    c->DispText = MHzText(v);
    indSelectAll(c);

    if (c->Editor) {
        int key = c->Key;
        if (key == 32 || key == 8) key = 13;
        if (key == '.') {
            indEditFraction(c, action);
        } else if (key == '=' && !rx) {
            c->DispText = MHzText(ch->RxFreq);
            indSelectAll(c);
            *action = CELL_ActEdit;
        } else if (key >= '0' && key <= '9') {
            indEditChar(c, action);
        } else if (key == 13) {
            if (!ch->IsInUse()) c->DispText.clear();
            indSelectAll(c);
            *action = CELL_ActEdit;
        }
    }

    if (changed) {
        if (rx) {
            // A channel not yet programmed transmits where it receives.
            if (wereEqual || !ch->IsInUse()) ch->TxFreq = v;
            ch->RxFreq = v;
            ch->Flags |= datCh::kInUse;
        } else {
            ch->TxFreq = v;
        }
    }

    // The shown text is replaced only when no editor action is pending, so an opened editor keeps
    // its prefill.
    if (*action == CELL_ActNone) {
        if (!ch->IsInUse()) {
            c->DispText.clear();
            indSelectAll(c);
        } else if (!rx && ch->TxFreq == ch->RxFreq) {
            c->DispText = "<-";
            indSelectAll(c);
            indSetAlign(c, 1);
        }
    }
    return changed;
}
