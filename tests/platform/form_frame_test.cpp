#include "platform/forms/form_controls.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// The keys that reach the window itself.
class KeysAtWindow : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        return false;
    }
};

// Qt's group box keeps the keys that the desktop's theme counts as button
// presses (Space everywhere, Return and Enter too on GNOME) even without a
// check box; a frame passes every key on, so Enter typed in a text box inside
// it presses the dialog's default button.
TEST(FormFrame, PassesEveryKeyOnToItsWindow)
{
    QDialog dialog;
    auto *frame = new FormFrame(QStringLiteral("Frame"), &dialog);
    auto *text = new QLineEdit(frame);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->move(0, 80);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    KeysAtWindow atWindow;
    dialog.installEventFilter(&atWindow);
    dialog.show();

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses; // of the default button
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, 1},
        {Qt::Key_Space, Qt::NoModifier, 0},
        {Qt::Key_Select, Qt::NoModifier, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        atWindow.keys.clear();
        pressed = 0;
        QTest::keyClick(frame, c.key, c.modifiers);
        EXPECT_EQ(atWindow.keys, QList<int>{c.key});
        EXPECT_EQ(pressed, c.presses);
    }
    pressed = 0;
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(pressed, 1) << "Enter in a text box inside the frame";
}

} // namespace
} // namespace tervolo
