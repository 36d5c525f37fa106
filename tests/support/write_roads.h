#pragma once

#include "libs/settings/safe_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace tervolo::test {

// One of the four roads of a safe write: the whole content written, or a file
// copied, each into an unnamed temporary file or, as on a file system without
// unnamed files, into a named one.
struct WriteRoad {
    bool named = false;
    bool copy = false;
};

// Runs `run` once on each road, with the road in the trace.
template <typename Run>
void onEveryWriteRoad(Run run)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary file" : "unnamed temporary file");
        std::optional<InjectedWriteFault> refusal;
        if (named)
            refusal.emplace(WriteStep::Unnamed, EOPNOTSUPP);
        for (const bool copy : {false, true}) {
            SCOPED_TRACE(copy ? "copy" : "write");
            run(WriteRoad{named, copy});
        }
    }
}

} // namespace tervolo::test
