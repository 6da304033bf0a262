// Every text the tree's sheets show fits its cell at the default font size,
// whatever family the desktop gives the sheets: each cell's text as the
// sheet paints it, and for a list cell the text of every value of its list,
// in every model type and in the maker mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcEeprom.h"
#include "model/indCellNames.h"
#include "model/indConvHost.h"
#include "ui/cuiGrid.h"

namespace
{

// Families a desktop may give the sheets; "" keeps what this one gives.
const char* const kFamilies[] = {"", "DejaVu Sans", "Liberation Sans", "Nimbus Sans"};

// A family may be listed once per foundry, as "Nimbus Sans [urw]".
bool IsFamily(const QString& listed, const char* family)
{
    return listed == family || listed.startsWith(QString(family) + " [");
}

bool Installed(const char* family)
{
    const QStringList installed = QFontDatabase::families();
    return std::any_of(installed.begin(), installed.end(),
                       [&](const QString& f) { return IsFamily(f, family); });
}

using FitCase = std::tuple<int, int>; // model type, family

class SheetTextFitTest : public ProgramFixture, public ::testing::WithParamInterface<FitCase>
{
protected:
    QFont savedFont;
    indConvHost savedHost;
    QObject editHost; // stands for the sheet's grid: the cells take keys

    void SetUp() override
    {
        ProgramFixture::SetUp();
        savedFont = QApplication::font();
        savedHost = gConvHost;
    }
    void TearDown() override
    {
        gConvHost = savedHost;
        ProgramFixture::TearDown();
        QApplication::setFont(savedFont);
    }

    // Width of a cell with the columns joined to it.
    static int CellWidth(cuiSheet& sheet, int col, int row)
    {
        int width = sheet.Grid()->ColWidth(col);
        for (int c = col + 1; c < sheet.ColCount() && (sheet.GetCell(c, row)->Attr & CELL_JoinLeft);
             ++c)
            width += sheet.Grid()->ColWidth(c);
        return width;
    }

    // The widest line of the text in the cell's font, as the painter measures it.
    static int TextWidth(cuiSheet& sheet, const cmcCellObj* cell, const std::string& text)
    {
        QFont font;
        sheet.ApplyCellFont(cell, font);
        const QFontMetrics fm(font, sheet.Grid()->viewport());
        int widest = 0;
        for (const QString& line : QString::fromUtf8(text.c_str()).split('\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return widest;
    }

    // Every text the cell may show: the one it shows now, and for a list
    // cell the text of each value after the user picked it.
    std::vector<std::string> TextsOf(cuiSheet& sheet, const SheetCell& cell, int width)
    {
        std::vector<std::string> texts{CellShows(sheet, cell.col, cell.row, width)};
        OpenedList list;
        if (!(sheet.GetCell(cell.col, cell.row)->State & CELL_Selectable) ||
            !ListOfCell(cell, &editHost, list))
            return texts;
        cmcEeprom saved;
        saved.Assign(gMain->Image);
        for (int value : ListValues(list)) {
            DriveCell(cell.category, cell.cellId, cell.index, {0, 2, "", list.pickCellId, value},
                      &editHost);
            texts.push_back(CellShows(sheet, cell.col, cell.row, width));
            gMain->Image.Assign(saved);
        }
        return texts;
    }

    // Every text of the sheet that is wider than its cell leaves room for.
    std::vector<std::string> Cut(cuiSheet& sheet)
    {
        std::vector<std::string> found;
        std::set<std::tuple<int, int, std::string>> told; // one report per cell and text
        for (int row = 0; row < sheet.RowCount(); ++row) {
            for (int col = 0; col < sheet.ColCount(); ++col) {
                cmcCellObj* cell = sheet.GetCell(col, row);
                if (cell->Attr & CELL_JoinLeft) continue; // drawn as its owner
                const int width = CellWidth(sheet, col, row);
                const int room = width - 2 * cuiSheet::kTextMargin;
                const SheetCell at{cell->Category, cell->CellId, cell->Index, col, row};
                for (const std::string& text : TextsOf(sheet, at, width)) {
                    const int needed = TextWidth(sheet, cell, text);
                    if (needed <= room || !told.insert({cell->CellId, col, text}).second) continue;
                    std::ostringstream s;
                    s << sheet.GetName() << " row " << row << " col " << col << " ("
                      << (cell->CellId == CL_Count ? "label" : indCellNameOf(cell->CellId))
                      << "): \"" << text << "\" needs " << needed << " px, the cell leaves "
                      << room;
                    found.push_back(s.str());
                }
            }
        }
        return found;
    }
};

TEST_P(SheetTextFitTest, EveryTextASheetShowsFitsItsCell)
{
    const auto [modelType, family] = GetParam();
    if (*kFamilies[family]) {
        // Without it the sheets would show another family: nothing of this one is tested.
        if (!Installed(kFamilies[family])) GTEST_SKIP() << kFamilies[family] << " is not installed";
        QFont font = QApplication::font();
        font.setFamily(kFamilies[family]);
        QApplication::setFont(font);
    }
    Store([modelType](indEnviron& e) {
        e.ModelType = static_cast<uint8_t>(modelType);
        e.FontSizePercentage = 100;
    });
    Start();
    gMain->EnterMakerMode();
    ASSERT_EQ(gMain->MakerMode, 1);
    gConvHost.OpenSegText = nullptr;
    gConvHost.OpenSegEdit = nullptr;
    // Rows in use, so that their list cells open their lists.
    gMain->Image.Assign(ImageWithRowsInUse(gMain->Image));

    const std::vector<std::string> descriptors = TreeSheetDescriptors();
    ASSERT_FALSE(descriptors.empty());
    std::vector<std::string> cut;
    std::string resolved;
    for (const std::string& descriptor : descriptors) {
        gMain->OpenSheet(descriptor);
        cuiSheet* sheet = gMain->CurrentSheet;
        ASSERT_NE(sheet, nullptr) << descriptor;
        QFont font;
        sheet->ApplyCellFont(&sheet->BasicCell(), font);
        const QString shown = QFontInfo(font).family();
        if (*kFamilies[family]) {
            ASSERT_TRUE(IsFamily(shown, kFamilies[family]))
                << descriptor << " shows " << shown.toStdString() << ", not " << kFamilies[family];
        }
        if (resolved.empty()) resolved = shown.toStdString();
        for (std::string& s : Cut(*sheet))
            cut.push_back(std::move(s));
    }
    gMain->CloseSheet();
    std::ostringstream all;
    for (const std::string& s : cut)
        all << "\n  " << s;
    EXPECT_TRUE(cut.empty()) << ModelTypeName(modelType) << ", sheets in " << resolved << ": "
                             << cut.size() << " texts are cut:" << all.str();
}

// The texts are measured in the metrics of more than one family.
TEST(SheetTextFitFamilies, AtLeastTwoOfTheFamiliesAreInstalled)
{
    std::vector<std::string> found;
    for (const char* family : kFamilies)
        if (*family && Installed(family)) found.push_back(family);
    EXPECT_GE(found.size(), 2u) << "install the fonts that scripts/install-deps.sh names";
}

INSTANTIATE_TEST_SUITE_P(ModelTypesAndFamilies, SheetTextFitTest,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Range(0, int(std::size(kFamilies)))),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             std::string family = kFamilies[std::get<1>(info.param)];
                             if (family.empty()) family = "Desktop";
                             std::erase(family, ' ');
                             return std::string(ModelTypeName(std::get<0>(info.param))) + "_" +
                                    family;
                         });

} // namespace
