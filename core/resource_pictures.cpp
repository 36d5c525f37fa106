#include "core/resource_pictures.h"

#include "libs/imaging/packed_picture.h"

#include <QDir>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#include <utility>

namespace tervolo {
namespace {

constexpr int MaxWindowIconSide = 64;

// The first picture in a resource folder whose name starts with the number.
// The toolbar asks for its pictures one by one while the window loads: each
// folder is listed once.
QString numberedPicture(const QString &folder, int number)
{
    static QHash<QString, QStringList> listed;
    auto names = listed.constFind(folder);
    if (names == listed.cend())
        names = listed.insert(folder, QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name));
    const QString prefix = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    for (const QString &name : *names) {
        if (name.startsWith(prefix))
            return folder + QLatin1Char('/') + name;
    }
    return {};
}

using SizedFiles = QList<std::pair<QString, QSize>>;

// An icon whose pictures are made when it is first drawn or measured, at
// the size asked for.
class LazyIconEngine : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        iconFor(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).actualSize(size, mode, state);
    }

protected:
    virtual const QIcon &iconFor(QSize size) = 0;
};

class DeferredIconEngine : public LazyIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make, QIcon made = {})
        : m_make(std::move(make)), m_icon(std::move(made))
    {
    }

    // A copy of an icon drawn already has its pictures, not a maker spent.
    QIconEngine *clone() const override { return new DeferredIconEngine(m_make, m_icon); }
    QString key() const override { return QStringLiteral("tervolo.deferred"); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor({}).availableSizes(mode, state);
    }

protected:
    const QIcon &iconFor(QSize) override
    {
        if (m_make)
            m_icon = std::exchange(m_make, nullptr)();
        return m_icon;
    }

private:
    std::function<QIcon()> m_make;
    QIcon m_icon;
};

// Our own pictures of an icon, each read when a size first needs it: the
// window's load hands out all its icons, its first paint draws only the
// small ones.
class ResourceIconEngine : public LazyIconEngine {
public:
    explicit ResourceIconEngine(SizedFiles files) : m_files(std::move(files)), m_read(m_files.size(), false) {}

    QIconEngine *clone() const override { return new ResourceIconEngine(m_files); }
    QString key() const override { return QStringLiteral("tervolo.resource"); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto &[file, size] : m_files)
            sizes.append(size);
        return sizes;
    }

protected:
    // The smallest picture at least as wide as asked, else the largest.
    const QIcon &iconFor(QSize size) override
    {
        qsizetype best = 0;
        for (qsizetype i = 1; i < m_files.size(); ++i) {
            const int width = m_files[i].second.width(), bestWidth = m_files[best].second.width();
            if (bestWidth < size.width() ? width > bestWidth : width >= size.width() && width < bestWidth)
                best = i;
        }
        if (!m_read[best]) {
            m_icon.addPixmap(resourcePixmap(m_files[best].first));
            m_read[best] = true;
        }
        return m_icon;
    }

private:
    SizedFiles m_files;
    QList<bool> m_read;
    QIcon m_icon;
};

QIcon resourceIcon(const SizedFiles &files)
{
    SizedFiles found;
    for (const auto &file : files) {
        if (!file.first.isEmpty())
            found.append(file);
    }
    return found.isEmpty() ? QIcon() : QIcon(new ResourceIconEngine(found));
}

} // namespace

QIcon deferredIcon(std::function<QIcon()> make) { return QIcon(new DeferredIconEngine(std::move(make))); }

QImage resourceImage(const QString &path)
{
    // The small pictures are packed by the build; read as they are, with no
    // image reader at all.
    if (const QResource resource(path); resource.isValid()) {
        const QByteArray bytes = resource.uncompressedData();
        if (imaging::isPackedPicture(bytes))
            return imaging::unpackPicture(bytes);
    }
    // Qt's own PNG reader, named: a reader left to find the format asks
    // every image plugin first, which loads them all.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap resourcePixmap(const QString &path) { return QPixmap::fromImage(resourceImage(path)); }

QIcon applicationIcon()
{
    // "tervolo-48.png" is 48 pixels square. Every window hands the window
    // system its icon at each size the icon holds, which for the desktop
    // file's 128 and 256 pixels took longer than the window itself.
    SizedFiles files;
    const QStringList names = QDir(QStringLiteral(":/artwork/app")).entryList({QStringLiteral("*.png")});
    for (const QString &name : names) {
        const int side = name.section(QLatin1Char('-'), -1).section(QLatin1Char('.'), 0, 0).toInt();
        if (side > 0 && side <= MaxWindowIconSide)
            files.append({QStringLiteral(":/artwork/app/") + name, QSize(side, side)});
    }
    return resourceIcon(files);
}

QIcon toolbarIcon(int image)
{
    return resourceIcon({{numberedPicture(QStringLiteral(":/artwork/toolbar"), image), QSize(16, 16)},
                         {numberedPicture(QStringLiteral(":/artwork/toolbar/32"), image), QSize(32, 32)}});
}

QPixmap documentIcon(int index, int side)
{
    const QString path = numberedPicture(QStringLiteral(":/artwork/documents/%1").arg(side > 16 ? 32 : 16), index);
    return path.isEmpty() ? QPixmap() : resourcePixmap(path);
}

QCursor customPointer(int image)
{
    // The open hand holds in its middle; the pointing hand at its fingertip.
    const bool drag = image == 24;
    const QPixmap picture = resourcePixmap(drag ? QStringLiteral(":/artwork/pointer-drag.png")
                                                : QStringLiteral(":/artwork/pointer-list.png"));
    if (picture.isNull())
        return QCursor(drag ? Qt::SizeAllCursor : Qt::PointingHandCursor);
    return drag ? QCursor(picture, 16, 16) : QCursor(picture, 11, 1);
}

QIcon newFolderIcon()
{
    return resourceIcon({{QStringLiteral(":/artwork/dialogs/new-folder.png"), QSize(16, 16)},
                         {QStringLiteral(":/artwork/dialogs/32/new-folder.png"), QSize(32, 32)}});
}

} // namespace tervolo
