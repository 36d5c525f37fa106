/*
 * Tests the shell helpers that turn stored command strings into argument lists. `expandExec`
 * expands a desktop entry's Exec value with the file and entry fields, or refuses it. Quoting a
 * program path with `quoteExecArgument` and `escapeDesktopString` and reading it back through
 * `DesktopEntry::parse` and `expandExec` must give the path unchanged. `DesktopEntry` reads only
 * the "[Desktop Entry]" group. `parseRegisteredCommand` and `registeredCommandFor` split a
 * registered command string into a program and its arguments. Each table pairs an input with its
 * expected result.
 */
#include "platform/shell/command_lines.h"
#include "platform/shell/desktop_entry.h"

#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

// The space, quotes, percent signs and `$HOME` make any re-splitting or re-expansion of the file
// name show up as a mismatch.
const QString photo = QStringLiteral("/home/u/My Pictures/it's \"100%\" $HOME.jpg");

struct ExecCase {
    const char *exec;
    // Compared against `value_or({})`, so an empty list here stands for `expandExec` returning no
    // value.
    QStringList expected; // empty: refused
};

TEST(ExecLine, FieldCodesAndQuotingGiveOneArgumentPerFile)
{
    // The fields in order: file, icon, name, and the entry's own path; the cases read them back
    // through %f, %i, %c and %k.
    const ExecFields fields{photo, QStringLiteral("paint"), QStringLiteral("Paint"),
                            QStringLiteral("/apps/paint.desktop")};
    // %i expands to two arguments ("--icon" and the icon); %% gives a literal percent. A %f inside
    // quotes stays literal text, and the file is then appended. An unknown code, a lone %, an open
    // quote, an empty line, or a field code in the program word are refused.
    const QList<ExecCase> cases{
        {"paint %f", {"paint", photo}},
        {"paint %U", {"paint", photo}},
        {"paint --open=%u", {"paint", "--open=" + photo}},
        {"paint", {"paint", photo}}, // no place for the file: it goes last
        {"paint %i %c %k %f", {"paint", "--icon", "paint", "Paint", "/apps/paint.desktop", photo}},
        {"paint %d %D %n %N %v %m %F", {"paint", photo}}, // deprecated codes vanish
        {"\"/opt/My Paint/paint\" --title \"a \\\"b\\\" \\$c \\\\ \\` d\" %F",
         {"/opt/My Paint/paint", "--title", "a \"b\" $c \\ ` d", photo}},
        {"paint \"100%%\" 50%% %f", {"paint", "100%", "50%", photo}},
        {"paint \"%f\"", {"paint", "%f", photo}}, // no code inside quotes
        {"paint --text 'say \"$1\"' %f", {"paint", "--text", "say \"$1\"", photo}},
        {"paint \"\" %f", {"paint", "", photo}},
        {"paint\t %f  ", {"paint", photo}},
        {"paint \"open", {}},
        {"paint %z", {}},
        {"paint %", {}},
        {"", {}},
        {"%f", {}}, // the picture must never become the program
        {"%c-helper %f", {}},
    };
    for (const ExecCase &c : cases) {
        const std::optional<QStringList> vector = expandExec(QString::fromUtf8(c.exec), fields);
        EXPECT_EQ(vector.value_or(QStringList{}), c.expected) << c.exec;
    }
}

TEST(ExecLine, WithoutAFileTheFileCodesAndIconGo)
{
    // With default fields the file is empty: %F vanishes, %f inside "--x=" leaves just "--x=", %i
    // gives nothing, and no file is appended.
    EXPECT_EQ(expandExec(QStringLiteral("paint %F --x=%f %i"), {}), QStringList({"paint", "--x="}));
}

TEST(ExecLine, AnyProgramPathSurvivesQuotingAndTheKeyFile)
{
    // The paths hold spaces, quotes, `$`, backquotes, backslashes, percent, a leading space, a tab
    // and a newline. Each needs both the Exec quoting and the key-file escaping to survive.
    for (const QString &program :
         {QStringLiteral("/opt/plain/tervix"), QStringLiteral("/a b/\"q\" $x `y` \\z 100%/tervix"),
          QStringLiteral(" lead/and\ttab\nline/")}) {
        const QByteArray file = "[Desktop Entry]\nExec="
            + escapeDesktopString(quoteExecArgument(program) + QStringLiteral(" %f")).toUtf8() + "\n";
        const QString exec = DesktopEntry::parse(file).value(QStringLiteral("Exec"));
        ExecFields fields;
        fields.file = QStringLiteral("/p.bmp");
        EXPECT_EQ(expandExec(exec, fields), QStringList({program, "/p.bmp"})) << program.toStdString();
    }
}

TEST(DesktopEntryFile, ReadsOnlyItsGroupWithLocalesListsAndEscapes)
{
    // "[Other]" and "[Desktop Action New]" must be ignored. Of the two plain Name keys the first
    // is kept, and spaces around "=" are trimmed.
    const DesktopEntry entry = DesktopEntry::parse("# comment\n"
                                                   "[Other]\nName=Wrong\n"
                                                   "[Desktop Entry]\n"
                                                   "Name = Paint\n"
                                                   "Name[de]=Malen\n"
                                                   "Name[de_AT]=Malen (AT)\n"
                                                   "Name=Second\n"
                                                   "Comment=a\\sb\\nc\\\\d\n"
                                                   "MimeType=image/bmp;;odd\\;type;image/gif\n"
                                                   "NoDisplay=true\n"
                                                   "Hidden=True\n"
                                                   "[Desktop Action New]\nExec=wrong\n");
    EXPECT_EQ(entry.value(QStringLiteral("Name")), QStringLiteral("Paint"));
    EXPECT_EQ(entry.localeValue(QStringLiteral("Name"), QStringLiteral("de_AT")), QStringLiteral("Malen (AT)"));
    // de_CH has no entry of its own and falls back to "de"; fr_FR has neither and falls back to
    // the unlocalised value.
    EXPECT_EQ(entry.localeValue(QStringLiteral("Name"), QStringLiteral("de_CH")), QStringLiteral("Malen"));
    EXPECT_EQ(entry.localeValue(QStringLiteral("Name"), QStringLiteral("fr_FR")), QStringLiteral("Paint"));
    EXPECT_EQ(entry.value(QStringLiteral("Comment")), QStringLiteral("a b\nc\\d"));
    // The empty item between ";;" is dropped, and "\;" stays a literal semicolon within one item.
    EXPECT_EQ(entry.list(QStringLiteral("MimeType")), QStringList({"image/bmp", "odd;type", "image/gif"}));
    EXPECT_TRUE(entry.isTrue(QStringLiteral("NoDisplay")));
    EXPECT_FALSE(entry.isTrue(QStringLiteral("Hidden"))); // booleans are lower case
    EXPECT_FALSE(entry.contains(QStringLiteral("Exec")));
}

struct RegisteredCase {
    const char *command;
    const char *program;
    QStringList arguments;
};

TEST(RegisteredCommandLine, ProgramIsTheQuotedPathOrTheFirstWord)
{
    // An unquoted path with a space splits at that space. With no closing quote, the rest of the
    // line is the path. After a closing quote, the program ends and adjacent text starts a new
    // argument. Backslashes count only before a quote: an odd run before a quote yields half the
    // run (rounded down) plus a literal quote, and an even run yields half and toggles quoting.
    // For example, `c\"d` gives c"d and `x\y` stays as written.
    const QList<RegisteredCase> cases{
        {"\"/opt/My Apps/tervix\" \"%1\"", "/opt/My Apps/tervix", {"%1"}},
        {"/opt/apps/tervix \"%1\"", "/opt/apps/tervix", {"%1"}},
        {"/opt/My Apps/tervix \"%1\"", "/opt/My", {"Apps/tervix", "%1"}},
        {"  \"/a b/edit\"", "/a b/edit", {}},
        {"\"/a b/edit", "/a b/edit", {}}, // no closing quote: the rest is the path
        {"\"/a\"\"b\" x", "/a", {"b", "x"}},
        {"edit -t \"a b\" c\\\"d e\\\\\\\"f \\\\\\\\\"g h\" x\\y",
         "edit",
         {"-t", "a b", "c\"d", "e\\\"f", "\\\\g h", "x\\y"}},
        {"edit \"\"", "edit", {""}},
        {"", "", {}},
    };
    for (const RegisteredCase &c : cases) {
        const RegisteredCommand command = parseRegisteredCommand(QString::fromUtf8(c.command));
        EXPECT_EQ(command.program, QString::fromUtf8(c.program)) << c.command;
        EXPECT_EQ(command.arguments, c.arguments) << c.command;
    }
}

TEST(RegisteredCommandLine, TheFileIsOneArgumentAndNeverReread)
{
    const QString file = QStringLiteral("/p/a b %1 \"c\".bmp");
    // The quoted "%1" becomes the file as a single argument; the "%1" and quotes inside the file
    // name itself are not expanded again.
    EXPECT_EQ(registeredCommandFor(QStringLiteral("\"/x y/tervix\" \"%1\""), file), QStringList({"/x y/tervix", file}));
    // "%L" embedded in a word is replaced in place; with no placeholder at all, the file is
    // appended as a last argument.
    EXPECT_EQ(registeredCommandFor(QStringLiteral("edit /open:%L"), file), QStringList({"edit", "/open:" + file}));
    EXPECT_EQ(registeredCommandFor(QStringLiteral("edit -n"), file), QStringList({"edit", "-n", file}));
}

} // namespace
} // namespace tervolo
