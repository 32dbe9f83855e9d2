// Draws are built from 23 bits: every value is exact in single precision, and whole numbers drawn
// from them as Int(v * k + m) stay below m + k even for the largest.
#include "seededrandom.h"

SeededRandom::SeededRandom(uint64_t seed)
{
    std::seed_seq sequence{uint32_t(seed), uint32_t(seed >> 32)};
    m_engine.seed(sequence);
}

float SeededRandom::operator()()
{
    return float(m_engine() >> 9) * 0x1p-23f;
}
