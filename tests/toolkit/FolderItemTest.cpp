/*
 * Tests tk::FolderItem and the text streams and pending files behind it against the real file
 * system. Each test works in a fresh case folder that mkdtemp makes inside the process sandbox.
 * The test makes files with plain POSIX or std calls, acts through FolderItem, TextOutputStream,
 * TextInputStream or posix::PendingFile, and reads the outcome back with the same plain calls.
 * PendingFileTest runs each of its cases once with named temporaries and once with unnamed ones.
 * WriterElsewhere forks a child process that stops midway through a pending write, so that a
 * killed writer and a living one can be told apart.
 */
#include "toolkit/files/FolderItem.h"
#include "toolkit/files/PosixFile.h"
#include "toolkit/files/TextStream.h"

#include "tests/support/FileSystemLimits.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/Skip.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Trash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tk;

mode_t modeOf(const std::string& path) {
    struct stat st;
    // lstat reports a symbolic link's own mode and not its target's. Only permission bits are
    // kept, and a missing path gives 0.
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Each test works in a fresh folder inside the sandbox.
class FolderItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testenv::sandboxPath() + "/case-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so pattern then holds the case folder's path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        folder = makeRef<FolderItem>(dir);
    }
    void TearDown() override {
        // Owner rights are given back to the case folder before removal, because some tests chmod
        // it or what is inside it.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    static void write(const std::string& path, const std::string& content) {
        // The file is truncated and written in binary mode, so the bytes arrive exactly as given.
        std::ofstream(path, std::ios::binary) << content;
    }
    // The file's content, or "<missing>".
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "<missing>";
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // All names in a folder, hidden ones too, in byte order.
    static std::vector<std::string> entries(const std::string& folderPath) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folderPath))
            names.push_back(entry.path().filename().native());
        // Sorting std::string compares bytes, so "." names sort ahead of letters.
        // directory_iterator never yields "." or "..".
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
    Ref<FolderItem> folder;
};

using Names = std::vector<std::string>;

TEST_F(FolderItemTest, AbsolutePathRoundTripsEveryName) {
    // Each name holds something a path text could mistake: colons, a newline, bytes that are not
    // UTF-8, a backslash or glob characters.
    const Names names = {"a:b",        ":",           "::x::",     "line\nbreak", "-rf",         "--",
                         "with space", " lead",       "trail ",    "\xFF\xFE",    "caf\xC3\xA9", "...",
                         ".hidden",    "back\\slash", "tab\there", "*?["};
    for (const std::string& name : names) {
        write(path(name), "x");
        const Ref<FolderItem> item = folder->Child(name);
        ASSERT_TRUE(item) << testing::PrintToString(name);
        const std::string text = item->AbsolutePath();
        const Ref<FolderItem> back = RuntimeGetFolderItem(text);
        ASSERT_TRUE(back) << testing::PrintToString(text);
        EXPECT_EQ(back->nativePath(), path(name));
        EXPECT_EQ(back->Name(), name);
        EXPECT_TRUE(back->Exists()) << testing::PrintToString(text);
        // Colons separate the components of the text form, so a child's text is its parent's text
        // with ":inner" added.
        EXPECT_EQ(back->Child("inner")->AbsolutePath(), text + ":inner");
    }
}

TEST_F(FolderItemTest, AbsolutePathForm) {
    EXPECT_EQ(FolderItem("/").AbsolutePath(), ":");
    // In the text form, slashes between folders become colons and a colon inside a name becomes a
    // slash.
    EXPECT_EQ(FolderItem("/home/u/a:b.jpg").AbsolutePath(), "home:u:a/b.jpg");
    EXPECT_EQ(RuntimeGetFolderItem(":")->nativePath(), "/");
    EXPECT_EQ(RuntimeGetFolderItem("home:u:a/b.jpg")->nativePath(), "/home/u/a:b.jpg");
    // The component "/.." is the name ":..", which is allowed because it is not ".." itself.
    EXPECT_EQ(RuntimeGetFolderItem("x:/..:y")->nativePath(), "/x/:../y");
}

TEST_F(FolderItemTest, TextsThatAreNoPathGiveNil) {
    // The texts rejected here hold an empty component (a doubled, leading or trailing colon), a
    // "." or ".." component, or a NUL byte. The empty text is not among them; it has a meaning of
    // its own, tested next.
    const Names texts = {"a::b",
                         ":a",
                         "a:",
                         "::",
                         ":::",
                         "a:.:b",
                         "a:..",
                         ".",
                         "..",
                         std::string("a\0b", 3),
                         std::string("a:\0", 3)};
    for (const std::string& text : texts)
        EXPECT_FALSE(RuntimeGetFolderItem(text)) << testing::PrintToString(text);
}

TEST_F(FolderItemTest, EmptyTextNamesTheExecutablesFolder) {
    const Ref<FolderItem> item = RuntimeGetFolderItem("");
    ASSERT_TRUE(item);
    // /proc/self/exe names the running test binary, so the folder it is in must hold a child of
    // that name.
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").filename().native();
    EXPECT_TRUE(item->Child(executable)->Exists());
}

TEST_F(FolderItemTest, PathsAreNormalisedLexically) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/./b/", "/a/b"}, {"//a//b", "/a/b"}, {"/a/b/../c", "/a/c"}, {"/..", "/"}, {"/", "/"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FolderItem(in).nativePath(), out) << in;
    EXPECT_THROW(FolderItem(std::string("/a\0b", 4)), UnsupportedOperationException);
}

TEST_F(FolderItemTest, ChildAndParent) {
    // An empty child name gives the folder itself. A name with a slash, ".", ".." or a NUL byte
    // gives nil.
    EXPECT_EQ(folder->Child("")->nativePath(), dir);
    EXPECT_EQ(folder->Child("x")->nativePath(), dir + "/x");
    EXPECT_EQ(folder->Child("x")->Parent()->nativePath(), dir);
    for (const std::string& bad : Names{"x/y", "/", ".", "..", std::string("x\0y", 3)})
        EXPECT_FALSE(folder->Child(bad)) << testing::PrintToString(bad);
    const FolderItem root("/");
    EXPECT_FALSE(root.Parent());
    EXPECT_EQ(root.Name(), "/");
    EXPECT_EQ(root.Child("etc")->nativePath(), "/etc");
    EXPECT_EQ(FolderItem("/etc").Parent()->nativePath(), "/");
}

TEST_F(FolderItemTest, SetNameRenamesFilesAndFolders) {
    write(path("a.txt"), "A");
    FolderItem file(path("a.txt"));
    file.setName("b.txt");
    EXPECT_EQ(file.nativePath(), path("b.txt"));
    EXPECT_EQ(read(path("b.txt")), "A");
    EXPECT_EQ(entries(dir), Names{"b.txt"});

    FolderItem sub(path("sub"));
    sub.CreateAsFolder();
    ASSERT_TRUE(sub.Directory());
    // A colon is an ordinary character in a native name.
    sub.setName("renamed:sub");
    EXPECT_TRUE(FolderItem(path("renamed:sub")).Directory());
    EXPECT_EQ(sub.nativePath(), path("renamed:sub"));
}

TEST_F(FolderItemTest, SetNameNeverReplaces) {
    write(path("a.txt"), "A");
    write(path("file"), "B");
    FolderItem(path("folder")).CreateAsFolder();
    ASSERT_EQ(::symlink("nowhere", path("dangling").c_str()), 0);
    // A regular file, a folder and a dangling link each count as taken, even though the link
    // resolves to nothing.
    for (const std::string& taken : Names{"file", "folder", "dangling"}) {
        FolderItem item(path("a.txt"));
        item.setName(taken);
        EXPECT_EQ(item.nativePath(), path("a.txt")) << taken;
    }
    EXPECT_EQ(read(path("a.txt")), "A");
    EXPECT_EQ(read(path("file")), "B");
    EXPECT_TRUE(FolderItem(path("folder")).Directory());
    EXPECT_EQ(std::filesystem::read_symlink(path("dangling")), "nowhere");
}

TEST_F(FolderItemTest, SetNameRefusesMissingFilesAndBadNames) {
    FolderItem missing(path("missing"));
    missing.setName("new");
    EXPECT_EQ(missing.nativePath(), path("missing"));
    EXPECT_FALSE(FolderItem(path("new")).Exists());

    write(path("a.txt"), "A");
    // None of these names is a single valid component, so the item keeps its path and nothing new
    // appears in the folder.
    for (const std::string& bad : Names{"", ".", "..", "x/y", std::string("x\0y", 3)}) {
        FolderItem item(path("a.txt"));
        item.setName(bad);
        EXPECT_EQ(item.nativePath(), path("a.txt")) << testing::PrintToString(bad);
    }
    EXPECT_EQ(entries(dir), Names{"a.txt"});
}

TEST_F(FolderItemTest, DisplayNameIsValidUtf8ThatTellsNamesApart) {
    EXPECT_EQ(FolderItem(path("caf\xC3\xA9.jpg")).DisplayName(), "caf\xC3\xA9.jpg");
    // A byte that is not valid UTF-8 shows as a percent escape. Two different native names
    // therefore never share a display name.
    EXPECT_EQ(FolderItem(path("caf\xE9.jpg")).DisplayName(), "caf%E9.jpg");
}

TEST_F(FolderItemTest, ItemsInNaturalOrderHiddenOnesToo) {
    for (const char* name : {"10.jpg", "2.jpg", "1.jpg", "B.jpg", "a.jpg", "A.jpg", ".hidden", "img12.png",
                             "img2.png", "IMG3.png"})
        write(path(name), "x");
    FolderItem(path("sub")).CreateAsFolder();
    // Digit runs compare by value (2 before 10). Case only breaks ties, uppercase first ("A.jpg"
    // before "a.jpg"), so "img2", "IMG3" and "img12" interleave. Hidden files and folders are
    // listed too.
    const Names expected = {".hidden", "1.jpg",    "2.jpg",    "10.jpg",    "A.jpg", "a.jpg",
                            "B.jpg",   "img2.png", "IMG3.png", "img12.png", "sub"};
    ASSERT_EQ(folder->Count(), int(expected.size()));
    Names listed;
    for (int i = 1; i <= folder->Count(); ++i)
        listed.push_back(folder->Item(i)->Name());
    EXPECT_EQ(listed, expected);
    // Items are numbered from 1, so 0 and Count() + 1 give nil.
    EXPECT_FALSE(folder->Item(0));
    EXPECT_FALSE(folder->Item(folder->Count() + 1));
    EXPECT_EQ(folder->Item(1)->Parent()->nativePath(), dir);
}

TEST_F(FolderItemTest, ListingFollowsChangesToTheFolder) {
    write(path("b"), "x");
    EXPECT_EQ(folder->Count(), 1);
    write(path("a"), "x");
    EXPECT_EQ(folder->Count(), 2);
    EXPECT_EQ(folder->Item(1)->Name(), "a");

    // Item() without a new Count() notices the folder changed.
    ::unlink(path("a").c_str());
    // The folder gets a modification time later than any it had, so the unlink is noticed even if
    // it happened within the timestamp's resolution.
    const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), later, 0), 0);
    EXPECT_EQ(folder->Item(1)->Name(), "b");
    EXPECT_FALSE(folder->Item(2));
}

TEST_F(FolderItemTest, ItemsKnowTheirPlaceInTheListingTheyCameFrom) {
    for (const char* name : {"1.jpg", "2.jpg", "10.jpg"})
        write(path(name), "x");
    const Ref<FolderItem> first = folder->Item(1);
    ASSERT_TRUE(first->listedIn());
    EXPECT_EQ(first->listedAt(), 1);
    // Items taken from one reading of the folder share one listing object.
    EXPECT_EQ(folder->Item(3)->listedIn(), first->listedIn()) << "one listing for one reading of the folder";
    // listedAfter(n) gives the item n places further down the same listing: from place 1,
    // listedAfter(2) is place 3, "10.jpg". listedAfter(0) is the item itself, and a place past the
    // end or before it gives nil.
    EXPECT_EQ(first->listedAfter(2)->nativePath(), path("10.jpg"));
    EXPECT_EQ(first->listedAfter(2)->listedAt(), 3);
    EXPECT_EQ(first->listedAfter(0)->nativePath(), first->nativePath());
    EXPECT_FALSE(first->listedAfter(3));
    EXPECT_FALSE(first->listedAfter(-1));

    // The folder read anew gives a new listing; an item keeps the one it came from.
    write(path("3.jpg"), "x");
    const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), later, 0), 0);
    EXPECT_EQ(folder->Item(3)->Name(), "3.jpg");
    EXPECT_NE(folder->Item(3)->listedIn(), first->listedIn());
    // The new reading is 1, 2, 3, 10, but the old listing still ends with 10 at place 3, and first
    // keeps using it.
    EXPECT_EQ(first->listedAfter(2)->Name(), "10.jpg");

    // Items that no listing gave, and a listed item once renamed, stand in none.
    EXPECT_FALSE(FolderItem(path("1.jpg")).listedIn());
    EXPECT_FALSE(folder->Child("1.jpg")->listedIn());
    EXPECT_FALSE(first->Parent()->listedIn());
    // Item(1) of the new listing is "1.jpg". Once it is renamed, it belongs to no listing.
    const Ref<FolderItem> renamed = folder->Item(1);
    renamed->setName("one.jpg");
    ASSERT_EQ(renamed->Name(), "one.jpg");
    EXPECT_FALSE(renamed->listedIn());
    EXPECT_FALSE(renamed->listedAfter(1));
}

TEST_F(FolderItemTest, NoItemsInFilesOrMissingFolders) {
    write(path("file"), "x");
    // A plain file and a missing folder both count as empty.
    EXPECT_EQ(FolderItem(path("file")).Count(), 0);
    EXPECT_FALSE(FolderItem(path("file")).Item(1));
    EXPECT_EQ(FolderItem(path("missing")).Count(), 0);
}

TEST_F(FolderItemTest, CreateTextFileReplacesTheOldFileOnlyOnClose) {
    write(path("notes.txt"), "old\n");
    ::chmod(path("notes.txt").c_str(), 0640);
    const Ref<TextOutputStream> out = folder->Child("notes.txt")->CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("new");
    EXPECT_EQ(read(path("notes.txt")), "old\n");
    // With unnamed temporaries (O_TMPFILE) the file being written takes no name, so only notes.txt
    // is listed; with named ones the temporary is listed as well.
    EXPECT_EQ(folder->Count(), makesUnnamedFiles(dir) ? 1 : 2)
        << "a file being written has no name where it can";
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(read(path("notes.txt")), "new\n");
    EXPECT_EQ(entries(dir), Names{"notes.txt"});
    // The replacement keeps the replaced file's mode, 0640, whatever the umask is.
    EXPECT_EQ(modeOf(path("notes.txt")), 0640u);
}

TEST_F(FolderItemTest, NewTextFileFollowsTheUmask) {
    // A umask of 027 clears group write and every bit for others, so the new file ends at 0640.
    const mode_t old = ::umask(027);
    EXPECT_TRUE(folder->Child("new.txt")->CreateTextFile()->Close());
    ::umask(old);
    EXPECT_EQ(modeOf(path("new.txt")), 0640u);
}

TEST_F(FolderItemTest, OwnerOnlyTextFileIsPrivateWhateverItReplaces) {
    write(path("old.txt"), "old\n");
    ::chmod(path("old.txt").c_str(), 0644);
    // With the umask at 0, the 0600 can only come from ownerOnly. It holds even over a file that
    // was 0644.
    const mode_t old = ::umask(0);
    for (const char* name : {"old.txt", "new.txt"}) {
        const Ref<TextOutputStream> out = folder->Child(name)->CreateTextFile(FileAccess::ownerOnly);
        ASSERT_TRUE(out) << name;
        out->WriteLine("secret");
        EXPECT_TRUE(out->Close());
        EXPECT_EQ(modeOf(path(name)), 0600u) << name;
        EXPECT_EQ(read(path(name)), "secret\n");
    }
    ::umask(old);
    EXPECT_EQ(entries(dir), (Names{"new.txt", "old.txt"}));
}

TEST_F(FolderItemTest, StreamDestroyedWithoutCloseCompletesTheFile) {
    // The stream is a temporary that is destroyed at the end of this statement without Close, and
    // the file still gets its content and its name.
    folder->Child("t.txt")->CreateTextFile()->Write("kept");
    EXPECT_EQ(read(path("t.txt")), "kept");
    EXPECT_EQ(entries(dir), Names{"t.txt"});
}

TEST_F(FolderItemTest, CreateTextFileThroughALinkKeepsTheLink) {
    write(path("real.txt"), "old");
    ASSERT_EQ(::symlink("real.txt", path("link.txt").c_str()), 0);
    const Ref<TextOutputStream> out = folder->Child("link.txt")->CreateTextFile();
    ASSERT_TRUE(out);
    out->Write("new");
    EXPECT_TRUE(out->Close());
    // The write goes through the link to its target, and the link itself is left as it was.
    EXPECT_EQ(std::filesystem::read_symlink(path("link.txt")), "real.txt");
    EXPECT_EQ(read(path("real.txt")), "new");
}

TEST_F(FolderItemTest, NoTextFileWhereNoneCanBeWritten) {
    FolderItem(path("sub")).CreateAsFolder();
    // A folder as the target or a missing parent folder gives no stream, and neither does a parent
    // made read-only (0500) further down.
    EXPECT_FALSE(folder->Child("sub")->CreateTextFile());
    EXPECT_FALSE(folder->Child("missing")->Child("t.txt")->CreateTextFile());
    EXPECT_FALSE(TextOutputStream::Append(folder->Child("sub")));
    PermissionsBind permissions;
    ::chmod(path("sub").c_str(), 0500);
    EXPECT_FALSE(folder->Child("sub")->Child("t.txt")->CreateTextFile());
    EXPECT_FALSE(TextOutputStream::Append(folder->Child("sub")->Child("t.txt")));
}

TEST_F(FolderItemTest, AppendKeepsTheOldContent) {
    write(path("log.txt"), "one\n");
    const Ref<TextOutputStream> out = TextOutputStream::Append(folder->Child("log.txt"));
    ASSERT_TRUE(out);
    out->WriteLine("two");
    // Appended text stays out of the file until Close.
    EXPECT_EQ(read(path("log.txt")), "one\n");
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(read(path("log.txt")), "one\ntwo\n");

    // Appending to a missing file creates it.
    const Ref<TextOutputStream> fresh = TextOutputStream::Append(folder->Child("new.txt"));
    ASSERT_TRUE(fresh);
    fresh->Write("first");
    EXPECT_TRUE(fresh->Close());
    EXPECT_EQ(read(path("new.txt")), "first");
    EXPECT_EQ(entries(dir), (Names{"log.txt", "new.txt"}));
}

TEST_F(FolderItemTest, ReadLineKnowsEveryLineEnd) {
    // \n, \r\n and \r each end a line. "four\r\r\n\n" gives "four" followed by two empty lines:
    // one ended by the \r\n and one by the lone \n.
    write(path("in.txt"), "one\ntwo\r\nthree\rfour\r\r\n\nlast");
    const Ref<TextInputStream> in = folder->Child("in.txt")->OpenAsTextFile();
    ASSERT_TRUE(in);
    Names lines;
    while (!in->EOF_())
        lines.push_back(in->ReadLine());
    EXPECT_EQ(lines, (Names{"one", "two", "three", "four", "", "", "last"}));
    // Reading past the end gives an empty line.
    EXPECT_EQ(in->ReadLine(), "");
}

TEST_F(FolderItemTest, WrittenLinesReadBack) {
    const Names lines = {"caf\xC3\xA9", "", "  spaced  ", "\xE6\x97\xA5"};
    const Ref<TextOutputStream> out = folder->Child("t.txt")->CreateTextFile();
    for (const std::string& line : lines)
        out->WriteLine(line);
    ASSERT_TRUE(out->Close());
    // WriteLine ends every line with a single \n, with no \r.
    EXPECT_EQ(read(path("t.txt")), "caf\xC3\xA9\n\n  spaced  \n\xE6\x97\xA5\n");
    const Ref<TextInputStream> in = folder->Child("t.txt")->OpenAsTextFile();
    Names back;
    while (!in->EOF_())
        back.push_back(in->ReadLine());
    EXPECT_EQ(back, lines);
}

TEST_F(FolderItemTest, NoTextFileToReadWhereNoneIs) {
    FolderItem(path("sub")).CreateAsFolder();
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // Only a regular file is opened, so a missing path, a folder and a FIFO each give nil.
    for (const char* name : {"missing", "sub", "fifo"})
        EXPECT_FALSE(folder->Child(name)->OpenAsTextFile()) << name;
    PermissionsBind permissions;
    write(path("secret"), "x");
    ::chmod(path("secret").c_str(), 0);
    EXPECT_FALSE(folder->Child("secret")->OpenAsTextFile());
}

TEST_F(FolderItemTest, CopyFileToNeverReplaces) {
    write(path("photo.jpg"), "picture");
    FolderItem(path("dest")).CreateAsFolder();
    const Ref<FolderItem> dest = folder->Child("dest");
    folder->Child("photo.jpg")->CopyFileTo(dest);
    EXPECT_EQ(read(path("dest/photo.jpg")), "picture");
    EXPECT_EQ(read(path("photo.jpg")), "picture");

    write(path("photo.jpg"), "changed");
    folder->Child("photo.jpg")->CopyFileTo(dest);
    // The changed source is not copied over the earlier copy, and no numbered second copy is made
    // either.
    EXPECT_EQ(read(path("dest/photo.jpg")), "picture");
    EXPECT_EQ(entries(path("dest")), Names{"photo.jpg"});

    // Copying a file into its own folder would land on itself, so it is refused. A missing source
    // and a missing destination folder do nothing.
    folder->Child("photo.jpg")->CopyFileTo(folder); // onto itself
    EXPECT_EQ(read(path("photo.jpg")), "changed");
    folder->Child("missing")->CopyFileTo(dest);
    folder->Child("photo.jpg")->CopyFileTo(folder->Child("nowhere"));
    EXPECT_EQ(entries(dir), (Names{"dest", "photo.jpg"}));
}

TEST_F(FolderItemTest, MoveFileToNeverReplaces) {
    write(path("a.jpg"), "A");
    FolderItem(path("dest")).CreateAsFolder();
    FolderItem item(path("a.jpg"));
    item.MoveFileTo(folder->Child("dest"));
    // A successful move updates the item's own path.
    EXPECT_EQ(item.nativePath(), path("dest/a.jpg"));
    EXPECT_EQ(read(path("dest/a.jpg")), "A");
    EXPECT_FALSE(FolderItem(path("a.jpg")).Exists());

    write(path("a.jpg"), "other");
    FolderItem second(path("a.jpg"));
    second.MoveFileTo(folder->Child("dest"));
    // A refused move leaves the item pointing at its old place.
    EXPECT_EQ(second.nativePath(), path("a.jpg"));
    EXPECT_EQ(read(path("a.jpg")), "other");
    EXPECT_EQ(read(path("dest/a.jpg")), "A");

    second.MoveFileTo(folder->Child("missing"));
    EXPECT_EQ(read(path("a.jpg")), "other");
}

TEST_F(FolderItemTest, MoveFileToTrashKeepsEveryTrashedFile) {
    const Ref<FolderItem> trash = SpecialFolder::Trash();
    for (const char* content : {"first", "second"}) {
        write(path("same.jpg"), content);
        FolderItem item(path("same.jpg"));
        // Trashing the same name twice keeps both files. Each trashed file is read through the
        // item, because its name inside the trash may differ from the original.
        item.MoveFileTo(trash);
        EXPECT_FALSE(FolderItem(path("same.jpg")).Exists());
        EXPECT_EQ(item.Parent()->nativePath(), trash->nativePath());
        EXPECT_EQ(read(item.nativePath()), content);
        EXPECT_TRUE(trashHolds(path("same.jpg"), content));
    }
}

TEST_F(FolderItemTest, AFileTheTrashCannotTakeStaysWhereItIs) {
    // No trash can be made where a file stands in its place.
    write(path("b.jpg"), "y");
    std::filesystem::create_directory(path("data"));
    // A regular file stands where the Trash folder would go, so no trash can be made.
    write(path("data/Trash"), "a file in the trash's place");
    ScopedVariable data("XDG_DATA_HOME", path("data"));
    FolderItem item(path("b.jpg"));
    item.MoveFileTo(SpecialFolder::Trash());
    EXPECT_EQ(item.nativePath(), path("b.jpg"));
    EXPECT_EQ(read(path("b.jpg")), "y");
    EXPECT_EQ(read(path("data/Trash")), "a file in the trash's place");
    // Nothing may land in a "files" folder under the working folder either.
    EXPECT_FALSE(FolderItem(std::filesystem::current_path().string() + "/files/b.jpg").Exists());
}

TEST_F(FolderItemTest, SameFileThroughOtherNames) {
    write(path("f"), "x");
    write(path("g"), "x");
    ASSERT_EQ(::symlink("f", path("link").c_str()), 0);
    ASSERT_EQ(::link(path("f").c_str(), path("hard").c_str()), 0);
    const FolderItem f(path("f"));
    // A symbolic link, a hard link and a path through ".." all reach the same file.
    EXPECT_TRUE(f.sameFileAs(FolderItem(path("link"))));
    EXPECT_TRUE(f.sameFileAs(FolderItem(path("hard"))));
    EXPECT_TRUE(
        f.sameFileAs(FolderItem(dir + "/../" + std::filesystem::path(dir).filename().native() + "/f")));
    // Equal content in another file is not the same file.
    EXPECT_FALSE(f.sameFileAs(FolderItem(path("g"))));
    EXPECT_FALSE(f.sameFileAs(FolderItem(path("missing"))));
    // A missing file matches nothing, not even itself.
    EXPECT_FALSE(FolderItem(path("missing")).sameFileAs(FolderItem(path("missing"))));
}

TEST_F(FolderItemTest, SpecialFoldersFollowTheXdgVariables) {
    const std::string home = std::getenv("HOME");
    // The sandbox sets the XDG variables, so by default the special folders come straight from
    // them.
    EXPECT_EQ(SpecialFolder::ApplicationData()->nativePath(), std::getenv("XDG_CONFIG_HOME"));
    EXPECT_EQ(SpecialFolder::Trash()->nativePath(),
              std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files");
    {
        // A relative XDG_CONFIG_HOME and an empty XDG_DATA_HOME are both ignored, and the defaults
        // under HOME are used instead.
        ScopedVariable config("XDG_CONFIG_HOME", "relative/config");
        ScopedVariable data("XDG_DATA_HOME", "");
        EXPECT_EQ(SpecialFolder::ApplicationData()->nativePath(), home + "/.config");
        EXPECT_EQ(SpecialFolder::Trash()->nativePath(), home + "/.local/share/Trash/files");
    }
}

TEST_F(FolderItemTest, DocumentsFromUserDirs) {
    ScopedVariable config("XDG_CONFIG_HOME", dir);
    const std::string home = std::getenv("HOME");
    // This check runs before any user-dirs.dirs exists in the config folder, so it shows the
    // default.
    EXPECT_EQ(SpecialFolder::Documents()->nativePath(), home + "/Documents");
    // Cases in order: $HOME is expanded; comments, spaces around "=" and escaped quotes are read;
    // the last assignment wins; a relative path falls back to the default; "$HOMEY" is not taken
    // as $HOME; an unclosed quote falls back to the default; "$HOME/" gives HOME with no trailing
    // slash.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", home + "/Docs"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n  XDG_DOCUMENTS_DIR = \"/data/my \\\"papers\\\"\"\n",
         "/data/my \"papers\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", home + "/B"},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEY\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home},
    };
    for (const auto& [file, documents] : cases) {
        write(path("user-dirs.dirs"), file);
        EXPECT_EQ(SpecialFolder::Documents()->nativePath(), documents) << file;
    }
}

TEST_F(FolderItemTest, TemporaryFolderIsPrivate) {
    const auto expectPrivate = [](const Ref<FolderItem>& temporary) {
        ASSERT_TRUE(temporary);
        struct stat st;
        // lstat, so a link to a folder does not pass for the folder itself.
        ASSERT_EQ(::lstat(temporary->nativePath().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    };
    const Ref<FolderItem> temporary = SpecialFolder::Temporary();
    expectPrivate(temporary);
    EXPECT_EQ(temporary->Parent()->nativePath(), std::getenv("XDG_RUNTIME_DIR"));
    // A second call gives the same folder.
    EXPECT_EQ(SpecialFolder::Temporary()->nativePath(), temporary->nativePath());

    // A shared runtime folder, or a folder of that name others can enter, is not used.
    FolderItem(path("shared")).CreateAsFolder();
    ::chmod(path("shared").c_str(), 0777);
    FolderItem(path("runtime")).CreateAsFolder();
    ::chmod(path("runtime").c_str(), 0700);
    FolderItem(path("runtime/tessivo")).CreateAsFolder();
    ::chmod(path("runtime/tessivo").c_str(), 0755);
    for (const char* runtime : {"shared", "runtime"}) {
        ScopedVariable variable("XDG_RUNTIME_DIR", path(runtime));
        const Ref<FolderItem> fallback = SpecialFolder::Temporary();
        expectPrivate(fallback);
        EXPECT_NE(fallback->Parent()->nativePath(), path(runtime));
        // rfind(prefix, 0) == 0 holds only when the name starts with "tessivo-".
        EXPECT_EQ(fallback->Name().rfind("tessivo-", 0), 0u);
    }
    // The fallback leaves no trace in the shared folder.
    EXPECT_EQ(entries(path("shared")), Names{});
}

// Each case once for each way a file is written before it takes its name.
class PendingFileTest : public FolderItemTest, public ::testing::WithParamInterface<Temporaries> {
  protected:
    void SetUp() override {
        FolderItemTest::SetUp();
        // The named case holds a NoUnnamedFiles for the whole test. The unnamed case is skipped
        // where the sandbox's file system cannot make unnamed files, or fails there when
        // TESSIVO_NO_SKIPS=1.
        if (GetParam() == Temporaries::named)
            noUnnamedFiles.emplace();
        else if (!makesUnnamedFiles(dir))
            SKIP_BECAUSE("the sandbox's file system makes no unnamed files (O_TMPFILE)");
    }
    std::optional<NoUnnamedFiles> noUnnamedFiles;
};

TEST_P(PendingFileTest, PutsItsFileInPlaceOnlyOnCommit) {
    write(path("photo.jpg"), "old");
    {
        posix::PendingFile file(path("photo.jpg"));
        file.write("new", 3);
        // A named temporary shows up in the listing while it is being written, and an unnamed one
        // does not.
        EXPECT_EQ(entries(dir).size(), GetParam() == Temporaries::named ? 2u : 1u);
        // With false as its second argument, commit will not replace an existing file: it returns
        // false and the old content stays.
        EXPECT_FALSE(file.commit(0600, false));
        EXPECT_EQ(read(path("photo.jpg")), "old");
    }
    {
        posix::PendingFile file(path("photo.jpg"));
        file.write("new", 3);
        // With true, commit replaces the old file and gives it the mode passed in.
        EXPECT_TRUE(file.commit(0640, true));
        EXPECT_EQ(read(path("photo.jpg")), "new");
        EXPECT_EQ(modeOf(path("photo.jpg")), 0640u);
    }
    {
        posix::PendingFile file(path("fresh.jpg"));
        file.write("x", 1);
        EXPECT_TRUE(file.commit(0644, false));
        EXPECT_EQ(read(path("fresh.jpg")), "x");
    }
    {
        // A pending file destroyed without commit leaves nothing behind, as the final listing
        // shows.
        posix::PendingFile file(path("abandoned.jpg"));
        file.write("x", 1);
    }
    EXPECT_EQ(entries(dir), (Names{"fresh.jpg", "photo.jpg"}));
    // Where the parent folder is missing, the pending file never opens.
    EXPECT_FALSE(posix::PendingFile(path("missing/photo.jpg")).isOpen());
}

// A file being written by another process, which stops in the middle of it
// until it is told to finish or is killed.
class WriterElsewhere {
  public:
    // The ready pipe tells the parent that the child has written. The go pipe tells the child to
    // commit. If a pipe or the fork fails, pid_ stays at -1 or below and started() is false.
    explicit WriterElsewhere(const std::string& target) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            posix::PendingFile file(target);
            file.write("new", 3);
            (void)!::write(ready_[1], "1", 1);
            char byte = 0;
            (void)!::read(go_[0], &byte, 1);
            ::_exit(file.commit(0644, true) ? 0 : 1);
        }
        char byte = 0;
        if (pid_ > 0)
            (void)!::read(ready_[0], &byte, 1);
    }
    ~WriterElsewhere() {
        if (pid_ > 0)
            kill();
        // Descriptors still at -1 after a failed pipe are passed to close as well, which only
        // returns an error for them.
        for (const int fd : {ready_[0], ready_[1], go_[0], go_[1]})
            ::close(fd);
    }
    WriterElsewhere(const WriterElsewhere&) = delete;
    WriterElsewhere& operator=(const WriterElsewhere&) = delete;

    bool started() const { return pid_ > 0; }
    // Whether the file was put in place.
    bool finish() {
        (void)!::write(go_[1], "c", 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Setting pid_ to -1 keeps the destructor from killing a child that has already been
        // waited for.
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// A writer killed in the middle of a write cannot remove its temporary file:
// the old file stays as it was, and the next file written in the folder removes
// what the killed writer left, but neither what a living writer is writing nor
// a file of the user's.
TEST_P(PendingFileTest, AWriterKilledInTheMiddleLeavesTheOldFileAndNothingThatStays) {
    write(path("photo.jpg"), "old");
    // The dot-named backup only looks like a temporary, and it must survive the cleanup.
    write(path(".photo.jpg.backup"), "the user's");
    {
        WriterElsewhere killed(path("photo.jpg"));
        WriterElsewhere living(path("other.jpg"));
        ASSERT_TRUE(killed.started() && living.started());
        killed.kill();
        EXPECT_EQ(read(path("photo.jpg")), "old");
        posix::PendingFile next(path("next.jpg"));
        next.write("x", 1);
        // Committing in the same folder is what clears the killed writer's leftover. The living
        // writer's temporary must outlast this commit, as finish() then shows.
        EXPECT_TRUE(next.commit(0644, false));
        EXPECT_TRUE(living.finish()) << "a file being written is no leftover";
    }
    // None of the killed writer's leftovers remains, and the user's backup and both committed
    // files do.
    EXPECT_EQ(entries(dir), (Names{".photo.jpg.backup", "next.jpg", "other.jpg", "photo.jpg"}));
    EXPECT_EQ(read(path("other.jpg")), "new");
}

// nameOf turns each parameter into the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Ways, PendingFileTest, ::testing::Values(Temporaries::unnamed, Temporaries::named),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
