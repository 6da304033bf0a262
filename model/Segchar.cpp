/*
 * Builds the display's segment shapes from text lines, one segment per line with a triangle count
 * and '|'-separated triangles, and widens a bounding box over every point read. SetBits and
 * GetBits map a pattern onto the segments' states, with the first segment in the highest bit.
 * Toggle hit-tests with an area test: a point is inside a triangle when the three triangles it
 * forms with the corners add up to no more than the whole, plus a small tolerance.
 */
#include "model/Segchar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/cmcGTex.h"
#include "common/cmcStrUtil.h"

namespace
{

const char* const kEntry = "GI_PCG_Seg_Data";

// "(x,y)" groups in order; the first three make the triangle.
bool ReadTriangle(const std::string& text, dataTriangle& t)
{
    // Each search starts after the previous ')', so groups past the third are ignored, and a
    // missing bracket or comma fails the whole triangle.
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        const size_t open = text.find('(', at);
        const size_t comma = text.find(',', open);
        const size_t close = text.find(')', comma);
        if (open == std::string::npos || comma == std::string::npos || close == std::string::npos)
            return false;
        std::string x = text.substr(open + 1, comma - open - 1);
        std::string y = text.substr(comma + 1, close - comma - 1);
        // Trimmed text goes through atoi: " ( 3, -4)" yields (3, -4), and non-numeric text yields
        // 0.
        t.p[k] = {std::atoi(cmcStrTrim(x).c_str()), std::atoi(cmcStrTrim(y).c_str())};
        at = close + 1;
    }
    return true;
}

} // namespace

Segchar::Segchar()
{
    std::vector<std::string> lines;
    // The loop stops only at a line beginning with '#'; an empty line is kept as a segment line.
    for (int i = 0;; ++i) {
        std::string line = gGTex->GetText(kEntry, i);
        if (!line.empty() && line[0] == '#') break;
        lines.push_back(std::move(line));
    }
    Read(lines);
}

Segchar::Segchar(const std::vector<std::string>& lines)
{
    Read(lines);
}

void Segchar::Read(const std::vector<std::string>& lines)
{
    // Comment lines and "0" lines only ever follow the segments.
    int count = 0;
    for (const std::string& l : lines) {
        std::string t = l;
        cmcStrTrim(t);
        if (t.rfind("//", 0) == 0 || t == "0") continue;
        ++count;
    }
    Segments.resize(count);
    // With lines "3|...", "1|..." and "// note", count is 2, and rows 0 and 1 are read from the
    // first two lines.
    for (int i = 0; i < count; ++i) {
        std::string line = lines[i];
        cmcStrTrim(line);
        Segment& s = Segments[i];
        s.Line = i;
        const size_t bar = line.find('|');
        std::string head = line.substr(0, bar);
        int n = std::atoi(cmcStrTrim(head).c_str());
        // A negative count only marks the segment as not clickable; its magnitude is still the
        // number of triangles.
        if (n < 0) {
            s.Clickable = 0;
            n = -n;
        }
        // at sits on the '|' before each triangle; with no '|' in the line it is npos and no
        // triangle is read.
        size_t at = bar;
        for (int t = 0; t < n && at != std::string::npos; ++t) {
            const size_t next = line.find('|', at + 1);
            dataTriangle tri;
            tri.Index = t;
            // Takes the text up to the next '|', or the rest of the line for the last one; a
            // triangle that fails to parse is skipped, and later ones still keep their own Index.
            if (ReadTriangle(line.substr(at + 1, next == std::string::npos ? next : next - at - 1),
                             tri)) {
                s.Triangles.push_back(tri);
                // Only triangles that parsed widen the bounding box.
                for (const dataPoint& p : tri.p) {
                    MinX = std::min(MinX, p.x);
                    MaxX = std::max(MaxX, p.x);
                    MinY = std::min(MinY, p.y);
                    MaxY = std::max(MaxY, p.y);
                }
            }
            at = next;
        }
    }
}

void Segchar::SetBits(uint32_t value)
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        // Segment 0 takes the highest bit: with 3 segments and value 0b100, only segment 0 lights.
        const int bit = n - 1 - i;
        // Segments whose bit would be 32 or above stay off, which keeps the shift within the
        // 32-bit value.
        Segments[i].State = bit < 32 && (value >> bit) & 1 ? 1 : 0;
    }
}

uint32_t Segchar::GetBits() const
{
    uint32_t value = 0;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const int bit = n - 1 - i;
        if (Segments[i].State && bit < 32) value |= 1u << bit;
    }
    return value;
}

void Segchar::Toggle(int x, int y)
{
    for (Segment& s : Segments) {
        // The first match wins, so where segments overlap only the earlier one flips;
        // non-clickable segments are passed over.
        if (s.Clickable && s.IsInside(x, y)) {
            s.State = !s.State;
            return;
        }
    }
}

bool Segment::IsInside(int x, int y) const
{
    for (const dataTriangle& t : Triangles)
        if (t.IsInside(x, y)) return true;
    return false;
}

bool dataTriangle::IsInside(int x, int y) const
{
    return cuiPointInTriangle(p[0], p[1], p[2], {x, y});
}

double cuiPointDistance(dataPoint p, dataPoint q)
{
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

double cuiPointLineDistance(dataPoint p1, dataPoint p2, dataPoint q)
{
    // Coincident end points define no line, so the distance to that point is used instead of
    // dividing by zero.
    if (p1 == p2) return cuiPointDistance(p1, q);
    // The cross product of p1 - p2 and p2 - q, taken in double; its magnitude divided by the base
    // length is the perpendicular distance.
    const double a = double(p1.y - p2.y) * (p2.x - q.x) - double(p1.x - p2.x) * (p2.y - q.y);
    return std::fabs(a) / cuiPointDistance(p1, p2);
}

double cuiTriangleArea(dataPoint p1, dataPoint p2, dataPoint p3)
{
    // Base times height over two: (0,0), (4,0), (0,3) give 4 * 3 / 2 = 6.
    return cuiPointDistance(p1, p2) * cuiPointLineDistance(p1, p2, p3) / 2;
}

bool cuiPointInTriangle(dataPoint p1, dataPoint p2, dataPoint p3, dataPoint q)
{
    // With that triangle, (1,1) gives sub-areas 2.5 + 1.5 + 2 = 6, which is inside, while (4,3)
    // gives 18, which is outside; the 0.01 absorbs rounding so that points on an edge count as
    // inside.
    return cuiTriangleArea(p1, p2, p3) + 0.01 >=
           cuiTriangleArea(q, p2, p3) + cuiTriangleArea(p1, q, p3) + cuiTriangleArea(p1, p2, q);
}
