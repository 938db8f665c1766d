// The trash on every disk: each file kept whole with the info that puts it
// back under its own name, also for names at the length limit, names spelt
// otherwise on a case-folding disk, and names that are no UTF-8.
#include "toolkit/files/Trash.h"
#include "toolkit/files/FileName.h"

#include "tests/support/MountedDisk.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : "<missing>";
}

void write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Where the test trashes its files: the home trash's disk, or a disk of its own.
using Place = MountedDisk::Place;

class TrashTest : public ::testing::TestWithParam<Place> {
  protected:
    void SetUp() override {
        std::string pattern = testenv::sandboxPath() + "/trash-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        if (GetParam().disk) {
            disk_.emplace(*GetParam().disk, dir_);
            SKIP_UNLESS_MOUNTED(*disk_);
        }
    }
    void TearDown() override {
        disk_.reset();
        fs::remove_all(dir_);
    }
    std::string folder() const { return disk_ ? disk_->folder() : dir_; }
    // The trash folder that holds files/ and info/, and how paths are recorded there.
    std::string trash() const {
        return disk_ ? disk_->mountPoint() + "/.Trash-" + std::to_string(::geteuid())
                     : std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
    }
    // The path the info records: relative to the top of a disk, else absolute.
    std::string recorded(const std::string& name) const {
        if (!disk_)
            return folder() + "/" + name;
        return folder() == disk_->mountPoint() ? name
                                               : folder().substr(disk_->mountPoint().size() + 1) + "/" + name;
    }
    std::optional<MountedDisk> disk_;
    std::string dir_;
};

TEST_P(TrashTest, KeepsEveryFileWithTheInfoThatPutsItBackUnderItsOwnName) {
    const std::string longName = std::string(251, 'n') + ".jpg"; // 255 bytes: its info's name would not fit
    struct Case {
        const char* what;
        std::string name;     // as the folder lists it
        std::string askedAs;  // the path's spelling of it
        std::string recordAs; // its name in the info, percent-encoded
    } cases[] = {
        {"a plain name", "IMG_0001.JPG", "IMG_0001.JPG", "IMG_0001.JPG"},
        {"a name at the length limit", longName, longName, longName},
        {"a name with spaces and accents", "Été 1.jpg", "Été 1.jpg", "%C3%89t%C3%A9%201.jpg"},
    };
    for (const Case& c : cases) {
        for (const char* content : {"first", "second"}) {
            write(folder() + "/" + c.name, content);
            if (!fs::exists(folder() + "/" + c.name))
                continue; // a disk that takes no such names (FAT through its FUSE driver: ASCII only)
            const std::optional<std::string> inTrash = tk::trash::moveToTrash(folder() + "/" + c.askedAs);
            ASSERT_TRUE(inTrash) << c.what;
            EXPECT_FALSE(fs::exists(folder() + "/" + c.name)) << c.what;
            EXPECT_EQ(read(*inTrash), content) << c.what;
            const std::string trashName = fs::path(*inTrash).filename();
            EXPECT_EQ(fs::path(*inTrash).parent_path(), trash() + "/files") << c.what;
            const std::string info = trash() + "/info/" + trashName + ".trashinfo";
            EXPECT_LE(trashName.size() + 10, tk::maxNameBytes) << c.what;
            const std::string text = read(info);
            EXPECT_EQ(text.substr(0, text.find("DeletionDate=")),
                      "[Trash Info]\nPath=" + recorded(c.recordAs) + "\n")
                << c.what;
        }
    }
}

// A case-folding disk finds a file under another spelling of its name: it
// goes to the trash, and is put back, under the name it has.
TEST_P(TrashTest, AFileAskedForInAnotherSpellingIsTrashedUnderItsOwn) {
    write(folder() + "/IMG_0001.JPG", "the photo");
    if (!fs::exists(folder() + "/img_0001.jpg"))
        GTEST_SKIP() << "this folder does not fold case";
    const std::optional<std::string> inTrash = tk::trash::moveToTrash(folder() + "/img_0001.jpg");
    ASSERT_TRUE(inTrash);
    EXPECT_EQ(fs::path(*inTrash).filename(), "IMG_0001.JPG");
    EXPECT_EQ(read(*inTrash), "the photo");
    const std::string text = read(trash() + "/info/IMG_0001.JPG.trashinfo");
    EXPECT_NE(text.find("\nPath=" + recorded("IMG_0001.JPG") + "\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Places, TrashTest,
                         ::testing::ValuesIn(MountedDisk::homeAndEveryKind()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrashOnHomeDisk, ANameThatIsNoUtf8IsRecordedByItsBytes) {
    const std::string folder = testenv::sandboxPath() + "/odd";
    fs::create_directories(folder);
    write(folder + "/a\xFF.jpg", "x");
    const std::optional<std::string> inTrash = tk::trash::moveToTrash(folder + "/a\xFF.jpg");
    ASSERT_TRUE(inTrash);
    EXPECT_EQ(read(*inTrash), "x");
    const std::string info = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/info/" +
                             fs::path(*inTrash).filename().string() + ".trashinfo";
    EXPECT_NE(read(info).find("Path=" + folder + "/a%FF.jpg\n"), std::string::npos);
}

} // namespace
