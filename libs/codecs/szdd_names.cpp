/*
 * Derives the names that a compressing tool writes and that expanding restores, all keyed on the
 * last dot found by extensionDot. compressedName swaps a name's final character for "_" and hands
 * that character back for the header, while expandedName reverses this from the file's first bytes
 * and marks a short extension for the caller to finish through assumedExtension.
 */
#include "libs/codecs/szdd_names.h"

#include "libs/codecs/szdd.h"

#include <utility>

namespace tervolo::szdd {
namespace {

bool isAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The letter case that the old expansion gave the restored character: that of
// the last letter in the name.
char inNameCase(char c, const QString &name)
{
    if (!isAsciiLetter(char16_t(c)))
        return c;
    // Setting bit 0x20 lower-cases only ASCII letters, which the check above ensures; for 'P' in
    // "photo.bm" the last letter 'm' is lower case, so 'p' is appended.
    const char lower = char(c | 0x20);
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const char16_t u = name[i].unicode();
        if (isAsciiLetter(u))
            return u <= u'Z' ? char(lower & ~0x20) : lower;
    }
    return lower;
}

qsizetype extensionDot(const QString &fileName) { return fileName.lastIndexOf(QLatin1Char('.')); }

} // namespace

bool isStorableCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::optional<CompressedName> compressedName(const QString &fileName)
{
    const qsizetype dot = extensionDot(fileName);
    // "photo." has its dot last and so gets nullopt, as does a name with no dot.
    if (dot < 0 || dot == fileName.size() - 1)
        return std::nullopt;
    const QChar last = fileName.back();
    if (last.unicode() >= 0x80 || !isStorableCharacter(char(last.unicode())))
        return std::nullopt;
    return CompressedName{fileName.chopped(1) + QLatin1Char('_'), char(last.unicode())};
}

ExpandedName expandedName(const QString &fileName, QByteArrayView head)
{
    QString name = fileName;
    const qsizetype dot = extensionDot(name);
    if (hasSignature(head) && dot >= 0 && name.endsWith(QLatin1Char('_')) && dot < name.size() - 1) {
        // Byte 9 is the stored character; a shorter head gives 0, which isStorableCharacter
        // rejects, so the "_" is only dropped.
        const char stored = head.size() > 9 ? head[9] : 0;
        name.chop(1);
        if (isStorableCharacter(stored))
            name.append(QLatin1Char(inNameCase(stored, name)));
    }
    // For "photo.bm", dot is 5 and 8 - 5 - 1 = 2, so the result is "photo." with key "BM";
    // "photo.bmp" is kept whole.
    if (dot < 0 || name.size() - dot - 1 >= 3)
        return {name, false, {}};
    return {name.left(dot + 1), true, name.mid(dot + 1).toUpper()};
}

std::optional<QString> assumedExtension(const QString &key)
{
    static const std::pair<const char *, const char *> table[] = {
        {"BM", "BMP"}, {"GI", "GIF"}, {"JP", "JPG"}, {"WM", "WMF"},
        {"EM", "EMF"}, {"IC", "ICO"}, {"CU", "CUR"}, {"KY", "KYV"},
    };
    for (const auto &[k, extension] : table) {
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(extension);
    }
    return std::nullopt;
}

} // namespace tervolo::szdd
