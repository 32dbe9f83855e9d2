// The program's pseudo-random draws, seeded with a number: the same number, the same draws.
#pragma once

#include <cstdint>
#include <random>

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed);
    // Uniform in [0, 1): 23 random bits, so the largest value is 1 - 2^-23. With 24 bits the
    // largest draw would round up in Int(v * 8 + 2) and give 10.
    float operator()();
    static constexpr float Largest = 1.0f - 0x1p-23f;

private:
    std::mt19937 m_engine;
};
