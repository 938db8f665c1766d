// The resource pictures, the bundled scripts and the user's guide command.
#include "tests/support/AppFixture.h"

#include "shell/App.h"
#include "shell/ResourcePictures.h"
#include "shell/ScriptRunners.h"
#include "tests/support/UrlRecorder.h"
#include "workspace/MainWindow.h"
#include "workspace/Toolbar1.h"

#include "toolkit/pictures/Picture.h"

#include <QAction>
#include <QDesktopServices>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as text; after the run it returns what the scripts recorded.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file's whole contents, which lets a script runner's script be swapped between
// calls.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST_F(AppTest, EveryPictureLoadsOnceAndKeepsItsSize) {
    runTessivoWith([] {
        struct Case {
            tk::Ref<tk::Picture> (*accessor)();
            int width, height;
        };
        // A width of 0 marks a picture whose size is not checked; only the two app icons and the
        // list header have their sizes pinned.
        for (Case c : {Case{appIcon128, 128, 128}, Case{appIcon96, 96, 96}, Case{listHeaderImage, 162, 33},
                       Case{openFolderIcon, 0, 0}, Case{saveIcon, 0, 0}, Case{renameIcon, 0, 0},
                       Case{previewStartImage, 0, 0}}) {
            auto picture = c.accessor();
            ASSERT_TRUE(picture);
            // Comparing two calls' results checks that each accessor loads its picture once and
            // then hands back that same reference.
            EXPECT_EQ(c.accessor(), picture) << "the same object on every call";
            if (c.width) {
                EXPECT_EQ(picture->Width(), c.width);
                EXPECT_EQ(picture->Height(), c.height);
            }
        }
    });
}

// The share of 2 x 2 blocks of pixels that are one colour: 1 for a picture
// that was only enlarged to twice its size.
double flatBlocks(const QImage& image) {
    // Steps over disjoint 2 x 2 blocks and leaves out an odd last row or column: a 5 x 3 image has
    // 2 blocks. An image with no whole block counts as all flat (1).
    int blocks = 0, flat = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2, ++blocks) {
            const QRgb c = image.pixel(x, y);
            flat += image.pixel(x + 1, y) == c && image.pixel(x, y + 1) == c && image.pixel(x + 1, y + 1) == c;
        }
    return blocks ? double(flat) / blocks : 1;
}

// Each picture is drawn anew for a screen of twice the density, not enlarged
// from its own pixels, and the toolbar shows those pixels there.
TEST_F(AppTest, EveryPictureHasItsOwnPixelsForADenserScreen) {
    runTessivoWith([] {
        for (auto accessor : {appIcon128, appIcon96, listHeaderImage, openFolderIcon, saveIcon, renameIcon,
                              previewStartImage}) {
            auto picture = accessor();
            ASSERT_TRUE(picture);
            const QImage one = picture->image();
            const QImage two = picture->imageAt(2);
            ASSERT_EQ(two.size(), one.size() * 2);
            const QImage enlarged = one.scaled(one.size() * 2);
            // A nearest-pixel doubling makes every block flat, so needing under 90% of the
            // enlarged copy's share shows the scale-2 pixels were drawn anew.
            EXPECT_LT(flatBlocks(two), 0.9 * flatBlocks(enlarged)) << picture->Width() << " x " << picture->Height();
        }
        // Asks the open-folder action's icon for 32 x 32 at device ratio 2, which must give a 64 x
        // 64 image whose blocks are mostly not flat.
        const QImage tool =
            MainWindow::instance()->Toolbar11()->OpenFolder->action()->icon().pixmap(QSize(32, 32), 2.0).toImage();
        EXPECT_EQ(tool.size(), QSize(64, 64));
        EXPECT_LT(flatBlocks(tool), 0.9) << "the toolbar's icon at scale 2";
    });
}

TEST_F(AppTest, AMissingPictureIsTriedAgainUntilItLoads) {
    const fs::path file = fs::path(resourcesFolder()) / "save.png";
    const fs::path aside = fs::path(resourcesFolder()) / "save.png.aside";
    // The file is moved aside before the run, so the first lookups inside it find nothing to load.
    fs::rename(file, aside);
    runTessivoWith([&] {
        EXPECT_FALSE(saveIcon());
        // A second failing call shows that a failure is not remembered.
        EXPECT_FALSE(saveIcon());
        // Once the file is back, the next call loads it.
        fs::rename(aside, file);
        auto loaded = saveIcon();
        ASSERT_TRUE(loaded);
        // Deleting the file afterwards must not matter, since the loaded picture keeps being
        // returned.
        fs::remove(file);
        EXPECT_EQ(saveIcon(), loaded) << "a loaded picture serves until the application exits";
    });
}

TEST_F(AppTest, ScriptRunnersResolveTheirScriptOnEveryCallAndPassTheirParameters) {
    const fs::path record = fs::path(resourcesFolder()).parent_path() / "script-record.txt";
    fs::remove(record);
    // Each recording script appends its tag and then every argument in brackets to the file this
    // variable names, ends the line, and prints done-tag, which the runner returns.
    setenv("TESSIVO_TEST_RECORD", record.c_str(), 1);
    auto recordingScript = [](const std::string& tag) {
        return "printf '" + tag + "' >> \"$TESSIVO_TEST_RECORD\"\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> "
               "\"$TESSIVO_TEST_RECORD\"; done\necho >> \"$TESSIVO_TEST_RECORD\"\nprintf done-" + tag + "\n";
    };
    // The runners take their scripts from these resource files; rewriting one between calls checks
    // that it is read again on each call.
    const fs::path one = fs::path(resourcesFolder()) / "YBPageThumbnail-51.jpeg";
    const fs::path several = fs::path(resourcesFolder()) / "YBPageThumbnail-54.jpeg";
    const fs::path fit = fs::path(resourcesFolder()) / "YBPageThumbnail-109.jpeg";
    runTessivoWith([&] {
        writeFile(one, recordingScript("one"));
        EXPECT_EQ(sendOnePhotoScript({"/tmp/a photo.jpg", "", "Photo"}), "done-one");
        writeFile(one, recordingScript("changed"));
        // An argument that begins with a dash reaches the script as an ordinary argument.
        EXPECT_EQ(sendOnePhotoScript({"-x", "", "Photo"}), "done-changed");
        writeFile(several, recordingScript("several"));
        // A carriage return inside an argument arrives unchanged, as the record shows.
        EXPECT_EQ(sendMultiplePhotosScript({"/a.jpg\r/b.jpg", "", "Photos"}), "done-several");
        writeFile(fit, recordingScript("fit"));
        // Its result is not checked; only the fit line in the record shows it ran.
        fitToScreenScript({"/c.jpg"});
        fs::remove(several);
        // With the script deleted, the call returns an empty string and adds no record line, which
        // the final comparison confirms.
        EXPECT_EQ(sendMultiplePhotosScript({"x"}), "") << "a missing script runs nothing and returns nothing";
    });
    EXPECT_EQ(readFile(record), "one[/tmp/a photo.jpg][][Photo]\n"
                                "changed[-x][][Photo]\n"
                                "several[/a.jpg\r/b.jpg][][Photos]\n"
                                "fit[/c.jpg]\n");
}

TEST_F(AppTest, TheUsersGuideOpensItsWebAddress) {
    UrlRecorder recorder;
    // Sends http links to the recorder instead of a browser; the handler is removed after the run
    // so that later tests open links normally.
    QDesktopServices::setUrlHandler("http", &recorder, "record");
    runTessivoWith([] {
        QAction* guide = menuAction(*MainWindow::instance(), "Help", "User's Guide");
        ASSERT_TRUE(guide);
        guide->trigger();
    });
    QDesktopServices::unsetUrlHandler("http");
    // Exactly one http link was opened and its path is the guide's PDF; the host is not checked.
    ASSERT_EQ(recorder.urls.size(), 1u);
    EXPECT_EQ(recorder.urls[0].path(), "/docs/TessivoUsersGuide.pdf");
}

} // namespace
