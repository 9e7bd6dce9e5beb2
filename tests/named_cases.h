// The parameterised tests' tables of cases, each case with a `name`: a
// failing case is printed by its name, and each instance is named after its
// case. A test file brings PrintTo into its cases' namespace, where
// GoogleTest looks for it, and names the instances with by_name:
//   using named_cases::PrintTo;
//   INSTANTIATE_TEST_SUITE_P(Limits, PagesRule, testing::Values(...), named_cases::by_name);
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace named_cases {

// Chosen over GoogleTest's own PrintTo, which prints a case's bytes, for
// any case with a name.
template <typename Case>
requires requires(const Case &test_case)
{
    std::string_view(test_case.name);
}
void PrintTo(const Case &test_case, std::ostream *out)
{
    *out << test_case.name;
}

struct ByName {
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        return std::string(info.param.name);
    }
};
inline constexpr ByName by_name;

} // namespace named_cases
