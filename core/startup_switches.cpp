/*
 * Reads and writes the four start-up switches as number texts in the profile section, and decides
 * from the command line and the first switch whether to skip the start-up screen. Reading and
 * writing go key by key through the same two helpers, and each stored text becomes a 16-bit value
 * through its numeric prefix.
 */
#include "core/startup_switches.h"

#include "libs/runtime/numbers.h"
#include "libs/settings/profile_file.h"

#include <limits>

namespace tervolo {
namespace {

// Sixteen characters of buffer, so at most fifteen of the stored text arrive.
constexpr int SwitchBufferSize = 16;

qint16 readSwitch(const char *key)
{
    // A missing key gives the default "0", which reads as switch 0.
    return switchFromProfileText(profile::GetProfileString(QLatin1String(ProfileSection), QLatin1String(key),
                                                           QStringLiteral("0"), SwitchBufferSize));
}

void writeSwitch(const char *key, qint16 value)
{
    profile::WriteProfileString(QLatin1String(ProfileSection), QLatin1String(key), numberText(value));
}

} // namespace

qint16 switchFromProfileText(const QString &text)
{
    // A stored value of 40000 returns 0 instead of wrapping to a negative switch.
    const qint64 value = wholeNumber(prefixParse(text));
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return 0;
    return qint16(value);
}

StartupSwitches readStartupSwitches()
{
    StartupSwitches switches;
    switches.StartupSwitch = readSwitch("StartupForm");
    switches.AniMode = readSwitch("AnimationMode");
    switches.ControlLessSwitch = readSwitch("FullScreenMode");
    switches.AnimateGifSwitch = readSwitch("AnimatedGifMode");
    return switches;
}

void writeStartupSwitches(const StartupSwitches &switches)
{
    writeSwitch("StartupForm", switches.StartupSwitch);
    writeSwitch("AnimationMode", switches.AniMode);
    writeSwitch("FullScreenMode", switches.ControlLessSwitch);
    writeSwitch("AnimatedGifMode", switches.AnimateGifSwitch);
}

bool skipsStartupScreen(const QString &commandLine, qint16 startupSwitch)
{
    return !commandLine.isEmpty() || startupSwitch == 1;
}

} // namespace tervolo
