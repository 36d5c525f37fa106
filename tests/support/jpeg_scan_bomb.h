#pragma once

#include <QByteArray>
#include <QSize>

namespace tervolo::test {

// A progressive grey JPEG of `size` with `scans` scans that carry no data:
// a few bytes each, yet every one makes a decoder walk all blocks of the
// frame. Five thousand of them over 8000 x 8000 kept libjpeg busy for 21 s.
inline QByteArray progressiveScanBomb(QSize size, int scans)
{
    QByteArray b;
    const auto u8 = [&b](int v) { b.append(char(v)); };
    const auto u16 = [&b](int v) {
        b.append(char(v >> 8));
        b.append(char(v & 0xFF));
    };
    u16(0xFFD8);
    u16(0xFFDB), u16(67), u8(0); // one quantisation table of ones
    for (int i = 0; i < 64; ++i)
        u8(1);
    u16(0xFFC2), u16(11), u8(8), u16(size.height()), u16(size.width()), u8(1), u8(1), u8(0x11), u8(0);
    for (int table : {0x00, 0x10}) { // DC and AC tables with a single one-bit code
        u16(0xFFC4), u16(3 + 16 + 1), u8(table), u8(1);
        for (int i = 1; i < 16; ++i)
            u8(0);
        u8(0);
    }
    for (int i = 0; i < scans; ++i) {
        const bool dc = i == 0;
        u16(0xFFDA), u16(8), u8(1), u8(1), u8(0x00), u8(dc ? 0 : 1), u8(dc ? 0 : 63), u8(0);
    }
    u16(0xFFD9);
    return b;
}

} // namespace tervolo::test
