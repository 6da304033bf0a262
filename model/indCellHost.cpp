/*
 * Keeps the single installed host in a file-level pointer, swapped on install.
 */
#include "model/indCellHost.h"

namespace
{
indCellHost* gHost = nullptr;
} // namespace

indCellHost* indGetCellHost()
{
    return gHost;
}

indCellHost* indSetCellHost(indCellHost* host)
{
    indCellHost* old = gHost;
    gHost = host;
    return old;
}
