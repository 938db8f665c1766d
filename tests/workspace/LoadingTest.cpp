// Loading folders and single photos, stopping a load, and documents handed over.
#include "tests/support/AppFixture.h"
#include "tests/support/Drops.h"
#include "tests/support/PhotoFiles.h"

#include "shell/App.h"
#include "workspace/MainWindow.h"

#include "toolkit/pictures/DecodePool.h"
#include "toolkit/windows/WindowWidget.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test gets its own temporary directory, which the fixture's QTemporaryDir removes when the
// fixture is destroyed.
class LoadingTest : public AppTest {
  protected:
    // Reads the file name from the folder item stored in column 1 of each row, in list order.
    static std::vector<std::string> names(MainWindow& main) {
        std::vector<std::string> result;
        for (int i = 0; i < main.ListBox1()->ListCount(); ++i)
            result.push_back(tk::RuntimeGetFolderItem(main.ListBox1()->Cell(i, 1))->Name());
        return result;
    }
    // A folder of pictures named 1.jpg ... n.jpg.
    QString numberedFolder(const QString& name, int n) {
        // The mkdir result is not checked, so a folder left from an earlier run with the same name
        // is simply written into. Each picture is 80x60.
        QDir(dir.path()).mkdir(name);
        for (int i = 1; i <= n; ++i)
            photos::write(dir.filePath(name), QString("%1.jpg").arg(i), 80, 60);
        return dir.filePath(name);
    }
    // QFile::encodeName gives the path as local file-system bytes, the form the host's dialog
    // answers and the drop helper take.
    static std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }
    // A folder of camera-like photos 1.jpg ... n.jpg, shown at 1/8 in the list, each in colours of its own.
    QString photoFolder(const QString& name, int n, int hue) {
        QDir(dir.path()).mkdir(name);
        for (int i = 1; i <= n; ++i)
            photos::write(dir.filePath(name), QString("%1.jpg").arg(i), 1200, 900, "jpeg",
                          QColor::fromHsv((hue + i * 11) % 360, 200, 200),
                          QColor::fromHsv((hue + i * 23) % 360, 90, 120));
        return dir.filePath(name);
    }
    // Copies the picture of each row in order, for a pixel-by-pixel comparison with
    // thumbnailsOneAtATime.
    static std::vector<QImage> thumbnails(MainWindow& main) {
        std::vector<QImage> result;
        for (int row = 0; row < main.ListBox1()->ListCount(); ++row)
            result.push_back(main.ListBox1()->RowPicture(row)->image());
        return result;
    }
    // The thumbnails of the listed photos made one at a time, as an opened photo's
    // is, each file decoded afresh (its new modification time makes it new to the
    // pictures decoded before).
    static std::vector<QImage> thumbnailsOneAtATime(MainWindow& main) {
        // The row count is taken once at the start, so the rows added in the loop are never
        // visited. Each added row is read and then removed, so the list ends as it began.
        auto list = main.ListBox1();
        std::vector<QImage> result;
        for (int row = 0, rows = list->ListCount(); row < rows; ++row) {
            auto file = tk::RuntimeGetFolderItem(list->Cell(row, 1));
            EXPECT_TRUE(photos::renew(file->nativePath()));
            main.addAThumb(file->OpenAsPicture(), file);
            result.push_back(list->RowPicture(list->LastIndex())->image());
            list->RemoveRow(list->LastIndex());
        }
        return result;
    }
    QTemporaryDir dir;
};

// The folder also holds a text file, a cut-off JPEG, a subfolder with a photo inside, and a
// dot-named photo. Only the five readable pictures directly inside are expected. They sort with 2
// and 3 before 10, and the dot-named one comes first.
TEST_F(LoadingTest, AChosenFolderReplacesTheListWithItsPictures) {
    QDir(dir.path()).mkdir("Trip");
    const QString trip = dir.filePath("Trip");
    photos::write(trip, "10.jpg", 80, 60);
    photos::write(trip, "2.png", 80, 60, "png");
    photos::writeBytes(trip, "readme.txt", "not a picture");
    photos::write(trip, "3.tif", 80, 60, "tiff");
    photos::write(trip, ".Aqua.jpg", 80, 60);
    photos::writeBytes(trip, "broken.jpg", "\xff\xd8\xff\xe0 truncated");
    QDir(trip).mkdir("nested");
    photos::write(trip + "/nested", "inner.jpg", 80, 60);
    // The last item in name order is a picture: the walk reaches the folder's end.
    photos::write(trip, "zoo.jpg", 80, 60);
    // The queue holds one answer. The second openFolder below finds it empty, which is the
    // cancelled dialog.
    host->folderAnswers = {native(trip)};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        main->openFolder();
        EXPECT_EQ(main->Title(), "Trip");
        EXPECT_EQ(names(*main),
                  (std::vector<std::string>{".Aqua.jpg", "2.png", "3.tif", "10.jpg", "zoo.jpg"}));
        EXPECT_EQ(main->ListBox1()->ListIndex(), 0);
        EXPECT_EQ(main->ImgNumLabel()->Text(), "5 images");
        EXPECT_EQ(main->bottomLeftLabel()->Text(), "Resize window to scale photo.");
        EXPECT_FALSE(main->ProgressWheel1()->Visible());
        EXPECT_FALSE(main->loadingImages);
        EXPECT_EQ(host->folderRequests.at(0).actionButtonCaption, "Select");

        // A cancelled dialog changes nothing but the folder and the count label.
        main->ListBox1()->RemoveRow(0);
        main->openFolder();
        EXPECT_FALSE(main->photoF);
        EXPECT_EQ(main->Title(), "Trip");
        EXPECT_EQ(main->ImgNumLabel()->Text(), "4 images");
    });
}

// The Ctrl+period press is sent synchronously from inside the slot for the fourth insertion, so
// the load must stop before it adds a fifth photo.
TEST_F(LoadingTest, CtrlPeriodStopsALoadAtOnce) {
    host->folderAnswers = {native(numberedFolder("Many", 20))};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        auto* model = static_cast<QListView*>(main->ListBox1()->qwidget())->model();
        // The user presses Ctrl+period while the fourth photo is being added.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] {
            if (model->rowCount() == 4)
                QTest::keyClick(static_cast<QWidget*>(main->widget()), Qt::Key_Period, Qt::ControlModifier);
        });
        main->openFolder();
        EXPECT_EQ(names(*main), (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg", "4.jpg"}));
        EXPECT_EQ(main->ListBox1()->ListIndex(), -1) << "no first-row selection after a stop";
        EXPECT_EQ(main->ImgNumLabel()->Text(), "4 images");
        EXPECT_FALSE(main->ProgressWheel1()->Visible());
        EXPECT_EQ(main->bottomLeftLabel()->Text(), "Resize window to scale photo.");
        EXPECT_FALSE(main->loadingImages);
        EXPECT_EQ(main->Label2()->Text(), "No image selected")
            << "the preview claims no load once it has stopped";
        // Selecting a row and then clearing the selection runs the selection handler again. The
        // label must still read "No image selected" afterwards.
        main->ListBox1()->setListIndex(0);
        main->ListBox1()->setListIndex(-1);
        EXPECT_EQ(main->Label2()->Text(), "No image selected");
    });
}

// Files removed while a folder loads: a photo listed already and one ahead of
// the loop deleted, the one ahead is skipped and every other still listed; a folder that is gone (its stick
// pulled) ends the load with the photos listed so far, none selected.
TEST_F(LoadingTest, FilesRemovedDuringALoadLoseNoLaterPhotoAndAGoneFolderEndsIt) {
    // The expected names 1.jpg to 20.jpg, in the order the list shows them.
    std::vector<std::string> all;
    for (int i = 1; i <= 20; ++i)
        all.push_back(std::to_string(i) + ".jpg");
    // Four runs: the folder is either chosen or dropped, and either the whole folder or just two
    // files are deleted. Each run writes a fresh folder and removes it afterwards, so the names
    // can be reused.
    for (const bool dropped : {false, true}) {
        for (const bool folderGone : {false, true}) {
            const QString folder = numberedFolder(dropped ? "Dropped" : "Chosen", 20);
            const std::string what = std::string(dropped ? "dropped, " : "chosen, ") +
                                     (folderGone ? "the folder removed" : "1.jpg and 15.jpg removed");
            host->folderAnswers = {native(folder)};
            runTessivoWith([&] {
                auto main = MainWindow::instance();
                auto* view = static_cast<QListView*>(main->ListBox1()->qwidget());
                // The deletion happens when the second row arrives. By then 1.jpg is already
                // listed and 15.jpg lies ahead of the loop.
                QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, [&] {
                    if (view->model()->rowCount() != 2)
                        return;
                    if (folderGone)
                        EXPECT_TRUE(QDir(folder).removeRecursively());
                    else
                        for (const char* name : {"/1.jpg", "/15.jpg"})
                            EXPECT_TRUE(QFile::remove(folder + name));
                });
                if (dropped) {
                    ASSERT_TRUE(dropFiles(view->viewport(), {native(folder)}));
                    // A dropped folder loads while the event loop runs, so the test waits for
                    // loadingImages to clear. openFolder returns only when its load has ended.
                    ASSERT_TRUE(waitFor([&] { return !main->loadingImages; }, 10000)) << what;
                } else {
                    main->openFolder();
                }
                const std::vector<std::string> listed = names(*main);
                if (folderGone) {
                    // Thread1 may have opened a few photos ahead before the folder went.
                    const std::size_t expected = dropped ? listed.size() : 2;
                    EXPECT_GE(listed.size(), 2u) << what;
                    EXPECT_LT(listed.size(), all.size()) << what;
                    EXPECT_EQ(listed, std::vector<std::string>(all.begin(), all.begin() + long(expected)))
                        << what;
                    EXPECT_EQ(main->ListBox1()->ListIndex(), -1) << what;
                    EXPECT_EQ(main->Label2()->Text(), "No image selected") << what;
                } else {
                    std::vector<std::string> expected = all;
                    // Index 14 is "15.jpg", the deleted photo that lay ahead of the loop. 1.jpg
                    // stays, because it was listed before its file went.
                    expected.erase(expected.begin() + 14);
                    EXPECT_EQ(listed, expected) << what;
                    EXPECT_EQ(main->ListBox1()->ListIndex(), 0) << what;
                }
                EXPECT_FALSE(main->ProgressWheel1()->Visible()) << what;
                EXPECT_EQ(main->bottomLeftLabel()->Text(), "Resize window to scale photo.") << what;
                EXPECT_FALSE(main->loadingImages) << what;
            });
            // This clears the folders from the runs that deleted only two files. In the other runs
            // the folder is already gone, and the call just fails.
            QDir(folder).removeRecursively();
        }
    }
}

// Names that are no UTF-8 (Latin-1, from an old camera) are shown apart, each
// such byte as "%" and two hex digits, while the rows and the file-name label
// hold the real bytes that copies and renames use.
TEST_F(LoadingTest, NamesThatAreNoUtf8AreShownApartAndKeptAsTheirBytes) {
    // The folder is made with mkdir on raw bytes, so its name holds a byte that is not valid
    // UTF-8.
    const std::string folder = native(dir.path()) + "/Fotos\xE9";
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    const std::string names[] = {"caf\xE8.jpg", "caf\xE9.jpg"};
    for (const std::string& name : names)
        ASSERT_EQ(
            std::rename(photos::write(dir.path(), "made.jpg", 80, 60).c_str(), (folder + "/" + name).c_str()),
            0);
    host->folderAnswers = {folder};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        main->openFolder();
        // The title shows the non-UTF-8 byte as "%" and two hex digits.
        EXPECT_EQ(static_cast<QWidget*>(main->widget())->windowTitle(), "Fotos%E9");
        const auto* label = static_cast<QLabel*>(main->Label3()->qwidget());
        const char* shown[] = {"caf%E8.jpg", "caf%E9.jpg"};
        ASSERT_EQ(main->ListBox1()->ListCount(), 2);
        for (int row = 0; row < 2; ++row) {
            main->ListBox1()->setListIndex(row);
            // The QLabel shows the escaped text, while Label3's own Text() and the row's path
            // return the original bytes.
            EXPECT_EQ(label->text().toStdString(), shown[row]);
            EXPECT_EQ(main->Label3()->Text(), names[row]);
            EXPECT_EQ(tk::RuntimeGetFolderItem(main->ListBox1()->Cell(row, 1))->nativePath(),
                      folder + "/" + names[row]);
        }
    });
}

// Closing the window or quitting during a load ends it at the next photo, as
// Ctrl+period does, and the application with it: of many photos, at most one
// more is listed after the user left.
TEST_F(LoadingTest, ClosingOrQuittingDuringALoadEndsItAtTheNextPhoto) {
    // With 60 photos and the user leaving at the third insertion, a load that ignored the leave
    // would list far more than four.
    constexpr int photoCount = 60, leftAt = 3;
    const std::string folder = native(numberedFolder("Many", photoCount));
    const std::pair<const char*, std::function<void(MainWindow&)>> leaves[] = {
        {"closing the window", [](MainWindow& main) { main.widget()->close(); }},
        {"Quit", [](MainWindow& main) { menuAction(main, "&File", "Quit")->trigger(); }},
    };
    for (const bool dropped : {false, true}) {
        for (const auto& [what, leave] : leaves) {
            host->folderAnswers = {folder};
            int listed = 0;
            // Because scriptQuits is set, the run ends when the application quits itself, and
            // status is its exit code.
            const int status = runTessivoWith(
                [&, &leave = leave] {
                    auto main = MainWindow::instance();
                    auto* view = static_cast<QListView*>(main->ListBox1()->qwidget());
                    // The window itself is not held here: it would outlive the run, Thread1 with it.
                    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted,
                                     [&, window = main.get()] {
                                         // listed keeps counting the insertions made after the
                                         // leave, and the check below allows at most leftAt + 1 =
                                         // 4.
                                         if (++listed == leftAt)
                                             leave(*window);
                                     });
                    if (dropped)
                        ASSERT_TRUE(dropFiles(view->viewport(), {folder}));
                    else
                        main->openFolder();
                },
                {.documents = {}, .scriptQuits = true});
            EXPECT_EQ(status, 0) << what;
            EXPECT_LE(listed, leftAt + 1) << what << (dropped ? ", a dropped folder" : ", a chosen folder")
                                          << ": listed " << listed << " of " << photoCount;
        }
    }
}

// The first folder has 30 photos, so its load is still running when the second folder, with three
// photos, replaces it.
TEST_F(LoadingTest, AFolderDroppedDuringALoadEndsWithItsOwnPhotosAlone) {
    const std::string first = native(numberedFolder("First", 30));
    const std::string second = native(numberedFolder("Second", 3));
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        QWidget* viewport = static_cast<QListView*>(main->ListBox1()->qwidget())->viewport();
        // This text must come back once the second load ends: the first load was cancelled, so it
        // must not leave its own status message behind.
        main->bottomLeftLabel()->setText("before");
        // The second folder is dropped in the first load's pause after its second photo.
        auto* model = static_cast<QListView*>(main->ListBox1()->qwidget())->model();
        bool secondDropped = false;
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] {
            // std::exchange returns false only the first time. The Second folder's own second
            // insertion therefore does not drop it again.
            if (model->rowCount() != 2 || std::exchange(secondDropped, true))
                return;
            // A zero-delay timer moves the drop out of the insertion slot, into the first load's
            // pause, while its status and wheel still show.
            QTimer::singleShot(0, [&] {
                EXPECT_EQ(main->bottomLeftLabel()->Text(), "Ctrl + period to cancel...");
                EXPECT_TRUE(main->ProgressWheel1()->Visible());
                EXPECT_TRUE(dropFiles(viewport, {second}));
            });
        });
        ASSERT_TRUE(dropFiles(viewport, {first}));
        ASSERT_TRUE(waitFor([&] { return secondDropped && !main->loadingImages; }, 10000));
        EXPECT_EQ(names(*main), (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg"}));
        EXPECT_EQ(main->Title(), "Second");
        EXPECT_FALSE(main->ProgressWheel1()->Visible());
        EXPECT_EQ(main->bottomLeftLabel()->Text(), "before");
        EXPECT_EQ(main->ListBox1()->ListIndex(), 0);
    });
}

// Photos decoded ahead of the loop give the thumbnails that decoding each on its own gives.
TEST_F(LoadingTest, AStoppedOrSupersededLoadOfPhotosListsWhatOneAtATimeWould) {
    // Two folders with hues 180 apart, so Few's thumbnails cannot match Many's.
    const std::string many = native(photoFolder("Many", 30, 0));
    const std::string few = native(photoFolder("Few", 6, 180));
    struct Case {
        const char* how;
        bool superseded; // by a folder dropped during Thread1's load, else stopped with Ctrl+period
        std::vector<std::string> listed;
    };
    // The stopped case presses Ctrl+period at five rows. The superseded case ends with all six
    // photos of Few.
    for (const Case& c : {Case{"stopped", false, {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"}},
                          Case{"superseded", true, {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}}}) {
        runTessivoWith([&] {
            auto main = MainWindow::instance();
            auto* view = static_cast<QListView*>(main->ListBox1()->qwidget());
            if (c.superseded) {
                ASSERT_TRUE(dropFiles(view->viewport(), {many}));
                // Few is dropped once Many has at least two rows, so Many's load is still running
                // in the background.
                ASSERT_TRUE(waitFor([&] { return main->ListBox1()->ListCount() >= 2; }));
                ASSERT_TRUE(dropFiles(view->viewport(), {few}));
                ASSERT_TRUE(waitFor([&] { return !main->loadingImages; }, 10000));
                EXPECT_EQ(main->Title(), "Few");
            } else {
                host->folderAnswers = {many};
                QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, [&] {
                    if (view->model()->rowCount() == 5)
                        QTest::keyClick(static_cast<QWidget*>(main->widget()), Qt::Key_Period,
                                        Qt::ControlModifier);
                });
                main->openFolder();
            }
            EXPECT_EQ(names(*main), c.listed) << c.how;
            const std::vector<QImage> shown = thumbnails(*main);
            // QImage equality compares pixels. The thumbnails that came from the loading path must
            // equal the ones made after each file is decoded afresh.
            EXPECT_TRUE(shown == thumbnailsOneAtATime(*main)) << c.how;
        });
    }
}

TEST_F(LoadingTest, ClosingTheWindowDuringALoadOfPhotosEndsItAndItsDecodes) {
    constexpr int photoCount = 40;
    const std::string many = native(photoFolder("Many", photoCount, 0));
    int listed = 0, listedAtClose = -1;
    const int status = runTessivoWith(
        [&] {
            auto main = MainWindow::instance();
            auto* view = static_cast<QListView*>(main->ListBox1()->qwidget());
            // listed counts every insertion, including any after the close, which the check below
            // limits to one more.
            QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, [&] { ++listed; });
            ASSERT_TRUE(dropFiles(view->viewport(), {many}));
            ASSERT_TRUE(waitFor([&] { return listed >= 3; }));
            listedAtClose = listed;
            main->widget()->close();
        },
        {.documents = {}, .scriptQuits = true});
    EXPECT_EQ(status, 0);
    EXPECT_LE(listed, listedAtClose + 1)
        << "listed " << listed << " of " << photoCount << ", " << listedAtClose << " when the window closed";
    // The decode pool must report itself idle once the run has returned, so no decode is still
    // working.
    EXPECT_TRUE(tk::DecodePool::instance().idle()) << "the decode pool ended with the application";
}

// folderAnswers is left empty, so openFolder meets a cancelled dialog while the dropped load is
// still running.
TEST_F(LoadingTest, ACancelledFolderDialogDoesNotEndADroppedFolderLoad) {
    const std::string folder = native(numberedFolder("Dropped", 12));
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        QWidget* viewport = static_cast<QListView*>(main->ListBox1()->qwidget())->viewport();
        ASSERT_TRUE(dropFiles(viewport, {folder}));
        ASSERT_TRUE(waitFor([&] { return main->ListBox1()->ListCount() >= 1; }));
        main->openFolder(); // the dialog is cancelled
        ASSERT_TRUE(waitFor([&] { return !main->loadingImages; }, 10000));
        // All 12 photos arrive: the cancel did not stop the load.
        EXPECT_EQ(main->ListBox1()->ListCount(), 12);
        EXPECT_EQ(main->Title(), "Dropped");
    });
}

// The three queued answers are used in order: one.jpg for the button push, then two.jpg and the
// text file for the two openPhoto calls.
TEST_F(LoadingTest, OnePhotoIsAddedAfterTheOthersAndSelected) {
    const std::string one = photos::write(dir.path(), "one.jpg", 80, 60);
    const std::string two = photos::write(dir.path(), "two.jpg", 80, 60);
    const std::string text = photos::writeBytes(dir.path(), "photo.jpg", "only text");
    host->fileAnswers = {one, two, text};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        main->PushButton2()->Push();
        EXPECT_EQ(main->ImgNumLabel()->Text(), "1 images");
        main->openPhoto();
        EXPECT_EQ(names(*main), (std::vector<std::string>{"one.jpg", "two.jpg"}));
        EXPECT_EQ(main->ListBox1()->ListIndex(), 1);
        // The third answer is a .jpg that is only text, so no row is added and the count stays at
        // 2.
        main->openPhoto();
        EXPECT_EQ(main->ListBox1()->ListCount(), 2);
        EXPECT_EQ(main->ImgNumLabel()->Text(), "2 images");
    });
}

// The handed photo is 300 wide and the listed one 80, so the canvas width shows which of the two
// the preview holds.
TEST_F(LoadingTest, DocumentsHandedOverAreAppendedAndRowZeroIsSelected) {
    const std::string listed = photos::write(dir.path(), "listed.jpg", 80, 60);
    const std::string handed = photos::write(dir.path(), "handed.jpg", 300, 201);
    const std::string text = photos::writeBytes(dir.path(), "notes.txt", "words");
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        auto file = tk::makeRef<tk::FolderItem>(listed);
        main->addAThumb(file->OpenAsPicture(), file);
        App::instance()->Event_OpenDocument(tk::makeRef<tk::FolderItem>(handed));
        EXPECT_EQ(names(*main), (std::vector<std::string>{"listed.jpg", "handed.jpg"}));
        EXPECT_EQ(main->ListBox1()->ListIndex(), 0);
        EXPECT_EQ(main->theFileName, "listed.jpg") << "row 0's photo is shown after the handed photo";
        // Row 0 was selected already: the preview still shows row 0's photo.
        App::instance()->Event_OpenDocument(tk::makeRef<tk::FolderItem>(handed));
        EXPECT_EQ(main->Canvas1()->pic->Width(), 80);
        EXPECT_EQ(main->Label3()->Text(), "listed.jpg");
        // The text file adds no row. Its only effect is the "No picture available" message.
        App::instance()->Event_OpenDocument(tk::makeRef<tk::FolderItem>(text));
        EXPECT_EQ(host->messages, (std::vector<std::string>{"No picture available"}));
        EXPECT_EQ(main->ListBox1()->ListCount(), 3);
    });
}

TEST_F(LoadingTest, DocumentsNamedAtLaunchArriveAfterTheSplash) {
    const std::string folder = native(numberedFolder("Launch", 2));
    // The folder is passed as a launch document, as if named on the command line.
    RunOptions options;
    options.documents = {folder};
    runTessivoWith(
        [&] {
            // The window may not exist yet when the script starts, so openInstance is polled until
            // the window exists and has listed both photos.
            ASSERT_TRUE(waitFor([] {
                auto main = MainWindow::openInstance<MainWindow>();
                return main && !main->loadingImages && main->ListBox1()->ListCount() == 2;
            }));
            EXPECT_EQ(MainWindow::instance()->Title(), "Launch");
        },
        options);
}

} // namespace
