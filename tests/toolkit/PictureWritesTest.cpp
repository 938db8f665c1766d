// Copies written behind a loop: the bytes of copies written at once, every
// write ended and told of on the loop's thread, also when the pool stops.
#include "tests/support/FileSystemLimits.h"
#include "tests/support/RunTime.h"
#include "tests/support/Skip.h"

#include "toolkit/core/Ref.h"
#include "toolkit/files/FolderItem.h"
#include "toolkit/pictures/DecodePool.h"
#include "toolkit/pictures/Picture.h"
#include "toolkit/pictures/PictureWrites.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace tk;

namespace {

Ref<Picture> picture(int seed) {
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x + seed * 41) % 256, (y * seed) % 256, (x ^ y) % 256));
    return makeRef<Picture>(image);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PictureWritesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRunTime();
        QDir(dir.path()).mkdir("at-once");
        QDir(dir.path()).mkdir("behind");
    }
    Ref<FolderItem> file(const QString& folder, int i) const {
        return makeRef<FolderItem>(
            QFile::encodeName(dir.filePath(QString("%1/copy-%2.jpg").arg(folder).arg(i))).toStdString());
    }
    QTemporaryDir dir;
};

// Copies written at once and behind, in each way a file is written before it takes its name.
class PictureWritesEachWayTest : public PictureWritesTest, public ::testing::WithParamInterface<Temporaries> {
  protected:
    void SetUp() override {
        PictureWritesTest::SetUp();
        if (GetParam() == Temporaries::named)
            noUnnamedFiles.emplace();
        else if (!makesUnnamedFiles(QFile::encodeName(dir.path()).toStdString()))
            SKIP_BECAUSE("the temporary folder's file system makes no unnamed files (O_TMPFILE)");
    }
    std::optional<NoUnnamedFiles> noUnnamedFiles;
};

TEST_P(PictureWritesEachWayTest, CopiesWrittenBehindAreTheCopiesWrittenAtOnceAndEachIsToldOfHereBeforeItHasItsName) {
    const int n = 3 * DecodePool::workerCount() + 2; // more than are under way at once
    std::vector<int> told(std::size_t(n), 0);
    bool toldElsewhere = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    {
        PictureWrites writes;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(file("at-once", i)->SaveAsJPEG(picture(i)));
            const std::string path = file("behind", i)->nativePath();
            writes.WriteBeside(path, picture(i), [&, i, path](PictureWrites::Written written) {
                told[std::size_t(i)] += !written ? 100 : FolderItem(path).Exists() ? 10 : 1;
                toldElsewhere |= std::this_thread::get_id() != mainThread;
                if (written)
                    written->place(path, false);
            });
        }
        writes.Wait();
    }
    EXPECT_EQ(told, std::vector<int>(std::size_t(n), 1));
    EXPECT_FALSE(toldElsewhere);
    for (int i = 0; i < n; ++i) {
        const QByteArray behind = bytesOf(QString::fromStdString(file("behind", i)->nativePath()));
        EXPECT_FALSE(behind.isEmpty()) << i;
        EXPECT_EQ(behind, bytesOf(QString::fromStdString(file("at-once", i)->nativePath()))) << i;
    }
    for (const char* folder : {"at-once", "behind"})
        EXPECT_EQ(QDir(dir.filePath(folder))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .size(),
                  n)
            << folder << " holds the copies and nothing else";
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureWritesEachWayTest,
                         ::testing::Values(Temporaries::unnamed, Temporaries::named),
                         [](const auto& info) { return nameOf(info.param); });

// A write that fails is told of; those the pool drops are still made; a
// written file that nobody puts in place leaves nothing behind.
TEST_F(PictureWritesTest, AWriteThatFailsIsToldOfAndWritesThePoolDropsAreStillMade) {
    std::vector<bool> written;
    {
        PictureWrites writes;
        writes.WriteBeside(QFile::encodeName(dir.filePath("missing/copy.jpg")).toStdString(), picture(1),
                           [&](PictureWrites::Written file) { written.push_back(bool(file)); });
        for (int i = 0; i < 6; ++i)
            writes.WriteBeside(file("behind", i)->nativePath(), picture(i),
                               [&, i](PictureWrites::Written file) {
                                   written.push_back(bool(file));
                                   if (file && i != 5)
                                       file->place(this->file("behind", i)->nativePath(), false);
                               });
        DecodePool::instance().stop(); // as at exit: what no worker has begun is dropped
    }                                  // and the writes are seen to their end here
    EXPECT_EQ(written, (std::vector<bool>{false, true, true, true, true, true, true}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bytesOf(QString::fromStdString(file("behind", i)->nativePath())).left(2),
                  QByteArray("\xFF\xD8"))
            << i;
    EXPECT_EQ(QDir(dir.filePath("behind")).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

// A copy to be put in place at its path as soon as it is written takes the
// name only where no entry holds it; else it comes back unplaced.
TEST_F(PictureWritesTest, ACopyPlacedAtItsPathNeverReplacesAnEntryThere) {
    const std::string taken = file("behind", 0)->nativePath(), free = file("behind", 1)->nativePath();
    QFile older(QString::fromStdString(taken));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older file");
    older.close();
    std::vector<std::pair<bool, bool>> told; // written, placed
    {
        PictureWrites writes;
        for (const std::string& path : {taken, free})
            writes.WriteBeside(
                path, picture(1),
                [&](PictureWrites::Written file) { told.emplace_back(bool(file), file && file->placed()); },
                PictureWrites::Placing::atPath);
    }
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
    EXPECT_EQ(bytesOf(QString::fromStdString(taken)), "an older file");
    EXPECT_EQ(bytesOf(QString::fromStdString(free)).left(2), QByteArray("\xFF\xD8"));
    EXPECT_EQ(QDir(dir.filePath("behind")).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "the unplaced copy leaves nothing behind";
}

} // namespace
