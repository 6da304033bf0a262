/*
 * Holds the single converter host and guards access to its value lists.
 */
#include "model/indConvHost.h"

#include "common/cmcFatal.h"

indConvHost gConvHost;

cmcFCache& indConvHost::Lists()
{
    if (!Cache) cmcFatal("Internal error.\nValue lists are not ready.");
    return *Cache;
}
