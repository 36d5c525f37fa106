#include "support/patterned_memory.h"

#include "libs/imaging/large_image.h"

#include <malloc.h>

namespace tervolo::test {

PatternedMemory::PatternedMemory()
{
    // The allocator fills fresh memory with the complement of the byte it is given.
    ::mallopt(M_PERTURB, Byte ^ 0xFF);
    imaging::fillFreshImages(Byte);
}

PatternedMemory::~PatternedMemory()
{
    ::mallopt(M_PERTURB, 0);
    imaging::fillFreshImages(std::nullopt);
}

} // namespace tervolo::test
