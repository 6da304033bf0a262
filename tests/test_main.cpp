#include <gtest/gtest.h>

#if defined(PRQX_TEST_APP)
// The programming program's application object. Its guard, which shows an
// exception that escapes an event handler and goes on, is on only while a test
// asks for it: elsewhere such an exception fails the test that caused it.
#include "app/Frmmain.h"
bool gTestAppGuardsEvents = false;
class TestApp : public TApplication
{
public:
    using TApplication::TApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        return gTestAppGuardsEvents ? TApplication::notify(receiver, event)
                                    : QApplication::notify(receiver, event);
    }
};
#elif defined(PRQX_TEST_WIDGETS)
#include <QApplication>
using TestApp = QApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif
#ifdef PRQX_TEST_TASKS
#include "common/cmcTask.h"
#endif
#ifdef PRQX_TEST_MODEL
#include "model/indCellNames.h"
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests fork; the thread-safe style re-runs the binary for each one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Tests never need a display, also when listed by ctest before they run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApp app(argc, argv);
#ifdef PRQX_TEST_MODEL
    indCellNamesRegister();
#endif
    const int result = RUN_ALL_TESTS();
#ifdef PRQX_TEST_TASKS
    // Tasks that tests released after their last event loop, freed as the
    // programs free theirs at exit.
    cmcTask::FreeReleased();
#endif
    return result;
}
