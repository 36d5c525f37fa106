#pragma once

namespace tervolo::test {

// While it lives, fresh memory holds a pattern instead of what the system
// happens to give (often zeroes, which show black by luck): the allocator's
// as under MALLOC_PERTURB_=165, and every image of imaging::allocateImage().
// A pixel that no decoder wrote then shows as a colour of the pattern.
class PatternedMemory {
public:
    // The byte that fresh memory holds.
    static constexpr unsigned char Byte = 0x5A;

    // A sanitizer's allocator takes no pattern; it fills the first bytes of
    // each allocation with its own.
    PatternedMemory();
    ~PatternedMemory();
    PatternedMemory(const PatternedMemory &) = delete;
    PatternedMemory &operator=(const PatternedMemory &) = delete;
};

} // namespace tervolo::test
