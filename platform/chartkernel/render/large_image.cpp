#include "platform/chartkernel/render/large_image.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/chartkernel/large_block.h"

namespace chartkernel {

namespace {

std::atomic<size_t> imageBytes{0};

void FreeImageBlock(void* info) {
    auto* block = static_cast<std::pair<void*, size_t>*>(info);
    if (block->first) imageBytes -= block->second;
    FreeLargeBlock(block->first, block->second);
    delete block;
}

}  // namespace

QImage LargeImage(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return QImage(width, height, format);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows of whole 32-bit words, as QImage makes them.
    const qsizetype stride = ((static_cast<qsizetype>(width) * depth + 31) / 32) * 4;
    const auto bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    if (depth <= 0 || bytes < kLargeBlockBytes) return QImage(width, height, format);
    try {
        auto* block = new std::pair<void*, size_t>(nullptr, bytes);
        try {
            block->first = AllocateLargeBlock(bytes);
            imageBytes += bytes;
        } catch (const std::bad_alloc&) {
            delete block;
            throw;
        }
        QImage image(static_cast<uchar*>(block->first), width, height, stride, format, FreeImageBlock, block);
        if (image.isNull()) {
            FreeImageBlock(block);
            return QImage(width, height, format);
        }
        return image;
    } catch (const std::bad_alloc&) {
        return QImage(width, height, format);
    }
}

size_t LargeImageBytes() { return imageBytes.load(); }

}  // namespace chartkernel
