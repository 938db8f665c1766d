// Renaming on the disks people carry photos on: FUSE sticks that can neither
// rename without replacing nor link, and folders that ignore case.
#include "toolkit/files/FolderItem.h"

#include "tests/support/MountedDisk.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Fixture run once per kind of mounted disk; each test gets a folder of its own under the sandbox,
// made fresh in SetUp and removed whole in TearDown.
class RenameOnDisksTest : public ::testing::TestWithParam<MountedDisk::Kind> {
  protected:
    void SetUp() override {
        std::string pattern = testenv::sandboxPath() + "/disk-XXXXXX";
        // mkdtemp replaces the trailing XXXXXX inside pattern's own buffer and returns null on
        // failure, so after the check pattern holds the path of the folder it made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static void write(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    // The stream tests false only when the open failed, so a file that cannot be opened reads as
    // "<missing>" while an empty file reads as "".
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return in ? content.str() : "<missing>";
    }
    // Every name in the folder with its content, in byte order.
    static Names contents(const std::string& folder) {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().native() + "=" + read(entry.path().native()));
        // Sorting removes the order the file system lists entries in, which differs between disks,
        // so two listings compare equal whatever that order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

TEST_P(RenameOnDisksTest, RenamesWithoutEverReplacingAndChangesCaseInPlace) {
    MountedDisk disk(GetParam(), dir);
    SKIP_UNLESS_MOUNTED(disk);
    // Whether this disk kind ignores case; only the TAKEN.JPG case depends on it.
    const bool folds = MountedDisk::foldsCase(GetParam());
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        bool renamed;
    };
    const Case cases[] = {
        {"a free name", "a.jpg", "Summer1.jpg", true},
        {"a name another file holds", "a.jpg", "taken.jpg", false},
        // On a folder that ignores case the other spelling is the other file's name.
        {"another spelling of another file's name", "a.jpg", "TAKEN.JPG", !folds},
        {"another spelling of its own name", "IMG_0001.JPG", "img_0001.jpg", true},
    };
    // Each case starts from an empty "case" folder holding just the photo and taken.jpg, and the
    // folder is removed at the end, so no case sees another's files.
    for (const Case& c : cases) {
        const std::string folder = disk.folder() + "/case";
        std::filesystem::create_directory(folder);
        write(folder + "/" + c.from, "photo");
        write(folder + "/taken.jpg", "other");
        tk::FolderItem item(folder + "/" + c.from);
        item.setName(c.to);
        // The name the photo must end up under: when the rename is refused the item keeps its old
        // path, e.g. a.jpg stays a.jpg when taken.jpg is asked for.
        const std::string kept = c.renamed ? c.to : c.from;
        EXPECT_EQ(item.nativePath(), folder + "/" + kept) << c.what;
        // Both entries are expected with their contents, so a rename that replaced taken.jpg, or
        // one that left a second copy of the photo, shows as a mismatch.
        Names expected{kept + "=photo", "taken.jpg=other"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(contents(folder), expected) << c.what;
        std::filesystem::remove_all(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, RenameOnDisksTest,
                         ::testing::ValuesIn(MountedDisk::everyKind),
                         [](const auto& info) { return std::string(MountedDisk::name(info.param)); });

} // namespace
