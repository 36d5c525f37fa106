#include "modes/thumbnail_window.h"

#include "modes/thumbnail_box.h"
#include "platform/forms/animated_rectangle.h"
#include "platform/forms/file_list_box.h"
#include "viewer/command_set.h"
#include "viewer/document.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"

#include "support/fixed_border.h"
#include "support/pictures.h"
#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace tervolo {
namespace {

QStringList numbered(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("p%1.bmp").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// The darkest grey in the middle of a button, where its icon lies.
int darkestInTheMiddle(QWidget &button)
{
    const QImage drawn = button.grab().toImage();
    const QRect middle = QRect(QPoint(), QSize(10, 10)).translated(drawn.rect().center() - QPoint(5, 5));
    int darkest = 255;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
    return darkest;
}

class ThumbnailWindow : public test::ProgramFixture {
protected:
    // The main window on a folder of these files, `selected` chosen in its
    // list and drawn at 200%.
    Form1 &onFolder(const QStringList &names, int selected = 0)
    {
        // A folder of its own for each window, so that cases do not add up.
        const QString dir = folder.filePath(QStringLiteral("f%1/").arg(++m_folders));
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < names.size(); ++i)
            test::writePicture(dir + names.at(i), QSize(40 + 10 * i, 30), colors[i % 3]);
        Form1 &form = startMainWindow();
        form.document().setCurrentFolder(dir);
        form.File1().setPath(dir);
        form.File1().setListIndex(selected);
        form.document().setZoomLevel(3);
        form.Select_sub();
        return form;
    }

    // A page of the main window's own, shown without the modal loop so
    // that the test can act on it; the main window owns it.
    Form15 &openPage(Form1 &form)
    {
        auto *page = new Form15(form);
        page->Form_Load();
        page->show();
        EXPECT_TRUE(QTest::qWaitFor([page] { return page->pageShown(); }));
        return *page;
    }

    // Runs the command's modal road; `inside` acts on the page once its
    // first page shows and must close it. The page is looked for from the
    // loops the command runs (the flight's, then the page's own), never from
    // a wait of the test's, which would hold the flight's loop under it.
    void throughTheCommand(Form1 &form, const std::function<void(Form15 &)> &inside)
    {
        bool ran = false;
        QTimer look;
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, &form, [&] {
            auto *page = form.findChild<Form15 *>();
            if (!page || !page->pageShown())
                return;
            look.stop();
            ran = true;
            inside(*page);
        });
        look.start();
        form.commands().run(MenuItem::MTview);
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the page is still open";
    }

    QString currentFolder() const { return folder.filePath(QStringLiteral("f%1/").arg(m_folders)); }

private:
    int m_folders = 0;
};

TEST_F(ThumbnailWindow, OpensAtTheSelectedRowWithTheScrollingTheListNeeds)
{
    const struct {
        int count;
        int selected;
        int firstShown;
        int sliderMaximum;
        int sliderValue;
        bool scrolling;
    } cases[] = {
        {7, 5, 0, 6, 6, false},     {1, 0, 0, 1, 0, false},     {0, 0, 0, 0, 0, false},
        {23, 12, 10, 22, 22, true}, {30, 27, 25, 29, 29, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " files, selected " << c.selected);
        Form1 &form = onFolder(numbered(c.count), c.selected);
        Form15 &page = openPage(form);
        EXPECT_EQ(page.windowTitle(), QStringLiteral("Thumbnail view"));
        test::expectFixedBorder(page, true);
        EXPECT_EQ(page.size(), QSize(497, 363));
        EXPECT_EQ(page.Pic(7).geometry(), QRect(184, 120, 81, 57));
        EXPECT_EQ(page.Lab(7).geometry(), QRect(184, 176, 81, 17));
        EXPECT_EQ(page.page().firstShown(), c.firstShown);
        for (int k = 0; k < 20; ++k) {
            const int index = c.firstShown + k;
            const QString name = index < c.count ? numbered(c.count).at(index) : QString();
            EXPECT_EQ(page.Lab(k).text(), name) << "box " << k;
            EXPECT_EQ(page.Pic(k).toolTip(), name) << "box " << k;
            EXPECT_EQ(page.Pic(k).picture().isNull(), name.isEmpty()) << "box " << k;
        }
        EXPECT_EQ(page.Slider1().maximum(), c.sliderMaximum);
        EXPECT_EQ(page.Slider1().value(), c.sliderValue);
        for (QWidget *control : {(QWidget *)&page.Slider1(), (QWidget *)&page.Command1(), (QWidget *)&page.Command2()})
            EXPECT_EQ(control->isEnabled(), c.scrolling);
        // Arrows that cannot move the page must look it.
        const int disabledGrey = qGray(page.palette().color(QPalette::Disabled, QPalette::ButtonText).rgb());
        for (QPushButton *arrow : {&page.Command1(), &page.Command2()}) {
            if (c.scrolling)
                EXPECT_LT(darkestInTheMiddle(*arrow), 64);
            else
                EXPECT_GE(darkestInTheMiddle(*arrow), disabledGrey - 8);
        }
        EXPECT_FALSE(page.ProgressBar1().isVisible());
        EXPECT_TRUE(page.Label1().isVisible());
        program.reset();
    }
}

// The boxes are narrower than many names; a name is shown whole where it
// fits, else with its middle given up to an ellipsis, and the whole name is
// in the tooltips. The hint shows whole beside the arrows.
TEST_F(ThumbnailWindow, TheHintAndTheNamesAreNeverCut)
{
    const struct {
        const char *name;
        bool whole;
    } cases[] = {
        {"a.bmp", true},
        {"IMG_20240101_123456.bmp", false},
        {"a_rather_long_name_of_a_holiday_picture.bmp", false},
    };
    QStringList names;
    for (const auto &c : cases)
        names << QString::fromLatin1(c.name);
    names.sort(Qt::CaseInsensitive);
    Form1 &form = onFolder(names, 0);
    Form15 &page = openPage(form);

    QLabel &hint = page.Label1();
    EXPECT_EQ(hint.text(), QStringLiteral(" Double click on the picture you want to see"));
    EXPECT_LE(hint.fontMetrics().horizontalAdvance(hint.text()), hint.contentsRect().width());
    EXPECT_LT(hint.geometry().right(), page.Command2().geometry().left());

    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        const int k = int(names.indexOf(name));
        const ThumbnailNameLabel &label = page.Lab(k);
        const QString shown = label.shownText();
        EXPECT_EQ(label.text(), name);
        EXPECT_EQ(label.toolTip(), name);
        EXPECT_EQ(page.Pic(k).toolTip(), name);
        EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
        if (c.whole) {
            EXPECT_EQ(shown, name);
        } else {
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(name.startsWith(shown.left(3))) << shown.toStdString();
            EXPECT_TRUE(name.endsWith(shown.right(3))) << shown.toStdString();
        }
    }
}

TEST_F(ThumbnailWindow, TheProgressBarCountsEachBuildAndMoveWhileThePageIsBusy)
{
    Form1 &form = onFolder(numbered(30), 0);
    auto *page = new Form15(form);
    std::vector<int> values;
    bool busyLook = true;
    QObject::connect(&page->ProgressBar1(), &QProgressBar::valueChanged, page, [&](int value) {
        values.push_back(value);
        busyLook = busyLook && page->ProgressBar1().isVisible() && QApplication::overrideCursor()
            && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    page->Form_Load();
    values.clear();
    busyLook = true;
    page->show();
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->pageShown(); }));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));

    values.clear();
    QTest::mouseClick(&page->Command1(), Qt::LeftButton);
    EXPECT_EQ(page->page().firstShown(), 5);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(page->Slider1().value(), 24);

    values.clear();
    QTest::mouseClick(&page->Command2(), Qt::LeftButton);
    EXPECT_EQ(page->page().firstShown(), 0);
    EXPECT_EQ(values, (std::vector<int>{15, 16, 17, 18, 19, 20}));

    values.clear();
    page->Slider1().setValue(27);
    EXPECT_EQ(page->page().firstShown(), 25);
    EXPECT_EQ(page->Lab(4).text(), QStringLiteral("p029.bmp"));
    EXPECT_EQ(values.back(), 20);
    EXPECT_EQ(page->Slider1().value(), 27) << "the slider keeps the value the user chose";

    EXPECT_TRUE(busyLook);
    EXPECT_FALSE(page->ProgressBar1().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// What the boxes show while a change is under way, looked at each time the
// progress bar moves: at value v the boxes from `blankFrom(v)` to
// `blankTo` are still waiting for their thumbnails and must show nothing,
// neither a picture nor a name.
class WatchedWhileBusy : public QObject {
public:
    WatchedWhileBusy(Form15 &page, std::function<int(int)> blankFrom, int blankTo) : m_page(page)
    {
        connect(&page.ProgressBar1(), &QProgressBar::valueChanged, this, [this, blankFrom, blankTo](int v) {
            ++looks;
            for (int k = std::max(blankFrom(v), 0); k <= blankTo; ++k) {
                const QString shown = m_page.Lab(k).text() + m_page.Pic(k).toolTip();
                if (!shown.isEmpty() || !m_page.Pic(k).picture().isNull())
                    stale << QStringLiteral("%1 in box %2 at %3").arg(shown).arg(k).arg(v);
            }
        });
    }
    int looks = 0;
    QStringList stale;

private:
    Form15 &m_page;
};

// The page is a new window each time it opens, and a slider jump starts
// the page afresh: the boxes not yet built are blank, whatever they showed
// before; a row move empties the row coming in before it is loaded.
TEST_F(ThumbnailWindow, BoxesNotYetBuiltAreBlankWhateverThePageShowedBefore)
{
    Form1 &form = onFolder(numbered(30), 0);
    Form15 &page = openPage(form);
    page.close();
    QStringList others;
    for (int i = 0; i < 30; ++i)
        others << QStringLiteral("t%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
    const QString dir = folderOf(others);
    form.document().setCurrentFolder(dir);
    form.File1().setPath(dir);
    form.File1().setListIndex(0);

    page.Form_Load();
    for (int k = 0; k < 20; ++k) {
        EXPECT_TRUE(page.Pic(k).picture().isNull()) << "box " << k;
        EXPECT_EQ(page.Lab(k).text(), QString()) << "box " << k;
        EXPECT_EQ(page.page().chosenName(k), std::nullopt) << "box " << k;
    }
    const auto from = [](int at) { return [at](int v) { return v - at; }; };
    {
        WatchedWhileBusy watched(page, from(0), 19);
        page.show();
        ASSERT_TRUE(QTest::qWaitFor([&page] { return page.pageShown(); }));
        EXPECT_EQ(watched.stale.join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_GT(watched.looks, 0);
    }
    ASSERT_EQ(page.Lab(19).text(), QStringLiteral("t19.bmp"));
    const struct {
        const char *what;
        std::function<void()> change;
        std::function<int(int)> blankFrom;
        int blankTo;
        int firstShown;
    } changes[] = {
        {"slider jump", [&] { page.Slider1().setValue(27); }, from(0), 19, 25},
        {"slider back", [&] { page.Slider1().setValue(7); }, from(0), 19, 5},
        // The fifteen boxes that stay move first (values 0 to 14).
        {"down", [&] { QTest::mouseClick(&page.Command1(), Qt::LeftButton); }, [](int v) { return v < 15 ? 20 : v; },
         19, 10},
        // Value 15 once the boxes have moved; each box loaded adds one.
        {"up", [&] { QTest::mouseClick(&page.Command2(), Qt::LeftButton); }, [](int v) { return v < 16 ? 20 : v - 16; },
         4, 5},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        WatchedWhileBusy watched(page, c.blankFrom, c.blankTo);
        c.change();
        EXPECT_EQ(page.page().firstShown(), c.firstShown);
        EXPECT_EQ(watched.stale.join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_GT(watched.looks, 0);
    }
}

// Counts which controls of the page are drawn once it shows, up to the
// first thumbnail of its first build.
class DrawnOnceShown : public QObject {
public:
    explicit DrawnOnceShown(Form15 &page) : m_page(page)
    {
        for (QWidget *control : page.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            control->installEventFilter(this);
        connect(&page.ProgressBar1(), &QProgressBar::valueChanged, this, [this] { m_building = false; });
    }
    bool drawn(const QWidget &control) const { return m_drawn.count(&control) > 0; }
    int progressDrawnAt = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_building && event->type() == QEvent::Paint && m_page.isVisible()) {
            m_drawn.insert(watched);
            if (watched == &m_page.ProgressBar1())
                progressDrawnAt = m_page.ProgressBar1().value();
        }
        return false;
    }

private:
    Form15 &m_page;
    bool m_building = true;
    std::set<const QObject *> m_drawn;
};

// The opening rectangle lies over the page until it lands, and the first
// build holds every event back: every box, name and the progress bar at 0
// are drawn once the page shows, before its first thumbnail is made.
TEST_F(ThumbnailWindow, TheWholePageIsDrawnOnceShownBeforeTheFirstThumbnail)
{
    Form1 &form = onFolder(numbered(25), 0);
    setRectangleAnimationTime(40);
    std::unique_ptr<DrawnOnceShown> drawn;
    bool watchedInFlight = false;
    QTimer::singleShot(0, &form, [&] {
        auto *page = form.findChild<Form15 *>();
        ASSERT_NE(page, nullptr);
        watchedInFlight = !page->isVisible();
        drawn = std::make_unique<DrawnOnceShown>(*page);
    });
    throughTheCommand(form, [&](Form15 &page) {
        ASSERT_TRUE(drawn);
        for (int k = 0; k < 20; ++k) {
            EXPECT_TRUE(drawn->drawn(page.Pic(k))) << "box " << k;
            EXPECT_TRUE(drawn->drawn(page.Lab(k))) << "name " << k;
        }
        EXPECT_EQ(drawn->progressDrawnAt, 0);
        page.close();
    });
    setRectangleAnimationTime(0);
    EXPECT_TRUE(watchedInFlight) << "the page was watched from before it showed";
}

TEST_F(ThumbnailWindow, AnUnreadableFileShowsBlankWithItsNameAndCanStillBeChosen)
{
    Form1 &form = onFolder({QStringLiteral("a.bmp"), QStringLiteral("c.bmp")});
    test::writeFile(currentFolder() + QStringLiteral("b.jpg"),
                    test::readFile(test::dataPath(QStringLiteral("broken/text-named.jpg"))));
    Form15 &page = openPage(form);
    ASSERT_EQ(page.Lab(1).text(), QStringLiteral("b.jpg"));
    const QRgb blank = page.Pic(19).palette().color(QPalette::Window).rgb();
    const QImage unreadable = page.Pic(1).picture();
    ASSERT_FALSE(unreadable.isNull());
    for (const QPoint at : {QPoint(0, 0), QPoint(38, 26), QPoint(76, 52)})
        EXPECT_EQ(unreadable.pixel(at), blank);
    // A readable one: the picture (40 x 30, red) centred on the face colour.
    const QImage readable = page.Pic(0).picture();
    EXPECT_EQ(readable.size(), QSize(77, 53));
    EXPECT_EQ(readable.pixelColor(38, 26), QColor(Qt::red));
    EXPECT_EQ(readable.pixel(2, 2), page.palette().color(QPalette::Button).rgb());

    QTest::mouseDClick(&page.Pic(1), Qt::LeftButton);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(form.File1().FileName(), QStringLiteral("b.jpg"));
    EXPECT_EQ(form.CurrentFile(), form.CurrentFolder() + QStringLiteral("b.jpg"));
    EXPECT_TRUE(form.Picture2().isEmpty());
    EXPECT_FALSE(form.StatusBar1().panelText(6).startsWith(QStringLiteral("Loaded")));
}

TEST_F(ThumbnailWindow, ADoubleClickShowsThatExactFileAtTheSameZoomAndClosesThePage)
{
    for (const bool listShown : {true, false}) {
        SCOPED_TRACE(listShown ? "list shown" : "list hidden");
        // Two names that a search by beginning, without regard to case, takes
        // for one another.
        Form1 &form = onFolder({QStringLiteral("a.bmp"), QStringLiteral("sea.bmp"), QStringLiteral("Sea.bmp")});
        if (!listShown)
            form.File1().hide();
        Form15 &page = openPage(form);
        for (int k = 1; k <= 2; ++k) {
            if (!page.isVisible()) {
                page.Form_Load();
                page.show();
                ASSERT_TRUE(QTest::qWaitFor([&page] { return page.pageShown(); }));
            }
            const QString name = page.Lab(k).text();
            QTest::mouseDClick(&page.Pic(k), Qt::LeftButton);
            EXPECT_FALSE(page.isVisible());
            EXPECT_EQ(form.File1().FileName(), name);
            EXPECT_EQ(form.CurrentFile(), form.CurrentFolder() + name);
            EXPECT_EQ(form.ZoomLevel(), 3);
            EXPECT_EQ(program->shared().KeepZoomOnce, 0);
        }
        program.reset();
    }
}

TEST_F(ThumbnailWindow, ADoubleClickOnABlankBoxDoesNothing)
{
    Form1 &form = onFolder({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp")});
    const QString shown = form.CurrentFile();
    Form15 &page = openPage(form);
    const int loads = form.loadCount();
    QTest::mouseDClick(&page.Pic(3), Qt::LeftButton);
    QTest::mouseDClick(&page.Lab(0), Qt::LeftButton); // a label is no box either
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(form.loadCount(), loads);
    EXPECT_EQ(form.CurrentFile(), shown);
}

TEST_F(ThumbnailWindow, ThePageStopsARunningSlideShowUntilItClosesByAnyRoad)
{
    enum class Road { CloseButton, Escape, DoubleClick };
    const struct {
        bool running;
        Road road;
    } cases[] = {
        {true, Road::CloseButton}, {true, Road::Escape}, {true, Road::DoubleClick}, {false, Road::CloseButton}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << ", road " << int(c.road));
        Form1 &form = onFolder(numbered(3), 0);
        if (c.running)
            form.MTrun_Click();
        bool runningInside = true;
        throughTheCommand(form, [&](Form15 &page) {
            runningInside = form.slideShowRunning();
            EXPECT_TRUE(page.isModal());
            switch (c.road) {
            case Road::CloseButton: QTest::mouseClick(&page.Command3(), Qt::LeftButton); break;
            case Road::Escape: QTest::keyClick(&page, Qt::Key_Escape); break;
            case Road::DoubleClick: QTest::mouseDClick(&page.Pic(2), Qt::LeftButton); break;
            }
        });
        EXPECT_FALSE(runningInside);
        EXPECT_EQ(form.slideShowRunning(), c.running);
        program.reset();
    }
}

TEST_F(ThumbnailWindow, TheCommandsOfTheModesAreWired)
{
    Form1 &form = onFolder(numbered(2), 0);
    for (const MenuItem item : {MenuItem::MTview, MenuItem::Msaver, MenuItem::Mpsaver})
        EXPECT_TRUE(form.commands().hasHandler(item)) << int(item);
    EXPECT_TRUE(form.commands().button(ToolbarButton::Thumbnails)->isEnabled());
    EXPECT_TRUE(form.commands().button(ToolbarButton::ScreenSaver)->isEnabled());
}

} // namespace
} // namespace tervolo
