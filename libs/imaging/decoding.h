#pragma once

#include <QImage>
#include <QSize>

#include <atomic>

namespace tervolo::imaging {

enum class DecodeStatus {
    Ok,
    // Not a kind this decoder takes; another road may read it.
    NotHandled,
    // Broken, or hostile beyond the work a real picture of its size needs.
    Invalid,
    // Declares more pixels than the request allows; refused before any
    // pixel memory is taken.
    TooLarge,
    OutOfMemory,
    // The caller's cancel flag was raised.
    Cancelled,
};

struct DecodeRequest {
    // The box the picture will be shown fitted into, in displayed pixels
    // (after orientation). A decoder may hand back fewer pixels than the
    // picture has, but never fewer than the picture fitted into this box.
    // An empty box asks for every pixel.
    QSize box;
    // The most pixels a picture may declare (natural width x height).
    qint64 maxPixels = 128LL * 1024 * 1024;
    // Checked while decoding, so that another thread can abandon a decode.
    const std::atomic_bool *cancel = nullptr;
};

struct Decoded {
    DecodeStatus status = DecodeStatus::Invalid;
    // Format_RGB32, turned as the picture is meant to be seen; smaller than
    // naturalSize when the request's box allowed a reduction.
    QImage image;
    // The picture's full size as it is meant to be seen.
    QSize naturalSize;
    // The data ended early or was damaged: what could be decoded is shown,
    // the rest is filled.
    bool incomplete = false;
};

// The largest whole factor a picture of `natural` size may be divided by and
// still cover its fit into `box` (1 for an empty box).
int largestReduction(QSize natural, QSize box);

} // namespace tervolo::imaging
