/*
 * Keeps the list of extensions in one static built on first use, and derives the semicolon-joined
 * file pattern and the membership test from it, so all three keep one order.
 */
#include "platform/picture/picture_formats.h"

namespace tervolo {

const QStringList &pictureExtensions()
{
    static const QStringList extensions = {QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("gif"),
                                           QStringLiteral("wmf"), QStringLiteral("jpg"), QStringLiteral("jpe"),
                                           QStringLiteral("emf"), QStringLiteral("cur")};
    return extensions;
}

QString picturePattern()
{
    QStringList patterns;
    for (const QString &extension : pictureExtensions())
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(QLatin1Char(';'));
}

// QStringList::contains compares case-sensitively by default, so "JPG" is not found.
bool isPictureExtension(const QString &extension) { return pictureExtensions().contains(extension); }

QString containerExtension() { return QStringLiteral("kyv"); }

} // namespace tervolo
