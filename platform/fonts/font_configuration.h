#pragma once

#include <thread>

namespace tervolo {

// The desktop's font configuration (fontconfig's dozens of configuration
// files and its caches), read on a thread of its own while the first window
// is built. Qt's font database asks fontconfig for that configuration when
// the first text is measured; read here, it is ready by then. fontconfig
// builds its configuration safely from any thread; nothing of Qt's is
// touched here, and Qt's font database is built on the user-interface thread
// as before.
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
