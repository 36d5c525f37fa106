#pragma once

#include <QString>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tervolo::test {

// A print server on a local socket that speaks just enough of CUPS's IPP over
// HTTP for libcups and Qt's print plugin: it offers one printer and takes or
// refuses the jobs sent to it, so that a test prints to a printer queue as a
// user does. Its thread has plain sockets and bytes only.
class FakePrintServer {
public:
    enum class Queue {
        Accepting,
        NotAccepting, // refuses every job, as a rejecting queue does
        Stopped,      // takes jobs but stands in an error state
    };

    // Listens at `socketPath`, where CUPS_SERVER points the print system.
    FakePrintServer(const QString &socketPath, std::string printerName, Queue queue);
    ~FakePrintServer();
    FakePrintServer(const FakePrintServer &) = delete;
    FakePrintServer &operator=(const FakePrintServer &) = delete;

    // The server goes away: its socket and every connection to it close.
    void stop();

    struct Job {
        std::string name;
        std::string document; // the bytes sent for printing
    };
    // The jobs taken so far.
    std::vector<Job> jobs() const;

private:
    struct Connection;
    void serve();
    bool answerOne(Connection &connection);
    std::string answerIpp(const std::string &request);
    std::string printerAttributes() const;

    std::string m_socketPath;
    std::string m_printerName;
    Queue m_queue;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Job> m_jobs;
};

} // namespace tervolo::test
