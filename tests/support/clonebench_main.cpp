// Clone benchmark: full reads and writes of this build's series against the
// simulated radio on a pseudo-terminal, with the radio pacing the line at the
// real speed. Prints for each job its time against the wire time of the bytes
// it moved (10 bit times each), and the share of one processor the program's
// own thread used.
//
//   build/tests/clonebench_s1    build/tests/clonebench_s2
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/cmcEeprom.h"
#include "common/cmcGTex.h"
#include "model/indCloneMan.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"
#include "platform/TermiosSerialPort.h"
#include "tests/support/PtyRadio.h"
#include "tests/support/SimRadio.h"
#include "tests/support/TempDir.h"

namespace
{

#if PRQX_SERIES == 2
const char kOverlay[] = "/series2/PR5200QX.OVL";
const int32_t kModel = 0x2527;
const int32_t kImageSize = 16384;
const int32_t kLast = 0x1FFF;
sim::SimRadio::Config RadioConfig()
{
    return sim::SimRadio::secondSeries();
}
#else
const char kOverlay[] = "/series1/PR52QX.OVL";
const int32_t kModel = 0x2727;
const int32_t kImageSize = 8160;
const int32_t kLast = 0x1FDF;
sim::SimRadio::Config RadioConfig()
{
    return sim::SimRadio::firstSeries();
}
#endif

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The real port on the pseudo-terminal, except that its output queue is what
// the paced line has not carried yet, as a real adapter's would be. A
// pseudo-terminal itself takes everything at once and reports no queue.
class PacedPort : public plat::SerialPort
{
public:
    PacedPort(std::unique_ptr<plat::SerialPort> port, const sim::PtyRadio& line)
        : port_(std::move(port)), line_(line)
    {
    }
    int read(uint8_t* dst, int n) override { return port_->read(dst, n); }
    int write(const uint8_t* src, int n) override { return port_->write(src, n); }
    int inQueue() override { return port_->inQueue(); }
    int outQueue() override { return line_.unheard(); }
    void purge() override { port_->purge(); }
    int descriptor() const override { return port_->descriptor(); }
    std::string deviceName() const override { return port_->deviceName(); }

private:
    std::unique_ptr<plat::SerialPort> port_;
    const sim::PtyRadio& line_;
};

struct Job {
    bool done = false;
    int result = -1;
};

void Finished(void* user, dst_CDrv_Result* r)
{
    auto* job = static_cast<Job*>(user);
    job->done = true;
    job->result = r->Result;
}

// The read is taken as it came; the program's own checks are not measured.
void AcceptRead(void*, dst_CDrv_Result*) {}

// Runs one job; the clock starts when the driver sends its request (the link
// script and the port reopenings before it are not line time).
void Run(const char* what, int baud, sim::PtyRadio& pty, indCloneMan& man, bool write)
{
    cmcEeprom image;
    image.SetSize(kImageSize);
    for (int32_t a = 0; a < kImageSize; ++a)
        image.SetByte(a, static_cast<uint8_t>(a * 13 + 5));
    const dst_AdrRange readMap[] = {{0, kLast}, {1, 0}};
    const dst_AdrRange writeMap[] = {{0x100, kLast}, {1, 0}};

    Job job;
    QElapsedTimer wall;
    long pcAtStart = 0, radioAtStart = 0;
    double cpuAtStart = 0;
    bool started = false;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int state = man.Driver().State();
        if (!started && state >= 5 && state <= 9) {
            started = true;
            wall.start();
            cpuAtStart = ThreadCpuSeconds();
            pcAtStart = pty.bytesFromPc();
            radioAtStart = pty.bytesFromRadio();
            watch.stop(); // its own ticks are not the job's
        }
    });
    watch.start(1);
    if (write)
        man.StartWrite(image, writeMap, &Finished, &job);
    else
        man.StartRead(readMap, &Finished, &job);
    while (!job.done)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents); // blocks: the timed overload would spin
    const double seconds = wall.nsecsElapsed() * 1e-9;
    const double cpu = ThreadCpuSeconds() - cpuAtStart;
    watch.stop();
    const long bytes = (pty.bytesFromPc() - pcAtStart) + (pty.bytesFromRadio() - radioAtStart);
    const double wire = bytes * 10.0 / baud;
    std::printf("%-22s %6d baud  result %d  %7ld bytes  job %6.2f s  wire %6.2f s  "
                "job/wire %.3f  cpu %4.1f %%\n",
                what, baud, job.result, bytes, seconds, wire, wire > 0 ? seconds / wire : 0.0,
                seconds > 0 ? 100.0 * cpu / seconds : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plat::ScriptedMessages boxes;
    plat::ScopedMessageService useBoxes(boxes);

    TempDir dir;
    indEnvironSetup setup;
    setup.userRoot = dir.Path("user");
    setup.systemRoot = dir.Path("system");
    setup.lockFolder = dir.Path("");
    gEnviron = new indEnviron("clonebench", indSettingsKey, indSettingsKey, setup);
    gGTex = new cmcGTex;
    gGTex->SetFile(std::string(PRQX_DATA_DIR) + kOverlay);

    sim::SimRadio radio(RadioConfig());
    sim::PtyRadio pty(radio);
    if (!pty.ok()) {
        std::fprintf(stderr, "clonebench: no pseudo-terminal\n");
        return 1;
    }
    pty.setPacing(true);
    plat::setSerialPortFactory([&pty](int, const plat::SerialSettings& s, std::string& error)
                                   -> std::unique_ptr<plat::SerialPort> {
        auto port = plat::TermiosSerialPort::open(pty.path(), s, error);
        if (!port) return nullptr;
        return std::make_unique<PacedPort>(std::move(port), pty);
    });
    pty.start();

    {
        indCloneMan man;
        man.SetModel(kModel, 0);
        man.SetImageSize(kImageSize);
        man.SetReadHook(&AcceptRead, nullptr);
        for (int high : {0, 1}) {
            gEnviron->ComPort = 1;
            gEnviron->ComSpeedHigh = high;
            const int baud = high ? 38400 : 9600;
            Run("read", baud, pty, man, false);
            Run("write", baud, pty, man, true);
        }
    }
    pty.stop();
    plat::setSerialPortFactory({});
    for (const auto& box : boxes.shown)
        std::fprintf(stderr, "clonebench: message: %s\n", box.text.c_str());
    delete gGTex;
    gGTex = nullptr;
    gEnviron->Marker = 0; // nothing to keep
    delete gEnviron;
    gEnviron = nullptr;
    return boxes.shown.empty() ? 0 : 1;
}
