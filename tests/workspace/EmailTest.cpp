// E-mailing photos: which copies are written where, and the parameter lists
// the e-mail scripts get.
#include "tests/support/AppFixture.h"
#include "tests/support/PhotoFiles.h"
#include "tests/support/RecordingScript.h"
#include "tests/support/Trash.h"

#include "workspace/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// Empties the application's temporary folder before each test, so that the existence and size
// checks on files there see only what this test's sends wrote.
class EmailTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        temporary = tk::SpecialFolder::Temporary()->nativePath();
        for (const auto& entry : fs::directory_iterator(temporary))
            fs::remove_all(entry.path());
    }
    // Puts a file in the list as opening it would: its decoded picture and its file item are
    // handed to addAThumb together.
    static void add(MainWindow& main, const std::string& path) {
        auto file = tk::makeRef<tk::FolderItem>(path);
        main.addAThumb(file->OpenAsPicture(), file);
    }
    std::string inTemporary(const std::string& name) const { return temporary + "/" + name; }
    // Reads only the image header, so it gives the written size without decoding; a missing or
    // unreadable file gives an invalid QSize, which matches no expected size.
    static QSize sizeOf(const std::string& path) {
        return QImageReader(QFile::decodeName(path.c_str())).size();
    }

    QTemporaryDir dir;
    std::string temporary;
};

// The 1172 x 862 photo is fitted to the preview at half scale, 586 x 431. That fitted picture is
// sent as PNG bytes, even though the copy keeps the ".jpg" name.
TEST_F(EmailTest, OnePhotoGoesOutAsThePreviewsFittedPictureAndThenToTheTrash) {
    RecordingScript script(resourcesFolder(), "YBPageThumbnail-51.jpeg");
    const std::string photo = photos::write(dir.path(), "a photo.jpg", 1172, 862);
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        add(*main, photo);
        main->ListBox1()->setListIndex(0);
        auto canvas = main->Canvas1();
        // Sending only after the preview has reached 586 pixels wide, because the copy written is
        // the preview's fitted picture.
        ASSERT_TRUE(waitFor([&] { return canvas->scaledPic && canvas->scaledPic->Width() == 586; }));
        main->sendOnePhoto();
        // Without a selection Label3 names no file: nothing is written, sent or trashed.
        main->ListBox1()->setListIndex(-1);
        ASSERT_EQ(main->Label3()->Text(), "");
        // This second send must start no script: the single run checked below proves it.
        main->sendOnePhoto();
    });
    const auto runs = script.runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::string copy = inTemporary("a photo.jpg");
    EXPECT_EQ(runs[0].arguments, (Texts{copy, "", "Photo"}));
    const QImage sent = QImage::fromData(QByteArray::fromStdString(runs[0].firstFileContent), "png");
    EXPECT_EQ(sent.size(), QSize(586, 431));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::is_directory(temporary));
    EXPECT_TRUE(trashHolds(copy, QByteArray::fromStdString(runs[0].firstFileContent)))
        << "the copy is moved to the Trash once the script has returned";
}

// Sends several selected rows; the script gets their copies' paths joined by carriage returns, in
// row order.
TEST_F(EmailTest, SelectedPhotosGoOutFittedInRowOrderEachCopyWrittenNow) {
    RecordingScript script(resourcesFolder(), "YBPageThumbnail-54.jpeg");
    QDir(dir.path()).mkpath("a");
    QDir(dir.path()).mkpath("b");
    const QString a = QDir(dir.path()).filePath("a");
    std::vector<std::string> files;
    // Row 2's photo is larger than the preview; the others fit it.
    for (int i = 0; i < 6; ++i)
        files.push_back(
            photos::write(a, QString("p%1.jpg").arg(i), i == 2 ? 1172 : 100 + i, i == 2 ? 862 : 80));
    // Has the same file name as row 2 but lies in another folder, so its copy needs a name of its
    // own.
    const std::string twin = photos::write(QDir(dir.path()).filePath("b"), "p2.jpg", 60, 40);
    runTessivoWith([&] {
        auto main = MainWindow::instance();
        for (const auto& file : files)
            add(*main, file);
        add(*main, twin);
        auto list = main->ListBox1();
        list->setListIndex(-1);
        // With nothing selected, only the message is shown and no script runs; four runs are
        // counted below, one per later send.
        main->sendMultiplePhotos();
        EXPECT_EQ(host->messages, Texts{"Select photo(s) to email in the Images list."});

        list->setListIndex(2);
        list->setSelected(5, true);
        main->sendMultiplePhotos();
        EXPECT_EQ(list->ListIndex(), 5) << "the selection ends on the last row";
        EXPECT_EQ(sizeOf(inTemporary("p2.jpg")), QSize(586, 431)) << "fitted into the preview";
        EXPECT_EQ(sizeOf(inTemporary("p5.jpg")), QSize(105, 80));

        // Row 5's file is gone, so the second run lists only p2.
        fs::remove(files[5]);
        list->setListIndex(2);
        list->setSelected(5, true);
        main->sendMultiplePhotos();

        // Two photos of one file name go out as two files.
        list->setListIndex(2);
        list->setSelected(6, true);
        // The second "p2.jpg" is written as "p2 2.jpg", so the first copy is not overwritten.
        main->sendMultiplePhotos();
        EXPECT_EQ(sizeOf(inTemporary("p2.jpg")), QSize(586, 431));
        EXPECT_EQ(sizeOf(inTemporary("p2 2.jpg")), QSize(60, 40));

        // A file that holds no picture: Label3 still names the row before, whose
        // copy is neither written again nor listed.
        std::ofstream(files[3]) << "not a picture";
        list->setListIndex(3);
        main->sendMultiplePhotos();
        // No new message is raised; the fourth run gets an empty path list.
        EXPECT_EQ(host->messages.size(), 1u);
    });
    const std::string cr = "\r";
    const auto runs = script.runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].arguments, (Texts{inTemporary("p2.jpg") + cr + inTemporary("p5.jpg"), "", "Photos"}));
    EXPECT_EQ(runs[1].arguments, (Texts{inTemporary("p2.jpg"), "", "Photos"}));
    EXPECT_EQ(runs[2].arguments, (Texts{inTemporary("p2.jpg") + cr + inTemporary("p2 2.jpg"), "", "Photos"}));
    EXPECT_EQ(runs[3].arguments, (Texts{"", "", "Photos"}));
    // p3 held no picture, so no copy of it was ever written.
    EXPECT_FALSE(fs::exists(inTemporary("p3.jpg")));
    EXPECT_EQ(sizeOf(inTemporary("p2.jpg")), QSize(586, 431));
}

} // namespace
