// Windows, controls and the event dispatcher, driven on the offscreen platform.
#include "tests/support/ManualClock.h"
#include "tests/support/RunTime.h"
#include "tests/support/ScriptedDialogHost.h"

#include "toolkit/controls/Canvas.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/PushButton.h"
#include "toolkit/core/LongLoop.h"
#include "toolkit/core/Timer.h"
#include "toolkit/windows/Window.h"
#include "toolkit/windows/WindowWidget.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QTest>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Shared by the window's overrides and the labels' Open handlers. Entries are pushed in the order
// the toolkit calls them, and the first test checks that order. SetUp clears it so each test
// starts from empty.
std::vector<std::string> events;

// A window that records its construction and finds itself while being built.
class RecordingWindow : public tk::Window {
  public:
    // Set in Event_Open. It is true when openInstance already returns this very window while the
    // window is still being built.
    bool foundItselfWhileBuilding = false;

    void Layout() override {
        events.push_back("Layout");
        // Stores a 400 x 300 content size with a 200 x 150 minimum. The resize test relies on that
        // minimum when setWidth(50) comes back as 200.
        applyStoredProperties({{"Width", 400}, {"Height", 300}, {"MinWidth", 200}, {"MinHeight", 150},
                               {"Frame", 0}, {"Title", "Recording"}, {"Visible", true}});
    }
    void CreateControls() override {
        // The Open handlers bound below record "Open First" and "Open Second". The first test
        // expects them after AddMenuHandlers and before the window's own Open.
        events.push_back("CreateControls");
        for (const char* name : {"First", "Second"}) {
            _AddControl(__New<tk::Label>(), name);
            auto label = controlAs<tk::Label>(name);
            label->Open.bind([](tk::Label& l) { events.push_back("Open " + l.Name()); });
        }
        // Locked to all four edges: it stretches with the window.
        _AddControl(__New<tk::Canvas>(), "Stretch");
        // Stored at 300 x 200 for a 400 x 300 window, so its size grows by whatever the window
        // gains. At 600 x 500 it is 500 x 400; at 200 x 150 it is 100 x 50.
        controlAs<tk::Canvas>("Stretch")->applyStoredProperties({{"Left", 10}, {"Top", 20}, {"Width", 300},
                                                                 {"Height", 200}, {"LockRight", true},
                                                                 {"LockBottom", true}});
        // Locked to the right and bottom only: it moves with that corner.
        _AddControl(__New<tk::Label>(), "Corner");
        // Keeps its distance to the bottom-right corner. At 600 x 500 it sits at 550, 470; at 200
        // x 150 at 150, 120. Its width stays 40.
        controlAs<tk::Label>("Corner")->applyStoredProperties({{"Left", 350}, {"Top", 270}, {"Width", 40},
                                                               {"Height", 20}, {"LockLeft", false},
                                                               {"LockTop", false}, {"LockRight", true},
                                                               {"LockBottom", true}});
        // Below the content area at the stored size, and locked to the top: in
        // reach only while the window is taller.
        _AddControl(__New<tk::PushButton>(), "Below");
        // Spans 320 to 340 from the top. At height 300 it lies wholly outside the content area. At
        // 330 only its top part lies inside, and the reach test expects it reachable there.
        controlAs<tk::PushButton>("Below")->applyStoredProperties(
            {{"Left", 10}, {"Top", 320}, {"Width", 80}, {"Height", 20}, {"Caption", "Below"}});
    }
    void AddMenuHandlers() override { events.push_back("AddMenuHandlers"); }
    void Event_Open() override {
        events.push_back("Open window");
        foundItselfWhileBuilding = tk::Window::openInstance<RecordingWindow>().get() == this;
    }
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRunTime();
        events.clear();
    }
    void TearDown() override {
        // Closing the window here means the next test's instance() builds a fresh window. qWait
        // lets the queued close events be processed.
        if (auto open = tk::Window::openInstance<RecordingWindow>())
            open->Close();
        QTest::qWait(1);
    }
};

TEST_F(WindowTest, BuildsInOrderAndIsFoundFromItsCreationOn) {
    // instance() builds the window on first use. The later call returns the same object.
    auto window = tk::Window::instance<RecordingWindow>();
    EXPECT_EQ(events, (std::vector<std::string>{"Layout", "CreateControls", "AddMenuHandlers", "Open First",
                                                "Open Second", "Open window"}));
    EXPECT_TRUE(window->foundItselfWhileBuilding);
    EXPECT_EQ(tk::Window::instance<RecordingWindow>(), window);
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->Height(), 300);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Title(), "Recording");
}

TEST_F(WindowTest, AClosedWindowIsNoLongerHeldAndTheNextOneIsNew) {
    auto first = tk::Window::instance<RecordingWindow>();
    first->Close();
    // After Close there is no open instance, so instance() builds a new window. The old reference
    // raises NilObjectException when used.
    EXPECT_FALSE(tk::Window::openInstance<RecordingWindow>());
    auto second = tk::Window::instance<RecordingWindow>();
    EXPECT_NE(first, second);
    EXPECT_THROW(first->Show(), tk::NilObjectException);
}

TEST_F(WindowTest, ControlsFollowTheEdgesTheyAreLockedTo) {
    auto window = tk::Window::instance<RecordingWindow>();
    auto stretch = window->controlAs<tk::Canvas>("Stretch");
    auto corner = window->controlAs<tk::Label>("Corner");
    struct Case {
        int width, height;
    };
    // The last case returns to the stored 400 x 300. Each expected value is the stored geometry
    // plus the change in width or height.
    for (Case c : {Case{600, 500}, Case{200, 150}, Case{400, 300}}) {
        window->widget()->resizeContent(c.width, c.height);
        // Lets the resize events be processed before the geometry is read.
        QTest::qWait(1);
        EXPECT_EQ(window->Width(), c.width);
        EXPECT_EQ(stretch->Width(), 300 + c.width - 400);
        EXPECT_EQ(stretch->Height(), 200 + c.height - 300);
        EXPECT_EQ(stretch->Left(), 10);
        EXPECT_EQ(corner->Left(), 350 + c.width - 400);
        EXPECT_EQ(corner->Top(), 270 + c.height - 300);
        EXPECT_EQ(corner->Width(), 40);
    }
    // The content area never goes below its stored minimum.
    window->setWidth(50);
    // MinWidth is 200, so the request for 50 is raised to 200.
    EXPECT_EQ(window->Width(), 200);
}

TEST_F(WindowTest, AControlBeyondTheContentAreaIsOutOfReachWhileItLiesThere) {
    auto window = tk::Window::instance<RecordingWindow>();
    auto below = window->controlAs<tk::PushButton>("Below");
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(below->qwidget());
    ASSERT_TRUE(button);
    struct Case {
        int height;
        bool visible, inReach;
    };
    // Visible() reports the flag the test set. The Qt widget is shown only when the flag is set
    // and the content area is tall enough to reach the button, as in the 400 and 330 cases.
    for (Case c : {Case{300, true, false}, Case{400, true, true}, Case{400, false, false},
                   Case{300, true, false}, Case{330, true, true}}) {
        // The flag is set before the resize, so both inputs are in place when the layout runs.
        below->setVisible(c.visible);
        window->widget()->resizeContent(400, c.height);
        QTest::qWait(1);
        EXPECT_EQ(below->Visible(), c.visible) << c.height;
        // A hidden widget takes no keyboard focus, and assistive tools are told it is not there.
        EXPECT_EQ(below->qwidget()->isVisible(), c.inReach) << c.height;
        EXPECT_EQ(button->state().invisible, !c.inReach) << c.height;
    }
}

TEST_F(WindowTest, UnknownControlNamesAreNilAndUsingNilRaises) {
    auto window = tk::Window::instance<RecordingWindow>();
    auto missing = window->controlAs<tk::Label>("NoSuchControl");
    // An unknown name yields a nil reference rather than throwing. The error only comes when a
    // member is called through it.
    EXPECT_FALSE(missing);
    EXPECT_THROW(missing->setText("x"), tk::NilObjectException);
    // A control of another class does not pass the type-testing cast.
    EXPECT_FALSE(window->controlAs<tk::Label>("Stretch"));
}

TEST_F(WindowTest, UserInterfaceCallsOffTheMainThreadRaise) {
    auto window = tk::Window::instance<RecordingWindow>();
    auto label = window->controlAs<tk::Label>("First");
    std::string message;
    // The thread is joined before the message is checked, so message is no longer written by then.
    std::thread([&] {
        try {
            label->setText("from a thread");
        } catch (const tk::ThreadAccessingUIException& e) {
            message = e.what();
        }
    }).join();
    EXPECT_EQ(message, "A thread has attempted to manipulate a user interface element. This can only be done "
                       "from the application's main thread.");
}

TEST_F(WindowTest, AnExceptionInAHandlerIsReportedAndTheLoopGoesOn) {
    ManualClock clock;
    auto& host = ScriptedDialogHost::install();
    auto window = tk::Window::instance<RecordingWindow>();
    // Mode 2 with period 5 and a 10 ms advance fires at 5 and 10 ms. Each firing raises
    // NilObjectException inside the handler, and the host records one message per firing.
    auto timer = window->__New<tk::Timer>();
    int fired = 0;
    timer->Action.bind([&](tk::Timer&) {
        ++fired;
        // A default-constructed Ref is nil, so the next line throws.
        tk::Ref<tk::Label> nothing;
        nothing->setText("boom");
    });
    timer->applyStoredProperties({{"Mode", 2}, {"Period", 5}});
    clock.advance(10ms);
    EXPECT_EQ(fired, 2);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[0].find("NilObjectException"), std::string::npos);
    EXPECT_TRUE(window->isOpen());
}

// A timer fires once its period has passed: in mode 1 once, in mode 2 at every
// period, in mode 0 never. The stored order sets the mode before the period;
// the period counts from the last of them.
TEST_F(WindowTest, ATimerFiresAfterItsPeriodOnceOrAtEveryPeriodByItsMode) {
    struct Case {
        const char* what;
        int mode;
        std::vector<int> firedAtMs;
        int modeAfter;
    };
    auto window = tk::Window::instance<RecordingWindow>();
    for (const Case& c :
         {Case{"mode 1: once", 1, {80}, 0}, Case{"mode 2: at every period", 2, {80, 130, 180, 230}, 2},
          Case{"mode 0: never", 0, {}, 0}}) {
        SCOPED_TRACE(c.what);
        // A new clock per case, so each case's times count from its own start.
        ManualClock clock;
        const tk::Clock::TimePoint started = clock.now();
        auto timer = window->__New<tk::Timer>();
        std::vector<int> firedAtMs;
        timer->Action.bind([&](tk::Timer&) { firedAtMs.push_back(int((clock.now() - started) / 1ms)); });
        // The mode is stored at 0 ms and the period at 30 ms. The period counts from 30, so the
        // first firing is due at 80. The whole run lasts 30 + 49 + 171 = 250 ms, so mode 2 fires
        // at 80, 130, 180 and 230, and the next one, at 280, falls outside.
        timer->applyStoredProperties({{"Mode", c.mode}});
        clock.advance(30ms);
        timer->applyStoredProperties({{"Period", 50}});
        // Ends at 79 ms, one millisecond short of the first firing.
        clock.advance(49ms);
        EXPECT_TRUE(firedAtMs.empty()) << "fired before its period";
        clock.advance(171ms);
        EXPECT_EQ(firedAtMs, c.firedAtMs);
        // Mode 1 ends at 0 after its single firing; modes 2 and 0 keep their value.
        EXPECT_EQ(timer->Mode(), c.modeAfter);
    }
}

TEST_F(WindowTest, AWindowClosedByItsOwnHandlerLivesUntilTheHandlerEnds) {
    auto window = tk::Window::instance<RecordingWindow>();
    auto timer = window->__New<tk::Timer>();
    bool finished = false;
    // The raw pointer lets the handler reach the window once the test's own reference is cleared
    // on the next line.
    RecordingWindow* raw = window.get();
    window.clear();
    QEventLoop loop; // handlers run inside the application's event loop
    timer->Action.bind([&](tk::Timer&) {
        raw->Close();
        tk::backgroundTasks(); // a long loop of the handler lets events run
        // The label is read after the Close and the event processing. The test expects it still to
        // be there with its empty initial text.
        finished = raw->controlAs<tk::Label>("First")->Text().empty();
        loop.quit();
    });
    // No ManualClock is installed here; loop.exec returns only when the handler quits it.
    timer->applyStoredProperties({{"Mode", 1}, {"Period", 1}});
    loop.exec();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(tk::Window::openInstance<RecordingWindow>());
}

TEST_F(WindowTest, UnknownStoredPropertiesAreRefused) {
    auto window = tk::Window::instance<RecordingWindow>();
    // The label has no "Colour" property, so applying it throws rather than being ignored.
    EXPECT_THROW(window->controlAs<tk::Label>("First")->applyStoredProperties({{"Colour", 1}}),
                 tk::UnsupportedOperationException);
}

} // namespace
