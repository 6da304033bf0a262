#include "ui/cuiLayoutLevel.h"

#include "common/cmcGTex.h"

int cuiAddLayoutLevel(cmcGTex& texts, const std::string& entry, int first,
                      const std::function<void(const std::string& item)>& add,
                      const std::function<int(int line)>& addDeeper)
{
    size_t level = 0;
    int k = first;
    for (;;) {
        const std::string line = texts.GetText(entry, k);
        if (!line.empty() && line[0] == '#') break;
        const size_t plus = line.find('+');
        const size_t depth = plus == std::string::npos ? line.size() : plus;
        if (k == first) {
            level = depth;
        } else if (depth > level) {
            k += addDeeper(k);
            continue;
        } else if (depth < level) {
            break;
        }
        add(plus == std::string::npos ? std::string() : line.substr(plus + 1));
        ++k;
    }
    return k - first;
}
