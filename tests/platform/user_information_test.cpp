/*
 * Checks how a user's full name is taken from the GECOS field, and which system information
 * program is chosen among the fake programs that are installed.
 */
#include "platform/shell/user_information.h"

#include "fake_programs.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

TEST(UserInformation, FullNameIsTheFirstPartOfGecos)
{
    // Only the part before the first comma counts, and it is trimmed. '&' becomes the login with
    // its first letter capitalised. An empty first part falls back to the login itself.
    const QList<std::tuple<const char *, const char *, const char *>> cases{
        {"Jane Doe,Room 12,555-1234,555-9876,other", "jdoe", "Jane Doe"},
        {"Zoë Ünal", "zoe", "Zoë Ünal"},
        {"  Padded  ,x", "p", "Padded"},
        {"& Smith,,,", "jdoe", "Jdoe Smith"},
        {",,,", "jdoe", "jdoe"},
        {"", "jdoe", "jdoe"},
    };
    for (const auto &[gecos, login, name] : cases)
        EXPECT_EQ(fullNameFromGecos(QString::fromUtf8(gecos), QString::fromUtf8(login)), QString::fromUtf8(name))
            << gecos;
    // The real account gives a non-empty name, because the login is used when the name part is
    // empty.
    EXPECT_FALSE(userFullName().isEmpty());
}

TEST(UserInformation, SystemInformationProgramIsTheFirstFoundOnPath)
{
    // Taken together, the cases fix the preference order: hardinfo2, then hardinfo, then
    // kinfocenter, then gnome-system-monitor. A name outside that list is never chosen.
    const QList<std::pair<QStringList, const char *>> cases{
        {{"gnome-system-monitor", "hardinfo", "kinfocenter"}, "hardinfo"},
        {{"hardinfo2", "hardinfo"}, "hardinfo2"},
        {{"gnome-system-monitor", "kinfocenter"}, "kinfocenter"},
        {{"gnome-system-monitor"}, "gnome-system-monitor"},
        {{"msinfo32"}, ""},
    };
    for (const auto &[installed, expected] : cases) {
        test::FakePrograms fakes;
        for (const QString &name : installed)
            fakes.add(name);
        const QString found = findSystemInformationProgram();
        // A found program is returned as its full path inside the fakes' folder.
        EXPECT_EQ(found, *expected ? fakes.folder() + QLatin1Char('/') + QLatin1String(expected) : QString())
            << expected;
    }
}

} // namespace
} // namespace tervolo
