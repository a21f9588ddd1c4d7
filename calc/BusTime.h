#pragma once

// The one clock of everything that passes on the bus: the deadlines of a port, the time of arrival
// of bytes and the pauses that end a frame. It never goes back.

#include <chrono>

using TBusClock = std::chrono::steady_clock;
using TBusTime = TBusClock::time_point;
