// A link planted at a destination name, pointing into another folder, must
// never carry a write there: every road that writes a file replaces the link
// itself with the new file and leaves the link's target alone.
#include "container/decompression.h"
#include "container/kyv_file_operations.h"
#include "core/shared_state.h"
#include "filetools/file_copy.h"
#include "filetools/wallpaper_command.h"
#include "libs/codecs/kyv_codec.h"
#include "libs/codecs/szdd.h"
#include "libs/settings/profile_file.h"
#include "libs/settings/safe_file.h"
#include "libs/settings/text_codec.h"
#include "platform/picture/picture.h"
#include "platform/shell/wallpaper.h"

#include "support/pictures.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tervolo {
namespace {

// Default content of the link's target, compared byte for byte after every write.
const QByteArray Outside = "the file outside, which no write may touch";

// Asks no current password and gives "new" for every new one, so the KYV operations run without a
// user.
class NewPasswordQuestions : public PasswordQuestions {
public:
    void askPassword(const QString &, const QString &) override {}
    std::optional<QString> askNewPassword(const QString &) override { return QStringLiteral("new"); }
};

// Reports success on both check and set, letting SetWallpaper go on to write its bitmap.
class WillingDesktop : public WallpaperSetter {
public:
    WallpaperResult check() override { return {true, {}, {}}; }
    WallpaperResult set(const QString &, WallpaperPlacement) override { return {true, {}, {}}; }
};

// lstat examines the link itself, not its target; a missing path also gives false.
bool isLink(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Opens the raw native bytes with open(2), so a name that is not valid UTF-8 is read as it is;
// QFile takes over the descriptor and closes it. A failed open reads as empty.
QByteArray readByName(const QByteArray &path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

// Answers Yes, so each road goes on to write over the planted name.
void askedToReplace(test::ScriptedPrompts &prompts, const QString &text, const char *title, int style = vbYesNo)
{
    prompts.expectMessage(text, style, QString::fromLatin1(title), vbYes);
}

// The chosen folder, with the user's picture in it; the folder outside, with
// the file that the planted links point at.
struct Folders {
    QTemporaryDir chosen;
    QTemporaryDir outside;
    // Initialised from outside, so it must stay declared after it: members are initialised in
    // declaration order.
    QString victim = outside.filePath(QStringLiteral("victim"));
    QString in(const QString &name) const { return chosen.filePath(name); }
    // Plants a link named `name` that points at the victim; its path.
    QByteArray plant(const QString &path) const
    {
        // A failed symlink is recorded as a test failure, but the path is still returned.
        const QByteArray native = toNativeName(path);
        EXPECT_EQ(::symlink(toNativeName(victim).constData(), native.constData()), 0) << native.constData();
        return native;
    }
};

TEST(LinkAtTheDestination, IsReplacedByTheNewFileAndItsTargetIsLeftAlone)
{
    const QByteArray picture = test::pictureBytes("bmp", {30, 20}, Qt::red);
    // Container with an empty password: expected output of KYV Create and input to Decode and
    // Change password.
    const QByteArray container = kyv::create(picture, "bmp", "").container;
    struct Case {
        const char *road;
        QString destination; // the name where the link is planted, in the chosen folder
        std::function<void(const Folders &, test::ScriptedPrompts &)> write;
        QByteArray expected; // the new file's content; empty: any content of its own
        // Change password overrides this with the container, so the operation can read a valid KYV
        // file through the link.
        QByteArray outside = Outside;
    };
    // The byte \xe9 on its own is not valid UTF-8, so this name only survives as raw native bytes.
    const QString foreign = fromNativeName("caf\xe9.bmp");
    const QList<Case> cases{
        {"safe write, UTF-8 name", QStringLiteral("written.bmp"),
         [&](const Folders &f, test::ScriptedPrompts &) {
             EXPECT_TRUE(writeFileAtomically(f.in(QStringLiteral("written.bmp")), picture).ok);
         },
         picture},
        {"safe write, a name outside UTF-8", foreign,
         [&](const Folders &f, test::ScriptedPrompts &) {
             EXPECT_TRUE(writeFileAtomically(f.in(foreign), picture).ok);
         },
         picture},
        {"Copy to", QStringLiteral("copy.bmp"),
         [&](const Folders &f, test::ScriptedPrompts &prompts) {
             const QString target = f.in(QStringLiteral("copy.bmp"));
             askedToReplace(prompts, target + QStringLiteral(" already exists. Do you want to overwrite it?"),
                            "Confirm File Replace", vbYesNo | vbQuestion);
             EXPECT_EQ(copyFileAsking(f.in(QStringLiteral("photo.bmp")), target), CopyOutcome::Copied);
         },
         picture},
        {"KYV Create", QStringLiteral("photo.kyv"),
         [&](const Folders &f, test::ScriptedPrompts &prompts) {
             const QString target = f.in(QStringLiteral("photo.kyv"));
             SharedState shared;
             NewPasswordQuestions questions;
             askedToReplace(prompts, QStringLiteral("Do you want to overwrite '") + target + QStringLiteral("' ?"),
                            "File exists");
             prompts.expectMessage(QStringLiteral("KYV file '") + target + QStringLiteral("' is created"),
                                   vbInformation, QStringLiteral("KYV file created"));
             // Writes photo.kyv into the chosen folder, where the link waits under that name.
             EXPECT_TRUE(KyvFileOperations(shared, questions)
                             .CreateKyvFile(f.in(QStringLiteral("photo.bmp")), f.chosen.path(), {}, false));
         },
         container},
        {"KYV Decode to original", QStringLiteral("packed.bmp"),
         [&](const Folders &f, test::ScriptedPrompts &prompts) {
             const QString packed = f.in(QStringLiteral("packed.kyv"));
             test::writeFile(packed, container);
             SharedState shared;
             NewPasswordQuestions questions;
             askedToReplace(prompts,
                            QStringLiteral("Do you want to overwrite '") + f.in(QStringLiteral("packed.bmp"))
                                + QStringLiteral("' ?"),
                            "File exists");
             prompts.expectMessage(QStringLiteral("Conversion is successfully completed"), vbInformation,
                                   QStringLiteral("Conversion completed"));
             // Decoding writes packed.bmp beside packed.kyv, over the planted link.
             KyvFileOperations(shared, questions).DecodeKyvFile(packed, false, f.chosen.path());
         },
         picture},
        {"KYV Change password", QStringLiteral("shown.kyv"),
         [&](const Folders &f, test::ScriptedPrompts &prompts) {
             SharedState shared;
             NewPasswordQuestions questions;
             prompts.expectMessage(QStringLiteral("Password changed successfully"), vbInformation,
                                   QStringLiteral("Password changed"));
             // Reads the current container through the link, from the victim, then must write the
             // re-encrypted file in place of the link.
             KyvFileOperations(shared, questions).ChangeKyvPassword(f.in(QStringLiteral("shown.kyv")));
         },
         kyv::create(picture, "bmp", "new").container, container},
        {"De-compression", QStringLiteral("packed.bmp"),
         [&](const Folders &f, test::ScriptedPrompts &prompts) {
             const QTemporaryDir source;
             // The compressed source sits in its own folder, so only the output lands on the
             // chosen folder's link.
             test::writeFile(source.filePath(QStringLiteral("packed.bm_")), *szdd::compress(picture, 'p'));
             const QString output = f.in(QStringLiteral("packed.bmp"));
             askedToReplace(
                 prompts,
                 output + QStringLiteral(" already exist in the destination directory. Do you want to overwrite it?"),
                 "Allready exists");
             const auto row = decompressFile(source.path(), QStringLiteral("packed.bm_"), f.chosen.path());
             ASSERT_TRUE(row);
             EXPECT_EQ(row->result, QStringLiteral("Success")) << row->cause.toStdString();
         },
         picture},
        {"the compress program", QStringLiteral("photo.bm_"),
         [&](const Folders &f, test::ScriptedPrompts &) {
             // The external program must produce photo.bm_ beside photo.bmp with exactly the bytes
             // szdd::compress gives.
             EXPECT_EQ(QProcess::execute(QStringLiteral(TERVOLO_COMPRESS_PROGRAM),
                                         {QStringLiteral("-r"), f.in(QStringLiteral("photo.bmp"))}),
                       0);
         },
         *szdd::compress(picture, 'p')},
        {"the wallpaper bitmap",
         QStringLiteral("Qorvel.bmp"),
         [&](const Folders &f, test::ScriptedPrompts &) {
             WillingDesktop desktop;
             // The bitmap written as Qorvel.bmp is checked only for being non-empty and unlike the
             // victim.
             EXPECT_TRUE(SetWallpaper(
                 QStringLiteral("0"), QStringLiteral("0"),
                 {f.in(QStringLiteral("photo.bmp")), Picture(QImage::fromData(picture)), Qt::white, f.chosen.path()},
                 desktop));
         },
         {}},
        {"the profile file",
         QStringLiteral("tervolo/win.ini"),
         [&](const Folders &, test::ScriptedPrompts &) {
             // The loop points XDG_CONFIG_HOME at the chosen folder, so the profile lands on the
             // planted tervolo/win.ini.
             EXPECT_TRUE(profile::WriteProfileString(QStringLiteral("Tervolo"), QStringLiteral("StartupForm"),
                                                     QStringLiteral(" 1")));
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        // Fresh folders per case; the link is planted only after the victim and photo.bmp exist.
        Folders f;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(f.chosen.path()));
        test::writeFile(f.victim, c.outside);
        test::writeFile(f.in(QStringLiteral("photo.bmp")), picture);
        // Makes intermediate folders such as tervolo/ for nested destinations.
        QDir().mkpath(QFileInfo(f.in(c.destination)).path());
        const QByteArray link = f.plant(f.in(c.destination));
        test::ScriptedPrompts prompts;
        c.write(f, prompts);
        // Every scripted prompt must have been asked.
        EXPECT_EQ(prompts.pending(), 0u);
        EXPECT_EQ(test::readFile(f.victim), c.outside);
        // Only the victim may remain outside: no temporary or backup file may have been left
        // there.
        EXPECT_EQ(QDir(f.outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("victim")});
        EXPECT_FALSE(isLink(link)) << "the link is still there";
        // Reading by the name finds the new file, since it is no longer a link to the victim.
        const QByteArray content = readByName(link);
        if (c.expected.isEmpty()) {
            // With no fixed expectation the content must exist and differ from the victim's.
            EXPECT_TRUE(!content.isEmpty() && content != c.outside);
        } else {
            EXPECT_EQ(content, c.expected);
        }
    }
}

} // namespace
} // namespace tervolo
