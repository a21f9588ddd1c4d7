#pragma once

#include <string>

// Names every case of a parameterised test after its Name field, so that a failure says which
// row broke: INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, testing::ValuesIn(kCases), kCaseName).
inline constexpr auto kCaseName = [](const auto& test) { return std::string(test.param.Name); };
