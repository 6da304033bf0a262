/*
 * fgets fills a buffer of maxChars + 1 bytes, the extra byte holding its terminating zero, and the
 * result is then copied into line.
 */
#include "common/cmcTextLine.h"

#include <memory>

bool cmcReadTextLine(std::FILE* f, std::string& line, int maxChars)
{
    auto buf = std::make_unique_for_overwrite<char[]>(maxChars + 1);
    if (!std::fgets(buf.get(), maxChars + 1, f)) return false;
    line = buf.get();
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
        line.erase(line.size() - 2, 1);
    }
    return true;
}
