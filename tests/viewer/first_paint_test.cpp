#include "viewer/main_window.h"

#include "viewer/status_bar.h"

#include "support/program_fixture.h"
#include "support/test_environment.h"

#include <QTest>

namespace tervolo {
namespace {

class FirstPaint : public test::ProgramFixture {};

// The file's icon (its type, the icon theme) is looked up once the command
// line's picture is on the screen, not between the start and that picture;
// a failed open shows the icon of the file all the same.
TEST_F(FirstPaint, TheFileIconFollowsTheCommandLinePicture)
{
    folderOf({QStringLiteral("a.jpg"), QStringLiteral("b.bmp")});
    test::writeFile(picturePath(QStringLiteral("noise.gif")),
                    test::readFile(test::dataPath(QStringLiteral("broken/garbage.gif"))));
    const struct {
        const char *name;
        bool opens;
    } cases[] = {{"a.jpg", true}, {"b.bmp", true}, {"noise.gif", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.opens)
            prompts.expectMessage(QStringLiteral("Invalid picture"), vbCritical,
                                  QStringLiteral("Error on opening file"));
        Form1 &form = startMainWindow({picturePath(QLatin1String(c.name))});
        form.Form_Activate();
        EXPECT_EQ(form.Picture2().isEmpty(), !c.opens);
        EXPECT_TRUE(form.StatusBar1().panelPicture(3).isNull()) << "the icon waits for the picture";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.StatusBar1().panelPicture(3).isNull(); }));
        program.reset();
    }
}

} // namespace
} // namespace tervolo
