// The main frame's About box and debug compare.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/cmcGTex.h"
#include "common/cmcStrUtil.h"
#include "model/indEnviron.h"
#include "ui/cuiDebugCompare.h"
#include "ui/cuiMain.h"
#include "ui/cuiWindowPlace.h"

namespace
{

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

// The program's picture when the application has no icon of its own: a
// hand-held radio.
QPixmap ProgramIcon(const QWidget& form)
{
    // The form's own icon is used when it gives a non-null 32 by 32 pixmap; otherwise a picture is
    // drawn on a transparent 32-pixel square.
    const QIcon icon = form.windowIcon();
    if (!icon.isNull()) {
        const QPixmap pm = icon.pixmap(32, 32);
        if (!pm.isNull()) return pm;
    }
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawRect(8, 0, 2, 9);
    p.setBrush(QColor(64, 64, 64));
    p.drawRoundedRect(4, 8, 18, 23, 2, 2);
    p.setBrush(QColor(160, 224, 160));
    p.drawRect(7, 12, 12, 6);
    p.setBrush(QColor(192, 192, 192));
    // The keypad is a 3 by 3 grid of 2 by 1 dots, with rows at y 21, 24 and 27 and columns at x 7,
    // 11 and 15.
    for (int y = 21; y <= 27; y += 3)
        for (int x = 7; x <= 16; x += 4)
            p.drawRect(x, y, 2, 1);
    return pm;
}

// The About box. Its key preview hands every typed character to the frame
// before the focused control sees the key.
class AboutDialog : public QDialog
{
public:
    AboutDialog(QWidget* owner, cuiMain& main) : QDialog(owner), main(main)
    {
        // The box deletes itself once it closes, so nothing else may delete it.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // The box filters its own events as well as those of previewed controls, so keys that
        // reach it directly are also handed to the frame.
        installEventFilter(this);
    }

    // Key preview for a control placed on the box.
    void Preview(QWidget* control) { control->installEventFilter(this); }

    // A key pressed on a control is seen here first with the control as `watched`. If the control
    // ignores it, the same event object then reaches the box, and `passedOn` lets that second
    // sighting be skipped. A release clears the mark. Every path returns false, so controls still
    // act on their keys. Only characters up to 0xFF are passed to AboutKeyPress, one char each.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease) {
            passedOn = nullptr;
        } else if (e->type() == QEvent::KeyPress) {
            // A key a control leaves alone travels on to the box: count it once.
            if (watched == this && e == passedOn) {
                passedOn = nullptr;
                return false;
            }
            if (watched != this) passedOn = e;
            for (QChar c : static_cast<QKeyEvent*>(e)->text()) {
                if (c.unicode() <= 0xFF) main.AboutKeyPress(this, static_cast<char>(c.unicode()));
            }
        }
        return false;
    }

    // Esc goes through close() rather than the default reject, so closeEvent runs and the main
    // form is enabled again.
    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->accept();
        // This is the one place the box hands control back to the main form.
        main.AboutClose();
    }

private:
    cuiMain& main;
    const QEvent* passedOn = nullptr;
};

} // namespace

void cuiMain::ShowAbout()
{
    // Without a main form there is no owner to disable or to centre on, so no box is shown.
    if (!MainForm) return;
    auto* box = new AboutDialog(MainForm, *this);
    AboutBox = box;
    MainForm->setEnabled(false);
    // Disabling the main form takes its owned windows along; the box stays usable.
    box->setEnabled(true);
    box->setWindowTitle(Utf8(gGTex->GetText("GI_App_About_Caption", 0)));

    auto* image = new QLabel(box);
    image->setObjectName("Icon");
    image->setPixmap(ProgramIcon(*MainForm));
    image->adjustSize();
    const int w = image->width();
    const int h = image->height();
    // The icon is inset by half its own size, e.g. a 32 by 32 icon sits at (16, 16).
    image->move(w / 2, h / 2);

    auto* label = new QLabel(box);
    label->setObjectName("Label");
    label->setTextFormat(Qt::PlainText);
    label->setText(Utf8(
        cmcStrFillFormat(cmcGTexJoinLines(*gGTex, "GI_App_About_Label_NoReg"),
                         {gEnviron->UserName, gEnviron->CompanyName, gEnviron->SerialNumber})));
    label->adjustSize();
    // The label starts 1.5 icon widths past the icon's left edge: with w = 32 and the icon at x
    // 16, the label is at x 64.
    label->move(static_cast<int>(image->x() + 1.5 * w), 0);

    auto* button = new QPushButton(Utf8(gGTex->GetText("GI_App_About_Button", 0)), box);
    button->setObjectName("Button");
    button->setDefault(true);
    button->resize(static_cast<int>(2.5 * w), button->sizeHint().height());
    // The button sits two icon widths right of the label's right edge and a quarter icon height
    // down; its width is 2.5 icon widths, e.g. 80 for w = 32.
    button->move(2 * w + label->x() + label->width(), h / 4);
    QObject::connect(button, &QPushButton::clicked, box, [this] { AboutOkClick(); });
    // Keys typed while one of these has focus still reach the frame's AboutKeyPress.
    box->Preview(button);
    box->Preview(label);
    box->Preview(image);

    // The box is sized to end a quarter icon height past the button and half an icon height below
    // the label.
    box->setFixedSize(button->x() + button->width() + h / 4, label->y() + label->height() + h / 2);
    cmcCenterControl(*box, *MainForm);
    box->show();
    button->setFocus();
}

QWidget* cuiMain::AboutForm() const
{
    return static_cast<QWidget*>(AboutBox.data());
}

void cuiMain::AboutOkClick()
{
    if (QWidget* box = AboutForm()) box->close();
}

void cuiMain::AboutClose()
{
    if (!MainForm) return;
    MainForm->setEnabled(true);
    MainForm->activateWindow();
    MainForm->setFocus();
}

// A modal box over the tree panel lists each byte changed since the last snapshot. The snapshot is
// then taken again, so the next compare shows only later changes.
void cuiMain::DebugCompare()
{
    QDialog box(MainForm, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint);
    box.setWindowTitle("Debug compare");
    if (TreePanelWidget)
        box.setGeometry(QRect(TreePanelWidget->mapToGlobal(QPoint(0, 0)), TreePanelWidget->size()));

    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* memo = new QPlainTextEdit(&box);
    memo->setObjectName("Memo");
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(memo, 1);

    auto* panel = new QWidget(&box);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* close = new QPushButton("Close", panel);
    close->setObjectName("Close");
    close->setDefault(true);
    row->addWidget(close, 0, Qt::AlignLeft | Qt::AlignBottom);
    row->addStretch(1);
    // The button row is fixed to the button's height, so the memo with stretch 1 takes all the
    // remaining height.
    panel->setFixedHeight(close->sizeHint().height());
    layout->addWidget(panel);
    QObject::connect(close, &QPushButton::clicked, &box, &QDialog::accept);

    QStringList lines;
    for (const std::string& line : cuiDebugCompareLines(Snapshot, Image))
        lines << Utf8(line);
    memo->setPlainText(lines.join('\n'));
    // The snapshot is replaced only after the lines are built; doing it first would always show no
    // differences.
    Snapshot.Assign(Image);

    close->setFocus();
    box.exec();
}
