/*
 * Answers model questions that need no window. The current model type comes from the shared
 * environment. An image's type comes from its model-type byte. A help context number is found
 * through two tab-separated help tables. Whether the UI is ready is asked of a query the window
 * layer installs.
 */
#include "model/indModelInfo.h"

#include <cstdlib>

#include "common/cmcEeprom.h"
#include "common/cmcHelpGTex.h"
#include "common/cmcStrUtil.h"
#include "model/indEnviron.h"

namespace
{
int (*gUIReadyQuery)() = nullptr;
} // namespace

int indModelInfo::IsModelMpt()
{
    return gEnviron->ModelType == indModelMpt ? 1 : 0;
}
int indModelInfo::IsModelCps()
{
    return gEnviron->ModelType == indModelCps ? 1 : 0;
}
int indModelInfo::IsModelFwd()
{
    return gEnviron->ModelType == indModelFwd ? 1 : 0;
}

int indModelInfo::ModelTypeOfImage(const cmcEeprom& image)
{
    const int t = image.GetByte(indModelTypeAdr);
    // Any byte other than the MPT or CPS value counts as FWD; for example, 0x07 gives 2.
    return t == indModelMpt || t == indModelCps ? t : static_cast<int>(indModelFwd);
}

int indModelInfo::HelpContextOf(const std::string& key, bool keyAssignment)
{
    auto topicLine = [keyAssignment](int i) {
        return keyAssignment ? gHelpGTex->GetText("GI_AppItem_Key_Assign_Topic_ID", i)
                             : gHelpGTex->GetText("GI_AppItem_Topic_ID", i);
    };
    // The key maps to a topic, then the topic to a context, and each table ends at a "#" line; a
    // key with no match leaves " ", which atoi turns into 0.
    std::string topic = " ";
    for (int i = 0;; ++i) {
        const std::string line = topicLine(i);
        if (line == "#") break;
        if (cmcStrField(line, '\t', 0).value_or("") == key) {
            topic = cmcStrField(line, '\t', 1).value_or("");
            break;
        }
    }
    std::string context = " ";
    for (int i = 0;; ++i) {
        const std::string line = gHelpGTex->GetText("GI_AppItem_Context_ID", i);
        if (line == "#") break;
        if (cmcStrField(line, '\t', 0).value_or("") != topic) continue;
        std::optional<std::string> value = cmcStrField(line, '\t', 1);
        context = value.value_or("");
        // A matching line with no second field ends the search with an empty context; otherwise
        // the search goes on, so the last matching line wins.
        if (!value) break;
    }
    return std::atoi(context.c_str());
}

int indModelInfo::IsUIReady()
{
    return gUIReadyQuery ? gUIReadyQuery() : 0;
}

void indModelInfo::SetUIReadyQuery(int (*query)())
{
    gUIReadyQuery = query;
}
