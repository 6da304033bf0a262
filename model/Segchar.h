#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A point of the segment set, in the set's own coordinates.
struct dataPoint {
    int x = 0;
    int y = 0;
    bool operator==(const dataPoint&) const = default;
};

struct dataTriangle {
    dataPoint p[3];
    int Index = 0; // within its segment
    bool IsInside(int x, int y) const;
};

// One segment of the display: filled triangles, lit or not.
struct Segment {
    std::vector<dataTriangle> Triangles;
    int Line = 0;
    int State = 0;     // 0 off, 1 on
    int Clickable = 1; // offered in the pattern editor
    bool IsInside(int x, int y) const;
};

// The display's segment shapes, read from the text-table entry
// "GI_PCG_Seg_Data": line i is segment i, "count|(x,y)(x,y)(x,y)|..." with a
// negative count for a segment the pattern editor does not offer. A pattern
// lights segment i with bit (count - 1 - i): the first segment is the
// highest bit.
class Segchar
{
public:
    Segchar();
    // From the given lines (the entry's lines up to its '#' line); for tests.
    explicit Segchar(const std::vector<std::string>& lines);

    void SetBits(uint32_t value);
    // Flips the first clickable segment that holds the point.
    void Toggle(int x, int y);
    // The pattern of the lit segments.
    uint32_t GetBits() const;

    int Count() const { return static_cast<int>(Segments.size()); }

    std::vector<Segment> Segments;
    int MinX = 999999999;
    int MaxX = -999999999;
    int MinY = 999999999;
    int MaxY = -999999999;

private:
    void Read(const std::vector<std::string>& lines);
};

double cuiPointDistance(dataPoint p, dataPoint q);
double cuiPointLineDistance(dataPoint p1, dataPoint p2, dataPoint q);
double cuiTriangleArea(dataPoint p1, dataPoint p2, dataPoint p3);
bool cuiPointInTriangle(dataPoint p1, dataPoint p2, dataPoint p3, dataPoint q);
