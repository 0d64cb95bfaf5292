#pragma once

// FlightGear's own "10 a second", as a real FlightGear sends it: gaps of 90 to
// 110 ms in a repeating pattern, half of them short, just over 100 ms on
// average. For the rate limit's test and the bridge's benchmark alike.

#include <chrono>

namespace vtl::test {

inline std::chrono::microseconds flightGearGap(int i) {
    static constexpr int kGapsUs[] = {92'000,  108'500, 95'000,  106'000, 90'500,
                                      110'000, 99'000,  101'500, 97'000,  104'000};
    return std::chrono::microseconds(kGapsUs[i % 10]);
}

} // namespace vtl::test
