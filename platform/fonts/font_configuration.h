#pragma once

#include <thread>

namespace tervolo {

// The desktop's font configuration (fontconfig's dozens of configuration
// files and its caches), read on a thread of its own while the loading
// window is made and shown. Qt's font database asks fontconfig for that
// configuration when the first text is measured; read here, it is ready by
// then. This is fontconfig's own set-up, which it makes safe from any thread,
// and the only font work off the user-interface thread: nothing of Qt's is
// touched here, and Qt's font database is built on the user-interface thread
// once wait() has returned.
class FontConfiguration {
public:
    // Started once the application exists.
    FontConfiguration();
    ~FontConfiguration();
    FontConfiguration(const FontConfiguration &) = delete;
    FontConfiguration &operator=(const FontConfiguration &) = delete;

    // Waits until the configuration is read. Called before the first text is
    // measured: a configuration asked for while the thread reads it would
    // be read a second time.
    void wait();

private:
    std::thread m_thread;
};

} // namespace tervolo
