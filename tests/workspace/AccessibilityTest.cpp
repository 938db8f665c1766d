// What assistive tools read from the windows: the names and descriptions of
// the main window's list, its rows, the preview and the controls around them,
// and of the rename window's fields.
#include "tests/support/AppFixture.h"
#include "tests/support/PhotoFiles.h"

#include "shell/SplashWindow.h"
#include "workspace/MainWindow.h"
#include "workspace/batchNameWindow.h"

#include "toolkit/files/FolderItem.h"
#include "toolkit/windows/WindowWidget.h"

#include <QAccessible>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

class AccessibilityTest : public AppTest {
  protected:
    QTemporaryDir dir;
};

struct Said {
    std::string name;
    std::optional<std::string> description;
};

Said said(QAccessibleInterface* control) {
    if (!control)
        return {"(no accessible interface)", std::nullopt};
    return {control->text(QAccessible::Name).toStdString(), control->text(QAccessible::Description).toStdString()};
}

QAccessibleInterface* accessible(const tk::Ref<tk::RectControl>& control) {
    return QAccessible::queryAccessibleInterface(control->qwidget());
}

TEST_F(AccessibilityTest, TheListItsRowsThePreviewAndTheControlsSayWhatTheyAre) {
    QDir(dir.path()).mkdir("Trip");
    const QString trip = dir.filePath("Trip");
    photos::write(trip, "2.png", 1172, 402, "png");
    // A ":" in a name is written "/" in the row's path.
    photos::write(trip, "10:30.jpg", 400, 300);
    host->folderAnswers = {QFile::encodeName(trip).toStdString()};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        auto canvas = main->Canvas1();
        ASSERT_TRUE(waitFor([&] { return said(accessible(canvas)).name == "No image selected"; }))
            << "before any photo is listed, the preview says: " << said(accessible(canvas)).name;

        main->openFolder(); // selects the first row
        ASSERT_EQ(main->ListBox1()->ListCount(), 2);
        ASSERT_TRUE(waitFor([&] { return main->StaticText4()->Text() == "Scaled: 586 x 201"; }));
        QAccessibleInterface* list = accessible(main->ListBox1());
        ASSERT_TRUE(list);
        const struct {
            const char* what;
            QAccessibleInterface* control;
            QAccessible::Role role;
            Said expected;
        } cases[] = {
            {"the list", list, QAccessible::List, {"Images", std::nullopt}},
            {"its first row", list->child(0), QAccessible::ListItem, {"2.png", std::nullopt}},
            {"its second row", list->child(1), QAccessible::ListItem, {"10:30.jpg", std::nullopt}},
            {"the preview", accessible(canvas), QAccessible::Client, {"2.png, scaled to 586 x 201", std::nullopt}},
            {"the file-name field", accessible(main->editfield1()), QAccessible::EditableText, {"File Name", ""}},
            {"the + button", accessible(main->PushButton2()), QAccessible::Button, {"+", "Add a single photo"}},
            {"the - button", accessible(main->PushButton5()), QAccessible::Button, {"-", "Delete selected photo(s)"}},
        };
        for (const auto& c : cases) {
            ASSERT_TRUE(c.control) << c.what;
            const Said now = said(c.control);
            EXPECT_EQ(c.control->role(), c.role) << c.what;
            EXPECT_EQ(now.name, c.expected.name) << c.what;
            if (c.expected.description) {
                EXPECT_EQ(now.description, c.expected.description) << c.what;
            }
        }

        // A renamed photo's row is read by its new name.
        main->editfield1()->setText("holiday.png");
        EXPECT_EQ(said(list->child(0)).name, "holiday.png");

        main->ListBox1()->setListIndex(-1);
        EXPECT_EQ(said(accessible(canvas)).name, "No image selected");
    });
}

// Walks what a screen reader finds under the interface, menus left aside.
void collect(QAccessibleInterface* face, std::vector<QAccessibleInterface*>& found) {
    for (int i = 0; i < face->childCount(); ++i)
        if (QAccessibleInterface* child = face->child(i); child && child->role() != QAccessible::MenuBar) {
            found.push_back(child);
            collect(child, found);
        }
}

// Nothing the main window or the splash shows a screen reader is nameless or
// hidden: controls placed outside the window or hidden stay off the tree,
// the toolbar is named, and a window without a title is named after the
// application.
TEST_F(AccessibilityTest, EverythingOnTheTreeIsNamedAndShown) {
    const std::string photo = photos::write(dir.path(), "p.jpg", 400, 300);
    runTessivoWith([&] {
        ASSERT_TRUE(waitFor([] { return tk::Window::openInstance<SplashWindow>() != nullptr; }));
        QAccessibleInterface* splash =
            QAccessible::queryAccessibleInterface(tk::Window::openInstance<SplashWindow>()->widget());
        EXPECT_EQ(said(splash).name, "Tessivo");

        auto main = MainWindow::instance();
        main->Show();
        auto file = tk::makeRef<tk::FolderItem>(photo);
        main->addAThumb(file->OpenAsPicture(), file);
        std::vector<QAccessibleInterface*> found;
        collect(QAccessible::queryAccessibleInterface(main->widget()), found);
        bool toolbar = false;
        std::set<std::string> names;
        for (QAccessibleInterface* face : found) {
            const std::string name = said(face).name;
            const bool container = face->role() == QAccessible::Client && face->childCount() > 0;
            EXPECT_TRUE(container || !name.empty()) << "a nameless " << face->role() << " of "
                                                   << face->object()->metaObject()->className();
            EXPECT_FALSE(face->state().invisible) << name;
            toolbar = toolbar || (face->role() == QAccessible::ToolBar && name == "Toolbar");
            names.insert(name);
        }
        EXPECT_TRUE(toolbar);
        for (const char* shown : {"Images", "p.jpg", "+", "-", "Open", "Number", "Save Selected"})
            EXPECT_TRUE(names.count(shown)) << shown << " is on the tree";
    });
}

// The notifications the window has shown assistive tools, the latest last:
// what a screen reader speaks of changes away from the focus. (A screen
// reader speaks one as it is shown; the window keeps its last few.)
std::vector<std::string> noticesOf(MainWindow& main) {
    std::vector<std::string> said;
    for (QObject* child : main.widget()->contentArea()->children())
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
            face && face->role() == QAccessible::Notification)
            said.push_back(face->text(QAccessible::Name).toStdString());
    return said;
}

// The photo count and the selected photo's sizes are told as they change,
// each change once, in a notification of its own; what stays the same is not
// told again.
TEST_F(AccessibilityTest, TheCountAndTheSizesAreToldAsTheyChange) {
    photos::write(dir.path(), "a.jpg", 1200, 800);
    photos::write(dir.path(), "b.jpg", 900, 600);
    photos::write(dir.path(), "c.png", 1172, 402, "png");
    host->folderAnswers = {QFile::encodeName(dir.path()).toStdString()};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        main->Show();
        main->openFolder();
        // What changes together is told together.
        ASSERT_TRUE(waitFor([&] { return noticesOf(*main).size() == 2; }));
        EXPECT_EQ(noticesOf(*main),
                  (std::vector<std::string>{"3 images, Original: 1200 x 800", "Scaled: 586 x 390"}));
        main->ListBox1()->setListIndex(1); // 900 x 600 is fitted as 586 x 390 too
        ASSERT_TRUE(waitFor([&] { return noticesOf(*main).back() == "Original: 900 x 600"; }));
        main->ListBox1()->setListIndex(2);
        ASSERT_TRUE(waitFor([&] { return noticesOf(*main).back() == "Scaled: 586 x 201"; }));
        const std::vector<std::string> told = noticesOf(*main);
        EXPECT_EQ(std::vector<std::string>(told.end() - 3, told.end()),
                  (std::vector<std::string>{"Original: 900 x 600", "Original: 1172 x 402", "Scaled: 586 x 201"}));
        for (QObject* child : main->widget()->contentArea()->children()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
            if (face && face->role() == QAccessible::Notification) {
                EXPECT_EQ(face->state().invisible, face->text(QAccessible::Name) != "Scaled: 586 x 201")
                    << "only the latest is shown";
            }
        }
    });
}

TEST_F(AccessibilityTest, TheRenameWindowsFieldsAreNamedByTheCaptionsAboveThem) {
    runTessivoWith([&] {
        auto window = batchNameWindow::instance();
        const struct {
            tk::Ref<tk::TextField> field;
            const char* name;
        } cases[] = {{window->EditField1(), "Base name"},
                     {window->EditField2(), "Start"},
                     {window->EditField3(), "Extension"}};
        for (const auto& c : cases)
            EXPECT_EQ(said(accessible(c.field)).name, c.name);
        window->Close();
    });
}

} // namespace
