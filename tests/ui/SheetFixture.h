#pragma once
// Sheets on a fixture overlay: the globals a sheet reads (text table, event
// manager, environment, name tables) and a cell handler that records what
// reaches it and answers as a test tells it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcColor.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "common/cmcTask.h"
#include "model/indCellNames.h"
#include "model/indEnviron.h"
#include "ui/cuiGrid.h"
#include "ui/cuiImageList.h"
#include "ui/cuiSheet.h"

// One request as the handler saw it.
struct SheetCall {
    int32_t CellId;
    int32_t Index;
    int32_t Key;
    int32_t Command;
    uint8_t Mode;
    std::string EditText;
    int Notify;
};

class SheetFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    indEnvironSetup setup;
    std::unique_ptr<cmcGTex> texts;
    cmcGTex* savedTexts = nullptr;
    bool ownEvMan = false;
    bool ownEnviron = false;
    QWidget parent;
    cuiImageList images;
    std::vector<SheetCall> calls;
    std::vector<std::pair<int32_t, int32_t>> drawn; // (cell id, index) painted
    // The answer to a request (notify 1): the action byte; the capsule may be changed.
    std::function<uint8_t(cmcCellCapsule&)> answer;
    // The answer to painting (notify 0): the display text and the mark flags.
    std::function<void(cmcCellCapsule&)> show;

    void SetUp() override
    {
        savedTexts = gGTex;
        indCellNameHashCreate();
        cmcColorHashCreate();
        if (!gEvMan) {
            gEvMan = new cmcEvMan;
            ownEvMan = true;
        }
        if (!gEnviron) {
            setup.userRoot = (dir.path() + "/user").toStdString();
            setup.systemRoot = (dir.path() + "/system").toStdString();
            setup.lockFolder = dir.path().toStdString();
            gEnviron = new indEnviron(indMutexName, indSettingsKey, indSettingsKey, setup);
            ownEnviron = true;
        }
        for (int i = 0; i < 6; ++i) {
            QPixmap pm(16, 16);
            pm.fill(i == 5 ? QColor(255, 0, 0) : i == 4 ? QColor(255, 255, 0) : QColor(0, 0, 255));
            images.Add(pm);
        }
        parent.resize(400, 300);
    }

    void TearDown() override
    {
        gGTex = savedTexts;
        if (ownEnviron) {
            delete gEnviron;
            gEnviron = nullptr;
        }
        if (ownEvMan) {
            delete gEvMan;
            gEvMan = nullptr;
        }
        // The tasks released above wait for an event loop that never comes.
        cmcTask::FreeReleased();
    }

    // The overlay: entries written as "#Name" lines and their value lines.
    void Overlay(std::vector<std::string> lines)
    {
        lines.push_back("#End_Of_Ovl");
        texts = std::make_unique<cmcGTex>();
        texts->SetArray(lines);
        gGTex = texts.get();
    }

    // A sheet S with the style line and cell lines given.
    void Layout(const std::string& style, std::vector<std::string> cells,
                const std::string& basic = "{WH}")
    {
        std::vector<std::string> lines = {"#S_Style", style, "#S_BasicCell", basic, "#S_Cells"};
        lines.insert(lines.end(), cells.begin(), cells.end());
        lines.push_back("#");
        Overlay(lines);
    }

    static uint8_t Handler(void* data, cmcCellCapsule* capsule, int notify)
    {
        auto* self = static_cast<SheetFixture*>(data);
        const cmcCellObj* cell = capsule->Cell;
        if (notify == 0) {
            if (cell) self->drawn.emplace_back(cell->CellId, cell->Index);
            if (self->show) self->show(*capsule);
            return CELL_ActNone;
        }
        // A popup's result carries the picked cell in Parent.
        const cmcCellObj* named = cell ? cell : capsule->Parent ? capsule->Parent->Cell : nullptr;
        self->calls.push_back({named ? named->CellId : -1, named ? named->Index : -1, capsule->Key,
                               capsule->Command, capsule->Mode, capsule->EditText, notify});
        return self->answer ? self->answer(*capsule) : uint8_t{CELL_ActNone};
    }

    template <class Sheet = cuiSheet> std::unique_ptr<Sheet> Make(bool show = true)
    {
        auto sheet = std::make_unique<Sheet>(&parent, nullptr, 0, 0, texts.get(), "S", &images);
        sheet->SetCellHandler(&SheetFixture::Handler, this);
        if (show) sheet->Show();
        return sheet;
    }
};
