/*
 * Tests FileAssociations and commitAssociations without the dialog: ticked rows are written to the
 * classes root, read back with readAll and ReadAssociation, and passed to an AssociationMirror
 * that can report problems. commitAssociations returns how many rows it finished and stops at the
 * first row that fails. rowsTicked builds row states from a tick pattern, RecordingMirror records
 * each apply call and answers isOurDefault from a map, and DeniedFrom refuses one key.
 */
#include "filetools/association_rows.h"

#include "libs/settings/registry.h"
#include "platform/shell/desktop_associations.h"
#include "support/scripted_prompts.h"

#include "classes_root.h"

#include <QMap>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

using namespace registry;

const QString tervix = QStringLiteral("/opt/Tervolo 6/tervix");

using test::classesRootDump;
using test::setClassesDefault;

// One row per character, 'x' ticked and anything else unticked, with empty edit fields; the
// string's length sets the row count, so callers pass nine characters to match the table.
QList<AssociationRowState> rowsTicked(const char *ticks)
{
    QList<AssociationRowState> rows;
    for (const char *c = ticks; *c; ++c)
        rows.append({*c == 'x', {}, {}});
    return rows;
}

class RecordingMirror : public AssociationMirror {
public:
    QStringList apply(const QList<AssociationRow> &rows, const QString &programPath) override
    {
        calls.append({rows, programPath});
        return problems;
    }
    // An extension missing from the map gives nullopt, meaning the desktop cannot tell whether the
    // type is ours.
    std::optional<bool> isOurDefault(const QString &extension) const override
    {
        return defaults.contains(extension) ? std::optional<bool>(defaults.value(extension)) : std::nullopt;
    }
    QList<std::pair<QList<AssociationRow>, QString>> calls;
    QStringList problems;
    QMap<QString, bool> defaults; // the desktop's answers; others it cannot tell
};

// Same "+"/"-" text as each apply call produced, trimmed of the trailing space.
QString mirrored(const QList<AssociationRow> &rows)
{
    QString text;
    for (const AssociationRow &row : rows)
        text += row.extension + (row.ticked ? QStringLiteral("+ ") : QStringLiteral("- "));
    return text.trimmed();
}

TEST(FileAssociations, OkWritesTickedRowsAsTheShellReadsThemAndTheDesktopFollows)
{
    test::ScriptedPrompts prompts;
    FileAssociations associations(tervix);
    // "x....x.x." ticks .bmp, .ico and .kyv.
    QList<AssociationRowState> rows = rowsTicked("x....x.x.");
    setEditProgram(rows[0], QStringLiteral("/usr/bin/my paint"));
    RecordingMirror mirror;

    // 9 means every row was finished; the failure test below shows a smaller count when it stops
    // early.
    EXPECT_EQ(commitAssociations(associations, rows, &mirror), 9);

    // Only .bmp has an Edit verb; its program path contains a space and is written quoted.
    EXPECT_EQ(classesRootDump(),
              QStringLiteral("[.bmp]\n@=Qorvel_BMP\\0\n"
                             "[.ico]\n@=Qorvel_ICO\\0\n"
                             "[.kyv]\n@=Qorvel_KYV\\0\n"
                             "[Qorvel_BMP]\n"
                             "[Qorvel_BMP\\DefaultIcon]\n@=/opt/Tervolo 6/tervix,28\\0\n"
                             "[Qorvel_BMP\\shell]\n"
                             "[Qorvel_BMP\\shell\\Edit]\n"
                             "[Qorvel_BMP\\shell\\Edit\\command]\n@=\"/usr/bin/my paint\" \"%1\"\\0\n"
                             "[Qorvel_BMP\\shell\\open]\n"
                             "[Qorvel_BMP\\shell\\open\\command]\n@=\"/opt/Tervolo 6/tervix\" \"%1\"\\0\n"
                             "[Qorvel_ICO]\n"
                             "[Qorvel_ICO\\DefaultIcon]\n@=\"%1\"\\0\n"
                             "[Qorvel_ICO\\shell]\n"
                             "[Qorvel_ICO\\shell\\open]\n"
                             "[Qorvel_ICO\\shell\\open\\command]\n@=\"/opt/Tervolo 6/tervix\" \"%1\"\\0\n"
                             "[Qorvel_KYV]\n"
                             "[Qorvel_KYV\\DefaultIcon]\n@=/opt/Tervolo 6/tervix,33\\0\n"
                             "[Qorvel_KYV\\shell]\n"
                             "[Qorvel_KYV\\shell\\open]\n"
                             "[Qorvel_KYV\\shell\\open\\command]\n@=\"/opt/Tervolo 6/tervix\" \"%1\"\\0\n"));

    // The next opening of the dialog shows what OK wrote.
    const QList<AssociationRowState> read = associations.readAll();
    ASSERT_EQ(read.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(read[i].ticked, rows[i].ticked) << i;
    // The edit program is parsed back out of the stored command, and an unticked row without one
    // reads an empty command.
    EXPECT_EQ(read[0].editProgram, QStringLiteral("/usr/bin/my paint"));
    EXPECT_EQ(read[0].editCommand, rows[0].editCommand);
    EXPECT_EQ(read[7].editCommand, QString());

    // One apply call carries all nine rows, ticked or not, and the program path.
    ASSERT_EQ(mirror.calls.size(), 1);
    EXPECT_EQ(mirrored(mirror.calls[0].first), QStringLiteral(".bmp+ .gif- .jpg- .wmf- .emf- .ico+ .cur- .kyv+ .jpe-"));
    EXPECT_EQ(mirror.calls[0].second, tervix);
}

TEST(FileAssociations, ARowMadeSomeoneElsesOnTheDesktopShowsUnticked)
{
    test::ScriptedPrompts prompts;
    FileAssociations associations(tervix);
    QList<AssociationRowState> rows = rowsTicked("xxx......");
    setEditProgram(rows[2], QStringLiteral("/usr/bin/my paint"));
    // A null mirror is allowed, so the registry is written without a desktop answer.
    ASSERT_EQ(commitAssociations(associations, rows, nullptr), 9);
    RecordingMirror desktop;
    desktop.defaults = {
        {QStringLiteral(".bmp"), true}, {QStringLiteral(".jpg"), false}, {QStringLiteral(".wmf"), true}};

    const QList<AssociationRowState> read = associations.readAll(&desktop);
    QString ticks;
    for (const AssociationRowState &row : read)
        ticks += QLatin1Char(row.ticked ? 'x' : '.');
    // .jpg was written as ours, but the desktop says otherwise, so it reads unticked. .wmf stays
    // unticked despite the desktop's "true", because the classes root does not name it ours. .gif,
    // unknown to the desktop, keeps the classes root's tick.
    EXPECT_EQ(ticks, QStringLiteral("xx......."));
    // The edit program survives so ticking the row again restores it, while the edit button stays
    // disabled.
    EXPECT_EQ(read[2].editProgram, QStringLiteral("/usr/bin/my paint")) << "kept for ticking it again";
    EXPECT_FALSE(read[2].editButtonEnabled());
}

TEST(FileAssociations, UntickingRemovesOnlyOurOwnEntries)
{
    test::ScriptedPrompts prompts;
    FileAssociations associations(tervix);
    ASSERT_EQ(commitAssociations(associations, rowsTicked("xx......."), nullptr), 9);
    // Another program took .gif over and added a verb of its own under our ProgID.
    setClassesDefault(QStringLiteral(".gif"), QStringLiteral("OtherApp.GIF"));
    setClassesDefault(QStringLiteral("Qorvel_GIF\\shell\\print\\command"), QStringLiteral("lpr \"%1\""));

    // .gif keeps OtherApp.GIF because its default no longer names our ProgID. Qorvel_GIF keeps
    // only the foreign print verb, while .bmp loses its default and Qorvel_BMP goes entirely.
    EXPECT_EQ(commitAssociations(associations, rowsTicked("........."), nullptr), 9);

    EXPECT_EQ(classesRootDump(),
              QStringLiteral("[.bmp]\n"
                             "[.gif]\n@=OtherApp.GIF\\0\n"
                             "[Qorvel_GIF]\n"
                             "[Qorvel_GIF\\shell]\n"
                             "[Qorvel_GIF\\shell\\print]\n"
                             "[Qorvel_GIF\\shell\\print\\command]\n@=lpr \"%1\"\\0\n"));
}

TEST(FileAssociations, ARowIsOursOnlyWhenBothKeysNameThisProgram)
{
    struct Case {
        const char *extensionValue;
        const char *openCommand;
        const char *editCommand;
        bool ticked;
        const char *editProgram;
    };
    // A row is ours only when the extension's default is exactly "Qorvel_BMP", case included, and
    // the open command names exactly this program path, quoted or not. A quoted edit program is
    // taken whole, spaces included; an unquoted one is taken up to its first space, so
    // "/usr/bin/gimp %1" gives "/usr/bin/gimp".
    const QList<Case> cases{
        {"Qorvel_BMP", "\"/opt/Tervolo 6/tervix\" \"%1\"", "", true, ""},
        {"Qorvel_BMP", "/opt/Tervolo 6/tervix \"%1\"", "", true, ""}, // written before paths were quoted
        {"Qorvel_BMP", "\"/old/place/tervix\" \"%1\"", "", false, ""},
        {"Qorvel_BMP", "\"/opt/tervolo 6/tervix\" \"%1\"", "", false, ""},
        {"qorvel_bmp", "\"/opt/Tervolo 6/tervix\" \"%1\"", "", false, ""},
        {"OtherApp.BMP", "\"/opt/Tervolo 6/tervix\" \"%1\"", "", false, ""},
        {"Qorvel_BMP", "\"/opt/Tervolo 6/tervix\" \"%1\"", "\"/opt/My Paint/paint\" \"%1\"", true,
         "/opt/My Paint/paint"},
        {"Qorvel_BMP", "\"/opt/Tervolo 6/tervix\" \"%1\"", "/usr/bin/gimp %1", true, "/usr/bin/gimp"},
    };
    const FileAssociations associations(tervix);
    for (const Case &c : cases) {
        setClassesDefault(QStringLiteral(".bmp"), QString::fromUtf8(c.extensionValue));
        setClassesDefault(QStringLiteral("Qorvel_BMP\\shell\\open\\command"), QString::fromUtf8(c.openCommand));
        // An empty edit command is written as an empty default value, and it reads back as no edit
        // program.
        setClassesDefault(QStringLiteral("Qorvel_BMP\\shell\\Edit\\command"), QString::fromUtf8(c.editCommand));
        const AssociationRowState row =
            associations.ReadAssociation(QStringLiteral(".bmp"), QStringLiteral("Qorvel_BMP"));
        EXPECT_EQ(row.ticked, c.ticked) << c.extensionValue << ' ' << c.openCommand;
        // In every case here the edit button is enabled exactly when the row is ticked.
        EXPECT_EQ(row.editButtonEnabled(), c.ticked);
        EXPECT_EQ(row.editProgram, QString::fromUtf8(c.editProgram)) << c.editCommand;
    }
}

// The classes root as a user without the right to write it sees it, from
// one key on.
class DeniedFrom : public FileAssociations {
public:
    explicit DeniedFrom(QString key) : FileAssociations(tervix), m_key(std::move(key)) {}

protected:
    long openKey(const QString &subKey, bool create, HKEY *key) override
    {
        // Only the exact key is refused; later rows stay untouched because commitAssociations
        // stops at the first failure, not because they are refused too.
        if (subKey == m_key)
            return ERROR_ACCESS_DENIED;
        return FileAssociations::openKey(subKey, create, key);
    }

private:
    QString m_key;
};

TEST(FileAssociations, AFailureIsReportedAndLeavesTheLaterRowsUntouched)
{
    test::ScriptedPrompts prompts;
    prompts.expectMessage(
        QStringLiteral("Access is denied. You don't have administrative privilege to use this feature."), vbCritical,
        QStringLiteral("Error"));
    // A foreign default on .jpe shows that rows after the failure are not rewritten.
    setClassesDefault(QStringLiteral(".jpe"), QStringLiteral("Foreign.JPE"));
    DeniedFrom associations(QStringLiteral("Qorvel_ICO\\DefaultIcon"));
    RecordingMirror mirror;

    // Row 5, .ico, fails at its DefaultIcon key, so only rows 0 to 4 count and 5 is returned.
    EXPECT_EQ(commitAssociations(associations, rowsTicked("xxxxxxxxx"), &mirror), 5);

    EXPECT_EQ(prompts.pending(), 0u);
    const QList<AssociationRowState> read = associations.readAll();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(read[i].ticked, i < 5) << i;
    // Keys for rows after the failure are never created.
    EXPECT_EQ(classesRootDump(QStringLiteral(".cur")), QStringLiteral("(cannot open .cur)\n"));
    EXPECT_EQ(classesRootDump(QStringLiteral("Qorvel_KYV")), QStringLiteral("(cannot open Qorvel_KYV)\n"));
    EXPECT_EQ(classesRootDump(QStringLiteral(".jpe")), QStringLiteral("[.jpe]\n@=Foreign.JPE\\0\n"));
    ASSERT_EQ(mirror.calls.size(), 1);
    // The mirror gets only the rows finished before the failure.
    EXPECT_EQ(mirrored(mirror.calls[0].first), QStringLiteral(".bmp+ .gif+ .jpg+ .wmf+ .emf+"));
}

TEST(FileAssociations, WhatTheDesktopCouldNotDoIsShown)
{
    test::ScriptedPrompts prompts;
    // Each problem returned by apply is listed below a header line, in one exclamation message.
    prompts.expectMessage(QStringLiteral("The desktop could not be told about the file types:\n"
                                         "mimeapps.list cannot be written"),
                          vbExclamation, QStringLiteral("Set file association"));
    FileAssociations associations(tervix);
    RecordingMirror mirror;
    mirror.problems = {QStringLiteral("mimeapps.list cannot be written")};
    EXPECT_EQ(commitAssociations(associations, rowsTicked("x........"), &mirror), 9);
    // The problems do not undo the registry write; the row still reads as ours.
    EXPECT_TRUE(associations.ReadAssociation(QStringLiteral(".bmp"), QStringLiteral("Qorvel_BMP")).ticked);
}

} // namespace
} // namespace tervolo
