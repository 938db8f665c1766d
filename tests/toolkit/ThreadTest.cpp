// Threads, their calls into the main thread, long loops and the busy controls, on the offscreen platform.
#include "tests/support/ManualClock.h"
#include "tests/support/RunTime.h"

#include "toolkit/controls/BevelButton.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ProgressWheel.h"
#include "toolkit/core/LongLoop.h"
#include "toolkit/core/MainThreadCall.h"
#include "toolkit/core/Thread.h"
#include "toolkit/windows/Menu.h"
#include "toolkit/windows/RepaintPace.h"
#include "toolkit/windows/Runtime.h"
#include "toolkit/windows/Window.h"
#include "toolkit/windows/WindowWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Window holding a Thread control named "Worker" next to a label, a bevel button and a progress
// wheel; tests reach them by name through controlAs.
class ThreadWindow : public tk::Window {
  public:
    void Layout() override { applyStoredProperties({{"Width", 300}, {"Height", 200}, {"Title", "Threads"}}); }
    void CreateControls() override {
        _AddControl(__New<tk::Thread>(), "Worker");
        _AddControl(__New<tk::Label>(), "Status");
        _AddControl(__New<tk::BevelButton>(), "Button");
        controlAs<tk::BevelButton>("Button")->applyStoredProperties(
            {{"Left", 10}, {"Top", 10}, {"Width", 80}, {"Height", 22}, {"Caption", "Scale"}});
        _AddControl(__New<tk::ProgressWheel>(), "Wheel");
        controlAs<tk::ProgressWheel>("Wheel")->applyStoredProperties({{"Left", 100}, {"Top", 10}});
    }
    tk::Ref<tk::Thread> worker() const { return controlAs<tk::Thread>("Worker"); }
};

// Window with no controls, closed while a body runs to see whether it is released.
class PlainWindow : public tk::Window {
  public:
    void Layout() override { applyStoredProperties({{"Width", 100}, {"Height", 80}, {"Title", "Plain"}}); }
};

// Each test gets a fresh ThreadWindow; TearDown closes it, drops the reference and runs the event
// loop for a moment so events queued by the close are handled before the next test.
class ThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRunTime();
        window = tk::Window::instance<ThreadWindow>();
    }
    void TearDown() override {
        if (window)
            window->Close();
        window.clear();
        QTest::qWait(1);
    }
    // Starts the body and runs the event loop until the body has ended.
    void runToEnd(std::function<void()> body) {
        window->worker()->RunEvent.bind([body](tk::Thread&) { body(); });
        window->worker()->Run();
        // The wait runs the event loop, which lets the steps the body hands to the main thread
        // run; a body waiting on such a step would never end if no events were taken.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->worker()->isRunning(); }, 10000));
    }

    tk::Ref<ThreadWindow> window;
};

// How the main thread may be busy while a body calls it: none of them keeps the steps out.
const std::vector<std::pair<const char*, std::function<void(const std::function<bool()>&)>>> mainThreadWaits{
    {"QTest::qWaitFor", [](const std::function<bool()>& done) { (void)QTest::qWaitFor(done, 10000); }},
    {"a nested event loop, as a modal dialog runs",
     [](const std::function<bool()>& done) {
         QEventLoop loop;
         QTimer poll;
         // Polls the condition every 5 ms from inside the nested loop and quits it once done; the
         // single shot ends the loop after 10 s if the condition never holds.
         QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
             if (done())
                 loop.quit();
         });
         poll.start(5);
         QTimer::singleShot(10000, &loop, &QEventLoop::quit);
         loop.exec();
     }},
    {"a long loop's backgroundTasks",
     [](const std::function<bool()>& done) {
         tk::LongLoop loop;
         const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         // Only backgroundTasks gives the main thread's steps their chance here, as a long loop
         // would.
         while (!done() && std::chrono::steady_clock::now() < deadline)
             tk::backgroundTasks();
     }},
};

// runOnMainThread returns only after its step has run: each step checks that exactly i steps
// finished before it, under each of the three ways the main thread can be busy.
TEST_F(ThreadTest, StepsRunOnTheMainThreadInOrderEachFinishedBeforeTheNext) {
    for (const auto& [how, wait] : mainThreadWaits) {
        SCOPED_TRACE(how);
        constexpr int count = 200;
        std::vector<int> finished;
        bool allOnMainThread = true, eachSawThePreviousFinished = true;
        auto worker = window->worker();
        worker->RunEvent.bind([&](tk::Thread&) {
            for (int i = 0; i < count; ++i)
                tk::runOnMainThread([&, i] {
                    allOnMainThread = allOnMainThread && tk::isMainThread();
                    eachSawThePreviousFinished = eachSawThePreviousFinished && int(finished.size()) == i;
                    finished.push_back(i);
                });
        });
        worker->Run();
        // The body ends only after its last waited step has run, so the thread having stopped is
        // enough.
        wait([&] { return !worker->isRunning(); });
        ASSERT_FALSE(worker->isRunning());
        EXPECT_EQ(finished.size(), std::size_t(count));
        EXPECT_TRUE(allOnMainThread);
        EXPECT_TRUE(eachSawThePreviousFinished);
    }
}

// Every third step is waited on and the rest are posted; one list of indexes in order shows that
// both kinds share one queue to the main thread.
TEST_F(ThreadTest, PostedAndWaitedStepsRunOnTheMainThreadInTheOrderTheyWereHandedOver) {
    for (const auto& [how, wait] : mainThreadWaits) {
        SCOPED_TRACE(how);
        constexpr int count = 200;
        std::vector<int> finished;
        bool allOnMainThread = true;
        auto worker = window->worker();
        worker->RunEvent.bind([&](tk::Thread&) {
            for (int i = 0; i < count; ++i) {
                auto step = [&, i] {
                    allOnMainThread = allOnMainThread && tk::isMainThread();
                    finished.push_back(i);
                };
                // Mostly posted, as a loop posts its redraws between two waits.
                if (i % 3 == 0)
                    tk::runOnMainThread(step);
                else
                    tk::postToMainThread(step);
            }
        });
        worker->Run();
        // The body may end before its last posted steps have run.
        wait([&] { return !worker->isRunning() && finished.size() == std::size_t(count); });
        ASSERT_EQ(finished.size(), std::size_t(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(finished[std::size_t(i)], i);
        EXPECT_TRUE(allOnMainThread);
    }
}

// A thread that only posts runs ahead of a busy main thread, but only so far:
// each step it has waiting holds what the step needs (a loop's picture).
TEST_F(ThreadTest, AThreadThatOnlyPostsWaitsWhileSeveralOfItsStepsWait) {
    constexpr int count = 200;
    // posted is atomic because the body raises it while the main thread reads it; begun and
    // mostWaiting are touched only by steps, which run on the main thread.
    std::atomic<int> posted{0};
    int begun = 0, mostWaiting = 0;
    auto worker = window->worker();
    worker->RunEvent.bind([&](tk::Thread&) {
        for (int i = 0; i < count; ++i) {
            // The thread's steps handed over behind this one as it begins.
            tk::postToMainThread([&] { mostWaiting = std::max(mostWaiting, posted - ++begun); });
            ++posted;
        }
    });
    worker->Run();
    // The main thread takes no events until the thread has posted as many steps as may wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Spinning here takes no events, so no step runs; the body can only reach postedStepsAhead if
    // posting does not wait for each step to run.
    while (posted < tk::postedStepsAhead && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    const bool ranAhead = posted >= tk::postedStepsAhead;
    // The events taken from now on let the steps run, which lets the body post the rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->isRunning() && begun == count; }, 10000));
    EXPECT_TRUE(ranAhead) << "the thread waits for each step it posts";
    EXPECT_LE(mostWaiting, tk::postedStepsAhead) << "the thread runs too far ahead";
}

// The first exception of the posted steps comes back once, at the thread's
// next call: a waited step runs first, a posted one is not handed over.
TEST_F(ThreadTest, AnExceptionOfAPostedStepComesBackAtTheThreadsNextCall) {
    // Run once with the call that picks up the exception being waited on, then once with it being
    // posted.
    for (const bool waited : {true, false}) {
        SCOPED_TRACE(waited ? "a waited step" : "a posted step");
        std::string caught, caughtAfter;
        std::atomic<bool> laterPostedStepRan{false};
        bool nextStepRan = false;
        std::atomic<bool> allPosted{false};
        runToEnd([&] {
            // The main thread runs none of the steps below before all are
            // posted: the first one's exception would come back at the next post.
            tk::postToMainThread([&] {
                // Holds the main thread inside this first step until all four steps below it are
                // posted, so no throwing step has run while the body is still posting.
                while (!allPosted)
                    std::this_thread::yield();
            });
            tk::postToMainThread([] { throw tk::UnsupportedOperationException("the first"); });
            tk::postToMainThread([] { throw tk::UnsupportedOperationException("the second"); });
            tk::postToMainThread([&] { laterPostedStepRan = true; });
            allPosted = true;
            // Once the last posted step has run, both throwing steps have run as well, and only
            // the first one's exception is kept.
            while (!laterPostedStepRan)
                std::this_thread::yield();
            // A waited step still runs before the exception comes back; a posted one throws before
            // being handed over, so nextStepRan ends up equal to waited.
            try {
                if (waited)
                    tk::runOnMainThread([&] { nextStepRan = true; });
                else
                    tk::postToMainThread([&] { nextStepRan = true; });
            } catch (const tk::UnsupportedOperationException& e) {
                caught = e.what();
            }
            // Raised once: the next waited step finds nothing left.
            try {
                tk::runOnMainThread([] {});
            } catch (const tk::UnsupportedOperationException& e) {
                caughtAfter = e.what();
            }
        });
        EXPECT_EQ(caught, "the first");
        EXPECT_EQ(caughtAfter, "");
        EXPECT_EQ(nextStepRan, waited);
    }
}

// The body blocks until released, so the second and third Run come while it is running; together
// they queue a single further run, and a Run after the thread has ended starts a fresh body.
TEST_F(ThreadTest, RunWhileRunningRunsTheBodyOnceMoreAfterItEnds) {
    auto worker = window->worker();
    std::atomic<int> bodies{0};
    std::atomic<bool> release{false};
    worker->RunEvent.bind([&](tk::Thread&) {
        ++bodies;
        while (!release)
            std::this_thread::yield();
    });
    worker->Run();
    worker->Run();
    worker->Run();
    EXPECT_TRUE(worker->isRunning());
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->isRunning(); }, 10000));
    EXPECT_EQ(bodies, 2) << "two starts while running make one more run";
    worker->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->isRunning(); }, 10000));
    EXPECT_EQ(bodies, 3);
}

// Setting the label from the body throws ThreadAccessingUIException and leaves its text as the
// step set it; changing it through a step works.
TEST_F(ThreadTest, AControlIsTouchedThroughAStepNeverDirectly) {
    auto status = window->controlAs<tk::Label>("Status");
    std::string message;
    runToEnd([&] {
        tk::runOnMainThread([&] { status->setText("from a step"); });
        try {
            status->setText("from the body");
        } catch (const tk::ThreadAccessingUIException& e) {
            message = e.what();
        }
    });
    EXPECT_EQ(status->Text(), "from a step");
    EXPECT_EQ(message, "A thread has attempted to manipulate a user interface element. This can only be done "
                       "from the application's main thread.");
}

// The exception a waited step throws comes back out of runOnMainThread in the body, and the body
// can go on handing over steps afterwards.
TEST_F(ThreadTest, AnExceptionAStepRaisesComesBackToTheBody) {
    std::string caught;
    bool laterStepRan = false;
    runToEnd([&] {
        try {
            tk::runOnMainThread([] { throw tk::UnsupportedOperationException("no such picture"); });
        } catch (const tk::UnsupportedOperationException& e) {
            caught = e.what();
        }
        tk::runOnMainThread([&] { laterStepRan = true; });
    });
    EXPECT_EQ(caught, "no such picture");
    EXPECT_TRUE(laterStepRan);
}

// The body keeps running until after the check, so the window's release cannot be waiting for the
// body to end.
TEST_F(ThreadTest, AWindowClosedWhileABodyRunsIsReleasedWithoutWaitingForTheBody) {
    auto worker = window->worker();
    std::atomic<bool> started{false}, release{false};
    worker->RunEvent.bind([&](tk::Thread&) {
        started = true;
        while (!release)
            std::this_thread::yield();
    });
    worker->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    auto plain = tk::Window::instance<PlainWindow>();
    // A weak pointer observes the window without keeping it alive; it expires once nothing else
    // holds the window.
    const std::weak_ptr<PlainWindow> closed = plain.shared();
    plain->Close();
    plain.clear();
    const bool released = QTest::qWaitFor([&] { return closed.expired(); }, 10000);
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->isRunning(); }, 10000));
    EXPECT_TRUE(released) << "the running body kept the closed window alive";
}

// Destroying the Thread while its body waits in runOnMainThread makes that call throw
// ThreadStoppedException; stopped is checked right after the clear, so the clear must not return
// before the body has caught it.
TEST(ThreadStopTest, DestroyingTheThreadStopsABodyWaitingForTheMainThread) {
    ensureRunTime();
    auto worker = tk::makeRef<tk::Thread>();
    std::atomic<bool> calling{false}, stopped{false}, stepRan{false};
    worker->RunEvent.bind([&](tk::Thread&) {
        calling = true;
        try {
            tk::runOnMainThread([&] { stepRan = true; });
        } catch (const tk::ThreadStoppedException&) {
            stopped = true;
        }
    });
    worker->Run();
    // The main thread takes no events meanwhile, so the step cannot run before the Thread goes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // calling is set just before the call, so the destruction may come before or during it and
    // must stop the body either way.
    while (!calling && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    worker.clear();
    EXPECT_TRUE(stopped);
    // Taking events after the Thread is gone shows that the step handed over was dropped, not
    // merely delayed.
    QTest::qWait(1);
    EXPECT_FALSE(stepRan);
}

// A step the body posted and never waited on is dropped together with its Thread, even though
// events are taken afterwards.
TEST(ThreadStopTest, StepsPostedByAThreadThatIsDestroyedBeforeTheyRunNeverRun) {
    ensureRunTime();
    auto worker = tk::makeRef<tk::Thread>();
    std::atomic<bool> posted{false}, stepRan{false};
    worker->RunEvent.bind([&](tk::Thread&) {
        tk::postToMainThread([&] { stepRan = true; });
        posted = true;
    });
    worker->Run();
    // The main thread takes no events meanwhile, so the step cannot run before the Thread goes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!posted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(posted);
    worker.clear();
    QTest::qWait(1);
    EXPECT_FALSE(stepRan);
}

// A body's call after the event loop has ended, in a process of its own, which
// it ends: it reports how the loop ended, whether the call raised and whether
// its step ran.
[[noreturn]] void callAfterTheEventLoopHasEnded() {
    ensureRunTime();
    auto worker = tk::makeRef<tk::Thread>();
    std::atomic<bool> raised{false}, secondStepRan{false};
    worker->RunEvent.bind([&](tk::Thread&) {
        // The first step ends the event loop with status 0; the second call then comes when no
        // loop will ever run it and must throw ThreadStoppedException instead of blocking.
        tk::runOnMainThread([] { QCoreApplication::exit(0); });
        try {
            tk::runOnMainThread([&] { secondStepRan = true; });
        } catch (const tk::ThreadStoppedException&) {
            raised = true;
        }
    });
    // Run is deferred until exec is under way, so the body's first step finds a running loop.
    QTimer::singleShot(0, [&] { worker->Run(); });
    // Ends the loop with status 1 after 10 s if the body's first step never ran, which would show
    // as a mismatch in the printed line.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    const int status = QCoreApplication::exec();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the body to finish before the flags are read, with a 10 s limit.
    while (worker->isRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    std::fprintf(stderr, "event loop ended with %d; raised %d; second step ran %d\n", status,
                 int(raised.load()), int(secondStepRan.load()));
    // std::_Exit ends at once with 0 without running destructors or atexit handlers; the printed
    // line, not the exit code, carries the result.
    std::_Exit(0);
}

// Ending the event loop ends the application for good, so this runs in a
// process of its own: the test program started again for this test alone.
TEST(ThreadAtQuitTest, ACallAfterTheEventLoopHasEndedRaisesInsteadOfWaiting) {
    // The threadsafe style runs the child as a new run of the test program with only this test, so
    // it starts with an event loop that has not yet ended.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(callAfterTheEventLoopHasEnded(), ::testing::ExitedWithCode(0),
                "event loop ended with 0; raised 1; second step ran 0");
}

class LongLoopTest : public ThreadTest {
  protected:
    // Key presses go to the window's widget through Qt's test input.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(window->widget(), key, modifiers);
    }
};

// Only Ctrl with period cancels; period alone and Ctrl with comma must not. backgroundTasks runs
// before the flag is read so the press is taken in.
TEST_F(LongLoopTest, OnlyCtrlPeriodDuringALoopCancelsIt) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool cancels;
    };
    for (const Case& c : {Case{"Ctrl+period", Qt::Key_Period, Qt::ControlModifier, true},
                          Case{"period", Qt::Key_Period, Qt::NoModifier, false},
                          Case{"Ctrl+comma", Qt::Key_Comma, Qt::ControlModifier, false}}) {
        SCOPED_TRACE(c.what);
        tk::LongLoop loop;
        EXPECT_FALSE(tk::getUserCancelled());
        press(c.key, c.modifiers);
        tk::backgroundTasks();
        EXPECT_EQ(tk::getUserCancelled(), c.cancels);
    }
}

// A loop starts uncancelled even after the one before it was cancelled, and a press while no loop
// is running is ignored.
TEST_F(LongLoopTest, APressWhileNoLoopRunsDoesNotCancelTheNextLoop) {
    {
        tk::LongLoop first;
        press(Qt::Key_Period, Qt::ControlModifier);
        ASSERT_TRUE(tk::getUserCancelled());
    }
    {
        // A loop that begins forgets the presses of the loops before it.
        tk::LongLoop second;
        EXPECT_FALSE(tk::getUserCancelled());
    }
    press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_FALSE(tk::getUserCancelled());
    tk::LongLoop third;
    EXPECT_FALSE(tk::getUserCancelled());
}

// The loop runs on the worker thread and the press arrives on the main thread; looping is awaited
// first so the press falls inside the loop.
TEST_F(LongLoopTest, ALoopInAThreadSeesThePressOnTheMainThread) {
    auto worker = window->worker();
    std::atomic<bool> looping{false}, cancelled{false};
    worker->RunEvent.bind([&](tk::Thread&) {
        tk::LongLoop loop;
        looping = true;
        while (!tk::getUserCancelled())
            tk::backgroundTasks();
        cancelled = true;
    });
    worker->Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(looping); }, 10000));
    press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(cancelled); }, 10000));
}

// Counts a label's paints and keeps the text it painted last.
class PaintWatch : public QObject {
  public:
    // Watches the label's events; returning false lets each paint go through as usual.
    explicit PaintWatch(QLabel* label) { label->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastPainted = static_cast<QLabel*>(watched)->text();
        }
        return false;
    }
    int paints = 0;
    QString lastPainted;
};

// The window and its controls on a clock of the test's own, which moves only when the test moves it.
class ClockedThreadTest : public ThreadTest {
  protected:
    ManualClock clock;
};

using RepaintPaceTest = ClockedThreadTest;

// While a long loop runs, a window is painted at the display's pace, not after
// every item: here items that take a millisecond each.
TEST_F(RepaintPaceTest, AWindowIsPaintedAtMostOnceAFrameDuringALoopAndTheLastItemByTheNextFrame) {
    // Gives the label a size, so it has area to paint; processEvents then handles the paints
    // already pending, so before counts only those.
    auto status = window->controlAs<tk::Label>("Status");
    status->applyStoredProperties({{"Left", 10}, {"Top", 40}, {"Width", 100}, {"Height", 20}});
    PaintWatch watch(static_cast<QLabel*>(status->qwidget()));
    QCoreApplication::processEvents();
    const int before = watch.paints;
    constexpr int items = 200;
    {
        tk::LongLoop loop;
        for (int item = 1; item <= items; ++item) {
            status->setText(std::to_string(item));
            clock.advance(1ms);
            tk::backgroundTasks();
        }
    }
    const int paints = watch.paints - before;
    // At most one paint per display frame over the 200 ms of items, plus one; were a frame 16 ms,
    // 200 ms / 16 ms would give 12, so at most 13 paints.
    EXPECT_LE(paints, items * 1ms / tk::displayFrame + 1) << "painted more often than once a frame";
    EXPECT_GE(paints, 2) << "not painted while the loop ran";
    // One frame later, rounded up to whole milliseconds, the label must have been painted with the
    // last item's text.
    clock.advance(std::chrono::ceil<std::chrono::milliseconds>(tk::displayFrame));
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.lastPainted.toStdString(), std::to_string(items))
        << "the last item is not painted by the next frame";
}

class BevelButtonTest : public ThreadTest {
  protected:
    // The bevel button's Qt widget, used to map click points into window coordinates.
    QWidget* button() { return window->controlAs<tk::BevelButton>("Button")->qwidget(); }
    // Through the window system, which turns a right-click into a context-menu request.
    void click(Qt::MouseButton which, QPoint at) {
        // Click points are given relative to the button and mapped into the window's widget before
        // being sent.
        QTest::mouseClick(window->widget()->windowHandle(), which, Qt::NoModifier,
                          button()->mapTo(window->widget(), at));
    }
};

// The menu starts empty and is built by the handler, which gets the click point relative to the
// button; returning true shows it, and choosing the second entry hands back the very item the
// handler made.
TEST_F(BevelButtonTest, ARightClickBuildsTheMenuAndTheChosenEntryComesBack) {
    auto bevel = window->controlAs<tk::BevelButton>("Button");
    int baseCountAtFirst = -1, x = -1, y = -1;
    tk::Ref<tk::MenuItem> rotate, hit;
    bevel->ConstructContextualMenu.bind([&](tk::BevelButton&, tk::Ref<tk::MenuItem> base, int atX, int atY) {
        baseCountAtFirst = base->Count();
        x = atX;
        y = atY;
        base->Append(tk::makeRef<tk::MenuItem>("Scale"));
        rotate = tk::makeRef<tk::MenuItem>("Rotate");
        base->Append(rotate);
        return true;
    });
    bevel->ContextualMenuAction.bind([&](tk::BevelButton&, tk::Ref<tk::MenuItem> item) {
        hit = item;
        return true;
    });
    click(Qt::RightButton, QPoint(5, 6));
    EXPECT_EQ(baseCountAtFirst, 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Scale");
    menu->actions()[1]->trigger();
    // Closes the popup so it does not remain open after the test.
    menu->close();
    EXPECT_EQ(hit, rotate);
}

// A left click raises Action once; a right click whose handler returns false shows no menu and
// raises no Action.
TEST_F(BevelButtonTest, AClickRaisesActionAndAMenuNotAskedForIsNotShown) {
    auto bevel = window->controlAs<tk::BevelButton>("Button");
    int actions = 0;
    bevel->Action.bind([&](tk::BevelButton&) { ++actions; });
    bevel->ConstructContextualMenu.bind([](tk::BevelButton&, tk::Ref<tk::MenuItem> base, int, int) {
        base->Append(tk::makeRef<tk::MenuItem>("Scale"));
        return false;
    });
    click(Qt::LeftButton, QPoint(5, 6));
    click(Qt::RightButton, QPoint(5, 6));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

using ProgressWheelTest = ClockedThreadTest;

// The wheel's picture changes only once a whole step has passed: none a millisecond short of a
// step, one on that last millisecond, another a step later, none while it is hidden, and again
// once it is visible.
TEST_F(ProgressWheelTest, TurnsAtEachStepOnlyWhileVisible) {
    auto wheel = window->controlAs<tk::ProgressWheel>("Wheel");
    QWidget* widget = wheel->qwidget();
    const auto turnsWithin = [&](std::chrono::milliseconds time) {
        const QImage before = widget->grab().toImage();
        clock.advance(time);
        return widget->grab().toImage() != before;
    };
    EXPECT_FALSE(turnsWithin(tk::ProgressWheel::step - 1ms));
    EXPECT_TRUE(turnsWithin(1ms));
    EXPECT_TRUE(turnsWithin(tk::ProgressWheel::step)) << "and again at the next step";
    wheel->setVisible(false);
    EXPECT_FALSE(turnsWithin(10 * tk::ProgressWheel::step));
    wheel->setVisible(true);
    EXPECT_TRUE(turnsWithin(tk::ProgressWheel::step));
}

} // namespace
