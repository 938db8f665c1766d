// The rename-and-number window, and the toolbar and menu commands that reach it.
#include "tests/support/AppFixture.h"
#include "tests/support/MountedDisk.h"
#include "tests/support/PhotoFiles.h"

#include "workspace/MainWindow.h"
#include "workspace/batchNameWindow.h"

#include "toolkit/windows/WindowWidget.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Fixture whose helpers list photos in the main window, read the listed names back and fingerprint
// folders, so a test can tell a file renamed in place from one copied or left behind. Each test
// gets its own temporary folder in dir.
class RenameTest : public AppTest {
  protected:
    // Lists one photo the way the application does, handing addAThumb both the decoded picture and
    // the file it came from; each call appends a row in call order.
    static void add(MainWindow& main, const std::string& path) {
        auto file = tk::makeRef<tk::FolderItem>(path);
        main.addAThumb(file->OpenAsPicture(), file);
    }
    // Reads column 1 of every row and resolves it back to a file. A cell that resolves to nothing
    // yields "?", so a row whose path was spoiled still shows up in the result.
    static std::vector<std::string> names(MainWindow& main) {
        std::vector<std::string> result;
        for (int i = 0; i < main.ListBox1()->ListCount(); ++i) {
            auto file = tk::RuntimeGetFolderItem(main.ListBox1()->Cell(i, 1));
            result.push_back(file ? file->Name() : "?");
        }
        return result;
    }
    // Triggers the toolbar's Number action just as a click on it would.
    static void pressNumber(MainWindow& main) { main.Toolbar11()->Number->action()->trigger(); }
    // A file's bytes in short: their count and digest.
    static std::string bytes(const QString& path) {
        QFile file(path);
        // An unopenable file gets a marker instead of a digest, so it still compares unequal to
        // any real fingerprint.
        if (!file.open(QIODevice::ReadOnly))
            return "(unreadable)";
        const QByteArray data = file.readAll();
        // The byte count plus the first 12 hex digits of the SHA-1 are enough to tell the test's
        // photos apart in a failure message.
        return std::to_string(data.size()) + " bytes " +
               QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().left(12).toStdString();
    }
    // What the folder holds, hidden names too: each file's bytes by its name, "(folder)" for a folder.
    static std::map<std::string, std::string> contents(const QString& folder) {
        std::map<std::string, std::string> result;
        // Hidden and System make ".b.png" and similar names show up, and NoDotAndDotDot leaves out
        // "." and "..". The map keeps the names sorted, so two folders compare as wholes.
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                                 QDir::System | QDir::NoDotAndDotDot))
            result[entry.fileName().toStdString()] = entry.isDir() ? "(folder)" : bytes(entry.filePath());
        return result;
    }
    QTemporaryDir dir;
};

// The rows of steps build on each other: every step changes one field of the same window and
// leaves the others as earlier steps set them. The window starts out showing "Summer1.jpg".
TEST_F(RenameTest, TheExampleFollowsTheFields) {
    runTessivoWith([&] {
        auto window = batchNameWindow::instance();
        EXPECT_EQ(window->StaticText3()->Text(), "Summer1.jpg");
        // Names the control to change and the example text and OK state expected once it is
        // changed.
        struct Step {
            const char* field; // "base", "start", "extension" or "box"
            const char* text;
            const char* example;
            bool okEnabled;
        };
        // Traced: base "Trip" with start "7" gives "Trip7.jpg". Clearing start drops the number
        // ("Trip.jpg"). Ticking the box moves the number in front ("01Trip.png"). An empty base
        // disables OK, even though the last step still shows "01.tif".
        const Step steps[] = {
            {"base", "", "", false},           {"start", "7", "", false},
            {"base", "Trip", "Trip7.jpg", true}, {"start", "", "Trip.jpg", true},
            {"extension", ".png", "Trip.jpg", true}, {"start", "01", "Trip01.png", true},
            {"box", "1", "01Trip.png", true},  {"extension", ".tif", "01Trip.tif", true},
            {"base", "", "", false},           {"box", "0", "01.tif", false},
        };
        for (const Step& step : steps) {
            const std::string field = step.field;
            if (field == "base")
                window->EditField1()->setText(step.text);
            else if (field == "start")
                window->EditField2()->setText(step.text);
            else if (field == "extension")
                window->EditField3()->setText(step.text);
            else
                window->CheckBox1()->setValue(std::string(step.text) == "1");
            // The field and text are streamed so that a failure names its step.
            EXPECT_EQ(window->StaticText3()->Text(), step.example) << step.field << " " << step.text;
            EXPECT_EQ(window->PushButton1()->Enabled(), step.okEnabled) << step.field << " " << step.text;
        }
    });
}

// The base is left at its default, so every name starts with "Summer". Start "01" numbers the same
// way as "1". An empty extension gives names with none.
TEST_F(RenameTest, OkNumbersEveryListedFileInPlace) {
    struct Case {
        const char* start;
        const char* extension;
        bool numberFirst;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"1", ".jpg", false, {"Summer1.jpg", "Summer2.jpg", "Summer3.jpg"}},
        {"1", ".jpg", true, {"1Summer.jpg", "2Summer.jpg", "3Summer.jpg"}},
        {"0", ".jpg", false, {"Summer0.jpg", "Summer1.jpg", "Summer2.jpg"}},
        {"01", ".jpg", false, {"Summer1.jpg", "Summer2.jpg", "Summer3.jpg"}},
        {"1", "", false, {"Summer1", "Summer2", "Summer3"}},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so names from the previous case cannot collide with this
        // one.
        QTemporaryDir folder;
        // The hidden PNG sits in the middle row. It takes the second number and the case's
        // extension like the others, while its bytes stay its own.
        std::vector<std::string> files{photos::write(folder.path(), "a.jpg", 40, 30),
                                       photos::write(folder.path(), ".b.png", 40, 30, "png"), // hidden
                                       photos::write(folder.path(), "c.jpg", 48, 36)};
        // Fingerprints are taken before the run, indexed like files, so afterwards each new name
        // can be matched to the photo that held that row.
        std::vector<std::string> before;
        for (const auto& file : files)
            before.push_back(bytes(QString::fromStdString(file)));
        runTessivoWith([&] {
            auto main = MainWindow::instance();
            for (const auto& file : files)
                add(*main, file);
            // The middle row is selected, so Label3 must afterwards show that row's new name.
            main->ListBox1()->setListIndex(1);
            pressNumber(*main);
            // openInstance yields the open window or null. The assertion ends this case's script
            // if Number did not open it.
            auto window = tk::Window::openInstance<batchNameWindow>();
            ASSERT_TRUE(window);
            window->EditField2()->setText(c.start);
            window->EditField3()->setText(c.extension);
            window->CheckBox1()->setValue(c.numberFirst);
            window->PushButton1()->Push();
            EXPECT_EQ(names(*main), c.expected) << c.start << c.extension << c.numberFirst;
            // Renamed, not copied: the old names are gone and each photo's bytes are under its new name.
            std::map<std::string, std::string> renamed;
            // Row i gets the i-th number, so the i-th expected name must hold the bytes the i-th
            // file had before.
            for (std::size_t i = 0; i < files.size(); ++i)
                renamed[c.expected[i]] = before[i];
            // The whole folder is compared, so a copy left under an old name, or a missing file,
            // fails here.
            EXPECT_EQ(contents(folder.path()), renamed) << c.start << c.extension << c.numberFirst;
            EXPECT_EQ(main->Label3()->Text(), c.expected[1]);
            EXPECT_FALSE(tk::Window::openInstance<batchNameWindow>()) << "OK closes the window";
        });
    }
}

// Summer2.jpg is listed above Summer1.jpg. With the default base and start 1, row 0 would take
// Summer1.jpg and row 1 Summer2.jpg, each a name the other listed file holds, so both are refused.
// Numbers follow row positions: the fourth row becomes Summer4.jpg even though the third cannot be
// resolved.
TEST_F(RenameTest, RefusedRenamesAndUnresolvablePathsKeepTheirRows) {
    QDir(dir.path()).mkdir("one");
    QDir(dir.path()).mkdir("two");
    // Two listed files whose new names are each other's: both refused.
    const std::string second = photos::write(dir.path(), "Summer2.jpg", 40, 30);
    const std::string first = photos::write(dir.path(), "Summer1.jpg", 40, 30);
    const std::string elsewhere = photos::write(dir.filePath("two"), "x.jpg", 40, 30);
    // Subfolders appear in this snapshot only as "(folder)", so what they hold does not affect the
    // comparison.
    const auto mainFolder = contents(dir.path());
    const std::string elsewhereBytes = bytes(QString::fromStdString(elsewhere));
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        add(*main, second);
        add(*main, first);
        // gone.jpg is written and listed, then its cell is overwritten with a path that resolves
        // to nothing. That row must keep its place and show "?".
        add(*main, photos::write(dir.filePath("one"), "gone.jpg", 40, 30));
        main->ListBox1()->setCell(2, 1, "not::a path");
        add(*main, elsewhere);
        main->ListBox1()->setListIndex(-1);
        // The window is obtained through instance() without pressing Number, and with no row
        // selected OK still renames every listed row.
        batchNameWindow::instance()->PushButton1()->Push();
        EXPECT_EQ(names(*main), (std::vector<std::string>{"Summer2.jpg", "Summer1.jpg", "?", "Summer4.jpg"}));
        EXPECT_EQ(contents(dir.path()), mainFolder) << "the refused renames leave their folder as it was";
        EXPECT_EQ(contents(dir.filePath("two")),
                  (std::map<std::string, std::string>{{"Summer4.jpg", elsewhereBytes}}))
            << "renamed in its own folder";
        EXPECT_EQ(main->Label3()->Text(), "") << "no row selected";
    });
}

// First case: the base "Summer" would turn 10:30.jpg into Summer1.jpg, which an unlisted file
// holds, so the photo keeps its name. Second case: the base "10:30 " gives "10:30 1.jpg". In both
// cases the Save copy must carry exactly the name shown, colon included.
TEST_F(RenameTest, ANameWithAColonKeepsItInTheLabelAndInItsCopy) {
    struct Case {
        const char* photo;
        const char* base;
        const char* taken; // a file in the photo's folder that refuses the rename, or nullptr
        const char* shown;
    };
    const Case cases[] = {
        {"10:30.jpg", "Summer", "Summer1.jpg", "10:30.jpg"}, // refused: keeps its own name
        {"IMG_0001.jpg", "10:30 ", nullptr, "10:30 1.jpg"},  // renamed to a name with a colon
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("copies");
        const std::string photo = photos::write(folder.path(), c.photo, 40, 30);
        if (c.taken)
            photos::writeBytes(folder.path(), c.taken, "someone else's file");
        // Queues the answer to the folder prompt that Save raises. encodeName gives the path in
        // its native byte form.
        host->folderAnswers = {QFile::encodeName(folder.filePath("copies")).toStdString()};
        runTessivoWith([&] {
            auto main = MainWindow::instance();
            add(*main, photo);
            main->ListBox1()->setListIndex(0);
            pressNumber(*main);
            auto window = tk::Window::openInstance<batchNameWindow>();
            ASSERT_TRUE(window);
            window->EditField1()->setText(c.base);
            window->PushButton1()->Push();
            EXPECT_EQ(main->Label3()->Text(), c.shown) << c.photo;
            main->Toolbar11()->Save->action()->trigger();
            EXPECT_TRUE(QFile::exists(folder.filePath(QString("copies/") + c.shown))) << c.photo;
            // No message may be raised, neither by the refused rename nor by saving a name with a
            // colon.
            EXPECT_TRUE(host->messages.empty()) << c.photo;
        });
    }
}

// The window opens centred over the main window, wherever that stands on the
// screen, and closes from the keyboard without renaming anything.
TEST_F(RenameTest, TheWindowOpensOverTheMainWindowAndClosesFromTheKeyboard) {
    const std::string photo = photos::write(dir.path(), "a.jpg", 40, 30);
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        main->Show();
        // Moving the main window off its default place shows that the centring follows the window
        // and not the screen.
        main->widget()->move(40, 30);
        QApplication::setActiveWindow(main->widget()); // the window the user works in
        // Makes sure the activation took effect before Number is pressed; otherwise the test stops
        // here rather than judging the position.
        ASSERT_EQ(QApplication::activeWindow(), main->widget());
        add(*main, photo);
        pressNumber(*main);
        auto window = tk::Window::openInstance<batchNameWindow>();
        ASSERT_TRUE(window);
        // Up to 2 pixels of difference between the two frame centres are allowed, for rounding
        // when halving odd sizes.
        const QPoint offset =
            window->widget()->frameGeometry().center() - main->widget()->frameGeometry().center();
        EXPECT_TRUE(std::abs(offset.x()) <= 2 && std::abs(offset.y()) <= 2)
            << offset.x() << ", " << offset.y();
        QWidget* focus = window->widget()->focusWidget();
        // Ctrl+W goes to the focused widget, or to the window itself when nothing in it has focus.
        QTest::keySequence(focus ? focus : window->widget(), QKeySequence(Qt::CTRL | Qt::Key_W));
        EXPECT_FALSE(tk::Window::openInstance<batchNameWindow>());
        // The photo still exists under its old name, so closing renamed nothing.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(photo)));
    });
}

// On sticks that can neither rename without replacing nor link, and fold
// case: every photo is numbered, a name another file holds is refused, and a
// name that differs only in case is given.
TEST_F(RenameTest, OkNumbersThePhotosOnASmallStick) {
    // Each file system is tried in turn, and the test skips where the image cannot be mounted.
    // With the default base, row 0 SUMMER1.JPG becomes Summer1.jpg, a change of case only. b.jpg
    // becomes Summer2.jpg. c.jpg would be Summer3.jpg, but the unlisted summer3.jpg matches once
    // case is folded, so c.jpg keeps its name.
    for (const MountedDisk::Kind kind : {MountedDisk::Kind::exfat, MountedDisk::Kind::fat32}) {
        QTemporaryDir place;
        MountedDisk disk(kind, QFile::encodeName(place.path()).toStdString());
        SKIP_UNLESS_MOUNTED(disk);
        const QString stick = QFile::decodeName(disk.folder().c_str());
        const std::string files[] = {photos::write(stick, "SUMMER1.JPG", 40, 30),
                                     photos::write(stick, "b.jpg", 40, 30),
                                     photos::write(stick, "c.jpg", 40, 30)};
        photos::writeBytes(stick, "summer3.jpg", "someone else's file");
        runTessivoWith([&] {
            auto main = MainWindow::instance();
            for (const auto& file : files)
                add(*main, file);
            main->ListBox1()->setListIndex(0);
            batchNameWindow::instance()->PushButton1()->Push();
            EXPECT_EQ(names(*main), (std::vector<std::string>{"Summer1.jpg", "Summer2.jpg", "c.jpg"}))
                << MountedDisk::name(kind);
            // QDir::Name sorts case-sensitively, so "Summer..." (S) comes before "c.jpg" and
            // "c.jpg" before "summer3.jpg" (s).
            EXPECT_EQ(QDir(stick).entryList(QDir::Files, QDir::Name).join(" ").toStdString(),
                      "Summer1.jpg Summer2.jpg c.jpg summer3.jpg")
                << MountedDisk::name(kind);
            EXPECT_EQ(main->Label3()->Text(), "Summer1.jpg");
        });
    }
}

// With an empty list, Number only raises a message and opens no window. Pressing it again while
// the window is open returns that same window.
TEST_F(RenameTest, ToolbarAndMenuCommands) {
    const std::string photo = photos::write(dir.path(), "a.jpg", 40, 30);
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        pressNumber(*main);
        EXPECT_EQ(host->messages, (std::vector<std::string>{"There are no images in the Images list."}));
        EXPECT_FALSE(tk::Window::openInstance<batchNameWindow>());
        add(*main, photo);
        pressNumber(*main);
        auto window = tk::Window::openInstance<batchNameWindow>();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Title(), "Rename and Number");
        pressNumber(*main);
        EXPECT_EQ(tk::Window::openInstance<batchNameWindow>(), window) << "the same window again";
        // The second button closes the window.
        window->PushButton2()->Push();
        EXPECT_FALSE(tk::Window::openInstance<batchNameWindow>());

        main->Toolbar11()->ToolItem1->action()->trigger();
        main->ListBox1()->setListIndex(-1);
        main->Toolbar11()->Save->action()->trigger();
        // With no row selected, Save raises a message instead of asking for a folder.
        EXPECT_EQ(host->messages.back(), "Select photo(s) to save in the Images list.");
        main->Toolbar11()->OpenFolder->action()->trigger();
        EXPECT_EQ(host->folderRequests.size(), 1u) << "Open asks for a folder";

        menuAction(*main, "&File", "Open Photo...")->trigger();
        EXPECT_EQ(host->fileRequests.size(), 1u);
        menuAction(*main, "&File", "Open Folder of Photos...")->trigger();
        EXPECT_EQ(host->folderRequests.size(), 2u);
        // These handlers exist in the main window, but no item in its menu bar bears their names.
        for (const char* name : {"FileSaveScaledPhotoAs", "EditCopy"}) {
            EXPECT_TRUE(main->menuHandlers().find(name)) << name;
            EXPECT_FALSE(main->MenuBar()->_Lookup(name)) << "no item bears " << name;
        }
        EXPECT_TRUE(main->FileQuit());
        EXPECT_TRUE(main->FileAboutTessivo());
        EXPECT_EQ(main->FileOpenPhoto()->Text(), "Open Photo...");
        // Only the empty-list message and the nothing-selected message were raised; none of the
        // later commands added one.
        EXPECT_EQ(host->messages.size(), 2u);
    });
}

} // namespace
