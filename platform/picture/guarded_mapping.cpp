/*
 * Guards memory mappings against SIGBUS: each guarded range takes one of 64 slots, and a
 * process-wide handler looks up the faulting address among the active slots, replaces the faulting
 * page with a zero-filled read-only page and marks that slot cut. The handler is installed once,
 * by the first guard, and hands faults outside every range back to the handler that was there
 * before.
 */
#include "platform/picture/guarded_mapping.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace tervolo {
namespace {

// Claimed marks a slot still being filled, so the handler, which only looks at Active slots, never
// reads a half-written range.
enum SlotState : int { Free, Claimed, Active };

// Plain atomics only: the signal handler reads them.
struct Slot {
    std::atomic<int> state{Free};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};
    std::atomic<bool> cut{false};
};

std::array<Slot, 64> slots;
struct sigaction previousAction {};
std::uintptr_t pageSize = 4096;

bool zeroPageAt(const Slot &slot, char *fault)
{
    const auto address = reinterpret_cast<std::uintptr_t>(fault);
    const std::uintptr_t start = slot.start.load(std::memory_order_relaxed);
    // Unsigned subtraction also rejects addresses below start: with start 0x1000, address 0x0FFF
    // wraps to a huge value.
    if (address - start >= slot.length.load(std::memory_order_relaxed))
        return false;
    // Rounds down to the page start: with 4096-byte pages, 0x12345 becomes 0x12000.
    char *page = fault - (address & (pageSize - 1));
    // MAP_FIXED replaces the page in place, so the faulting read runs again and finds zeros.
    return ::mmap(page, pageSize, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED;
}

void onBusError(int, siginfo_t *info, void *)
{
    auto *fault = static_cast<char *>(info->si_addr);
    for (Slot &slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == Active && zeroPageAt(slot, fault)) {
            slot.cut.store(true, std::memory_order_relaxed);
            return;
        }
    }
    // Not a mapping of ours: whoever handled the signal before handles it
    // when the faulting access runs again.
    ::sigaction(SIGBUS, &previousAction, nullptr);
}

void installHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        if (const long size = ::sysconf(_SC_PAGESIZE); size > 0)
            pageSize = std::uintptr_t(size);
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousAction);
    });
}

} // namespace

GuardedMapping::GuardedMapping(const uchar *address, std::size_t length)
{
    installHandler();
    for (int i = 0; i < int(slots.size()); ++i) {
        int expected = Free;
        // The compare-exchange lets constructors on different threads each win a different slot.
        if (!slots[i].state.compare_exchange_strong(expected, Claimed, std::memory_order_acquire))
            continue;
        slots[i].start.store(reinterpret_cast<std::uintptr_t>(address), std::memory_order_relaxed);
        slots[i].length.store(length, std::memory_order_relaxed);
        slots[i].cut.store(false, std::memory_order_relaxed);
        // The release store publishes start, length and cut before the handler's acquire load can
        // see the slot as Active.
        slots[i].state.store(Active, std::memory_order_release);
        m_slot = i;
        return;
    }
}

GuardedMapping::~GuardedMapping()
{
    if (m_slot >= 0)
        slots[m_slot].state.store(Free, std::memory_order_release);
}

bool GuardedMapping::cut() const { return m_slot >= 0 && slots[m_slot].cut.load(std::memory_order_relaxed); }

} // namespace tervolo
