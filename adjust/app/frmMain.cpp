/*
 * Builds the main window's widgets and menus, creates the adjust operations with this window as
 * their view, and forwards input to them: button clicks, F5, and the arrow and Enter keys on the
 * console list. The periodic task() runs the sequence, then the operations, then the sequence
 * again while an operation runs, and refreshes the port label and menu checks. The operations call
 * back through the view methods at the end to set captions, panels and the layout. The layout is
 * computed in twips and converted to pixels with the logical DPI. Port and release settings are
 * saved to and loaded from the OPTION section of a profile.
 */
#include "adjust/app/frmMain.h"

#include "adjust/app/clsReadoutFormat.h"

#include "adjust/app/clsIndOp_RigR71N.h"
#include "adjust/link/clsCmcProfileIO.h"
#include "adjust/link/clsCmcQdx3Sequence.h"
#include "adjust/link/frmCom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <cmath>

namespace
{

constexpr const char* kSubTitle = "Adjust Utility for MZ-52QX";

// The hidden caption: typed word and caption, kept scrambled.
constexpr uint8_t kScramble = 0x5A;
const uint8_t kWordScrambled[] = {0x2c, 0x3f, 0x36, 0x31, 0x3b, 0x3e, 0x30}; // velkadj
const uint8_t kCaptionScrambled[] = {0x0a, 0x08, 0x77, 0x6f, 0x68, 0x0b, 0x02, 0x7a, 0x1b,
                                     0x1e, 0x10, 0x7a, 0x7a, 0x38, 0x23, 0x7a, 0x2e, 0x32,
                                     0x3f, 0x7a, 0x3b, 0x36, 0x33, 0x3d, 0x34, 0x37, 0x3f,
                                     0x34, 0x2e, 0x7a, 0x2e, 0x3f, 0x3b, 0x37};

// XORs every byte with kScramble; applying the same XOR again gives the stored bytes back.
template <size_t N> std::string unscramble(const uint8_t (&bytes)[N])
{
    std::string s;
    for (uint8_t b : bytes)
        s += static_cast<char>(b ^ kScramble);
    return s;
}

// The check lines that CloneErrText picks from, per error.
const char* const kCheckS = "- The COM port settings.";
const char* const kCheckC = "- Cloning cable connections.";
const char* const kCheckP = "- Transceiver power is ON.";
const char* const kCheckA = "- Appropriate cloning software for the transceiver is being used.";
const char* const kCheckR = "- The revision number of the transceiver.";

// The monospace hint lets Qt fall back to another fixed-pitch family where Courier New is missing,
// which keeps the readout columns aligned.
QFont consoleFont(int pointSize = 9)
{
    QFont f("Courier New", pointSize);
    f.setStyleHint(QFont::Monospace);
    return f;
}

} // namespace

// buildControls runs before ops_ is made, because the operations' constructor runs the reset
// against a view that must already hold its controls. ComPortNo calls into ops_, so it can only
// come after that.
frmMain::frmMain(frmCom& com, clsCmcQdx3Sequence& seq, clsCmcRadio& radio)
    : com_(com), seq_(seq), radio_(radio)
{
    buildControls();
    buildMenus();
    // The driver handed to the operations is the port form's qdx3D.
    ops_ = std::make_unique<clsIndOp_RigR71N>(seq_, com_.qdx3D, radio_, *this);
    // Construction: port 1, release off.
    ComPortNo(1);
    ComAutoRelease(0);
    formLoad();
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    setFont(consoleFont());
    central_ = new QWidget(this);
    setCentralWidget(central_);

    for (int i = 0; i < 2; ++i) {
        linSepa[i] = new QFrame(central_);
        linSepa[i]->setFrameShape(QFrame::HLine);
        linSepa[i]->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Plain);
        linSepa[i]->setFixedHeight(1);
    }
    for (int i = 0; i < 3; ++i) {
        cmd00[i] = new QPushButton(central_);
        cmd00[i]->setAutoDefault(false);
        // The filter feeds key presses on the buttons to typedOnButton.
        cmd00[i]->installEventFilter(this);
        connect(cmd00[i], &QPushButton::clicked, this,
                [this, i] { ops_->RigOpFunc_ClickCmd00(i); });
    }
    for (int i : {0, 1, 3}) {
        fra01[i] = new QGroupBox(central_);
    }
    // The readout strip has no border.
    fra01[2] = new QGroupBox(fra01[1]);
    fra01[2]->setFlat(true);
    fra01[2]->setStyleSheet("QGroupBox { border: none; }");

    lblTitle = new QLabel(fra01[0]);
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = consoleFont(16);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblProgress = new QLabel(fra01[0]);
    lblProgress->setFont(consoleFont(12));
    // Thirty-two spaces give adjustSize a width that later progress texts fit into.
    lblProgress->setText(QString(32, ' '));

    for (int i = 0; i < 2; ++i) {
        lbo01[i] = new QListWidget(fra01[2]);
        // The strip's style sheet stops the window font from reaching its children.
        lbo01[i]->setFont(consoleFont());
        lbo01[i]->setFocusPolicy(Qt::NoFocus);
        lbo01[i]->setSelectionMode(QAbstractItemView::NoSelection);
    }
    lboConsole = new QListWidget(fra01[1]);
    lboConsole->installEventFilter(this);
    // The arrow keys and Enter act on the current line, so it stays selected:
    // a click on blank space or a Ctrl+click that empties the selection gives
    // the highlight back to it.
    QItemSelectionModel* consoleSelection = lboConsole->selectionModel();
    connect(consoleSelection, &QItemSelectionModel::selectionChanged, lboConsole,
            [consoleSelection] {
                const QModelIndex current = consoleSelection->currentIndex();
                // Reselects the current row only when the selection has become empty, so the
                // highlight and the row the keys act on stay the same.
                if (current.isValid() && !consoleSelection->hasSelection())
                    consoleSelection->select(current, QItemSelectionModel::Select);
            });
    txtDispPara = new QPlainTextEdit(fra01[3]);
    txtDispPara->setReadOnly(true);
    txtDispPara->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblComBusy = new QLabel(central_);

    consoleList_ = AdjListWidget(lboConsole);
    adList_ = AdjListWidget(lbo01[0]);
    daList_ = AdjListWidget(lbo01[1]);

    // While the parameter display shows, Enter and Escape press Disp para.
    const QKeySequence keys[] = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                 QKeySequence(Qt::Key_Escape)};
    // All three shortcuts start disabled; ButtonDefaultCancel(2, on) switches them together, and
    // each one clicks button 2.
    for (int k = 0; k < 3; ++k) {
        defaultKeys_[k] = new QShortcut(keys[k], this);
        defaultKeys_[k]->setEnabled(false);
        connect(defaultKeys_[k], &QShortcut::activated, this, [this] { cmd00[2]->click(); });
    }
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // Calls the operation directly instead of clicking button 1, so F5 still acts while that
    // button is disabled.
    connect(f5, &QShortcut::activated, this, [this] { ops_->RigOpFunc_ClickCmd00(1); });
}

void frmMain::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    mnuFileExit = file->addAction("E&xit");
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    QMenu* option = menuBar()->addMenu("&Option");
    QMenu* port = option->addMenu("&Port");
    // Actions fill indexes 1 to 4 so that each index equals the COM number updateChecks compares
    // with comPortNo_.
    for (int i = 1; i <= 4; ++i) {
        mnuOptSelCom[i] = port->addAction(QString("COM &%1").arg(i));
        mnuOptSelCom[i]->setCheckable(true);
        connect(mnuOptSelCom[i], &QAction::triggered, this, [this, i] {
            ComPortNo(static_cast<int16_t>(i));
            updateChecks();
        });
    }
    QMenu* release = option->addMenu("&Auto port release");
    const char* const captions[] = {"&OFF", "&1 sec", "&2 sec", "&3 sec", "&4 sec", "&5 sec"};
    // Index i stands for i seconds, with 0 as OFF, matching comAutoRelease_ in updateChecks.
    for (int i = 0; i <= 5; ++i) {
        mnuOptionSelAutoRelease[i] = release->addAction(captions[i]);
        mnuOptionSelAutoRelease[i]->setCheckable(true);
        connect(mnuOptionSelAutoRelease[i], &QAction::triggered, this, [this, i] {
            ComAutoRelease(static_cast<int16_t>(i));
            updateChecks();
        });
    }
}

void frmMain::formLoad()
{
    setWindowTitle(kAdjProductTitle);
    lblTitle->setText(QString("%1\n%2").arg(kAdjProductTitle, kSubTitle));
    lblTitle->adjustSize();
    lblProgress->adjustSize();
    // FormResource runs before FormLayout, so the layout is computed for the resources just set
    // up.
    ops_->RigOpFunc_FormResource();
    ops_->RigOpFunc_FormLayout();
    updateChecks();
}

// ---- settings ------------------------------------------------------------------------

void frmMain::ComPortNo(int16_t portNo)
{
    comPortNo_ = portNo;
    ops_->RigOpFunc_SetComPortNo(portNo);
}

void frmMain::ComAutoRelease(int16_t seconds)
{
    comAutoRelease_ = seconds;
    // The seconds become milliseconds for the sequence: 3 gives 3000.
    seq_.comHoldReload(int32_t{seconds} * 1000);
}

void frmMain::saveData(clsCmcProfileIO& objProf)
{
    objProf.Section("OPTION");
    objProf.saveData("ComPort", comPortNo_);
    objProf.saveData("ComAutoRelease", comAutoRelease_);
}

void frmMain::loadData(clsCmcProfileIO& objProf)
{
    objProf.Section("OPTION");
    // Each key has its own variable: a key that is not a number gives its default.
    int32_t port = 1;
    objProf.loadData("ComPort", port, int32_t{1});
    ComPortNo(static_cast<int16_t>(port));
    int32_t release = 0;
    objProf.loadData("ComAutoRelease", release, int32_t{0});
    ComAutoRelease(static_cast<int16_t>(release));
}

// ---- periodic task -----------------------------------------------------------------

void frmMain::task()
{
    seq_.task();
    ops_->task();
    // A second sequence step in the same tick lets an operation started by ops_->task() advance
    // without waiting for the next tick.
    if (seq_.OpRunning()) seq_.task();
    updateChecks();
    const QString text =
        QString("COM%1: %2").arg(comPortNo_).arg(com_.comOpen() ? "OPEN" : "CLOSE");
    // Setting and sizing the label only on a change keeps it from being resized on every tick.
    if (lblComBusy->text() != text) {
        lblComBusy->setText(text);
        lblComBusy->adjustSize();
    }
    QPalette pal = lblComBusy->palette();
    // Normal button-text colour while the port is open, the disabled colour while it is closed.
    pal.setColor(QPalette::WindowText,
                 com_.comOpen() ? palette().color(QPalette::ButtonText)
                                : palette().color(QPalette::Disabled, QPalette::WindowText));
    lblComBusy->setPalette(pal);
}

void frmMain::updateChecks()
{
    for (int i = 1; i <= 4; ++i)
        mnuOptSelCom[i]->setChecked(i == comPortNo_);
    for (int i = 0; i <= 5; ++i)
        mnuOptionSelAutoRelease[i]->setChecked(i == comAutoRelease_);
}

// ---- link error message ------------------------------------------------------------

std::string frmMain::CloneErrText(bool cannotOpen, int16_t comPortNum, bool overflow,
                                  int16_t driverError, int16_t sequenceError,
                                  const std::string& openError)
{
    // The first matching case wins: cannot-open, then overflow, then driver errors, then sequence
    // errors. Driver error 2 gives "No answer from transceiver." followed by the check heading and
    // the three S, C and P lines. Sequence error 2 gives only its two-line headline.
    std::string headline;
    std::vector<const char*> checks{kCheckS, kCheckC, kCheckP};
    bool checkLine = true;
    bool extraLine = false;
    if (cannotOpen) {
        headline = "Cannot access COM" + std::to_string(comPortNum) + ".";
        // The port's own open error follows on a separate line.
        if (!openError.empty()) headline += "\r\n" + openError;
    } else if (overflow) {
        headline = "COM buffer overflow.";
    } else if (driverError >= 1 && driverError <= 5) {
        static const char* const kDriver[] = {"Cannot access COM port",
                                              "No answer from transceiver.", "Illegal data.",
                                              "Data counter error.", "Data overflow."};
        headline = kDriver[driverError - 1];
    } else if (driverError == 6 || driverError == 7) {
        headline = "Cannot write cloning data.";
        checks = {kCheckC, kCheckP};
    } else if (driverError != 0) {
        headline = "Cannot Clone.";
        extraLine = true;
    } else if (sequenceError == 0) {
        headline = "Communication failed.";
        checks = {kCheckC, kCheckP};
    } else if (sequenceError == 2) {
        headline = "Version number does not match\r\nfor this transceiver.";
        checks.clear();
        checkLine = false;
    } else if (sequenceError == 3) {
        headline = "Connected transceiver is not compatible model.";
        checks = {kCheckA, kCheckR};
    } else {
        headline = "Cannot Clone.";
    }
    std::string text = headline;
    // The heading is followed by a blank line; with extraLine one more empty line comes before the
    // checks.
    if (checkLine) text += "\r\n\r\nCheck the following:";
    if (extraLine) text += "\r\n";
    for (const char* line : checks)
        text += std::string("\r\n") + line;
    return text;
}

void frmMain::MsgBoxCloneErr(clsCmcQdx3Sequence& seq)
{
    const std::string text =
        CloneErrText(com_.errCannotOpen(), com_.comPortNum(), com_.errOverflow(),
                     com_.qdx3D.lastError(), seq.error(), com_.comOpenError());
    // The next operation starts from a fresh connection.
    ops_->RigOpFunc_ResetAll();
    if (!text.empty()) ShowErrorBox(text);
}

// ---- keys ----------------------------------------------------------------------------

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lboConsole) {
        // Gaining focus with no current row selects row 0, so the keys below have a row to act on.
        if (event->type() == QEvent::FocusIn && lboConsole->currentRow() < 0 &&
            lboConsole->count() > 0)
            lboConsole->setCurrentRow(0);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int16_t row = static_cast<int16_t>(lboConsole->currentRow());
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            switch (key->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right: {
                // Left steps -1 and Right +1; Shift makes it -5 or +5.
                const int16_t step =
                    static_cast<int16_t>((shift ? 5 : 1) * (key->key() == Qt::Key_Left ? -1 : 1));
                // Rows outside the console's list are ignored, but the key is still consumed so
                // the list widget does nothing with it.
                if (row >= 0 && row < ops_->console().ListCount())
                    ops_->console().UpDown(row, step);
                return true;
            }
            case Qt::Key_Comma:
                // The keypad's separator key counts as Enter; the main keyboard's comma does not.
                if (!(key->modifiers() & Qt::KeypadModifier)) break;
                [[fallthrough]];
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (row >= 0 && row < ops_->console().ListCount()) ops_->console().EnterPushed(row);
                return true;
            default:
                break;
            }
        }
    }
    // Key presses on the buttons are only watched: they still go on to the base filter and the
    // button.
    for (QPushButton* b : cmd00) {
        if (watched == b && event->type() == QEvent::KeyPress)
            typedOnButton(static_cast<QKeyEvent*>(event)->text());
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::typedOnButton(const QString& text)
{
    // Keys that type no text, such as Shift alone, are skipped.
    if (text.isEmpty()) return;
    const std::string word = unscramble(kWordScrambled);
    keyBuffer_ += text.toLower().toStdString();
    // Keeps only the most recent characters, as many as the word has, so the word can end anywhere
    // in a longer run of typing.
    if (keyBuffer_.size() > word.size()) keyBuffer_.erase(0, keyBuffer_.size() - word.size());
    if (keyBuffer_ == word) {
        setWindowTitle(QString::fromStdString(unscramble(kCaptionScrambled)));
        keyBuffer_.clear();
    }
}

// ---- window --------------------------------------------------------------------------

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    formResize();
}

void frmMain::formResize()
{
    // Resize events can arrive during construction, before ops_ exists.
    if (ops_ == nullptr) return;
    const int w = central_->width();
    linSepa[0]->setGeometry(0, 0, w, 1);
    linSepa[1]->setGeometry(0, 1, w, 1);
    // Clearing the label makes the next task() see a changed text, so it sets and sizes the label
    // again.
    lblComBusy->clear();
    lblComBusy->move(pxX(120), pxY(120));
    ops_->RigOpFunc_FormLayout();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The flag makes AllOver run at most once, even when close is requested again.
    if (!allOver_) {
        allOver_ = true;
        // Closes the port and saves the settings.
        com_.AllOver();
        com_.timSolid(false);
    }
    event->accept();
}

int frmMain::pxX(double twips) const
{
    // 1440 twips make an inch: 120 twips at 96 dpi give 8 pixels.
    return static_cast<int>(std::lround(twips * logicalDpiX() / 1440.0));
}

int frmMain::pxY(double twips) const
{
    return static_cast<int>(std::lround(twips * logicalDpiY() / 1440.0));
}

double frmMain::twipsX(int px) const
{
    return px * 1440.0 / logicalDpiX();
}

double frmMain::twipsY(int px) const
{
    return px * 1440.0 / logicalDpiY();
}

// ---- what the adjust operations do to the window -------------------------------------

void frmMain::ProgressCaption(const std::string& text)
{
    lblProgress->setText(QString::fromStdString(text));
}

void frmMain::ButtonCaption(int index, const std::string& text)
{
    cmd00[index]->setText(QString::fromStdString(text));
}

void frmMain::ButtonEnabled(int index, bool enabled)
{
    cmd00[index]->setEnabled(enabled);
}

void frmMain::ButtonDefaultCancel(int index, bool on)
{
    // Only button 2 has the Enter and Escape keys.
    if (index != 2) return;
    for (QShortcut* s : defaultKeys_)
        s->setEnabled(on);
}

void frmMain::FocusButton(int index)
{
    cmd00[index]->setFocus();
}

bool frmMain::PanelVisible(int index) const
{
    // isHidden reads the widget's own flag, so the answer holds even while the window itself is
    // not shown.
    return !fra01[index]->isHidden();
}

void frmMain::PanelVisible(int index, bool visible)
{
    fra01[index]->setVisible(visible);
}

void frmMain::FocusConsole()
{
    lboConsole->setFocus();
}

void frmMain::DispParaText(const std::string& text)
{
    QString t = QString::fromStdString(text);
    // Text joined with \r\n line ends is turned into plain \n before display.
    t.replace("\r\n", "\n");
    txtDispPara->setPlainText(t);
}

void frmMain::Beep()
{
    QApplication::beep();
}

void frmMain::ScreenSize(double& width, double& height) const
{
    // Gives the screen size in twips, the unit the layout works in.
    const QRect s = screen()->geometry();
    width = twipsX(s.width());
    height = twipsY(s.height());
}

void frmMain::SizeWindow(const AdjRect& bounds)
{
    const QRect s = screen()->geometry();
    resize(pxX(bounds.width), pxY(bounds.height));
    // The bounds are taken relative to the screen's top-left corner.
    move(s.left() + pxX(bounds.left), s.top() + pxY(bounds.top));
}

AdjLayoutInput frmMain::LayoutMeasures() const
{
    AdjLayoutInput in;
    in.innerWidth = twipsX(central_->width());
    in.innerHeight = twipsY(central_->height());
    const QRect line = linSepa[1]->geometry();
    in.lineX1 = twipsX(line.left());
    in.lineX2 = twipsX(line.left() + line.width());
    in.lineY1 = twipsY(line.top());
    in.titleWidth = twipsX(lblTitle->width());
    in.titleHeight = twipsY(lblTitle->height());
    in.progressWidth = twipsX(lblProgress->width());
    in.progressHeight = twipsY(lblProgress->height());
    // Each list shows its header and every reading without scrolling, in whatever font
    // its family resolves to.
    const int lines[2] = {clsReadoutFormat::kAdListLines, clsReadoutFormat::kDaListLines};
    int needed = 0;
    for (int i = 0; i < 2; ++i) {
        const QListWidget* list = lbo01[i];
        // Some fonts space their lines closer than their glyphs are high.
        const QFontMetrics metrics = list->fontMetrics();
        // Takes the larger of line spacing, font height and every row's size hint.
        int rowHeight = std::max(metrics.lineSpacing(), metrics.height());
        for (int row = 0; row < list->count(); ++row)
            rowHeight = std::max(rowHeight, list->sizeHintForRow(row));
        // The height fits whichever is more, the current rows or the header plus all readings.
        // With 15-pixel rows, no spacing and a 1-pixel frame, the 10 D/A lines need 10*15 + 2 =
        // 152 pixels.
        const int rows = std::max(list->count(), lines[i]);
        needed =
            std::max(needed, rows * (rowHeight + 2 * list->spacing()) + 2 * list->frameWidth());
    }
    // The taller of the two lists sets one height used for both.
    in.readoutListHeight = twipsY(needed);
    return in;
}

void frmMain::ApplyLayout(const AdjLayout& l)
{
    auto place = [this](QWidget* w, const AdjRect& r) {
        w->setGeometry(pxX(r.left), pxY(r.top), pxX(r.width), pxY(r.height));
    };
    for (int i = 0; i < 3; ++i) {
        place(cmd00[i], l.buttons[i]);
        // Re-applied on every layout so that the buttons take focus by both tab and click.
        cmd00[i]->setFocusPolicy(Qt::StrongFocus);
    }
    for (int i = 0; i < 4; ++i)
        place(fra01[i], l.panels[i]);
    fra01[2]->setVisible(true);
    for (int i = 0; i < 2; ++i) {
        place(lbo01[i], l.readoutLists[i]);
        lbo01[i]->setVisible(true);
    }
    place(lboConsole, l.console);
    lboConsole->setVisible(true);
    lblTitle->move(pxX(l.title.left), pxY(l.title.top));
    lblProgress->move(pxX(l.progress.left), pxY(l.progress.top));
    lblTitle->setVisible(true);
    lblProgress->setVisible(true);
    place(txtDispPara, l.dispPara);
    txtDispPara->setFocusPolicy(Qt::StrongFocus);
    txtDispPara->setVisible(true);
    // The buttons and then the parameter display end the tab order.
    setTabOrder(cmd00[0], cmd00[1]);
    setTabOrder(cmd00[1], cmd00[2]);
    setTabOrder(cmd00[2], txtDispPara);
}
