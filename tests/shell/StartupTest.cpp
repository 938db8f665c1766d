// Start-up, quitting and the windows the application shell opens.
#include "tests/support/AppFixture.h"
#include "tests/support/ManualClock.h"

#include "shell/App.h"
#include "shell/MenuBar1.h"
#include "shell/SplashWindow.h"
#include "shell/aboutWindow.h"
#include "workspace/MainWindow.h"

#include "toolkit/windows/WindowWidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST_F(AppTest, MenuBarAndApplicationHandlersAreInPlaceBeforeTheLoopRuns) {
    bool ran = false;
    // ran is checked after the run returns, to show the script really ran inside it.
    runTessivoWith([&] {
        ran = true;
        auto app = App::instance();
        ASSERT_TRUE(app);
        // The application's menu bar and MenuBar1's instance must be one and the same object.
        EXPECT_EQ(app->MenuBar().get(), MenuBar1::instance().get());
        for (const char* name :
             {"AppleAboutPostelle", "FilePreferences", "FileAboutTessivo", "HelpUsersGuide"})
            EXPECT_TRUE(app->menuHandlers().find(name)) << name;
        // Only the main window registers the open commands.
        EXPECT_FALSE(app->menuHandlers().find("FileOpenPhoto"));
        // No splash window is open while the script runs here.
        EXPECT_FALSE(tk::Window::openInstance<SplashWindow>());
    });
    EXPECT_TRUE(ran);
}

TEST_F(AppTest, TheMenuBarHoldsItsItemsInOrder) {
    runTessivoWith([] {
        auto bar = MenuBar1::instance();
        std::vector<std::string> top;
        // Names are compared in index order, so a reordered, missing or extra top-level menu
        // fails.
        for (int i = 0; i < bar->Count(); ++i)
            top.push_back(bar->Item(i)->Name());
        EXPECT_EQ(top, (std::vector<std::string>{"UntitledMenu1", "FileMenu", "UntitledMenu0", "HelpMenu"}));
        auto file = bar->Child("FileMenu");
        std::vector<std::string> items;
        for (int i = 0; i < file->Count(); ++i)
            items.push_back(file->Item(i)->Name() + "|" + file->Item(i)->Text() + "|" +
                            file->Item(i)->KeyboardShortcut());
        EXPECT_EQ(items, (std::vector<std::string>{"FileOpenPhoto|Open Photo...|Cmd+O",
                                                   "FileOpenFolderofPhotos|Open Folder of Photos...|Cmd+Shift+O",
                                                   "File|-|", "FileAboutTessivo|About Tessivo...|",
                                                   "FileQuit|Quit|Cmd+Q", "UntitledMenu2||"}));
        // The quit and about items must be of the special item types, not plain menu items.
        EXPECT_TRUE(tk::refCast<tk::QuitMenuItem>(file->Child("FileQuit")));
        EXPECT_TRUE(tk::refCast<tk::AppleMenuItem>(file->Child("FileAboutTessivo")));
        // Item 5 is UntitledMenu2, which must not enable itself automatically.
        EXPECT_FALSE(file->Item(5)->AutoEnable());
        // No item carries the two names only the application's code knows.
        EXPECT_FALSE(bar->_Lookup("AppleAboutPostelle"));
        EXPECT_FALSE(bar->_Lookup("FilePreferences"));
        // The main window shows the same menu bar object.
        EXPECT_EQ(MainWindow::instance()->MenuBar().get(), bar.get());
    });
}

TEST_F(AppTest, TheSplashHandsOverToTheMainWindowAfterItsPeriod) {
    ManualClock clock;
    runTessivoWith([&] {
        ASSERT_TRUE(waitFor([] { return tk::Window::openInstance<SplashWindow>() != nullptr; }));
        auto splash = tk::Window::openInstance<SplashWindow>();
        EXPECT_TRUE(splash->Visible());
        EXPECT_EQ(splash->Width(), 413);
        EXPECT_EQ(splash->Height(), 168);
        EXPECT_TRUE(splash->widget()->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(splash->Label1()->Text(), "Tessivo");
        EXPECT_TRUE(splash->Canvas2()->Backdrop());
        // A manual clock drives time, so the splash's period is crossed exactly: at 2499 ms only
        // the splash is open, and at 2500 ms the main window appears.
        clock.advance(2499ms);
        QCoreApplication::processEvents();
        EXPECT_FALSE(tk::Window::openInstance<MainWindow>()) << "shown before the splash's period";
        EXPECT_TRUE(tk::Window::openInstance<SplashWindow>());
        clock.advance(1ms);
        ASSERT_TRUE(tk::Window::openInstance<MainWindow>()) << "not shown after the splash's period";
        EXPECT_TRUE(MainWindow::instance()->Visible());
        // The splash closes some time after the main window shows, so its closing is polled.
        EXPECT_TRUE(waitFor([] { return !tk::Window::openInstance<SplashWindow>(); }));
    });
}

TEST_F(AppTest, TheMainWindowHasItsStoredShape) {
    runTessivoWith([] {
        auto main = MainWindow::instance();
        EXPECT_EQ(main->Title(), "Tessivo");
        // Lets the event loop run briefly before the stored 830 x 555 size is read.
        QTest::qWait(1);
        EXPECT_EQ(main->Width(), 830);
        EXPECT_EQ(main->Height(), 555);
        main->setWidth(100);
        main->setHeight(100);
        // A size of 100 x 100 is raised to the minimum of 640 x 250.
        EXPECT_EQ(main->Width(), 640);
        EXPECT_EQ(main->Height(), 250);
        EXPECT_TRUE(main->widget()->menuBar()->isVisible());
    });
}

TEST_F(AppTest, QuitFromTheKeyboardEndsTheApplication) {
    // With scriptQuits set, the runner does not quit after the script, so only the key press can
    // end the run; status 0 shows it did, as the runner's watchdog exits with 99.
    const int status = runTessivoWith(
        [] {
            QWidget* main = MainWindow::instance()->widget();
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
            QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
        },
        {.documents = {}, .scriptQuits = true});
    EXPECT_EQ(status, 0);
}

TEST_F(AppTest, ClosingTheMainWindowEndsTheApplication) {
    // As with Ctrl+Q, only closing the window can end this run, and status 0 rules out the
    // watchdog.
    const int status = runTessivoWith([] { MainWindow::instance()->widget()->close(); }, {.documents = {}, .scriptQuits = true});
    EXPECT_EQ(status, 0);
}

TEST_F(AppTest, AboutShowsOneWindowAndAFreshOneAfterItIsClosed) {
    runTessivoWith([] {
        auto main = MainWindow::instance();
        QAction* about = menuAction(*main, "&File", "About Tessivo...");
        ASSERT_TRUE(about);
        // Triggering twice must still leave only one visible About window, counted among the
        // top-level widgets titled Tessivo other than the main window.
        about->trigger();
        about->trigger();
        auto first = tk::Window::openInstance<aboutWindow>();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->Visible());
        int aboutWidgets = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            aboutWidgets += w->isVisible() && w->windowTitle() == "Tessivo" && w != main->widget();
        EXPECT_EQ(aboutWidgets, 1);
        EXPECT_EQ(first->Label2()->Text(), "Version 3.0");
        // Equal minimum and maximum sizes mean the window cannot be resized.
        EXPECT_EQ(first->widget()->minimumSize(), first->widget()->maximumSize()) << "not resizable";
        first->widget()->close();
        // Closing it drops the open instance, so the next trigger creates a different object.
        EXPECT_FALSE(tk::Window::openInstance<aboutWindow>());
        about->trigger();
        auto second = tk::Window::openInstance<aboutWindow>();
        ASSERT_TRUE(second);
        EXPECT_NE(first, second);
    });
}

// Escape and Ctrl+W close the About window, wherever its focus is, as they
// close a dialog; the main window, which holds the menu bar, stays open.
TEST_F(AppTest, EscapeAndCtrlWCloseTheAboutWindowButNotTheMainWindow) {
    runTessivoWith([] {
        auto main = MainWindow::instance();
        main->Show();
        QAction* about = menuAction(*main, "&File", "About Tessivo...");
        ASSERT_TRUE(about);
        for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            SCOPED_TRACE(keys.toString().toStdString());
            about->trigger();
            auto window = tk::Window::openInstance<aboutWindow>();
            ASSERT_TRUE(window);
            QWidget* focus = window->widget()->focusWidget();
            // Keys go to the focused child when there is one, otherwise to the window itself.
            QTest::keySequence(focus ? focus : window->widget(), keys);
            EXPECT_FALSE(tk::Window::openInstance<aboutWindow>());
            // The same keys sent to the main window must leave it visible.
            QTest::keySequence(main->widget(), keys);
            EXPECT_TRUE(main->Visible());
        }
    });
}

TEST_F(AppTest, ClosedAboutWindowsAreFreedWhileTheApplicationRuns) {
    runTessivoWith([] {
        auto main = MainWindow::instance();
        QAction* about = menuAction(*main, "&File", "About Tessivo...");
        ASSERT_TRUE(about);
        // Weak pointers watch each closed About window without keeping it alive; all of them
        // expiring shows the windows were freed.
        std::vector<std::weak_ptr<aboutWindow>> closed;
        for (int round = 0; round < 3; ++round) {
            about->trigger();
            auto window = tk::Window::openInstance<aboutWindow>();
            ASSERT_TRUE(window);
            closed.push_back(window.shared());
            window->widget()->close();
        }
        const auto otherTopLevelWidgets = [&] {
            int count = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                count += w != main->widget() && w->windowTitle() == "Tessivo";
            return count;
        };
        // Freeing can happen after the close call returns, so both checks are polled until they
        // hold or waitFor times out.
        EXPECT_TRUE(waitFor([&] {
            return otherTopLevelWidgets() == 0 &&
                   std::all_of(closed.begin(), closed.end(), [](const auto& w) { return w.expired(); });
        }));
    });
}

} // namespace
