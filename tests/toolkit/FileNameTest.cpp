// Names shortened to fit: within the byte limit, never cut inside a
// character, the extension kept, numbered names told apart.
#include "toolkit/files/FileName.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(FileNameTest, NamesAreShortenedWithinTheLimitKeepingCharactersAndExtension) {
    const std::string e = "\xC3\xA9"; // "é", two bytes
    struct Case {
        std::string name;
        int number;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"IMG.jpg", 1, 255, "IMG.jpg"},
        {"IMG.jpg", 2, 255, "IMG 2.jpg"},
        {"IMG", 3, 255, "IMG 3"},
        {".hidden", 2, 255, ".hidden 2"},
        {std::string(251, 'a') + ".jpg", 1, 255, std::string(251, 'a') + ".jpg"},
        {std::string(251, 'a') + ".jpg", 2, 255, std::string(249, 'a') + " 2.jpg"},
        {std::string(251, 'a') + ".jpg", 12, 255, std::string(248, 'a') + " 12.jpg"},
        {"ab" + e + e + ".jpg", 1, 9, "ab" + e + ".jpg"},    // no half "é"
        {"ab" + e + e + ".jpg", 2, 10, "ab" + e + " 2.jpg"}, // nor here
        {"a." + std::string(20, 'x'), 2, 12, "a.xxxxxxxx 2"}, // an extension that leaves no room is cut
    };
    for (const Case& c : cases) {
        const std::string got = tk::numberedName(c.name, c.number, c.limit);
        EXPECT_EQ(got, c.expected) << c.name << " " << c.number;
        EXPECT_LE(got.size(), c.limit);
        EXPECT_TRUE(QString::fromUtf8(got.data(), qsizetype(got.size())).toUtf8().toStdString() == got)
            << "valid UTF-8: " << got;
    }
}

} // namespace
