/*
 * Sniffs the first bytes to tell an enhanced metafile from a Windows metafile, hands the bytes to
 * the matching parser to fill a Picture, and wraps a successful result in a Metafile that can
 * replay it later. play builds a fresh Canvas on each call, seeds it with the parsed initial
 * drawing state and frame, and then runs the matching player, so no drawing state carries over
 * from one call to the next. BitmapSource::get serves bitmaps from those already decoded into the
 * picture or, when it has a store, decodes them on demand under a total pixel budget.
 */
#include "libs/metafile/metafile.h"

#include "libs/metafile/metafile_picture.h"

#include <QPainter>

namespace tervolo {
namespace {

// A read past the end yields 0, a value that none of the signature checks below accept.
quint32 le32(const QByteArray &b, qsizetype at)
{
    if (b.size() < at + 4)
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray &b, qsizetype at)
{
    if (b.size() < at + 2)
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"

bool looksLikeEmf(const QByteArray &head)
{
    // The first 32-bit value must be 1 and the signature must sit at offset 40; 44 bytes is the
    // least that holds both.
    return head.size() >= 44 && le32(head, 0) == 1 && le32(head, 40) == EmfSignature;
}

bool looksLikeStandardWmf(const QByteArray &head, qsizetype at)
{
    const quint16 type = le16(head, at);
    const quint16 version = le16(head, at + 4);
    // Type 1 or 2, a header size of 9 (counted in 16-bit words) and version 0x0100 or 0x0300. The
    // short reads return 0 and fail these tests, so evaluating the size check last does no harm.
    return head.size() >= at + 6 && (type == 1 || type == 2) && le16(head, at + 2) == 9
        && (version == 0x0100 || version == 0x0300);
}

} // namespace

namespace metafile {

const QImage *BitmapSource::get(quint32 index, Canvas &canvas, const std::function<DibResult()> &decode)
{
    // Without a store, the bitmaps were decoded beforehand and the decode callback is never run;
    // an unknown index gives nullptr.
    if (!m_store) {
        const auto it = m_picture.bitmaps.constFind(index);
        return it == m_picture.bitmaps.constEnd() ? nullptr : &it.value();
    }
    const DibResult result = decode();
    // A damaged bitmap records a reason on the canvas; any other status that is not Ok skips the
    // bitmap without one.
    if (result.status == DibStatus::Broken) {
        canvas.refuse(QStringLiteral("a bitmap is damaged or too large"));
        return nullptr;
    }
    if (result.status != DibStatus::Ok)
        return nullptr;
    // The product is taken in 64 bits. Example: a 2000 × 2000 bitmap adds 4 000 000 to the total;
    // if that would pass MaxTotalBitmapPixels, it is refused and nothing is added.
    const qint64 pixels = qint64(result.image.width()) * result.image.height();
    if (m_store->bitmapPixels + pixels > MaxTotalBitmapPixels) {
        canvas.refuse(QStringLiteral("the bitmaps are too large together"));
        return nullptr;
    }
    m_store->bitmapPixels += pixels;
    return &*m_store->bitmaps.insert(index, result.image);
}

} // namespace metafile

Metafile::Metafile(std::unique_ptr<metafile::Picture> picture) : d(std::move(picture)) {}

Metafile::~Metafile() = default;

bool Metafile::looksLikeMetafile(const QByteArray &head)
{
    // The placeable key alone is enough, while the standard WMF header and the EMF header are
    // checked field by field.
    return le32(head, 0) == PlaceableKey || looksLikeStandardWmf(head, 0) || looksLikeEmf(head);
}

std::shared_ptr<const Metafile> Metafile::parse(const QByteArray &bytes, QString *error)
{
    auto picture = std::make_unique<metafile::Picture>();
    picture->bytes = bytes;
    QString reason;
    bool ok = false;
    if (looksLikeEmf(bytes)) {
        // The flag is set before parsing, so kind() and play() later choose the EMF side.
        picture->emf = true;
        ok = metafile::parseEmf(*picture, reason);
    } else if (le32(bytes, 0) == PlaceableKey || looksLikeStandardWmf(bytes, 0)) {
        ok = metafile::parseWmf(*picture, reason);
    } else {
        reason = QStringLiteral("not a Windows metafile");
    }
    if (!ok) {
        // A parser that fails without giving a reason still produces a message, so a caller that
        // passes error always gets non-empty text.
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("damaged metafile") : reason;
        return nullptr;
    }
    // The constructor is private, so the object is created with new here rather than through
    // make_shared.
    return std::shared_ptr<const Metafile>(new Metafile(std::move(picture)));
}

Metafile::Kind Metafile::kind() const { return d->emf ? Kind::Emf : Kind::Wmf; }

QSize Metafile::naturalSize() const { return d->naturalSize; }

qsizetype Metafile::recordCount() const { return qsizetype(d->records.size()); }

void Metafile::play(QPainter &painter, const QRectF &target) const
{
    // An inactive painter, or a target that lacks a positive width and height, draws nothing.
    if (!painter.isActive() || !target.isValid())
        return;
    metafile::Canvas canvas(&painter, d->units, d->objectSlots);
    // Each play starts from the parsed initial state, and the frame-to-target mapping is set
    // before any record is played.
    canvas.dc() = d->initial;
    canvas.beginOutput(d->frame, target);
    if (d->emf)
        metafile::playEmf(*d, canvas);
    else
        metafile::playWmf(*d, canvas);
}

} // namespace tervolo
