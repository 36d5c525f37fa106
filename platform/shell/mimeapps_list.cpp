/*
 * Keeps a mimeapps.list as its lines and reads or edits defaults in place. keyLines scans one
 * group and records each key line's index, key and trimmed ids. entries and namesDefault read from
 * that scan, while setDefault and removeDefault rewrite, insert or remove single lines at those
 * indices; groupEnd finds where a new line of a group goes. text() joins the lines with the same
 * breaks they were split on.
 */
#include "platform/shell/mimeapps_list.h"

namespace tervolo {
namespace {

const QString defaultGroup = QStringLiteral("Default Applications");

bool isGroupLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

QString groupName(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.mid(1, trimmed.size() - 2);
}

QString idLine(const QString &mimeType, const QStringList &ids)
{
    return mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
}

} // namespace

MimeAppsList::MimeAppsList(const QString &text)
{
    // An empty text gives no lines rather than one empty line, so a new group then starts at the
    // top with no blank line before it.
    if (!text.isEmpty())
        m_lines = text.split(QLatin1Char('\n'));
}

QList<MimeAppsList::KeyLine> MimeAppsList::keyLines(const QString &group) const
{
    QList<KeyLine> found;
    bool inGroup = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString line = m_lines.at(i).trimmed();
        if (isGroupLine(line)) {
            // A later header with the same name opens the group again, so key lines from every
            // copy of it are collected.
            inGroup = groupName(line) == group;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        // For example "a.desktop; ;b.desktop;" gives a.desktop and b.desktop: the blank id trims
        // to empty and is removed.
        QStringList ids = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &id : ids)
            id = id.trimmed();
        ids.removeAll(QString());
        found.append({i, line.left(equals).trimmed(), ids});
    }
    return found;
}

QStringList MimeAppsList::entries(const QString &group, const QString &mimeType) const
{
    QStringList ids;
    for (const KeyLine &line : keyLines(group)) {
        if (line.key == mimeType)
            ids += line.ids;
    }
    return ids;
}

bool MimeAppsList::namesDefault(const QString &id) const
{
    for (const KeyLine &line : keyLines(defaultGroup)) {
        if (line.ids.contains(id))
            return true;
    }
    return false;
}

qsizetype MimeAppsList::groupEnd(const QString &group) const
{
    qsizetype end = -1;
    bool inGroup = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (isGroupLine(line)) {
            // The first copy of the group ends at the next header; end is one past its last
            // non-blank line, so trailing blank lines stay after an inserted line.
            if (inGroup)
                return end;
            inGroup = groupName(line) == group;
            if (inGroup)
                end = i + 1;
        } else if (inGroup && !line.trimmed().isEmpty()) {
            end = i + 1;
        }
    }
    return end;
}

void MimeAppsList::setDefault(const QString &mimeType, const QString &id)
{
    for (const KeyLine &line : keyLines(defaultGroup)) {
        if (line.key != mimeType)
            continue;
        QStringList ids = line.ids;
        ids.removeAll(id);
        ids.prepend(id);
        // Only the first line with this key is rewritten, with the id moved to the front: "b;a"
        // set to a becomes "a;b;".
        m_lines[line.index] = idLine(mimeType, ids);
        return;
    }
    const qsizetype end = groupEnd(defaultGroup);
    if (end >= 0) {
        m_lines.insert(end, idLine(mimeType, {id}));
        return;
    }
    // A new group goes at the end, after one blank line, and the file ends
    // with a line break as before.
    const bool endsWithBreak = !m_lines.isEmpty() && m_lines.last().isEmpty();
    // Dropping the final empty line (the trailing break) here, and adding QString() after the
    // group, keeps exactly one break at the file's end.
    if (endsWithBreak)
        m_lines.removeLast();
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines.append(QString());
    m_lines << QLatin1Char('[') + defaultGroup + QLatin1Char(']') << idLine(mimeType, {id}) << QString();
}

void MimeAppsList::removeDefault(const QString &mimeType, const QString &id)
{
    const QList<KeyLine> lines = keyLines(defaultGroup);
    // From the end, so that the indices of earlier lines stay right.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const KeyLine &line = lines.at(i);
        if (line.key != mimeType || !line.ids.contains(id))
            continue;
        QStringList ids = line.ids;
        ids.removeAll(id);
        if (ids.isEmpty())
            m_lines.removeAt(line.index);
        else
            m_lines[line.index] = idLine(mimeType, ids);
    }
}

} // namespace tervolo
