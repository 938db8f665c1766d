// Saving scaled copies: sizes, order, names, what is skipped, stopping, and
// the copies that must not or cannot be written.
#include "tests/support/AppFixture.h"
#include "tests/support/Drops.h"
#include "tests/support/MountedDisk.h"
#include "tests/support/PhotoFiles.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/Trash.h"

#include "workspace/MainWindow.h"

#include "toolkit/pictures/DecodePool.h"
#include "toolkit/windows/WindowWidget.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture that gives every test a photos and a copies folder inside one temporary folder, plus
// helpers to list photos, act in a save run's pause and read the copies back.
class SavingTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The folders are made anew for each test; both paths are kept for the tests and for
        // copySize.
        QDir(dir.path()).mkdir("photos");
        QDir(dir.path()).mkdir("copies");
        photosFolder = dir.filePath("photos");
        copiesFolder = dir.filePath("copies");
    }
    static void add(MainWindow& main, const std::string& path) {
        auto file = tk::makeRef<tk::FolderItem>(path);
        main.addAThumb(file->OpenAsPicture(), file);
    }
    // Lists the photos and selects every row.
    static void listAllSelected(MainWindow& main, const std::vector<std::string>& files) {
        for (const auto& file : files)
            add(main, file);
        for (int row = 0; row < main.ListBox1()->ListCount(); ++row)
            main.ListBox1()->setSelected(row, true);
    }
    // Has act run in the pause of a save run that follows the copy of its photo
    // number `photo` (from 1): the run selects each photo as it saves it.
    static void inPauseAfterPhoto(MainWindow& main, int photo, std::function<void()> act) {
        // The counter sits behind a shared_ptr because the handler is copied into the binding and
        // outlives this call.
        auto changes = std::make_shared<int>(0);
        main.ListBox1()->Change.bind([&main, photo, changes, act = std::move(act)](tk::Listbox& l) {
            // The window's own Change handler still runs first, so the run behaves as it would
            // without the test.
            main.ListBox1_Change(l);
            // Only changes made after binding are counted, and act fires once, on the photo-th
            // change. singleShot(0) runs act from the event loop in the run's pause rather than
            // inside this handler. Example: photo 2 runs act after the second copy.
            if (++*changes == photo)
                QTimer::singleShot(0, act);
        });
    }
    // The native byte form of a path, as the host's folder answers and FolderItem take it.
    static std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }
    QSize copySize(const QString& name) const {
        // Reads only the image header. A missing or unreadable copy gives an invalid QSize, which
        // fails any size expectation.
        return QImageReader(QDir(copiesFolder).filePath(name)).size();
    }
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        // A file that cannot be opened gives an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString photosFolder, copiesFolder;
};

// At the default window size, wide.jpg is halved, 1172x402 to 586x201, while 300x201 already fits
// and stays as it is. The PNG-named copy is written as JPEG. Two folder answers are queued, one
// for each saveAllPhotos call.
TEST_F(SavingTest, CopiesAreFittedIntoThePreviewAndWrittenInRowOrder) {
    const std::string wide = photos::write(photosFolder, "wide.jpg", 1172, 402);
    const std::string small = photos::write(photosFolder, ".b.png", 300, 201, "png"); // hidden, saved alike
    host->folderAnswers = {native(copiesFolder), native(copiesFolder)};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        add(*main, wide);
        add(*main, small);
        main->ListBox1()->setListIndex(1);
        // Row 1 is current and row 0 is added to the selection, so both rows are saved, in row
        // order.
        main->ListBox1()->setSelected(0, true);
        main->saveAllPhotos();
        EXPECT_EQ(copySize("wide.jpg"), QSize(586, 201));
        EXPECT_EQ(copySize(".b.png"), QSize(300, 201)) << "never enlarged";
        EXPECT_EQ(QImageReader(QDir(copiesFolder).filePath(".b.png")).format(), "jpeg");
        EXPECT_EQ(main->ListBox1()->ListIndex(), 1) << "the selection ends on the last saved row";
        EXPECT_EQ(host->folderRequests.at(0).prompt, "Choose a location to save the photos.");
        EXPECT_EQ(main->bottomLeftLabel()->Text(), "Resize window to scale photo.");

        // A larger window makes larger copies.
        main->setWidth(1416);
        main->setHeight(986);
        // The short wait lets the resize take effect before the next save scales to it.
        QTest::qWait(1);
        // The first copy's bytes are kept, so the trash can be checked for exactly that file.
        const QByteArray earlierCopy = contentOf(QDir(copiesFolder).filePath("wide.jpg"));
        main->ListBox1()->setListIndex(0);
        main->saveAllPhotos();
        // The larger window fits the whole photo, so the copy is the photo's own 1172x402.
        EXPECT_EQ(copySize("wide.jpg"), QSize(1172, 402));
        EXPECT_EQ(host->messages,
                  (std::vector<std::string>{"1 file of the same name was moved to the trash."}))
            << "the earlier copy";
        EXPECT_TRUE(trashHolds(native(QDir(copiesFolder).filePath("wide.jpg")), earlierCopy));
    });
}

// The photos of a run are decoded ahead and their copies written behind it,
// side by side: each copy is still the very bytes of one made on its own.
TEST_F(SavingTest, CopiesOfARunAreTheBytesOfCopiesMadeOneAtATime) {
    // Each photo gets its own colours. For example, the hue i*29 % 360 runs 29, 58, ..., 348 for i
    // from 1 to 12, with no repeat, so no two copies can match by chance.
    std::vector<std::string> files;
    for (int i = 1; i <= 12; ++i)
        files.push_back(photos::write(photosFolder, QString("%1.jpg").arg(i), 1200, 900, "jpeg",
                                      QColor::fromHsv(i * 29 % 360, 200, 200),
                                      QColor::fromHsv(i * 53 % 360, 90, 120)));
    host->folderAnswers = {native(copiesFolder)};
    QDir(dir.path()).mkdir("alone");
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        listAllSelected(*main, files);
        main->saveAllPhotos();
        EXPECT_TRUE(host->messages.empty());
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Nothing decoded during the run serves this copy.
            ASSERT_TRUE(photos::renew(files[i]));
            auto file = tk::makeRef<tk::FolderItem>(files[i]);
            const QString name = QString::fromStdString(file->Name());
            // The single copy goes through the same scaleForSaving at the same window size as the
            // run, so the two must agree byte for byte.
            ASSERT_TRUE(tk::makeRef<tk::FolderItem>(native(dir.filePath("alone/" + name)))
                            ->SaveAsJPEG(main->scaleForSaving(file->OpenAsPicture())));
            QFile inRun(QDir(copiesFolder).filePath(name)), alone(dir.filePath("alone/" + name));
            ASSERT_TRUE(inRun.open(QIODevice::ReadOnly)) << name.toStdString();
            ASSERT_TRUE(alone.open(QIODevice::ReadOnly));
            EXPECT_TRUE(inRun.readAll() == alone.readAll()) << name.toStdString();
        }
    });
}

// What the user does in a pause of a run, after its second copy: every copy
// carries its own photo's name and pixels, a photo removed before its turn is
// not saved and no other is skipped, and closing or quitting ends the run at
// once, with no second main window.
TEST_F(SavingTest, WhatTheUserDoesInARunsPausesNeverMisnamesOrSkipsACopy) {
    // Told apart by their widths: p1.jpg is 101 wide, p4.png 104.
    const QStringList names = {"p1.jpg", "p2.jpg", "p3.jpg", "p4.png"};
    // A photo's width identifies it, so a copy carrying another photo's pixels is caught by its
    // size.
    std::map<QString, int> widthOf;
    std::vector<std::string> files;
    for (int i = 1; i <= 4; ++i) {
        widthOf[names[i - 1]] = 100 + i;
        files.push_back(photos::write(photosFolder, names[i - 1], 100 + i, 60, i == 4 ? "png" : "jpeg"));
    }
    const QString otherFolder = dir.filePath("other"), moreCopies = dir.filePath("more copies");
    QDir().mkdir(otherFolder);
    QDir().mkdir(moreCopies);
    photos::write(otherFolder, "q1.jpg", 50, 50);
    const std::string dropped = photos::write(dir.path(), "dropped.jpg", 90, 60);

    struct Case {
        const char* what;
        std::function<void(MainWindow&)> act;
        QStringList copies;          // in the run's folder
        QStringList moreCopies = {}; // in the folder of a second Save Selected
        bool quits = false;
    };
    // Selecting a row and pushing PushButton5 removes that row, as the case labels starting with
    // "-" show.
    const auto removeRow = [](MainWindow& main, int row) {
        main.ListBox1()->setListIndex(row);
        main.PushButton5()->Push();
    };
    // After the second copy, row 1 (p2) is the current row. Removing row 2 (p3) before its turn
    // leaves p3 unsaved. Closing, Quit and Open Folder stop the run after p2. A second Save
    // Selected saves just the row then selected, p2, into another folder, while the first run goes
    // on to save all four.
    const Case cases[] = {
        {"closing the window",
         [](MainWindow& main) { main.widget()->close(); },
         {"p1.jpg", "p2.jpg"},
         {},
         true},
        {"Quit",
         [](MainWindow& main) { menuAction(main, "&File", "Quit")->trigger(); },
         {"p1.jpg", "p2.jpg"},
         {},
         true},
        {"- on the current row", [&](MainWindow& main) { removeRow(main, 1); }, names},
        {"- on a row ahead", [&](MainWindow& main) { removeRow(main, 2); }, {"p1.jpg", "p2.jpg", "p4.png"}},
        {"- on a row behind", [&](MainWindow& main) { removeRow(main, 0); }, names},
        {"a drop",
         [&](MainWindow& main) {
             ASSERT_TRUE(
                 dropFiles(static_cast<QListView*>(main.ListBox1()->qwidget())->viewport(), {dropped}));
         },
         names},
        {"Open Folder",
         [&](MainWindow& main) {
             host->folderAnswers.push_back(native(otherFolder));
             main.Toolbar11()->OpenFolder->action()->trigger();
         },
         {"p1.jpg", "p2.jpg"}},
        {"Save Selected again",
         [&](MainWindow& main) {
             host->folderAnswers.push_back(native(moreCopies));
             main.Toolbar11()->Save->action()->trigger();
         },
         names,
         {"p2.jpg"}},
    };
    for (const Case& c : cases) {
        // Both folders are emptied of files, hidden ones too, before each case; the folders
        // themselves stay.
        for (const QString& folder : {copiesFolder, moreCopies})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(QDir(folder).filePath(name));
        // One answer is queued for the run's own prompt; the cases that raise another prompt push
        // their own answer.
        host->folderAnswers = {native(copiesFolder)};
        bool secondMainWindow = false;
        // The two cases that end the application from inside the script pass quits as scriptQuits.
        // Every case must still finish with status 0.
        const int status = runTessivoWith(
            [&] {
                auto main = MainWindow::instance();
                listAllSelected(*main, files);
                inPauseAfterPhoto(*main, 2, [&] { c.act(*main); });
                main->Toolbar11()->Save->action()->trigger();
                // A MainWindow open after the run that differs from the script's window would mean
                // closing or quitting brought up a new one.
                const auto open = tk::Window::openInstance<MainWindow>();
                secondMainWindow = open && open.get() != main.get();
            },
            {.documents = {}, .scriptQuits = c.quits});
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_FALSE(secondMainWindow) << c.what;
        // Decoding ahead must not outlive the run, however it ended.
        EXPECT_TRUE(tk::DecodePool::instance().idle()) << c.what;
        for (const auto& [folder, expected] :
             {std::pair{copiesFolder, c.copies}, std::pair{moreCopies, c.moreCopies}}) {
            const QStringList written = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
            EXPECT_EQ(written.join(" | ").toStdString(), expected.join(" | ").toStdString()) << c.what;
            for (const QString& name : written)
                EXPECT_EQ(QImageReader(QDir(folder).filePath(name)).size(), QSize(widthOf[name], 60))
                    << c.what << ": " << name.toStdString();
        }
    }
}

// A file in the copies' folder that the user lists in a pause of the run is a
// listed photo from then on: a later copy of its name leaves it where it is.
TEST_F(SavingTest, AFileListedInARunsPauseIsNeverReplacedByALaterCopy) {
    const std::vector<std::string> files = {photos::write(photosFolder, "p1.jpg", 101, 60),
                                            photos::write(photosFolder, "p2.jpg", 102, 60)};
    // An unlisted file that already holds the second copy's name in the copies folder.
    const std::string inCopies = photos::write(copiesFolder, "p2.jpg", 30, 30);
    host->folderAnswers = {native(copiesFolder)};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        listAllSelected(*main, files);
        auto list = main->ListBox1();
        // It is listed by a drop after the first copy, so when p2's turn comes that file is a
        // listed photo and is refused as a target.
        inPauseAfterPhoto(*main, 1, [&] {
            ASSERT_TRUE(dropFiles(static_cast<QListView*>(list->qwidget())->viewport(), {inCopies}));
        });
        main->Toolbar11()->Save->action()->trigger();
        EXPECT_EQ(list->ListCount(), 3);
    });
    // These checks run after the application has ended. p1 was copied, while p2.jpg is still the
    // dropped 30x30 file.
    EXPECT_EQ(copySize("p1.jpg"), QSize(101, 60));
    EXPECT_EQ(copySize("p2.jpg"), QSize(30, 30));
    EXPECT_EQ(host->messages,
              (std::vector<std::string>{
                  "1 copy was not saved, because it would have replaced a photo in the list."}));
}

// A name that links to a copy this run writes is that copy's name too, also
// while the copy is still being written.
TEST_F(SavingTest, ANameLinkedToACopyOfTheRunGivesTheNextNumber) {
    const std::vector<std::string> files = {photos::write(photosFolder, "Other.jpg", 80, 60),
                                            photos::write(photosFolder, "IMG.jpg", 80, 60)};
    // An unlisted Other.jpg in the copies folder, 10x10, so it cannot be mistaken for a copy.
    const std::string other = photos::write(copiesFolder, "Other.jpg", 10, 10);
    const QByteArray otherBytes = contentOf(QString::fromStdString(other));
    // The relative link target resolves within the copies folder, so IMG.jpg there names the same
    // file as Other.jpg. Other.jpg's copy sends the old file to the trash. IMG.jpg's name then
    // leads to a copy of this run, so that copy becomes "IMG 2.jpg". Only the one earlier file is
    // reported.
    ASSERT_EQ(::symlink("Other.jpg", native(QDir(copiesFolder).filePath("IMG.jpg")).c_str()), 0);
    host->folderAnswers = {native(copiesFolder)};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        listAllSelected(*main, files);
        main->saveAllPhotos();
        EXPECT_EQ(host->messages,
                  (std::vector<std::string>{"1 file of the same name was moved to the trash."}));
        EXPECT_EQ(copySize("Other.jpg"), QSize(80, 60));
        EXPECT_EQ(copySize("IMG 2.jpg"), QSize(80, 60));
        EXPECT_TRUE(trashHolds(other, otherBytes));
    });
}

// A file already in the chosen folder under a copy's name: a listed photo is
// never replaced, nor passed to a numbered copy; any other file goes to the
// trash first, or, where the trash refuses it, stays and the copy is numbered.
TEST_F(SavingTest, AFileAlreadyInTheFolderIsNeverLost) {
    // fitted is original scaled to 586 wide with its proportions kept: 586/800 = 0.7325, and 500 ×
    // 0.7325 ≈ 366. earlier is square so that a surviving earlier file stands out from any copy.
    const QSize original(800, 500), fitted(586, 366), earlier(1000, 1000);
    struct Case {
        const char* what;
        std::vector<QString> listed; // relative to the test's folder, in row order
        QString earlier;             // an unlisted file already in the copies' folder, when not empty
        bool trashRefuses;
        std::map<QString, QSize> copies; // the copies' folder afterwards
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"an earlier file goes to the trash",
         {"a/same.jpg"},
         "same.jpg",
         false,
         {{"same.jpg", fitted}},
         {"1 file of the same name was moved to the trash."}},
        {"the trash refuses it",
         {"a/same.jpg"},
         "same.jpg",
         true,
         {{"same.jpg", earlier}, {"same 2.jpg", fitted}},
         {}},
        {"a listed photo of a numbered name",
         {"a/IMG.jpg", "b/IMG.jpg", "copies/IMG 2.jpg"},
         "",
         false,
         {{"IMG.jpg", fitted}, {"IMG 2.jpg", original}, {"IMG 3.jpg", fitted}},
         {"1 copy was not saved, because it would have replaced a photo in the list."}},
    };
    for (const Case& c : cases) {
        QTemporaryDir scene;
        const QString copies = scene.filePath("copies");
        QDir(scene.path()).mkpath("copies");
        std::vector<std::string> files;
        for (const QString& photo : c.listed) {
            QDir(scene.path()).mkpath(QFileInfo(photo).path());
            files.push_back(photos::write(scene.filePath(QFileInfo(photo).path()),
                                          QFileInfo(photo).fileName(), original.width(), original.height()));
        }
        QByteArray earlierBytes;
        if (!c.earlier.isEmpty())
            earlierBytes = contentOf(
                QString::fromStdString(photos::write(copies, c.earlier, earlier.width(), earlier.height())));
        // A fresh data folder for each case. A plain file named "Trash" stands where the trash
        // folder would be made under XDG_DATA_HOME, so moving to the trash fails.
        const QString data = scene.filePath("data");
        QDir().mkpath(data);
        if (c.trashRefuses)
            photos::writeBytes(data, "Trash", "a file where the trash would be");
        // The variable holds for this case's run and is restored when the case's iteration ends.
        ScopedVariable dataHome("XDG_DATA_HOME", native(data));
        // The host's messages persist across cases within one test, so they are cleared first.
        host->messages.clear();
        host->folderAnswers = {native(copies)};
        runTessivoWith([&] {
            auto main = MainWindow::instance();
            listAllSelected(*main, files);
            main->saveAllPhotos();
        });
        // Renders each file as "name WxH" in name order, so a mismatch reads plainly in the
        // failure.
        const auto described = [](const std::map<QString, QSize>& files) {
            QStringList names;
            for (const auto& [name, size] : files)
                names << QString("%1 %2x%3").arg(name).arg(size.width()).arg(size.height());
            return names.join(" | ").toStdString();
        };
        std::map<QString, QSize> left;
        for (const QString& name : QDir(copies).entryList(QDir::Files | QDir::Hidden))
            left[name] = QImageReader(QDir(copies).filePath(name)).size();
        EXPECT_EQ(described(left), described(c.copies)) << c.what;
        EXPECT_EQ(host->messages, c.messages) << c.what;
        // The trash is checked only where there was an earlier file and the trash accepted it.
        if (!c.earlier.isEmpty() && !c.trashRefuses) {
            EXPECT_TRUE(trashHolds(native(QDir(copies).filePath(c.earlier)), earlierBytes)) << c.what;
        }
    }
}

// Three photos all named IMG_0001.jpg, saved three ways, each into its own folder. Rows keep their
// order: row 0 takes the plain name and rows 1 and 2 take " 2" and " 3". Two older files per
// folder go to the trash, so each way reports the same message once.
TEST_F(SavingTest, PhotosOfOneNameGiveNumberedCopiesAndOlderFilesGoToTheTrash) {
    // Three cameras' first photos, told apart by their sizes.
    const QSize sizes[] = {{400, 300}, {300, 200}, {200, 100}};
    std::vector<std::string> files;
    for (int camera = 0; camera < 3; ++camera) {
        const QString folder = photosFolder + QString("/camera%1").arg(camera);
        QDir().mkdir(folder);
        files.push_back(photos::write(folder, "IMG_0001.jpg", sizes[camera].width(), sizes[camera].height()));
    }
    struct Way {
        const char* what;
        std::function<void(MainWindow&, const QString& into)> save;
    };
    const Way ways[] = {
        {"Save Selected",
         [&](MainWindow& main, const QString& into) {
             host->folderAnswers.push_back(native(into));
             main.Toolbar11()->Save->action()->trigger();
         }},
        {"the bevel button's save menu",
         [&](MainWindow& main, const QString& into) {
             host->folderAnswers.push_back(native(into));
             main.BevelButton1_ContextualMenuAction(
                 *main.BevelButton1(), tk::makeRef<tk::MenuItem>("Save scaled copy of selected photo as..."));
         }},
        {"Thread2",
         [&](MainWindow& main, const QString& into) {
             // Thread2 is run directly with saveF already set, so no folder is asked for; the
             // script waits until the thread is no longer running.
             main.saveF = tk::makeRef<tk::FolderItem>(native(into));
             main.Thread2()->Run();
             ASSERT_TRUE(waitFor([&] { return !main.Thread2()->isRunning(); }));
         }},
    };
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        for (const auto& file : files)
            add(*main, file);
        for (const Way& way : ways) {
            const QString into = copiesFolder + "/" + way.what;
            QDir().mkdir(into);
            // Files of those names from before the run make way for the copies.
            photos::writeBytes(into, "IMG_0001.jpg", "an older file in " + QByteArray(way.what));
            photos::writeBytes(into, "IMG_0001 2.jpg", "another older file in " + QByteArray(way.what));
            // All three rows are selected again for each way, since a run leaves the selection on
            // its last saved row.
            for (int row = 0; row < 3; ++row)
                main->ListBox1()->setSelected(row, true);
            way.save(*main, into);
            // QDir's default name order puts a space before ".", so the numbered names sort ahead
            // of "IMG_0001.jpg".
            EXPECT_EQ(QDir(into).entryList(QDir::Files | QDir::Hidden).join(" | ").toStdString(),
                      "IMG_0001 2.jpg | IMG_0001 3.jpg | IMG_0001.jpg")
                << way.what;
            EXPECT_EQ(QImageReader(into + "/IMG_0001.jpg").size(), sizes[0]) << way.what;
            EXPECT_EQ(QImageReader(into + "/IMG_0001 2.jpg").size(), sizes[1]) << way.what;
            EXPECT_EQ(QImageReader(into + "/IMG_0001 3.jpg").size(), sizes[2]) << way.what;
            EXPECT_TRUE(
                trashHolds(native(into + "/IMG_0001.jpg"), "an older file in " + QByteArray(way.what)));
            EXPECT_TRUE(trashHolds(native(into + "/IMG_0001 2.jpg"),
                                   "another older file in " + QByteArray(way.what)));
        }
        EXPECT_EQ(host->messages,
                  std::vector<std::string>(3, "2 files of the same names were moved to the trash."));
    });
}

// First call: nothing is selected, so only the message is raised and no folder is asked for.
// Second call: row 0 is selected but no folder answer is queued, so saveF must stay unset and
// nothing be written.
TEST_F(SavingTest, NothingSelectedOrACancelledDialogWritesNothing) {
    const std::string photo = photos::write(photosFolder, "a.jpg", 80, 60);
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        add(*main, photo);
        main->ListBox1()->setListIndex(-1);
        main->saveAllPhotos();
        EXPECT_EQ(host->messages, (std::vector<std::string>{"Select photo(s) to save in the Images list."}));
        EXPECT_TRUE(host->folderRequests.empty());
        main->ListBox1()->setListIndex(0);
        main->saveAllPhotos();
        EXPECT_FALSE(main->saveF);
        EXPECT_TRUE(QDir(copiesFolder).isEmpty());
    });
}

TEST_F(SavingTest, AMissingSourceIsSkippedSilentlyAndCtrlPeriodStopsTheRun) {
    std::vector<std::string> files;
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
        files.push_back(photos::write(photosFolder, name, 80, 60));
    host->folderAnswers = {native(copiesFolder), native(copiesFolder)};
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        for (const auto& file : files)
            add(*main, file);
        auto list = main->ListBox1();
        for (int row = 0; row < 3; ++row)
            list->setSelected(row, true);
        // The second photo is deleted after listing while its folder remains, so the run skips it
        // without a word.
        QFile::remove(QString::fromStdString(files[1]));
        main->saveAllPhotos();
        EXPECT_TRUE(QFile::exists(QDir(copiesFolder).filePath("1.jpg")));
        EXPECT_FALSE(QFile::exists(QDir(copiesFolder).filePath("2.jpg")));
        EXPECT_TRUE(QFile::exists(QDir(copiesFolder).filePath("3.jpg")));
        EXPECT_TRUE(host->messages.empty()) << "a missing source photo is not reported";

        // Ctrl+period pressed as the second row is selected.
        photos::write(photosFolder, "2.jpg", 80, 60);
        QDir(copiesFolder).removeRecursively();
        QDir(dir.path()).mkdir("copies");
        for (int row = 0; row < 3; ++row)
            list->setSelected(row, true);
        int changes = 0;
        std::string hintDuringTheRun;
        // The counter starts after the rows are reselected, so change 2 is the run selecting its
        // second row. The hint is recorded there, before Ctrl+period is pressed.
        list->Change.bind([&](tk::Listbox& l) {
            main->ListBox1_Change(l);
            if (++changes == 2) {
                hintDuringTheRun = main->bottomLeftLabel()->Text();
                QTest::keyClick(static_cast<QWidget*>(main->widget()), Qt::Key_Period, Qt::ControlModifier);
            }
        });
        main->saveAllPhotos();
        EXPECT_EQ(hintDuringTheRun, "Ctrl + period to cancel...");
        EXPECT_TRUE(QFile::exists(QDir(copiesFolder).filePath("1.jpg")));
        EXPECT_FALSE(QFile::exists(QDir(copiesFolder).filePath("2.jpg")));
        // The run stops before writing the second copy, stays on row 1 and restores the resting
        // hint.
        EXPECT_FALSE(QFile::exists(QDir(copiesFolder).filePath("3.jpg")));
        EXPECT_EQ(list->ListIndex(), 1);
        EXPECT_EQ(main->bottomLeftLabel()->Text(), "Resize window to scale photo.");
    });
}

// Photos whose folder or stick is gone when their turn comes are told, in
// one sentence; a photo deleted from a folder that is still there is not.
TEST_F(SavingTest, PhotosWhoseFolderOrStickIsGoneAreTold) {
    // Done once with a plain folder that is removed and once with a mounted exFAT stick that is
    // taken away; the stick pass skips where it cannot be mounted. Rows 2 and 3 lie in the lost
    // place and are reported together. Row 4 is deleted from a folder that remains and is skipped
    // silently, leaving copies of rows 1 and 5.
    for (const bool stick : {false, true}) {
        QTemporaryDir place;
        std::unique_ptr<MountedDisk> disk;
        QString away = place.filePath("away");
        if (stick) {
            disk = std::make_unique<MountedDisk>(MountedDisk::Kind::exfat, native(place.path()));
            SKIP_UNLESS_MOUNTED(*disk);
            away = QFile::decodeName(disk->folder().c_str());
        } else {
            QDir(place.path()).mkdir("away");
        }
        const std::vector<std::string> files{
            photos::write(photosFolder, "1.jpg", 80, 60), photos::write(away, "2.jpg", 80, 60),
            photos::write(away, "3.jpg", 80, 60), photos::write(photosFolder, "4.jpg", 80, 60),
            photos::write(photosFolder, "5.jpg", 80, 60)};
        host->folderAnswers = {native(copiesFolder)};
        host->messages.clear();
        runTessivoWith([&] {
            auto main = MainWindow::instance();
            listAllSelected(*main, files);
            QFile::remove(QString::fromStdString(files[3]));
            if (stick)
                disk.reset(); // pulled
            else
                ASSERT_TRUE(QDir(away).removeRecursively());
            main->saveAllPhotos();
            EXPECT_EQ(QDir(copiesFolder).entryList(QDir::Files), (QStringList{"1.jpg", "5.jpg"})) << stick;
            EXPECT_EQ(host->messages,
                      (std::vector<std::string>{
                          "2 copies were not saved, because their photos could no longer be found."}))
                << stick;
        });
        // Done outside the application's run, so the next pass starts with an empty copies folder.
        QDir(copiesFolder).removeRecursively();
        QDir(dir.path()).mkdir("copies");
    }
}

TEST_F(SavingTest, ListedPhotosAreNeverReplacedAndUnwritableCopiesAreReported) {
    const std::string original = photos::write(photosFolder, "a.jpg", 1172, 402);
    const std::string other = photos::write(photosFolder, "b.jpg", 1172, 402);
    // The link makes copies/b.jpg lead to the listed photos/b.jpg.
    QFile::link(photosFolder + "/b.jpg", copiesFolder + "/b.jpg"); // another spelling of a listed photo
    const QByteArray before = [&] {
        QFile f(QString::fromStdString(original));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A folder that vanished after it was chosen: nobody, root included, can write there.
    host->folderAnswers = {native(photosFolder), native(copiesFolder), native(dir.filePath("vanished"))};
    // Three runs, each answered by the next queued folder. Into the photos' own folder, both
    // copies would replace listed photos. In copies, b.jpg leads to a listed photo, so only a.jpg
    // is saved. In the vanished folder, neither copy can be written. Each run raises one message.
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        add(*main, original);
        add(*main, other);
        main->ListBox1()->setSelected(0, true);
        main->ListBox1()->setSelected(1, true);
        main->saveAllPhotos(); // into the photos' own folder
        // Both rows are selected again, since a run leaves only its last saved row selected.
        main->ListBox1()->setSelected(0, true);
        main->ListBox1()->setSelected(1, true);
        main->saveAllPhotos(); // b.jpg there is a link to a listed photo
        main->ListBox1()->setSelected(0, true);
        main->ListBox1()->setSelected(1, true);
        main->saveAllPhotos(); // a folder that is gone
    });
    QFile f(QString::fromStdString(original));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before) << "the original photo is untouched";
    // The listed b.jpg keeps its full size, so no copy was written through the link.
    EXPECT_EQ(QImageReader(QString::fromStdString(other)).size(), QSize(1172, 402));
    EXPECT_EQ(copySize("a.jpg"), QSize(586, 201)) << "the other copy was saved";
    EXPECT_EQ(host->messages,
              (std::vector<std::string>{
                  "2 copies were not saved, because they would have replaced photos in the list.",
                  "1 copy was not saved, because it would have replaced a photo in the list.",
                  "2 copies could not be written to the chosen folder."}));
}

} // namespace
