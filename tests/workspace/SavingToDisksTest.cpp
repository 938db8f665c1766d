// Saving copies onto the disks people carry photos on: FUSE sticks (exFAT and
// FAT32, which fold case; NTFS, which does not), a case-folding ext4 folder,
// and a folder on the home disk. On each, no listed photo, earlier copy or
// older file is lost, whatever the spelling of its name, the length of its
// name, or the room left on the disk; every copy is the right photo's.
#include "tests/support/AppFixture.h"
#include "tests/support/MountedDisk.h"
#include "tests/support/PhotoFiles.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnvironment.h"

#include "workspace/MainWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Place = MountedDisk::Place;

QString qpath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string hashOfBytes(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::string hashOf(const std::string& path) {
    QFile file(qpath(path));
    return file.open(QIODevice::ReadOnly) ? hashOfBytes(file.readAll()) : "<missing>";
}

QSize sizeOf(const std::string& path) {
    return QImageReader(qpath(path)).size();
}

class SavingToDisksTest : public AppTest, public ::testing::WithParamInterface<Place> {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        std::string pattern = testenv::sandboxPath() + "/disks-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ + "/home1");
        fs::create_directories(root_ + "/home2");
        if (GetParam().disk) {
            disk_.emplace(*GetParam().disk, root_);
            SKIP_UNLESS_MOUNTED(*disk_);
            stick_ = disk_->folder();
            trash_ = disk_->mountPoint() + "/.Trash-" + std::to_string(::geteuid());
        } else {
            stick_ = root_ + "/copies";
            fs::create_directories(stick_);
            // A home trash of this test's own, which no earlier test has filled.
            dataHome_.emplace("XDG_DATA_HOME", root_ + "/data");
            trash_ = root_ + "/data/Trash";
        }
        folds_ = [&] {
            photos::writeBytes(qpath(stick_), "Probe", "x");
            const bool folds = fs::exists(stick_ + "/pROBE");
            fs::remove(stick_ + "/Probe");
            return folds;
        }();
    }
    void TearDown() override {
        disk_.reset();
        fs::remove_all(root_);
    }

    std::string photo(const char* folder, const std::string& name, int width, int height) const {
        return photos::write(qpath(root_ + "/" + folder), QString::fromStdString(name), width, height);
    }
    // Lists the photos, selects them all and saves them into the stick's folder.
    void saveAll(const std::vector<std::string>& files) {
        host->folderAnswers = {stick_};
        runTessivoWith([&] {
            auto main = MainWindow::instance();
            for (const auto& file : files) {
                auto item = tk::makeRef<tk::FolderItem>(file);
                main->addAThumb(item->OpenAsPicture(), item);
            }
            for (int row = 0; row < main->ListBox1()->ListCount(); ++row)
                main->ListBox1()->setSelected(row, true);
            main->saveAllPhotos();
        });
    }
    // The names in the stick's folder, hidden ones too, but for the trash.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(stick_))
            if (entry.path().filename().string().rfind(".Trash", 0) != 0)
                found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string trashInfo(const std::string& name) const {
        QFile file(qpath(trash_ + "/info/" + name + ".trashinfo"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    // The path the trash records for a file of the stick's folder.
    std::string recorded(const std::string& name) const {
        if (!disk_)
            return stick_ + "/" + name;
        return stick_ == disk_->mountPoint() ? name
                                             : stick_.substr(disk_->mountPoint().size() + 1) + "/" + name;
    }

    std::optional<MountedDisk> disk_;
    std::optional<ScopedVariable> dataHome_;
    std::string root_, stick_, trash_;
    bool folds_ = false;
};

// Listed photos and copies of one name in other spellings: on a folder that
// folds case they are one name, which neither a listed photo nor an earlier
// copy gives up; an older file of another spelling goes to the trash under
// the name it had.
TEST_P(SavingToDisksTest, NoListedPhotoOrCopyIsTrashedOrReplacedWhateverTheSpellingOfItsName) {
    const std::string listedOnStick = photos::write(qpath(stick_), "IMG_0001.JPG", 280, 210);
    photos::writeBytes(qpath(stick_), "OLD.JPG", "an older file");
    const std::string listedBytes = hashOf(listedOnStick);
    saveAll({listedOnStick, photo("home1", "img_0001.jpg", 300, 200), photo("home1", "A.jpg", 320, 240),
             photo("home2", "a.jpg", 340, 260), photo("home1", "old.jpg", 360, 270)});

    EXPECT_EQ(hashOf(listedOnStick), listedBytes);
    EXPECT_EQ(sizeOf(stick_ + "/A.jpg"), QSize(320, 240));
    if (folds_) {
        EXPECT_EQ(names(), (std::vector<std::string>{"A.jpg", "IMG_0001.JPG", "a 2.jpg", "old.jpg"}));
        EXPECT_EQ(sizeOf(stick_ + "/a 2.jpg"), QSize(340, 260));
        EXPECT_EQ(sizeOf(stick_ + "/old.jpg"), QSize(360, 270));
        EXPECT_EQ(host->messages,
                  (std::vector<std::string>{
                      "2 copies were not saved, because they would have replaced photos in the list.",
                      "1 file of the same name was moved to the trash."}));
        EXPECT_EQ(hashOf(trash_ + "/files/OLD.JPG"), hashOfBytes("an older file"));
        EXPECT_NE(trashInfo("OLD.JPG").find("\nPath=" + recorded("OLD.JPG") + "\n"), std::string::npos)
            << trashInfo("OLD.JPG");
        EXPECT_EQ(fs::exists(trash_ + "/files") ? std::distance(fs::directory_iterator(trash_ + "/files"), {})
                                                : 0,
                  1)
            << "the listed photo stays out of the trash";
    } else {
        EXPECT_EQ(names(), (std::vector<std::string>{"A.jpg", "IMG_0001.JPG", "OLD.JPG", "a.jpg",
                                                     "img_0001.jpg", "old.jpg"}));
        EXPECT_EQ(sizeOf(stick_ + "/a.jpg"), QSize(340, 260));
        EXPECT_EQ(sizeOf(stick_ + "/img_0001.jpg"), QSize(300, 200));
        EXPECT_EQ(host->messages,
                  (std::vector<std::string>{
                      "1 copy was not saved, because it would have replaced a photo in the list."}));
    }
}

// A disk too full for a copy keeps the older file of its name where it was;
// the copies that fit are written, and no part of a copy is left behind.
TEST_P(SavingToDisksTest, ACopyThatDoesNotFitLeavesTheOlderFileOfItsNameInPlace) {
    if (!disk_)
        GTEST_SKIP()
            << "the home disk is not filled here: file-size limits stand in for a full one elsewhere";
    // A photo of noise, whose copy is large, and a small plain one.
    QImage noise(1172, 862, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    const std::string big = root_ + "/home1/big.jpg";
    ASSERT_TRUE(noise.save(qpath(big), "jpeg", 95));
    const std::string small = photo("home2", "small.jpg", 40, 30);
    photos::writeBytes(qpath(stick_), "big.jpg", "an older file");

    // The disk filled up but for a little room.
    const std::string filler = stick_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(64 * 1024, 'f');
    off_t written = 0;
    for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;)
        written += n;
    ASSERT_EQ(::ftruncate(fd, written > 48 * 1024 ? written - 48 * 1024 : 0), 0);
    ::fsync(fd);
    ::close(fd);
    saveAll({big, small});

    EXPECT_EQ(hashOf(stick_ + "/big.jpg"), hashOfBytes("an older file"));
    EXPECT_EQ(sizeOf(stick_ + "/small.jpg"), QSize(40, 30));
    EXPECT_EQ(names(), (std::vector<std::string>{"big.jpg", "filler", "small.jpg"}));
    EXPECT_FALSE(fs::exists(trash_ + "/files/big.jpg"));
    EXPECT_EQ(host->messages,
              (std::vector<std::string>{"1 copy could not be written to the chosen folder."}));
}

// Names at the length limit: the older file of that name goes to the trash
// (under a name shortened so that its info fits) and the run ends; a second
// copy of that name is numbered within the limit.
TEST_P(SavingToDisksTest, NamesAtTheLengthLimitEndTheRunAndLoseNoCopy) {
    const std::string name = std::string(251, 'n') + ".jpg";
    const std::string numbered = std::string(249, 'n') + " 2.jpg";
    photos::writeBytes(qpath(stick_), QString::fromStdString(name), "an older file");
    if (!fs::exists(stick_ + "/" + name))
        GTEST_SKIP() << "this disk takes no names of 255 bytes";
    saveAll({photo("home1", name, 300, 200), photo("home2", name, 320, 240)});

    EXPECT_EQ(names(), (std::vector<std::string>{numbered, name}));
    EXPECT_EQ(sizeOf(stick_ + "/" + name), QSize(300, 200));
    EXPECT_EQ(sizeOf(stick_ + "/" + numbered), QSize(320, 240));
    EXPECT_EQ(host->messages, (std::vector<std::string>{"1 file of the same name was moved to the trash."}));
    std::vector<std::string> trashed;
    for (const auto& entry : fs::directory_iterator(trash_ + "/files"))
        if (hashOf(entry.path()) == hashOfBytes("an older file"))
            trashed.push_back(entry.path().filename());
    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_LE(trashed[0].size() + std::string(".trashinfo").size(), 255u);
    EXPECT_NE(trashInfo(trashed[0]).find("\nPath=" + recorded(name) + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Disks, SavingToDisksTest,
                         ::testing::ValuesIn(MountedDisk::homeAndEveryKind()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
