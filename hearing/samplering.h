// The samples the microphone records, on their way from the sound server's thread, which must never
// wait, to the hearing's thread, which may be slow for a moment: a ring of one writer and one
// reader that neither locks nor allocates. Frames that find the ring full are not stored but
// counted, and read back as silence, so that the frames heard keep their count.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>

namespace hearing {

template<std::size_t frames>
class SampleRing {
    static_assert(frames > 0 && (frames & (frames - 1)) == 0, "a power of two");

public:
    // The writer's: stores what fits of `count` samples, and counts the rest as lost.
    void write(const float *samples, std::size_t count)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        const std::size_t head = m_head.load(std::memory_order_acquire);
        const std::size_t stored = std::min(count, frames - (tail - head));
        for (std::size_t done = 0; done < stored;) {
            const std::size_t at = (tail + done) & (frames - 1);
            const std::size_t piece = std::min(stored - done, frames - at);
            std::copy_n(samples + done, piece, m_samples.begin() + std::ptrdiff_t(at));
            done += piece;
        }
        m_tail.store(tail + stored, std::memory_order_release);
        if (stored < count)
            m_lost.fetch_add(count - stored, std::memory_order_relaxed);
    }

    // The reader's: up to `most` samples into `into`, the lost ones as silence after what was
    // stored; how many.
    std::size_t read(float *into, std::size_t most)
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        const std::size_t tail = m_tail.load(std::memory_order_acquire);
        const std::size_t taken = std::min(most, tail - head);
        for (std::size_t done = 0; done < taken;) {
            const std::size_t at = (head + done) & (frames - 1);
            const std::size_t piece = std::min(taken - done, frames - at);
            std::copy_n(m_samples.begin() + std::ptrdiff_t(at), piece, into + done);
            done += piece;
        }
        m_head.store(head + taken, std::memory_order_release);
        if (taken == most)
            return taken;
        // Empty: the frames lost stand in here.
        std::size_t lost = m_lost.load(std::memory_order_relaxed);
        std::size_t silent = 0;
        while (lost > 0) {
            silent = std::min(lost, most - taken);
            if (m_lost.compare_exchange_weak(lost, lost - silent, std::memory_order_relaxed))
                break;
            silent = 0;
        }
        std::fill_n(into + taken, silent, 0.0f);
        return taken + silent;
    }

private:
    std::array<float, frames> m_samples;
    std::atomic<std::size_t> m_head = 0; // read up to here, the reader's
    std::atomic<std::size_t> m_tail = 0; // written up to here, the writer's
    std::atomic<std::size_t> m_lost = 0;
};

} // namespace hearing
