#pragma once

// The LZSS window that the SZDD reader and writer share.
namespace tervolo::szdd {

inline constexpr unsigned WindowSize = 4096;
inline constexpr unsigned WindowMask = WindowSize - 1;
inline constexpr unsigned WindowStart = WindowSize - 16;
inline constexpr int MinMatch = 3;
inline constexpr int MaxMatch = 15 + MinMatch;
inline constexpr char Blank = ' ';

} // namespace tervolo::szdd
