#pragma once

// Images of the chart's size (the scene, the chart layer) in a large block:
// filled in at once rather than a page fault every 4 kB as they are first
// painted (see large_block.h).

#include <QImage>
#include <cstddef>

namespace chartkernel {

// An image as QImage(width, height, format) would make it; small ones, and
// any when no large block can be had, are made just so.
QImage LargeImage(int width, int height, QImage::Format format);
// The bytes of such images held in large blocks now (part of LargeBlockBytes).
size_t LargeImageBytes();

}  // namespace chartkernel
