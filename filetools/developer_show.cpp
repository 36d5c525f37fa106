/*
 * Holds the step machines behind the developer window's animations and its nine texts. Dissolve
 * shuffles every cell index once, then hands out batches of cell rectangles; Marquee slides a
 * 20-character window over blanks and the caption; LineSlide moves one line at a time past its
 * stop.
 */
#include "filetools/developer_show.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tervolo {

std::vector<int> Dissolve::order(const Random &random)
{
    const Random next = random ? random : [] { return QRandomGenerator::global()->generateDouble(); };
    std::vector<int> table(CellCount);
    std::iota(table.begin(), table.end(), 0);
    std::vector<int> result;
    result.reserve(CellCount);
    for (int j = CellCount - 1; j >= 0; --j) {
        // A source that strays to 1.0 must not pick the current place itself.
        const int r = std::clamp(int(std::floor(next() * j)), 0, std::max(j - 1, 0));
        result.push_back(table[std::size_t(r)]);
        // Places 0..j-1 then still hold every cell not yet chosen.
        table[std::size_t(r)] = table[std::size_t(j)];
    }
    return result;
}

QRect Dissolve::cellRect(int cell)
{
    return QRect((cell % CellsAcross) * CellSide, (cell / CellsAcross) * CellSide, CellSide, CellSide);
}

QList<QRect> Dissolve::nextStep()
{
    QList<QRect> cells;
    const std::size_t end = std::min(m_order.size(), m_shown + std::size_t(CellsPerStep));
    cells.reserve(qsizetype(end - m_shown));
    for (; m_shown < end; ++m_shown)
        cells.append(cellRect(m_order[m_shown]));
    return cells;
}

QString Marquee::tick()
{
    ++m_position;
    // The first tick finds m_text empty and lands at 1; positions then cycle 1..44.
    if (m_position > m_text.size())
        m_position = 1;
    m_text = QString(Width, QLatin1Char(' ')) + QLatin1String(Caption);
    return caption();
}

QString Marquee::caption() const
{
    return m_position == 0 ? QLatin1String(Caption) : m_text.mid(m_position - 1, Width);
}

LineSlide::LineSlide() : m_left(LineCount, StartLeft) {}

bool LineSlide::tick()
{
    if (m_finished)
        return false;
    int &left = m_left[std::size_t(m_line)];
    left += Step;
    // From -2880 a line needs nine steps to pass 4000, stopping at 4320; only then does the next
    // line move.
    if (left > StopPast && ++m_line >= LineCount) {
        m_finished = true;
        m_line = 0;
    }
    return !m_finished;
}

QStringList developerLines()
{
    return {
        QStringLiteral("Tervolo, a picture viewer"),   QStringLiteral("Written in modern C++"),
        QStringLiteral("Made for the Linux desktop"),  QStringLiteral("Bitmaps, icons, GIF and JPEG"),
        QStringLiteral("WMF and EMF drawn crisp"),     QStringLiteral("Pictures locked in KYV files"),
        QStringLiteral("Slide shows and thumbnails"),  QStringLiteral("Printing with a preview"),
        QStringLiteral("Thank you for using Tervolo"),
    };
}

} // namespace tervolo
