#pragma once
#include <cstdint>
#include <string>

class QObject;
class QWidget;
class cmcCellCapsule;
class cmcGTex;
class cuiImageList;
class cuiSheet;
struct dst_EvMan_Event;

// Puts a popup window right below the capsule's cell (above it when the work
// area ends first), 8 pixels in from the cell's left edge.
void cuiPlaceUnderCell(const cmcCellCapsule* capsule, QWidget* window);

// The drop-down list a list cell opens under itself. Picking an item hands
// it to the calling cell; the object lives exactly as long as its form.
class cuiFlector
{
public:
    cuiFlector(const cmcCellCapsule* caller, int32_t pickCellId, int32_t preselect, cmcGTex* texts,
               const std::string& sheetName);
    ~cuiFlector();
    cuiFlector(const cuiFlector&) = delete;
    cuiFlector& operator=(const cuiFlector&) = delete;

    QWidget* Form() const { return form; }
    cuiSheet* Sheet() const { return sheet; }
    void Release();
    void OnEvent(const dst_EvMan_Event& event);

private:
    QObject* ownerGrid;
    cmcGTex* texts;
    std::string sheetName;
    cuiImageList* images;
    QWidget* form;
    cuiSheet* sheet = nullptr;
    bool released = false;
};
