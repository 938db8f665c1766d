// The list control: rows, hidden columns, selection and its Change events, drawing, keys and file drops.
#include "tests/support/ContrastRatio.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTime.h"

#include "toolkit/controls/Listbox.h"
#include "toolkit/controls/ListboxRowPicture.h"
#include "toolkit/core/LongLoop.h"
#include "toolkit/files/FileType.h"
#include "toolkit/files/FolderItem.h"
#include "toolkit/pictures/Graphics.h"
#include "toolkit/pictures/Picture.h"
#include "toolkit/windows/DragItem.h"
#include "toolkit/windows/RepaintPace.h"
#include "toolkit/windows/Window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The row height every list here gets through DefaultRowHeight; the layout and drawing tests
// compare visual rects and painted cell heights against it, so it must match the stored property.
constexpr int rowHeight = 40;
// Number of rows refill adds, named r0 to r4; cases that pass exactly rowCount aim one past the
// last row.
constexpr int rowCount = 5;

// A window with one multiple-selection list that records its Change events.
class ListWindow : public tk::Window {
  public:
    tk::Ref<tk::Listbox> list;
    // Change events counted since the last selectOnly, which zeroes this and both vectors below so
    // each case sees only its own events.
    int changes = 0;
    // ListIndex and ListCount as each Change handler saw them.
    std::vector<int> indexesSeen;
    std::vector<int> countsSeen;
    // Extra handler run inside the Change event after the recording; tests set it to act from
    // within a handler and set it back to nullptr before checking, so later steps do not run it.
    std::function<void(tk::Listbox&)> onChange;

    void Layout() override { applyStoredProperties({{"Width", 300}, {"Height", 400}, {"Title", "List"}}); }
    void CreateControls() override {
        list = __New<tk::Listbox>();
        _AddControl(list, "List");
        // SelectionType 1 gives the multiple-selection list the class comment names; the
        // single-selection part of the first test switches it to 0 later.
        list->applyStoredProperties({{"Left", 10},
                                     {"Top", 10},
                                     {"Width", 162},
                                     {"Height", 300},
                                     {"DefaultRowHeight", rowHeight},
                                     {"SelectionType", 1},
                                     {"Border", false},
                                     {"UseFocusRing", false}});
        // The handler records ListIndex and ListCount at the moment the event fires, so a test can
        // tell whether it ran after a change was complete or partway through it.
        list->Change.bind([this](tk::Listbox& l) {
            ++changes;
            indexesSeen.push_back(l.ListIndex());
            countsSeen.push_back(l.ListCount());
            if (onChange)
                onChange(l);
        });
    }
};

class ListboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRunTime();
        window = tk::Window::instance<ListWindow>();
        list = window->list;
        // Every test starts from five unselected rows with zeroed counters.
        refill();
    }
    void TearDown() override {
        // The closed window's activation change is handled while the window still exists.
        window->Close();
        QTest::qWait(1);
        list.clear();
        window.clear();
        // A second wait gives events queued while the references are released a turn before the
        // next test.
        QTest::qWait(1);
    }

    // The list's widget is taken to be a QAbstractItemView; static_cast checks nothing, so every
    // helper below depends on that.
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(list->qwidget()); }
    // Centre of a row's visual rect in viewport coordinates, used as a click or drop point; it
    // only means something once the row is laid out.
    QPoint rowCentre(int row) const { return view()->visualRect(view()->model()->index(row, 0)).center(); }
    // Reads the selection through the Listbox API, not Qt's selection model, in ascending order,
    // so it compares directly with the sorted vectors the cases give.
    std::vector<int> selectedRows() const {
        std::vector<int> rows;
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Selected(row))
                rows.push_back(row);
        return rows;
    }
    // The rows r0 to r4, none selected.
    void refill() {
        list->DeleteAllRows();
        for (int row = 0; row < rowCount; ++row)
            list->AddRow("r" + std::to_string(row));
        // Clearing through selectOnly also zeroes the counters, so Change events raised while
        // refilling are never counted.
        selectOnly({});
    }
    void selectOnly(const std::vector<int>& rows) {
        // Deselect everything first, then add rows one at a time; the counters are zeroed
        // afterwards so the setup's own events are dropped. For example selectOnly({1, 3}) leaves
        // rows 1 and 3 selected with changes at 0.
        list->setListIndex(-1);
        for (int row : rows)
            list->setSelected(row, true);
        window->changes = 0;
        window->indexesSeen.clear();
        window->countsSeen.clear();
    }

    tk::Ref<ListWindow> window;
    tk::Ref<tk::Listbox> list;
};

// Each case gets fresh rows, the selection in before, one call, and then the selected rows and the
// Change count it must leave.
TEST_F(ListboxTest, CodeRaisesOneChangeBeforeReturningAndOnlyWhenTheSelectionChanged) {
    struct Case {
        const char* what;
        std::vector<int> before;
        std::function<void(tk::Listbox&)> act;
        std::vector<int> after;
        int changes;
    };
    // "select a row alone" changes the selection although row 3 was already selected, because row
    // 1 is dropped. Indexes 5 and -2 are out of range and leave everything as it was. Removing
    // unselected row 1 shifts selected row 3 down to 2 without an event.
    const Case cases[] = {
        {"select a row", {}, [](tk::Listbox& l) { l.setListIndex(2); }, {2}, 1},
        {"select a row alone", {1, 3}, [](tk::Listbox& l) { l.setListIndex(3); }, {3}, 1},
        {"select the sole selected row", {2}, [](tk::Listbox& l) { l.setListIndex(2); }, {2}, 0},
        {"clear", {1, 4}, [](tk::Listbox& l) { l.setListIndex(-1); }, {}, 1},
        {"clear nothing", {}, [](tk::Listbox& l) { l.setListIndex(-1); }, {}, 0},
        {"index past the end", {1}, [](tk::Listbox& l) { l.setListIndex(rowCount); }, {1}, 0},
        {"index below -1", {1}, [](tk::Listbox& l) { l.setListIndex(-2); }, {1}, 0},
        {"add to the selection", {3}, [](tk::Listbox& l) { l.setSelected(1, true); }, {1, 3}, 1},
        {"add a selected row", {3}, [](tk::Listbox& l) { l.setSelected(3, true); }, {3}, 0},
        {"take out of the selection", {1, 3}, [](tk::Listbox& l) { l.setSelected(1, false); }, {3}, 1},
        {"remove a selected row", {2}, [](tk::Listbox& l) { l.RemoveRow(2); }, {}, 1},
        {"remove an unselected row above", {3}, [](tk::Listbox& l) { l.RemoveRow(1); }, {2}, 0},
        {"remove a row that is not there", {3}, [](tk::Listbox& l) { l.RemoveRow(rowCount); }, {3}, 0},
        {"delete all with a selection", {0, 4}, [](tk::Listbox& l) { l.DeleteAllRows(); }, {}, 1},
        {"delete all without", {}, [](tk::Listbox& l) { l.DeleteAllRows(); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refill();
        selectOnly(c.before);
        c.act(*list);
        EXPECT_EQ(selectedRows(), c.after);
        EXPECT_EQ(window->changes, c.changes);
        // ListIndex is expected to be the lowest selected row, or -1 with none; after {1, 3} it is
        // 1.
        const int lowest = c.after.empty() ? -1 : c.after.front();
        EXPECT_EQ(list->ListIndex(), lowest);
        // The handler sees the change made, never a step of it.
        if (c.changes == 1) {
            // For "delete all with a selection" the handler must see index -1 and count 0, the
            // finished state, not rows still being deleted.
            EXPECT_EQ(window->indexesSeen, std::vector<int>{lowest});
            EXPECT_EQ(window->countsSeen, std::vector<int>{list->ListCount()});
        }
    }

    // A single-selection list keeps one row selected, and removing it selects no other.
    list->applyStoredProperties({{"SelectionType", 0}});
    refill();
    selectOnly({1});
    // In single-selection mode adding row 3 replaces row 1. This, setListIndex(2) and removing row
    // 2 each raise one Change, hence 3 below.
    list->setSelected(3, true);
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
    list->setListIndex(2);
    list->RemoveRow(2);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(window->changes, 3);
}

TEST_F(ListboxTest, EachUserSelectionRaisesOneChange) {
    QWidget* viewport = view()->viewport();
    // A plain click selects row 1 alone.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(window->changes, 1);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1}));

    // Shift-click extends from row 1 to row 3; the three rows arrive in one Change, not one per
    // row.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, rowCentre(3));
    EXPECT_EQ(window->changes, 2);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2, 3}));

    // Control-click toggles row 2 out, leaving 1 and 3.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    EXPECT_EQ(window->changes, 3);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 3}));

    // Control-A selects every row in one Change; ListIndex is then 0, the lowest.
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->changes, 4);
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(int(selectedRows().size()), rowCount);

    // Clicking the only selected row again changes nothing.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(4));
    // The first click reduces all five rows to row 4 (change 5); the second finds row 4 already
    // alone and raises none.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(4));
    EXPECT_EQ(window->changes, 5);
    EXPECT_EQ(window->indexesSeen.back(), 4);
}

// A handler that changes the list is expected to cause a further Change after it returns, seen in
// indexesSeen as a second entry.
TEST_F(ListboxTest, ChangesThatHandlersMakeFollowAfterTheHandlerReturns) {
    struct Case {
        const char* what;
        std::function<void(tk::Listbox&)> onChange;
        std::vector<int> indexesSeen;
        int rowsLeft;
    };
    // Moving: the handler sees 2 and selects 0, then sees 0 and selects 0 again, which changes
    // nothing, so two events. Removing: it sees 2 and removes row 2, then sees -1 and removes
    // nothing, leaving 4 rows. Emptying: it sees 2, then -1 with no rows.
    const Case cases[] = {
        {"the handler moves the selection", [](tk::Listbox& l) { l.setListIndex(0); }, {2, 0}, rowCount},
        {"the handler removes the selected row and runs the event loop",
         [](tk::Listbox& l) {
             if (l.ListIndex() >= 0)
                 l.RemoveRow(l.ListIndex());
             QCoreApplication::processEvents();
         },
         {2, -1},
         rowCount - 1},
        {"the handler empties the list", [](tk::Listbox& l) { l.DeleteAllRows(); }, {2, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refill();
        window->onChange = c.onChange;
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rowCentre(2));
        // Cleared before checking so the handler cannot run during the next refill.
        window->onChange = nullptr;
        EXPECT_EQ(window->indexesSeen, c.indexesSeen);
        EXPECT_EQ(list->ListCount(), c.rowsLeft);
    }

    // A handler that never leaves the selection alone still lets the setter return, and the list goes on.
    refill();
    // Each Change moves the index one row on, wrapping with the modulo, so every event causes
    // another; setListIndex(0) must still return, with more than one Change counted.
    window->onChange = [](tk::Listbox& l) { l.setListIndex((l.ListIndex() + 1) % l.ListCount()); };
    list->setListIndex(0);
    window->onChange = nullptr;
    EXPECT_GT(window->changes, 1);
    selectOnly({});
    list->setListIndex(2);
    // Only the one event appears, so nothing left over from the endless handler reaches this
    // Change handler afterwards.
    EXPECT_EQ(window->indexesSeen, std::vector<int>{2});
}

// Rows selected one by one join the selected rows beside them; whatever the
// order, exactly the rows asked for are selected, and one Change tells each step.
TEST_F(ListboxTest, RowsSelectedOneByOneAreExactlyThoseAskedFor) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> steps; // row, selected
        std::vector<int> expected;
    };
    for (const Case& c : {Case{"in turn", {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}}, {0, 1, 2, 3, 4}},
                          Case{"backwards", {{4, true}, {3, true}, {2, true}}, {2, 3, 4}},
                          Case{"a gap filled", {{1, true}, {3, true}, {2, true}}, {1, 2, 3}},
                          Case{"one taken from a run", {{1, true}, {2, true}, {3, true}, {2, false}}, {1, 3}},
                          Case{"taken and given back", {{0, true}, {1, true}, {0, false}, {0, true}}, {0, 1}}}) {
        SCOPED_TRACE(c.name);
        // Only the selection is reset here; rows stay r0 to r4 across cases.
        selectOnly({});
        for (const auto& [row, selected] : c.steps)
            list->setSelected(row, selected);
        EXPECT_EQ(selectedRows(), c.expected);
        // ListIndex follows the lowest selected row: "backwards" ends at {2, 3, 4} with index 2,
        // "taken and given back" at {0, 1} with index 0.
        EXPECT_EQ(list->ListIndex(), c.expected.front());
        // Every step here alters the selection, so "one taken from a run" with four steps expects
        // four Change events.
        EXPECT_EQ(window->changes, int(c.steps.size()));
    }
}

TEST_F(ListboxTest, HiddenColumnsStayWithTheirRow) {
    list->setCell(1, 1, "one");
    // Row 1 gets columns 1 and 4 but not 3; the skipped column reads back as an empty string.
    list->setCell(1, 4, "four");
    list->setCell(2, 1, "two");
    EXPECT_EQ(list->Cell(1, 0), "r1");
    EXPECT_EQ(list->Cell(1, 1), "one");
    EXPECT_EQ(list->Cell(1, 3), "");
    EXPECT_EQ(list->Cell(1, 4), "four");

    // Removing row 0 moves each row's hidden cells down with it, and LastIndex becomes 5 - 1 - 1 =
    // 3.
    list->RemoveRow(0);
    EXPECT_EQ(list->Cell(0, 1), "one");
    EXPECT_EQ(list->Cell(1, 1), "two");
    EXPECT_EQ(list->LastIndex(), rowCount - 2);

    // Only column 0 is shown.
    list->setCell(0, 0, "shown");
    // The text shown comes from column 0, and the model exposes that single column however many
    // are stored.
    EXPECT_EQ(view()->model()->data(view()->model()->index(0, 0)).toString(), "shown");
    EXPECT_EQ(view()->model()->columnCount(), 1);

    // Rows -1, 5 and 100 are out of range: setCell is expected to store nothing there and Cell to
    // return empty strings, leaving the row count at 4.
    for (int row : {-1, rowCount, 100}) {
        list->setCell(row, 1, "ignored");
        EXPECT_EQ(list->Cell(row, 1), "");
        EXPECT_EQ(list->Cell(row, 0), "");
    }
    EXPECT_EQ(list->Cell(0, -1), "");
    EXPECT_EQ(list->ListCount(), rowCount - 1);
}

TEST_F(ListboxTest, CellBackgroundPaintDrawsUnderThePicture) {
    const QColor grey(205, 204, 209);
    const QColor red(255, 0, 0);
    // Wider than the list, shorter than the row.
    auto picture = tk::makeRef<tk::Picture>(316, 20);
    picture->mutableImage().fill(red);
    list->setRowPicture(0, picture);
    // The last row is selected so layout happens before the grab.
    list->setListIndex(rowCount - 1); // lays the rows out now

    std::vector<QSize> cellSizes;
    // Records the Graphics size of each call and fills the whole cell grey; every call must get
    // the viewport's full width and rowHeight.
    list->CellBackgroundPaint.bind([&](tk::Listbox&, tk::Graphics& g, int, int column) {
        cellSizes.emplace_back(g.Width(), g.Height());
        EXPECT_EQ(column, 0);
        g.setForeColor(tk::RGB(205, 204, 209));
        g.FillRect(0, 0, g.Width(), g.Height());
        return true;
    });
    QWidget* viewport = view()->viewport();
    // Grabbing the viewport paints it, which is when the handler runs.
    QImage shot = viewport->grab().toImage();
    ASSERT_FALSE(cellSizes.empty());
    for (QSize size : cellSizes)
        EXPECT_EQ(size, QSize(viewport->width(), rowHeight));
    const QRect first = view()->visualRect(view()->model()->index(0, 0));
    const QRect second = view()->visualRect(view()->model()->index(1, 0));
    EXPECT_EQ(first.height(), rowHeight);
    EXPECT_EQ(shot.pixelColor(first.left() + 1, first.center().y()), red);
    EXPECT_EQ(shot.pixelColor(first.right() - 1, first.center().y()), red); // clipped at the cell's edge
    // The 20-pixel picture in a 40-pixel row leaves a 10-pixel band above it, so two pixels below
    // the top must still be the handler's grey.
    EXPECT_EQ(shot.pixelColor(first.left() + 1, first.top() + 2), grey);    // centred: background above it
    // Row 1 has no picture, so only the handler's grey shows there.
    EXPECT_EQ(shot.pixelColor(second.right() - 2, second.center().y()), grey);
}

// Selected rows are filled with the highlight across the row and keep a band
// of it over their picture, standing out by 3:1 from the ground the handler
// paints the other rows in; the current row of a focused list carries a frame
// of a dark and a light line. The same in a light and a dark palette, and
// whether or not the background handler paints a selected row itself.
TEST_F(ListboxTest, TheSelectionAndTheCurrentRowStandOutOnAnyGround) {
    const QColor red(255, 0, 0);
    // 30 pixels tall in a 40-pixel row, so a band of the row shows above and below the picture.
    auto picture = tk::makeRef<tk::Picture>(316, rowHeight - 10);
    picture->mutableImage().fill(red);
    list->setRowPicture(0, picture);
    // The dark palette starts from the view's current one and changes only base, text and
    // highlight.
    QPalette dark = view()->palette();
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    struct Case {
        const char* name;
        QPalette palette;
        QColor ground; // what the handler paints unselected rows with; invalid: nothing
    };
    for (const Case& c : {Case{"light palette, grey rows", view()->palette(), QColor(205, 204, 209)},
                          Case{"dark palette, grey rows", dark, QColor(205, 204, 209)},
                          Case{"light palette, no handler", view()->palette(), QColor()},
                          Case{"dark palette, no handler", dark, QColor()}}) {
        SCOPED_TRACE(c.name);
        view()->setPalette(c.palette);
        list->CellBackgroundPaint.bind([&](tk::Listbox& l, tk::Graphics& g, int row, int) {
            if (!c.ground.isValid())
                return false;
            g.setForeColor(tk::RGB(c.ground.red(), c.ground.green(), c.ground.blue()));
            g.FillRect(0, 0, g.Width(), g.Height());
            // Selected rows are painted in a grey near the ground; the highlight read later must
            // still stand out, so the list's own highlight has to cover this paint.
            if (l.Selected(row)) {
                g.setForeColor(tk::RGB(161, 170, 175)); // close to the ground
                g.FillRect(0, 0, g.Width(), g.Height());
            }
            return l.Selected(row);
        });
        selectOnly({0, 1});
        // NoUpdate makes row 2 current without selecting it, so its frame can be checked apart
        // from any highlight.
        view()->selectionModel()->setCurrentIndex(view()->model()->index(2, 0), QItemSelectionModel::NoUpdate);
        view()->setFocus();
        QApplication::setActiveWindow(view()->window());
        view()->viewport()->grab(); // the handler has painted the unselected rows once
        const QImage shot = view()->viewport()->grab().toImage();
        const QRect withPicture = view()->visualRect(view()->model()->index(0, 0));
        const QRect plain = view()->visualRect(view()->model()->index(1, 0));
        const QRect current = view()->visualRect(view()->model()->index(2, 0));
        const QRect other = view()->visualRect(view()->model()->index(3, 0));
        // Row 3 is neither selected nor current, so its centre gives the ground; row 1's centre
        // gives the plain highlight.
        const QColor ground = shot.pixelColor(other.center());
        const QColor highlight = shot.pixelColor(plain.center());
        EXPECT_GE(contrastRatio(highlight, ground), 3.0) << highlight.name().toStdString() << " on "
                                                    << ground.name().toStdString();
        // (Inside the ring that a focused list draws along its edges.)
        EXPECT_EQ(shot.pixelColor(plain.left() + 2, plain.top() + 2), highlight) << "across the row";
        EXPECT_EQ(shot.pixelColor(withPicture.center()), red);
        EXPECT_EQ(shot.pixelColor(withPicture.left() + 2, withPicture.center().y()), highlight)
            << "over the picture";
        // Pixels 4 and 5 in from the left edge are taken as the frame's two lines; at least one
        // must reach 3:1 against the ground and against the highlight.
        const QColor outer = shot.pixelColor(current.left() + 4, current.center().y());
        const QColor inner = shot.pixelColor(current.left() + 5, current.center().y());
        EXPECT_GE(std::max(contrastRatio(outer, ground), contrastRatio(inner, ground)), 3.0) << "the focus frame";
        EXPECT_GE(std::max(contrastRatio(outer, highlight), contrastRatio(inner, highlight)), 3.0)
            << "the focus frame on a selected row";
        // The same offset on row 3 must show plain ground, so the frame is drawn only around the
        // current row.
        EXPECT_EQ(shot.pixelColor(other.left() + 4, other.center().y()), ground) << "only on the current row";
    }
}

// Collects the regions a widget paints.
class PaintedRegion : public QObject {
  public:
    // Filters the widget's events from construction on, adding up every paint region until a test
    // clears it.
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        // Returns false so the paint event still reaches the widget.
        return false;
    }
    QRegion region;
};

TEST_F(ListboxTest, ARowWhosePictureOrTextChangesIsDrawnAgainInPlace) {
    const auto shown = [&](int row) { return view()->visualRect(view()->model()->index(row, 0)); };
    // Lets the first layout and paints finish so they are not counted below.
    QTest::qWait(50);
    PaintedRegion painted(view()->viewport());
    // The rows are not laid out again for a change (that would draw the whole list): only the row is drawn.
    const auto onlyDrawnAgain = [&](int row, const std::function<void()>& change) {
        const QRect before = shown(row);
        painted.region = QRegion();
        change();
        // Waits up to two seconds for a paint that covers the row's old rect, then requires the
        // painted region to be exactly that rect and the row not to have moved.
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted.region.contains(before); }, 2000)) << "row " << row;
        const QRect drawn = painted.region.boundingRect();
        EXPECT_TRUE(painted.region == QRegion(before))
            << "row " << row << " at y " << before.y() << ", height " << before.height() << ", drew y "
            << drawn.y() << ", height " << drawn.height();
        EXPECT_EQ(shown(row), before) << "row " << row;
    };
    auto picture = tk::makeRef<tk::Picture>(100, 20);
    picture->mutableImage().fill(Qt::red);
    onlyDrawnAgain(1, [&] { list->setRowPicture(1, picture); });
    onlyDrawnAgain(2, [&] { list->setCell(2, 0, "renamed"); });
    // Row 1's picture has been drawn and reaches its row's centre.
    EXPECT_EQ(view()->viewport()->grab().toImage().pixelColor(shown(1).center()), QColor(Qt::red));
}

// During a long loop the list lays its rows out at the display's pace, not
// after every row added: at most once a frame while rows come (here one a
// millisecond), a row selected at once (and scrolled to), the others by the next frame.
TEST_F(ListboxTest, RowsAddedDuringALongLoopAreLaidOutByTheNextFrameAndASelectedOneAtOnce) {
    // The test moves time itself with clock.advance, one millisecond per row added.
    ManualClock clock;
    const auto shown = [&](int row) { return view()->visualRect(view()->model()->index(row, 0)); };
    constexpr int added = 200;
    int laidOutAsAdded = 0;
    {
        // Rows are added while this LongLoop object exists, with tk::backgroundTasks called after
        // each row.
        tk::LongLoop loop;
        for (int i = 0; i < added; ++i) {
            list->AddRow("row");
            clock.advance(1ms);
            tk::backgroundTasks();
            // Counts iterations after which the newest row already has a valid rect, that is, was
            // laid out.
            laidOutAsAdded += shown(list->LastIndex()).isValid();
        }
        // 200 rows at 1 ms each span 200 ms; with a 16 ms frame, for example, that would allow
        // 200/16 + 1, so at most 13 layouts.
        EXPECT_LE(laidOutAsAdded, added * 1ms / tk::displayFrame + 1)
            << "laid out more often than once a frame";
        EXPECT_GE(laidOutAsAdded, 2) << "not laid out while the loop ran";
        list->AddRow("selected");
        // A selected row must be laid out and scrolled into the viewport at once, not at the next
        // frame.
        list->setListIndex(list->LastIndex());
        EXPECT_TRUE(shown(list->LastIndex()).isValid());
        EXPECT_TRUE(view()->viewport()->rect().contains(shown(list->LastIndex()))) << "scrolled to";
        list->AddRow("last");
    }
    // After the loop ends, one frame rounded up to whole milliseconds must be enough to lay out
    // the last row, placed one rowHeight below the one before.
    clock.advance(std::chrono::ceil<std::chrono::milliseconds>(tk::displayFrame));
    ASSERT_TRUE(shown(list->LastIndex()).isValid()) << "the last row is not laid out by the next frame";
    EXPECT_EQ(shown(list->LastIndex()).top() - shown(list->LastIndex() - 1).top(), rowHeight);
}

// A row keeps only what lies inside a picture's plain frame, and still reads
// back and paints as the whole picture, over whatever lies beneath it.
TEST(ListboxRowPictureTest, ReadsBackAndPaintsAsThePictureItWasMadeFrom) {
    // Fills an area with a pattern computed from the coordinates and a given alpha, so it differs
    // from the plain ground around it.
    const auto noise = [](QImage& image, QRect area, int alpha) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                image.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y) % 256, alpha));
    };
    const QColor grey(232, 232, 232);
    struct Case {
        const char* what;
        QSize size;
        QColor ground;
        QRect inner;
        int innerAlpha;
    };
    // inner is where the pattern goes and the ground fills the rest; "one colour only" has an
    // empty inner, so the pattern writes nothing, and in "no plain frame" it covers the whole
    // image.
    for (const Case& c : {Case{"a thumbnail on a grey ground", {316, 100}, grey, {91, 0, 133, 100}, 255},
                          Case{"a photo smaller than its ground", {316, 90}, grey, {21, 3, 120, 84}, 255},
                          Case{"no plain frame", {50, 40}, grey, {0, 0, 50, 40}, 255},
                          Case{"one colour only", {30, 20}, Qt::red, {}, 255},
                          Case{"translucent pixels on an opaque ground", {60, 30}, grey, {10, 5, 20, 10}, 128},
                          Case{"a transparent ground", {60, 30}, Qt::transparent, {10, 5, 20, 10}, 255}}) {
        SCOPED_TRACE(c.what);
        QImage picture(c.size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(c.ground);
        noise(picture, c.inner, c.innerAlpha);
        // However much the row keeps, whole() must give back an image equal to the original.
        const tk::ListboxRowPicture kept(picture);
        EXPECT_EQ(kept.whole(), picture);

        // Over a checked background: whole, and a part of it as a cell's edge cuts it.
        for (const QRect source : {QRect(QPoint(), c.size), QRect(8, 4, c.size.width() - 16, c.size.height() - 6)}) {
            // A checkerboard of 4-pixel squares, so any transparent or translucent pixel drawn
            // differently would show in the comparison.
            QImage expected(400, 120, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    expected.setPixelColor(x, y, (x / 4 + y / 4) % 2 ? Qt::darkBlue : Qt::yellow);
            QImage actual = expected;
            // The target has the source's size, so nothing is scaled.
            const QRectF target(QPointF(5, 7), QSizeF(source.size()));
            {
                QPainter painter(&expected);
                painter.drawImage(target, picture, QRectF(source));
            }
            {
                QPainter painter(&actual);
                kept.draw(painter, target, QRectF(source));
            }
            // Drawing through the kept picture must give exactly what QPainter gives from the
            // original image.
            EXPECT_EQ(actual, expected) << "source " << source.x() << "," << source.y();
        }
    }
}

// A long loop that moves a selection of several rows to one of them is taken
// to walk them: their files are expected in turn, and only while it runs.
TEST_F(ListboxTest, ALongLoopMovingASelectionToOneOfItsRowsExpectsTheirFilesInTurn) {
    // Column 1 is set to hold each row's file name, filled in below as photos:rN.jpg.
    list->applyStoredProperties({{"RowFileColumn", 1}});
    for (int row = 0; row < list->ListCount(); ++row)
        list->setCell(row, 1, "photos:r" + std::to_string(row) + ".jpg");
    // Looks up the folder item for the name stored in a row's column 1.
    const auto item = [&](int row) { return tk::RuntimeGetFolderItem(list->Cell(row, 1)); };
    selectOnly({0, 2, 3});
    list->setListIndex(0);
    // Moving a selection outside any LongLoop marks no file.
    EXPECT_FALSE(item(2)->listedIn()) << "no long loop runs";
    {
        tk::LongLoop loop;
        selectOnly({0, 2, 3});
        // Selection {0, 2, 3} moved to row 2: the walk starts there, so r2 is at position 1, r3 at
        // 2 and follows r2, while r0 above is left out.
        list->setListIndex(2);
        EXPECT_EQ(item(2)->listedAt(), 1);
        EXPECT_EQ(item(3)->listedAt(), 2);
        EXPECT_EQ(item(2)->listedAfter(1)->nativePath(), "/photos/r3.jpg");
        EXPECT_FALSE(item(0)->listedIn()) << "before the row the walk begins at";
        list->setListIndex(3); // one row selected: the walk goes on
        EXPECT_EQ(item(3)->listedAt(), 2);
    }
    // Leaving the LongLoop's scope ends the walk, so the files are no longer marked.
    EXPECT_FALSE(item(3)->listedIn()) << "the loop has ended";
}

TEST_F(ListboxTest, KeyDownSeesKeysBeforeTheList) {
    std::vector<std::string> keys;
    // While the handler returns true the list must not act on the keys, so no Change and no
    // selection follow.
    bool handled = true;
    list->KeyDown.bind([&](tk::Listbox&, const std::string& key) {
        keys.push_back(key);
        return handled;
    });
    // Key events as the window system sends them: with Control, a letter's text is a control character.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::vector<std::string> seen;
    };
    // Control-A arrives with control character 1 as its text yet must reach KeyDown as "a"; Down
    // arrives by name; a lone Shift press reaches KeyDown not at all.
    for (const Case& c :
         {Case{Qt::Key_A, Qt::ControlModifier, QString(QChar(1)), {"a"}},
          Case{Qt::Key_A, Qt::ShiftModifier, "A", {"A"}}, Case{Qt::Key_Down, {}, "", {"Down"}},
          Case{Qt::Key_Shift, Qt::ShiftModifier, "", {}}}) {
        keys.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(view(), &press);
        EXPECT_EQ(keys, c.seen);
    }
    EXPECT_EQ(window->changes, 0);
    EXPECT_EQ(list->ListIndex(), -1);

    handled = false;
    // With the handler returning false, Control-A reaches the list and selects all rows in one
    // Change.
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(int(selectedRows().size()), rowCount);
    EXPECT_EQ(window->changes, 1);
}

TEST_F(ListboxTest, FileDropsReachDropObjectOnceAccepted) {
    QTemporaryDir folder;
    std::vector<std::string> paths;
    QList<QUrl> urls;
    // Two empty local files, one name with a space; their paths are kept in native encoding to
    // compare with what the drop delivers.
    for (const char* name : {"a.jpg", "b c.png"}) {
        const QString path = folder.path() + "/" + name;
        QFile(path).open(QIODevice::WriteOnly);
        urls.push_back(QUrl::fromLocalFile(path));
        paths.push_back(QFile::encodeName(path).toStdString());
    }
    // A remote URL among the local files, which must add nothing to the delivered paths.
    urls.push_back(QUrl("https://example.org/c.jpg"));
    tk::FileType photos;
    photos.Name = "listbox test photos";
    photos.Operator_Convert();

    std::vector<std::string> dropped;
    int action = -1;
    // Walks the dragged items with NextItem until it returns false, keeping native paths of those
    // with a folder item; once done, NextItem must keep returning false.
    list->DropObject.bind([&](tk::Listbox&, tk::DragItem& item, int a) {
        action = a;
        do {
            if (item.FolderItemAvailable())
                dropped.push_back(item.FolderItem()->nativePath());
        } while (item.NextItem());
        EXPECT_FALSE(item.NextItem());
    });
    // Sends an enter then a drop at row 0's centre, offering copy or move; true only if both
    // events were accepted.
    auto drop = [&](const QList<QUrl>& what) {
        QMimeData data;
        data.setUrls(what);
        const QPoint at = rowCentre(0);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    };

    // With no accepted file type, or one named nothing known, drops are refused and DropObject
    // never runs.
    EXPECT_FALSE(drop(urls));
    list->AcceptFileDrop("nobody registered this");
    EXPECT_FALSE(drop(urls));
    EXPECT_TRUE(dropped.empty());

    list->AcceptFileDrop(photos.Name);
    // A drop holding only the remote URL is refused even for an accepted type.
    EXPECT_FALSE(drop({QUrl("https://example.org/c.jpg")}));
    EXPECT_TRUE(dropped.empty());
    EXPECT_TRUE(drop(urls));
    // Both local paths arrive in order, the remote URL contributes nothing, and the action
    // reported is copy.
    EXPECT_EQ(dropped, paths);
    EXPECT_EQ(action, tk::DragItem::DragActionCopy);
}

TEST_F(ListboxTest, StoredPropertiesOfTheAppsListAreTakenAndUnknownOnesRefused) {
    list->applyStoredProperties({{"ColumnCount", 1},
                                 {"HasHeading", false},
                                 {"Hierarchical", false},
                                 {"DefaultRowHeight", 110},
                                 {"SelectionType", 1},
                                 {"RequiresSelection", false},
                                 {"Border", true},
                                 {"ScrollbarVertical", true},
                                 {"ScrollbarHorizontal", false},
                                 {"GridLinesHorizontal", 0},
                                 {"GridLinesVertical", 0},
                                 {"UseFocusRing", false},
                                 {"EnableDrag", false},
                                 {"EnableDragReorder", false},
                                 {"ColumnsResizable", false},
                                 {"InitialValue", "x\ty\r\nz"},
                                 {"TextFont", "System"},
                                 {"TextSize", 12},
                                 {"Bold", false},
                                 {"TabStop", true},
                                 {"AutoHideScrollbars", true},
                                 {"ColumnWidths", ""},
                                 {"TabIndex", 17},
                                 {"Visible", true}});
    // DefaultRowHeight 110 sets the laid-out height of row 0.
    EXPECT_EQ(view()->visualRect(view()->model()->index(0, 0)).height(), 110);
    // InitialValue adds rows after r0 to r4, a tab splitting columns and CRLF splitting rows: row
    // 5 holds x and y, row 6 holds z, giving 7 rows and LastIndex 6.
    EXPECT_EQ(list->ListCount(), rowCount + 2);
    EXPECT_EQ(list->Cell(rowCount, 0), "x");
    EXPECT_EQ(list->Cell(rowCount, 1), "y");
    EXPECT_EQ(list->Cell(rowCount + 1, 0), "z");
    EXPECT_EQ(list->LastIndex(), rowCount + 1);
    // HeadingIndex is not among the properties the list takes, so applying it throws.
    EXPECT_THROW(list->applyStoredProperties({{"HeadingIndex", 0}}), tk::UnsupportedOperationException);
}

} // namespace
