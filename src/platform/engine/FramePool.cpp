/*
 * Hands out memory blocks from one free list per size class. Allocate takes the head of a list,
 * growing it by a slab when it is empty, and Release pushes the block back. Sizes above the
 * largest class go to the heap, with a log line the first time.
 */
#include "platform/engine/FramePool.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/Log.h"

namespace engine {

FramePool& FramePool::Instance() {
    static FramePool pool;
    return pool;
}

FramePool::~FramePool() {
    // Blocks lie inside their slabs, so freeing the slabs frees every pooled block; none may be
    // used afterwards.
    for (void* slab : slabs_) ::operator delete(slab);
}

int FramePool::ClassFor(std::size_t size) {
    // The sizes ascend, so the first fit is the smallest: 200 bytes gives index 1 (256), 5000
    // gives -1.
    for (std::size_t index = 0; index < kClassSizes.size(); ++index) {
        if (size <= kClassSizes[index]) return static_cast<int>(index);
    }
    return -1;
}

void FramePool::Grow(int sizeClass) {
    const std::size_t blockSize = kClassSizes[static_cast<std::size_t>(sizeClass)];
    auto* slab = static_cast<unsigned char*>(::operator new(blockSize* kBlocksPerSlab));
    slabs_.push_back(slab);
    ++slabAllocations_;
    for (std::size_t index = 0; index < kBlocksPerSlab; ++index) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + index * blockSize);
        block->next = freeLists_[static_cast<std::size_t>(sizeClass)];
        freeLists_[static_cast<std::size_t>(sizeClass)] = block;
    }
}

void* FramePool::Allocate(std::size_t size) {
    const int sizeClass = ClassFor(size);
    if (sizeClass < 0) {
        if (!warnedOversize_) {
            warnedOversize_ = true;
            platform::Log::Line("timed sequence frame of " + std::to_string(size) +
                                " bytes is larger than the pool's largest block (" + std::to_string(LargestBlock()) +
                                "); using the heap for it");
        }
        ++blocksInUse_;
        return ::operator new(size);
    }
    // A reference, so that after Grow it already points at a new block.
    auto& head = freeLists_[static_cast<std::size_t>(sizeClass)];
    if (head == nullptr) Grow(sizeClass);
    FreeBlock* block = head;
    head = block->next;
    ++blocksInUse_;
    return block;
}

void FramePool::Release(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    --blocksInUse_;
    // The size must be the one given to Allocate: it alone decides between free list and heap.
    const int sizeClass = ClassFor(size);
    if (sizeClass < 0) {
        ::operator delete(block);
        return;
    }
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = freeLists_[static_cast<std::size_t>(sizeClass)];
    freeLists_[static_cast<std::size_t>(sizeClass)] = freeBlock;
}

}  // namespace engine
