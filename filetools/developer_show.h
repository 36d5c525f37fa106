#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tervolo {

// The three animations of the developer information window (Form4), each a
// step machine that a timer of the window drives.
//
// How the window uses them (all state is made afresh at each opening):
//   - first activation: a Dissolve; every Dissolve::StepIntervalMs copy the
//     rectangles of nextStep() from the picture onto the window's persistent
//     surface and update them. When finished(): the picture becomes the
//     window's background, then the marquee timer (Marquee::IntervalMs) and
//     the slide timer (LineSlide::IntervalMs) start. A later activation
//     (back from another program) starts nothing again.
//   - marquee tick: the caption = Marquee::tick(). Until the first tick the
//     caption is Marquee::Caption.
//   - slide tick: LineSlide::tick(); move lblDEV(i) to left(i) (twips, top
//     LineSlide::lineTop(i)); stop the timer when it returns false.
//   - the texts of lblDEV(0..8): developerLines().

// Cells of 2 x 2 pixels, 250 across, numbered row by row: 37,501 of them
// (150 full rows and one more cell), each copied once in random order.
class Dissolve {
public:
    static constexpr int CellCount = 37501;
    static constexpr int CellsAcross = 250;
    static constexpr int CellSide = 2;
    // About half a second for the whole picture, so the window stays live.
    static constexpr int CellsPerStep = 1500;
    static constexpr int StepIntervalMs = 20;

    // Values in [0, 1).
    using Random = std::function<double()>;

    // The order of the cells: a table of 0..CellCount-1; from the last
    // place down to the first, a place below the current one (the first
    // place at the end) is drawn at random, its cell is next, and the cell
    // of the current place moves into it. Without a source the program's
    // generator is used.
    static std::vector<int> order(const Random &random = {});
    // The pixels of one cell in the picture and on the window.
    static QRect cellRect(int cell);

    explicit Dissolve(const Random &random = {}) : m_order(order(random)) {}

    // The cells of the next step, in order; empty once all are shown.
    QList<QRect> nextStep();
    bool finished() const { return m_shown >= m_order.size(); }
    std::size_t shown() const { return m_shown; }

private:
    std::vector<int> m_order;
    std::size_t m_shown = 0;
};

// The caption as a marquee: a window of 20 characters moving one place per
// tick over 20 blanks and the caption; 44 ticks make a cycle.
class Marquee {
public:
    static constexpr int IntervalMs = 500;
    static constexpr int Width = 20;
    static constexpr const char *Caption = "DEVELOPER'S  INFORMATION";

    // One step; returns the caption to show.
    QString tick();
    QString caption() const;

private:
    int m_position = 0; // 1-based start of the window in m_text
    QString m_text;     // empty until the first tick
};

// The nine lines slide in from the left one after another, 800 twips a
// tick, each stopping once its left edge has passed 4000 twips (at 4320).
class LineSlide {
public:
    static constexpr int IntervalMs = 100;
    static constexpr int LineCount = 9;
    static constexpr int StartLeft = -2880;
    static constexpr int Step = 800;
    static constexpr int StopPast = 4000;
    static constexpr int LineWidth = 2775;
    static constexpr int LineHeight = 255;

    static constexpr int lineTop(int index) { return 480 + 360 * index; }

    LineSlide();
    // One step of the line that is moving; false once the last line stands.
    bool tick();
    int left(int index) const { return m_left.at(std::size_t(index)); }
    bool finished() const { return m_finished; }

private:
    std::vector<int> m_left;
    int m_line = 0;
    bool m_finished = false;
};

// The nine lines that the window shows.
QStringList developerLines();

} // namespace tervolo
