#pragma once

#include <QString>
#include <QStringList>

namespace tervolo {

// The text of a mimeapps.list file: which desktop entries open which types.
// Edits keep every other line, comment and group exactly as they were.
class MimeAppsList {
public:
    explicit MimeAppsList(const QString &text = {});

    // The desktop file ids listed for a type in a group ("Default Applications",
    // "Added Associations", "Removed Associations"), in their order.
    QStringList entries(const QString &group, const QString &mimeType) const;
    // Whether any default names this id.
    bool namesDefault(const QString &id) const;

    // Puts the id first among the type's defaults; the others stay after it,
    // so removing it later gives the earlier choice back.
    void setDefault(const QString &mimeType, const QString &id);
    // Takes the id out of the type's defaults; a line left empty goes.
    void removeDefault(const QString &mimeType, const QString &id);

    QString text() const { return m_lines.join(QLatin1Char('\n')); }

private:
    struct KeyLine {
        qsizetype index = -1;
        QString key;
        QStringList ids;
    };
    QList<KeyLine> keyLines(const QString &group) const;
    qsizetype groupEnd(const QString &group) const; // where a new line of the group goes, -1 without it

    QStringList m_lines;
};

} // namespace tervolo
