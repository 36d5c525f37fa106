#pragma once

#include <QtGlobal>

#include <cstddef>

namespace tervolo {

// A file mapped into memory that another program shortens while it is read
// (an editor saving over it) would end the whole program with SIGBUS. While a
// guard stands over a mapping, a page past the file's new end reads as zeros
// instead, and the guard tells that the file was cut, so the reader can throw
// away what it made of the zeros.
class GuardedMapping {
public:
    // Without a free place among the guards (more readers at once than it
    // holds) it guards nothing: `guarding()` says so.
    GuardedMapping(const uchar *address, std::size_t length);
    ~GuardedMapping();
    GuardedMapping(const GuardedMapping &) = delete;
    GuardedMapping &operator=(const GuardedMapping &) = delete;

    bool guarding() const { return m_slot >= 0; }
    bool cut() const;

private:
    int m_slot = -1;
};

} // namespace tervolo
