// The main window from the keyboard alone: what Tab visits, in which order,
// and the toolbar's buttons pressed with Space and Return.
#include "tests/support/AppFixture.h"
#include "tests/support/ContrastRatio.h"

#include "workspace/MainWindow.h"

#include "toolkit/windows/WindowWidget.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What assistive tools call the widget.
std::string nameOf(QWidget* widget) {
    // Returns "(nothing)" when there is no widget or it has no accessible interface, so a Tab that
    // leaves nothing focused shows up as an entry in the visited list.
    QAccessibleInterface* control = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return control ? control->text(QAccessible::Name).toStdString() : "(nothing)";
}


// Sends Tab to whichever widget holds the focus now, then reports the widget that holds it
// afterwards, so each call moves one step along the window's Tab chain.
QWidget* focusAfterTab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}

TEST_F(AppTest, TabReachesTheListItsButtonsAndTheToolbarAndEachShowsItHasTheFocus) {
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        QWidget* window = main->widget();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* list = main->ListBox1()->qwidget();
        list->setFocus(Qt::TabFocusReason);

        std::vector<std::string> visited{nameOf(QApplication::focusWidget())};
        std::vector<QWidget*> widgets{QApplication::focusWidget()};
        // The walk ends when Tab comes back round to the list, which is one full cycle, or after
        // 20 widgets. The cap keeps a chain that never returns to the list from looping forever;
        // such a chain then fails the comparison below.
        for (QWidget* next = focusAfterTab(); next != list && widgets.size() < 20; next = focusAfterTab()) {
            visited.push_back(nameOf(next));
            widgets.push_back(next);
        }
        EXPECT_EQ(visited, (std::vector<std::string>{"Images", "+", "-", "Open", "Untitled", "Number",
                                                     "Save Selected"}));

        // The list shows a mark while it has the focus.
        ASSERT_EQ(widgets.size(), 7u);
        // The "+" button takes the focus first, so the first grab shows the list without focus.
        // The two grabs then differ only in whether the list has the focus.
        widgets[1]->setFocus(Qt::TabFocusReason);
        QWidget* rows = static_cast<QAbstractScrollArea*>(list)->viewport();
        const QImage unfocused = rows->grab().toImage();
        list->setFocus(Qt::TabFocusReason);
        const QImage focused = rows->grab().toImage();
        // Each point lies one pixel in from an edge of the rows area: the left edge at mid-height
        // and the top edge at mid-width, where a focus mark would show.
        for (const QPoint inside : {QPoint(1, rows->height() / 2), QPoint(rows->width() / 2, 1)})
            EXPECT_NE(focused.pixel(inside), unfocused.pixel(inside)) << inside.x() << ", " << inside.y();

        // The "+" and "-" buttons and each toolbar button are outlined all round
        // while they have the focus, standing out 3:1 from what they stand on.
        for (QWidget* button : {widgets[1], widgets[2], widgets[3], widgets[4], widgets[5], widgets[6]}) {
            // Every button is grabbed twice, first while the list holds the focus and then while
            // the button does. Any pixel that differs between the two grabs belongs to the focus
            // outline.
            list->setFocus(Qt::TabFocusReason);
            const QImage plain = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            const QImage outlined = button->grab().toImage();
            // The parent's Window colour is what the button stands on. Each edge point of the
            // outline must contrast with it by at least 3:1.
            const QColor ground = button->parentWidget()->palette().color(QPalette::Window);
            const int w = button->width();
            const int h = button->height();
            // The points lie one pixel inside each of the four sides. For a 60x24 button they are
            // (1,12), (58,12), (30,1) and (30,22).
            for (const QPoint edge :
                 {QPoint(1, h / 2), QPoint(w - 2, h / 2), QPoint(w / 2, 1), QPoint(w / 2, h - 2)}) {
                EXPECT_NE(outlined.pixel(edge), plain.pixel(edge))
                    << nameOf(button) << " at " << edge.x() << ", " << edge.y();
                EXPECT_GE(contrastRatio(outlined.pixelColor(edge), ground), 3.0)
                    << nameOf(button) << " at " << edge.x() << ", " << edge.y();
            }
        }

        // With no photos listed, each command answers with its message.
        QWidget* number = widgets[5];
        QWidget* save = widgets[6];
        // By the Tab order checked above, widgets[5] is "Number" and widgets[6] is "Save
        // Selected". Return presses the first and Space the second, and waitFor gives each message
        // time to arrive.
        number->setFocus(Qt::TabFocusReason);
        QTest::keyClick(number, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return host->messages.size() == 1; }));
        EXPECT_EQ(host->messages[0], "There are no images in the Images list.");
        save->setFocus(Qt::TabFocusReason);
        QTest::keyClick(save, Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return host->messages.size() == 2; }));
        EXPECT_EQ(host->messages[1], "Select photo(s) to save in the Images list.");
    });
}

} // namespace
