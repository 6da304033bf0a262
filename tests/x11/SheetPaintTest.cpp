// A sheet of the main window as a real X server shows it: the segments of
// display texts on the highlight, and the title while the window is disabled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcGTex.h"
#include "model/datCh.h"
#include "model/indCellId.h"
#include "model/indCellMap.h"
#include "model/indListPlace.h"
#include "model/indPlace.h"
#include "ui/cuiFontColor.h"
#include "ui/cuiGrid.h"
#include "ui/cuiInformation.h"
#include "x11/ScreenInk.h"

namespace
{

// The ink of a cell against its most common colour (its background): pixels
// that blend the background with the colour (the letters and their smoothed
// edges), and pixels of another colour. A pixel is ink only when it stands
// out from the background by the contrast asked for: text needs 3 to be read.
struct Ink {
    int toward = 0;
    int other = 0;
};

constexpr double kReadable = 3.0;
// Pale by intent (a silver value on the window colour) but still seen.
constexpr double kVisible = 1.5;

Ink InkOf(const QImage& shot, QRgb colour, double minContrast = kReadable)
{
    const std::map<QRgb, int> colours = ColoursIn(shot, shot.rect());
    const QRgb background = BackgroundOf(colours);
    const auto diff = [&](QRgb c) {
        return std::array<double, 3>{double(qRed(c)) - qRed(background),
                                     double(qGreen(c)) - qGreen(background),
                                     double(qBlue(c)) - qBlue(background)};
    };
    const std::array<double, 3> target = diff(colour);
    const double targetLength = std::hypot(target[0], target[1], target[2]);
    Ink ink;
    for (const auto& [c, n] : colours) {
        if (cuiContrast(QColor(c), QColor(background)) < minContrast) continue;
        const std::array<double, 3> d = diff(c);
        const double length = std::hypot(d[0], d[1], d[2]);
        const double cosine =
            (d[0] * target[0] + d[1] * target[1] + d[2] * target[2]) / (length * targetLength);
        (cosine > 0.97 ? ink.toward : ink.other) += n;
    }
    return ink;
}

class SheetPaintTest : public ProgramFixture
{
protected:
    void StartAs(int modelType)
    {
        Store([modelType](indEnviron& e) { e.ModelType = static_cast<uint8_t>(modelType); });
        Start();
        form->resize(1000, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    // Commits the text to the cell as its popup editor does.
    static void Commit(const SheetCell& at, const std::string& text)
    {
        cmcCellObj cell;
        cell.Category = at.category;
        cell.CellId = at.cellId;
        cell.Index = at.index;
        cmcCellObj picked;
        picked.CellId = Flex0;
        cmcCellCapsule choice;
        choice.Cell = &picked;
        choice.Mode = 2;
        choice.EditText = text;
        cmcCellCapsule c;
        c.Cell = &cell;
        c.Parent = &choice;
        c.Mode = 2;
        c.EditText = text;
        indActiveCell().Execute(&c, 0);
    }

    // Another cell becomes current, so that the cell is off the highlight.
    static void MoveOff(cuiSheet& sheet, int col, int row)
    {
        const auto on = [&] { return sheet.Grid()->Col() == col && sheet.Grid()->Row() == row; };
        const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& [dc, dr] : steps)
            if (on()) sheet.MoveCursor(dc, dr);
        ASSERT_FALSE(on());
    }

    // What the X server shows of the cell, once it shows what the grid draws.
    static QImage ShownCell(cuiGrid* grid, int col, int row)
    {
        const QRect rect = grid->CellRect(col, row);
        QImage shown;
        (void)QTest::qWaitFor(
            [&] {
                QApplication::processEvents();
                const QImage drawn =
                    grid->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
                shown = ScreenUnder(grid->viewport(), rect).convertToFormat(QImage::Format_RGB32);
                return shown == drawn;
            },
            2000);
        return shown;
    }
};

struct SegmentCase {
    int modelType;
    const char* sheet;
    int32_t cellId;
    const char* text; // committed to the cell, so that segments are lit
};

void PrintTo(const SegmentCase& c, std::ostream* os)
{
    *os << c.sheet << " " << c.text;
}

class SegmentPaintTest : public SheetPaintTest, public ::testing::WithParamInterface<SegmentCase>
{
};

// The current cell of a focused grid stands on the highlight; its segments
// take the highlight's text colour as letters do.
TEST_P(SegmentPaintTest, SegmentsOnTheHighlightTakeTheHighlightTextColour)
{
    const SegmentCase param = GetParam();
    StartAs(param.modelType);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ChooseSheet(std::string("[St_Common]") + param.sheet));
    cuiSheet* sheet = gMain->CurrentSheet;
    SheetCell at{};
    for (const SheetCell& cell : CellsOf(*sheet, true))
        if (cell.cellId == param.cellId && cell.index == 0) at = cell;
    ASSERT_EQ(at.cellId, param.cellId);
    Commit(at, param.text);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    sheet->Grid()->setFocus();
    sheet->FocusCell(at.col, at.row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->Grid()->hasFocus(); }, 2000));
    sheet->Grid()->viewport()->update();

    const QPalette& pal = sheet->Grid()->palette();
    const QRgb highlight = cuiToQColor(cmcColorSystem + 0x0D, pal).rgb();
    const QRgb highlightText = cuiToQColor(cmcColorSystem + 0x0E, pal).rgb();
    const QImage shown = ShownCell(sheet->Grid(), at.col, at.row);
    // Above the cell's bottom line only the highlight and the segments.
    const std::map<QRgb, int> colours = ColoursIn(shown, shown.rect().adjusted(0, 0, 0, -1));
    ASSERT_TRUE(colours.count(highlight)) << "the cell is not on the highlight";
    int segments = 0;
    std::string others;
    for (const auto& [colour, n] : colours) {
        if (colour == highlight) continue;
        if (colour == highlightText)
            segments = n;
        else
            others += " " + QColor(colour).name().toStdString() + " x" + std::to_string(n);
    }
    EXPECT_GE(segments, 20) << "segments in other colours:" << others;
    EXPECT_EQ(others, "");
}

INSTANTIATE_TEST_SUITE_P(Cells, SegmentPaintTest,
                         ::testing::Values(SegmentCase{1, "GI_Sheet_Common", CL_Comm_OpeningText,
                                                       "HELLO 8"},
                                           SegmentCase{1, "GI_Sheet_UserChar", CL_CEdit, "65535"}),
                         [](const ::testing::TestParamInfo<SegmentCase>& info) {
                             return std::string(info.param.sheet).substr(9);
                         });

// A converter's own colour reaches the letters: a setting the model type
// does not use is olive, the row number of a list's new entry yellow.
TEST_F(SheetPaintTest, ConvertersColourTheirText)
{
    StartAs(indModelMpt);
    if (HasFatalFailure()) return;
    struct Wanted {
        std::string text;
        QRgb colour;
        bool seen = false;
    };
    Wanted wanted[] = {{gGTex->GetText("GI_AppInd_CpsOnly", 0), qRgb(0x80, 0x80, 0x00)},
                       {gGTex->GetText("GI_AppInd_OutofCh", 0), qRgb(0xFF, 0xFF, 0x00)}};
    for (const std::string& descriptor : TreeSheetDescriptors()) {
        ASSERT_TRUE(ChooseSheet(descriptor));
        cuiSheet* sheet = gMain->CurrentSheet;
        for (const SheetCell& cell : CellsOf(*sheet, false)) {
            const int width = sheet->Grid()->ColWidth(cell.col);
            const std::string shows = CellShows(*sheet, cell.col, cell.row, width);
            for (Wanted& w : wanted) {
                if (w.seen || shows != w.text) continue;
                w.seen = true;
                // The highlight has colours of its own.
                MoveOff(*sheet, cell.col, cell.row);
                sheet->Grid()->SetTopRow(std::max(cell.row - 2, sheet->Grid()->FixedRows()));
                const QImage shown = ShownCell(sheet->Grid(), cell.col, cell.row);
                // Above the cell's bottom line.
                const Ink ink =
                    InkOf(shown.copy(0, 0, shown.width(), shown.height() - 1), w.colour);
                EXPECT_GE(ink.toward, 10) << descriptor << ": \"" << shows << "\"";
                EXPECT_LE(ink.other, ink.toward / 10)
                    << descriptor << ": \"" << shows << "\" is not drawn in "
                    << QColor(w.colour).name().toStdString();
            }
        }
        if (wanted[0].seen && wanted[1].seen) break;
    }
    for (const Wanted& w : wanted)
        EXPECT_TRUE(w.seen) << "no sheet shows \"" << w.text << "\"";
}

struct ColourCase {
    const char* name;
    cmcColor colour; // the converter's
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

class HighlightContrastTest : public SheetPaintTest,
                              public ::testing::WithParamInterface<ColourCase>
{
protected:
    // An image in which every converter colour shows somewhere: rows of the
    // lists in use, a transmit-inhibited channel, the scrambler type whose
    // settings do not apply.
    static void ShowEveryColour()
    {
        cmcEeprom& image = gMain->Image;
        image.Assign(ImageWithRowsInUse(image));
        datCh r(&image);
        r.Load(CHK_Conv, 0);
        r.ConvFlags |= 0x02;
        r.Store(CHK_Conv, 0);
        const int32_t type = indPlace(indScramblerAt);
        image.SetByte(type, image.GetByte(type) | 0x08);
        if (gIndListPlaces.scrmTypeHigh >= 0)
            image.SetByte(gIndListPlaces.scrmTypeHigh,
                          image.GetByte(gIndListPlaces.scrmTypeHigh) | 0x80);
    }

    // The first cell of the tree's sheets whose converter draws a text in
    // the colour, without a mark beside it; its sheet is left open.
    static bool FindCellIn(QRgb colour, SheetCell& found, std::string& shows)
    {
        for (const std::string& descriptor : TreeSheetDescriptors()) {
            gMain->OpenSheet(descriptor);
            cuiSheet* sheet = gMain->CurrentSheet;
            if (!sheet) return false;
            for (const SheetCell& at : CellsOf(*sheet, true)) {
                QImage canvas(200, 30, QImage::Format_RGB32);
                QPainter painter(&canvas);
                painter.setPen(QColor(1, 2, 3));
                const QRect rect = canvas.rect();
                cmcCellCapsule c;
                c.Cell = sheet->GetCell(at.col, at.row);
                c.Canvas = &painter;
                c.Rect = &rect;
                indActiveCell().Execute(&c, 0);
                const QString text = QString::fromUtf8(c.DispText.c_str()).trimmed();
                if (painter.pen().color().rgb() == colour && !text.isEmpty() &&
                    !(c.Flags & (CELL_Warning | CELL_Error))) {
                    found = at;
                    shows = c.DispText;
                    // Opened again as a user does, from the tree.
                    return ChooseSheet(descriptor);
                }
            }
        }
        return false;
    }

    // The letters against the shot's background: how many pixels stand out
    // at all, and the contrast of the strongest, which is the letters' own
    // colour (the smoothed edges blend it with the background).
    struct Letters {
        int pixels = 0;
        double contrast = 1;
    };
    static Letters LettersIn(const QImage& shot, QRgb background)
    {
        Letters letters;
        for (const auto& [colour, n] : ColoursIn(shot, shot.rect())) {
            const double contrast = cuiContrast(QColor(colour), QColor(background));
            if (contrast >= kVisible) letters.pixels += n;
            letters.contrast = std::max(letters.contrast, contrast);
        }
        return letters;
    }
};

// The value the user works on can be read on the highlight, whichever
// colour its converter gives it; elsewhere it keeps that colour.
TEST_P(HighlightContrastTest, HighlightedTextCanBeReadOnBothHighlights)
{
    const ColourCase param = GetParam();
    StartAs(indModelMpt);
    if (HasFatalFailure()) return;
    ShowEveryColour();
    const QRgb colour = cuiToQColor(param.colour).rgb();
    SheetCell at{};
    std::string shows;
    ASSERT_TRUE(FindCellIn(colour, at, shows)) << "no cell shows a text in " << param.name;
    cuiSheet* sheet = gMain->CurrentSheet;
    cuiGrid* grid = sheet->Grid();
    SCOPED_TRACE(sheet->GetSpec() + ": \"" + shows + "\"");
    grid->SetTopRow(std::max(at.row - 2, grid->FixedRows()));
    const QPalette& pal = grid->palette();
    // Above the cell's bottom line.
    const auto shot = [&] {
        const QImage shown = ShownCell(grid, at.col, at.row);
        return shown.copy(0, 0, shown.width(), shown.height() - 1);
    };

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    grid->setFocus();
    sheet->FocusCell(at.col, at.row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 2000));
    grid->viewport()->update();
    QImage shown = shot();
    QRgb background = BackgroundOf(ColoursIn(shown, shown.rect()));
    ASSERT_EQ(background, cuiToQColor(cmcColorSystem + 0x0D, pal).rgb()) << "not on the highlight";
    Letters letters = LettersIn(shown, background);
    EXPECT_GE(letters.pixels, 8) << "no text on the focused highlight";
    EXPECT_GE(letters.contrast, kReadable) << "unreadable on the focused highlight";

    gMain->TreeView->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->hasFocus(); }, 2000));
    grid->viewport()->update();
    shown = shot();
    background = BackgroundOf(ColoursIn(shown, shown.rect()));
    ASSERT_EQ(background, cuiToQColor(cmcColorSystem + 0x0F, pal).rgb())
        << "not on the unfocused highlight";
    letters = LettersIn(shown, background);
    EXPECT_GE(letters.pixels, 8) << "no text on the unfocused highlight";
    EXPECT_GE(letters.contrast, kReadable) << "unreadable on the unfocused highlight";

    // Off the highlight the converter's colour stands, pale or not.
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 2000));
    MoveOff(*sheet, at.col, at.row);
    if (HasFatalFailure()) return;
    grid->SetTopRow(std::max(at.row - 2, grid->FixedRows()));
    grid->viewport()->update();
    shown = shot();
    const Ink ink = InkOf(shown, colour, kVisible);
    EXPECT_GE(ink.toward, 8);
    EXPECT_LE(ink.other, ink.toward / 10) << "not drawn in " << param.name;
    // The direction alone does not tell greys apart: the letters' own pixels
    // must stand out from the background as much as the colour does.
    background = BackgroundOf(ColoursIn(shown, shown.rect()));
    const double expected = cuiContrast(QColor(colour), QColor(background));
    EXPECT_NEAR(LettersIn(shown, background).contrast, expected, expected / 10)
        << "not drawn in " << param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Colours, HighlightContrastTest,
    ::testing::Values(ColourCase{"olive", indColorOlive}, ColourCase{"silver", indColorSilver},
                      ColourCase{"grey", indColorGrey}, ColourCase{"white", 0xFFFFFF},
                      ColourCase{"yellow", 0x00FFFF}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// A disabled window shows its sheet's title as readable as before.
TEST_F(SheetPaintTest, TheTitleStaysReadableWhileTheMainWindowIsDisabled)
{
    StartAs(1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ChooseSheet("[St_Common]GI_Sheet_Common"));
    cuiSheet* sheet = gMain->CurrentSheet;
    QLabel* title = nullptr;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->isVisible() && label->text().toStdString() == sheet->GetTitle()) title = label;
    ASSERT_TRUE(title);
    const auto shownInk = [&] {
        int ink = 0;
        (void)QTest::qWaitFor(
            [&] {
                QApplication::processEvents();
                const QImage drawn = title->grab().toImage().convertToFormat(QImage::Format_RGB32);
                const QImage shown =
                    ScreenUnder(title, title->rect()).convertToFormat(QImage::Format_RGB32);
                ink = InkIn(shown, shown.rect());
                return shown == drawn;
            },
            2000);
        return ink;
    };
    const int enabled = shownInk();
    ASSERT_GE(enabled, 20);

    // The information dialog disables the main window while it is open.
    auto* info = new cuiInformation(form, "Title", gGTex, "GI_Sheet_CloneInfo", nullptr);
    QPointer<QWidget> dialog = info->Form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ASSERT_FALSE(title->isEnabled());
    ASSERT_FALSE(
        dialog->frameGeometry().intersects(QRect(title->mapToGlobal(QPoint(0, 0)), title->size())));
    EXPECT_GE(shownInk(), enabled * 9 / 10);
    // Gone before the program ends: a disabled main window does not close.
    info->Release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000));
}

} // namespace
