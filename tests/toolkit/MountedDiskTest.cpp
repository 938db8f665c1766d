// The disks the saving tests run on behave as the sticks people carry photos
// on: each keeps a file's bytes, and those that fold case find a file under
// any spelling of its name.
#include "tests/support/MountedDisk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class MountedDiskTest : public ::testing::TestWithParam<MountedDisk::Kind> {};

TEST_P(MountedDiskTest, KeepsBytesAndFoldsCaseAsItsKindDoes) {
    QTemporaryDir dir;
    {
        MountedDisk disk(GetParam(), QFile::encodeName(dir.path()).toStdString());
        SKIP_UNLESS_MOUNTED(disk);
        const QString folder = QFile::decodeName(disk.folder().c_str());
        QFile written(folder + "/Photo.jpg");
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("bytes of a photo");
        written.close();
        QFile read(folder + "/Photo.jpg");
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), "bytes of a photo");
        EXPECT_EQ(QFile::exists(folder + "/pHOTO.JPG"), MountedDisk::foldsCase(GetParam()));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "unmounted, its mount point gone";
}

INSTANTIATE_TEST_SUITE_P(Disks, MountedDiskTest,
                         ::testing::ValuesIn(MountedDisk::everyKind),
                         [](const auto& info) { return std::string(MountedDisk::name(info.param)); });

} // namespace
