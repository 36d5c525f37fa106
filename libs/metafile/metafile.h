#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

namespace tervolo {

namespace metafile {
struct Picture;
}

// A Windows metafile (WMF, with or without the placeable header) or an
// enhanced metafile (EMF), played as vectors onto a QPainter.
class Metafile {
public:
    enum class Kind { Wmf, Emf };

    // Reads and validates the whole file; nullptr (and a reason in *error)
    // when refused.
    static std::shared_ptr<const Metafile> parse(const QByteArray &bytes, QString *error = nullptr);
    // Content sniffing on the first bytes (placeable key, standard WMF header,
    // EMF header with " EMF").
    static bool looksLikeMetafile(const QByteArray &head);

    ~Metafile();
    Kind kind() const;
    QSize naturalSize() const; // pixels at 96 dpi, at least 1 x 1
    qsizetype recordCount() const;
    // Plays the whole picture scaled into target (painter units), clipped to it.
    void play(QPainter &painter, const QRectF &target) const;

private:
    explicit Metafile(std::unique_ptr<metafile::Picture> picture);
    std::unique_ptr<metafile::Picture> d;
};

} // namespace tervolo
