#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Fixed-size blocks for the frames of timed sequences. A sequence's frame is taken
// from the smallest class that fits and handed back when the sequence ends, so that
// starting and finishing sequences in steady play never reaches the heap. A class
// that runs dry grows by one slab; `SlabAllocations()` lets benchmarks prove that
// this stops happening once play has warmed up.
class FramePool final {
public:
    static FramePool& Instance();

    void* Allocate(std::size_t size);
    void Release(void* block, std::size_t size) noexcept;

    std::uint64_t SlabAllocations() const { return slabAllocations_; }
    std::uint64_t BlocksInUse() const { return blocksInUse_; }
    static constexpr std::size_t LargestBlock() { return kClassSizes.back(); }

    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool();

private:
    FramePool() = default;

    static constexpr std::array<std::size_t, 6> kClassSizes{128, 256, 512, 1024, 2048, 4096};
    static constexpr std::size_t kBlocksPerSlab = 64;

    struct FreeBlock {
        FreeBlock* next;
    };

    static int ClassFor(std::size_t size);
    void Grow(int sizeClass);

    std::array<FreeBlock*, kClassSizes.size()> freeLists_{};
    std::vector<void*> slabs_;
    std::uint64_t slabAllocations_ = 0;
    std::uint64_t blocksInUse_ = 0;
    bool warnedOversize_ = false;
};

}  // namespace engine
