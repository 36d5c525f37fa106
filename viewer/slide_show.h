#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tervolo {

class CommandSet;
class CommandState;
class FileListBox;
class FormTimer;
class LoadController;

// Stepping through the folder's pictures: next, previous, refresh, and the
// timed slide show that starts again at the first file after the last.
class SlideShow : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget &window;
        FileListBox &list;
        FormTimer &timer;
    };
    SlideShow(Parts parts, CommandSet &commands, CommandState &state, LoadController &loader, QObject *parent = nullptr)
        : QObject(parent), m_parts(parts), m_commands(commands), m_state(state), m_loader(loader)
    {
    }

    bool running() const;
    void MTnext_Click();
    void MTpre_Click();
    void Mref_Click();
    // Starts the show when it is stopped, stops it when it runs; the slide
    // show button's state decides.
    void MTrun_Click();
    // Starts a stopped show as MTrun_Click does; a show on an empty list
    // has nothing to step through and stays stopped.
    void start();
    // Stops a running show as MTrun_Click does, for good.
    void stop();
    void Timer1_Timer();

private:
    void setRunning(bool on);

    Parts m_parts;
    CommandSet &m_commands;
    CommandState &m_state;
    LoadController &m_loader;
};

// Stops a running slide show for as long as a window needs, and starts again
// only a show that it stopped itself.
class SlideShowPause {
public:
    explicit SlideShowPause(SlideShow *show = nullptr);
    ~SlideShowPause();
    SlideShowPause(const SlideShowPause &) = delete;
    SlideShowPause &operator=(const SlideShowPause &) = delete;
    void pause(SlideShow *show);
    void resume();
    bool paused() const { return m_paused; }

private:
    QPointer<SlideShow> m_show;
    bool m_paused = false;
};

} // namespace tervolo
